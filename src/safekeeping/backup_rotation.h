#pragma once
#include <QDateTime>
#include <QMap>
#include <QList>
#include <QString>
#include <QStringList>

// Which copies of the data file stay as they age: the newest few sessions,
// then one a day, then one a month. The newest copy of a day or month is
// the one kept, so thinning out as copies come never drops a copy that a
// later look would keep.
struct BackupRotation {
    int sessions = 10; // the newest copies, whenever they were made
    int days = 30;     // the newest copy of each of the last days, today's too
    int months = 24;   // the newest copy of each of the last months, this one too

    // Of copies made at these moments, those to keep at `now`.
    QList<QDateTime> keep(QList<QDateTime> made, const QDateTime &now) const;
};

// A copy's file name, "Data_2026-12-13_104500.dx", and back: an invalid
// moment for a name that is not a copy's.
QString backupFileName(const QDateTime &made);
QDateTime backupMadeAt(const QString &fileName);
// The copies in a folder by the moment each was made, oldest first, with
// their paths; files that are not copies are left out.
QMap<QDateTime, QString> copiesIn(const QString &folder);
// Deletes the copies in the folder that the rotation no longer keeps at
// `now`, never one of `spared` (the copy just written, which is the newest
// sound one, and a copy about to be restored); a copy's companions (the
// files named "<copy>.<companion>") go with it.
void thinOutCopies(const QString &folder, const QDateTime &now, const QStringList &spared,
                   const QStringList &companions = {});
