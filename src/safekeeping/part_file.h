#pragma once
#include <QDateTime>
#include <QString>

class QFileInfo;

// Files written under a temporary name until they are whole, beside the
// name they are meant to take.

// The temporary name of a file meant for `finalPath`, unique to this
// process: "<final>.part-<computer>-<process>". Two programs writing the
// same name in the same second (on one computer or two sharing a folder)
// never share it.
QString partName(const QString &finalPath);

// Whether a temporary file (or the journal the engine keeps beside one)
// is no longer being written: its writer on this computer has ended, or
// it is older than any copy takes to write.
bool partAbandoned(const QFileInfo &part, const QDateTime &now);

// Removes a temporary file and the journal beside it.
void removePart(const QString &partPath);

// Removes the temporary files (and journals) in `folder` whose names match
// `pattern` and that nobody writes any more, as partAbandoned() judges by
// the system clock, which file times follow whatever the program's says.
void removeAbandonedParts(const QString &folder, const QString &pattern);

// Gives `from` the name `to` unless a file already has it: true when
// done. Never replaces a file, even one that appears meanwhile.
bool renameIfFree(const QString &from, const QString &to);

// Makes what was written to the file, or a rename in the folder, reach
// the disk.
void flushToDisk(const QString &path);
void flushFolder(const QString &folder);
