#pragma once
#include <QDateTime>
#include <QString>

class Connection;

// What the engine's quick check finds wrong with the file the connection
// names, in words; empty when it finds nothing. A file that cannot be
// read at all is damaged too. Other failures (another program holding
// the file, a file that is not there) are thrown as DbError.
QString damageOf(Connection &db);

// The newest copy in the folder of copies that opens under the key and
// passes the quick check; empty when there is none.
QString newestSoundCopy(const QString &folder, const QByteArray &key);

// Puts a copy in place of the data file, which nothing may have open.
// The file (with the journal beside it, if any) is first renamed aside as
// "Data.dx.<why>-yyyyMMdd-HHmmss", never deleted; the copy is written
// beside it under a temporary name, made to reach the disk, and only then
// takes the file's name. Gives the name the old file was put aside under.
// Throws DbError, with the data file back as it was, when any step fails.
QString putCopyInPlace(const QString &copy, const QString &dataPath, const QDateTime &now, const QString &why);
