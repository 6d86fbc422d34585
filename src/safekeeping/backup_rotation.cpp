/*
 * Names backup copies by the second they were made, finds them in a folder by parsing the names
 * back, and thins them: keep() picks which times stay and thinOutCopies() deletes the rest with
 * their companions, sparing the paths it is given.
 */
#include "safekeeping/backup_rotation.h"

#include "safekeeping/companion_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const QString namePattern = QStringLiteral("'Data_'yyyy-MM-dd_HHmmss'.dx'");

int monthIndex(const QDate &date)
{
    // Months counted from year zero, so months of different years subtract directly: December and
    // the next January differ by one.
    return date.year() * 12 + date.month() - 1;
}

} // namespace

QList<QDateTime> BackupRotation::keep(QList<QDateTime> made, const QDateTime &now) const
{
    std::sort(made.begin(), made.end(), std::greater<>());
    const QDate today = now.date();
    QSet<QDate> daysTaken;
    QSet<int> monthsTaken;
    QList<QDateTime> kept;
    for (int i = 0; i < made.size(); ++i) {
        const QDate day = made[i].date();
        const int month = monthIndex(day);
        // Newest first: the first copy met of a day or month is its newest.
        const bool newestOfDay = day.daysTo(today) < days && !daysTaken.contains(day);
        // A month counts while fewer than months months lie between it and today's.
        const bool newestOfMonth = monthIndex(today) - month < months && !monthsTaken.contains(month);
        // A day or month is marked even when its copy is kept for another reason, so no older copy
        // of it is ever taken for its newest.
        daysTaken.insert(day);
        monthsTaken.insert(month);
        // The newest sessions copies stay whatever their date.
        if (i < sessions || newestOfDay || newestOfMonth)
            kept << made[i];
    }
    return kept;
}

QString backupFileName(const QDateTime &made)
{
    return made.toString(namePattern);
}

QDateTime backupMadeAt(const QString &fileName)
{
    // A name of any other shape gives an invalid time, which copiesIn skips.
    return QDateTime::fromString(fileName, namePattern);
}

QMap<QDateTime, QString> copiesIn(const QString &folder)
{
    QMap<QDateTime, QString> copies;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files))
        if (const QDateTime made = backupMadeAt(name); made.isValid())
            copies.insert(made, dir.filePath(name));
    return copies;
}

void thinOutCopies(const QString &folder, const QDateTime &now, const QStringList &spared, const QStringList &companions)
{
    const QMap<QDateTime, QString> copies = copiesIn(folder);
    const QList<QDateTime> kept = BackupRotation().keep(copies.keys(), now);
    QSet<QString> sparedFiles;
    // Absolute paths let a spared path match however it is spelled.
    for (const QString &path : spared)
        sparedFiles.insert(QFileInfo(path).absoluteFilePath());
    for (auto it = copies.cbegin(); it != copies.cend(); ++it)
        if (!kept.contains(it.key()) && !sparedFiles.contains(QFileInfo(it.value()).absoluteFilePath())) {
            // The companions first: one left without its copy would be
            // nobody's.
            for (const QString &name : companions)
                QFile::remove(companionOfCopy(it.value(), name));
            // The copy goes last, after its companions.
            QFile::remove(it.value());
        }
}
