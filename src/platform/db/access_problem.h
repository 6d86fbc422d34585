#pragma once
#include <QString>

// The words for an engine failure that comes from the file's surroundings
// rather than from the statement: another program holding the file, a file
// or folder that cannot be written, a file moved away while in use, a full
// disk. The code is the engine's extended one. Empty for every other
// failure, whose
// engine message stands. `opened` says the file was opened and read
// before, so a failure to open a file now concerns the temporary journal
// the engine keeps beside it while writing.
QString accessProblem(const QString &databasePath, int engineCode, bool opened);

// A file or folder as messages name it: its whole path, in the system's
// form, between “ and ”.
QString quotedPath(const QString &path);
