/*
 * Reads, writes and tidies the small files that travel beside each copy as "<copy>.<name>".
 * readCompanion hands back bytes only from a regular file that opens, fits the size limit and
 * passes the caller's check. writeCompanionPart leaves either a whole file or none.
 */
#include "safekeeping/companion_files.h"

#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "platform/files/file_problem.h"
#include "safekeeping/backup_rotation.h"
#include "safekeeping/part_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

QString companionOfCopy(const QString &copyPath, const QString &name)
{
    return copyPath + QLatin1Char('.') + name;
}

std::optional<QByteArray> readCompanion(const QString &path, const Companions &companions, QString *problem)
{
    // Cleared first, so a missing file gives nothing with an empty problem, which callers take as
    // no companion rather than a fault.
    problem->clear();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const auto refused = [&](const QString &why) {
        *problem = quotedPath(path) + why;
        return std::nullopt;
    };
    // A pipe under the name would keep the copy waiting for ever.
    if (const QString cause = fileProblem::notARegularFile(path); !cause.isEmpty())
        return refused(QStringLiteral("读不出来（") + cause + QStringLiteral("）"));
    QFile file(path);
    if (const QString cause = fileProblem::open(file, QIODevice::ReadOnly); !cause.isEmpty())
        return refused(QStringLiteral("读不出来（") + cause + QStringLiteral("）"));
    // One byte past the limit shows an oversized file without reading all of it: with the default
    // 2 MiB, 2,097,152 bytes pass and 2,097,153 are refused.
    const QByteArray bytes = file.read(companions.largestBytes + 1);
    if (bytes.size() > companions.largestBytes)
        return refused(QStringLiteral("太大，不是本程序的文件"));
    if (const QString why = companions.problemOf ? companions.problemOf(bytes) : QString(); !why.isEmpty())
        return refused(QStringLiteral("已损坏（") + why + QStringLiteral("）"));
    return bytes;
}

void writeCompanionPart(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QString cause = fileProblem::open(file, QIODevice::WriteOnly | QIODevice::Truncate);
    // Each later step runs only while no cause has been found, so the first failure is the one
    // reported.
    if (cause.isEmpty())
        cause = fileProblem::writeAll(file, bytes);
    if (cause.isEmpty() && !file.flush())
        cause = fileProblem::causeOf(errno);
    file.close();
    if (!cause.isEmpty()) {
        QFile::remove(path);
        throw DbError(QStringLiteral("不能写入") + quotedPath(path) + QStringLiteral("（") + cause + QStringLiteral("）。"));
    }
    flushToDisk(path);
}

void removeAbandonedCompanions(const QString &folder, const Companions &companions)
{
    // File times follow the system clock, whatever the program's says.
    const QDateTime now = QDateTime::currentDateTime();
    const QDir dir(folder);
    for (const QString &name : companions.names) {
        removeAbandonedParts(folder, name + QStringLiteral(".part*"));
        const QString suffix = QLatin1Char('.') + name;
        for (const QFileInfo &file : dir.entryInfoList({QStringLiteral("*") + suffix}, QDir::Files)) {
            // For "Data_2026-12-13_104500.dx.layout" under the name "layout", chopping ".layout"
            // leaves the copy's name, which must parse as a copy's before anything is removed.
            const QString copyName = file.fileName().chopped(suffix.size());
            // Another program may be between giving its companions their
            // names and its copy its own: only an old one is left over.
            if (backupMadeAt(copyName).isValid() && !dir.exists(copyName) && partAbandoned(file, now))
                QFile::remove(file.absoluteFilePath());
        }
    }
}
