#pragma once
#include <QIODevice>
#include <QString>

class QFileDevice;
class QSaveFile;

// Why a file could not be opened, read or written, in words the user can
// act on ("磁盘已满", "没有权限", "文件系统是只读的"), for messages that name
// the file. Each operation here clears errno first and reads it right
// after a failure, so the cause is the system's for that very call; the
// device's own text stands only when the system gave none.
namespace fileProblem {

// The system's error number in words.
QString causeOf(int systemError);

// What stands under the name when it is not a regular file ("这是一个
// 文件夹", "这是一个管道（FIFO），不是普通文件", ...); empty for a regular
// file or nothing at all. A pipe is never opened to find out: opening one
// waits for a writer.
QString notARegularFile(const QString &path);

// Each gives an empty text when it succeeded, else the cause.
QString open(QFileDevice &file, QIODevice::OpenMode mode);
QString writeAll(QIODevice &device, const QByteArray &bytes);
// A QSaveFile's bytes flushed and on the disk, then put in place under its
// name; after a failure nothing is (cancel or drop the file). QSaveFile's
// own commit() in Qt 6.4 puts a file in place whose last bytes did not fit
// on the disk and ignores a failed sync.
QString commit(QSaveFile &file);

// Copies a file whole to a new one, on the disk when done; empty when it
// did, else which of the two failed and why, naming it. A new file that
// could not be finished is removed.
QString copyWhole(const QString &from, const QString &to);

} // namespace fileProblem
