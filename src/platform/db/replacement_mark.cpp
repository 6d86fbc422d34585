#include "platform/db/replacement_mark.h"

#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "platform/files/file_problem.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString markPath(const QString &databasePath)
{
    return QFileInfo(databasePath).absoluteFilePath() + QStringLiteral(".正在恢复");
}

QMutex heldHereLock;
QSet<QString> heldHere; // the marks this program holds

bool isHeldHere(const QString &path)
{
    const QMutexLocker locked(&heldHereLock);
    return heldHere.contains(path);
}

} // namespace

ReplacementMark::ReplacementMark(const QString &databasePath) : path_(markPath(databasePath))
{
    const QByteArray path = QFile::encodeName(path_);
    int cause = 0;
    // The program that held the mark before removes it, then lets it go: a
    // lock taken on the file it removed marks nothing, and is taken again
    // on the file that has the name.
    for (int attempt = 0; attempt < 100 && cause == 0; ++attempt) {
        handle_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // An open file description of its own: flock() locks belong to it,
        // not to the process, so another description in this process sees
        // the lock as another program would.
        if (handle_ < 0 || ::flock(handle_, LOCK_EX | LOCK_NB) != 0) {
            cause = errno;
            break;
        }
        struct stat held {}, named {};
        if (::fstat(handle_, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            const QMutexLocker locked(&heldHereLock);
            heldHere.insert(path_);
            return;
        }
        ::close(handle_);
        handle_ = -1;
    }
    if (handle_ >= 0)
        ::close(handle_);
    // No attempt held the mark: other programs keep taking it.
    if (cause == EWOULDBLOCK || cause == 0)
        throw DbError(QStringLiteral("数据文件") + quotedPath(databasePath)
                      + QStringLiteral("正在由另一个程序用备份恢复，这次没有恢复。请等它做完后再看是否还需要恢复。"));
    throw DbError(QStringLiteral("不能在数据文件旁建立文件") + quotedPath(path_) + QStringLiteral("（")
                  + fileProblem::causeOf(cause) + QStringLiteral("），数据没有改变。"));
}

ReplacementMark::~ReplacementMark()
{
    // Removed while still locked: a program that looks meanwhile finds the
    // lock or no file, never a file it could take for a stale mark.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(handle_);
    const QMutexLocker locked(&heldHereLock);
    heldHere.remove(path_);
}

bool ReplacementMark::underWay(const QString &databasePath)
{
    const QString mark = markPath(databasePath);
    if (isHeldHere(mark))
        return false;
    const QByteArray path = QFile::encodeName(mark);
    const int handle = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool held = ::flock(handle, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(handle);
    return held;
}
