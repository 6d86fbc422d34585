#pragma once
#include <QDateTime>
#include <QString>

#include "safekeeping/companion_files.h"

class Connection;
struct FileShape;

// Writes a copy of the data file the connection has open into `folder`
// (made when missing), under the name for `made`, or a second later when
// another program took that name meanwhile. The copy is written under a
// name of this process's own, checked (the engine's integrity check, the
// shape of a data file, and the row count of every table against the
// file's at the moment of the copy) and only then given its name: a copy
// under a copy's name is always a whole, good one, whatever stops the
// program or fills the disk. No copy is made of a file that is not a
// sound data file. Within a transaction the connection holds, the copy is
// of that transaction's moment. The sound companions beside the data file
// go with it (a damaged one stays behind; it would not be put back). Gives
// the copy's path; throws DbError with the reason, and leaves no file.
QString writeCheckedCopy(Connection &source, const QString &folder, const QDateTime &made, const FileShape &shape,
                         const Companions &companions = {});
