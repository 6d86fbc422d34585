#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Small files of the user's that lie beside the data file (the receipt
// layouts) and go with every copy of it. Beside a copy "Data_….dx" each
// is "Data_….dx.<name>", written before the copy takes its name: a copy
// under its name has its companions beside it, and each of them sound. A
// copy without one (made before copies carried them, or while the file was
// missing) leaves the one in use alone when it is restored.
struct Companions {
    QStringList names;
    // What is wrong with a file's bytes, in words; empty when it is sound.
    // Called on the copy's own thread.
    std::function<QString(const QByteArray &)> problemOf;
    // A file larger than this is no companion of a copy.
    qint64 largestBytes = 2 * 1024 * 1024;
};

// "<copy>.<name>".
QString companionOfCopy(const QString &copyPath, const QString &name);

// The companion under `path`: nothing and no problem when there is none;
// else its bytes, or nothing and what is wrong with it, naming the file.
std::optional<QByteArray> readCompanion(const QString &path, const Companions &companions, QString *problem);

// Writes the bytes to a new file, on the disk when done. Throws DbError
// naming the file and the cause; no file is left then.
void writeCompanionPart(const QString &path, const QByteArray &bytes);

// Removes what copies of companions cut short left in the folder, and the
// companions whose copy is gone (a copy cut short between the two), once
// nobody writes them any more.
void removeAbandonedCompanions(const QString &folder, const Companions &companions);
