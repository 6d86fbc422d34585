#pragma once
#include <QDateTime>
#include <QString>

class Connection;

// Writes a copy of the data file the connection has open into `folder`
// (made when missing), under the name for `made`. The copy is written
// under a temporary name, checked (the engine's integrity check, and the
// row count of every table against the file's at the moment of the copy)
// and only then given its name: a copy under a copy's name is always a
// whole, good one, whatever stops the program or fills the disk. Gives
// the copy's path; throws DbError with the reason, and leaves no file.
QString writeCheckedCopy(Connection &source, const QString &folder, const QDateTime &made);
