#include "platform/files/file_problem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace fileProblem {
namespace {

struct Cause {
    int error;
    const char *words;
};

const Cause causes[] = {
    {ENOSPC, "磁盘已满"},
    {EDQUOT, "超出了磁盘配额"},
    {EROFS, "文件系统是只读的（例如写保护的U盘或光盘）"},
    {EACCES, "没有权限"},
    {EPERM, "没有权限"},
    {ENOENT, "文件或文件夹不存在"},
    {ENOTDIR, "路径中有一部分不是文件夹"},
    {EISDIR, "这是一个文件夹"},
    {EIO, "读写磁盘时出错（磁盘可能已损坏或已被拔出）"},
    {EFBIG, "文件太大，超出了文件系统的限制"},
    {ENAMETOOLONG, "文件名太长"},
    {ELOOP, "路径中的链接太多（可能互相指向）"},
    {EMFILE, "程序打开的文件太多"},
    {ENFILE, "系统打开的文件太多"},
    {EEXIST, "文件已存在"},
    {EBUSY, "文件正被使用"},
    {ETXTBSY, "文件正被使用"},
    {ENXIO, "设备不存在或没有准备好"},
    {ENODEV, "设备不存在"},
    {ENOMEM, "内存不够"},
    {ESTALE, "网络上的文件已失效，请重新连接"},
    {ETIMEDOUT, "连接超时"},
    {EINTR, "操作被中断"},
};

// The text Qt made of an error number: the system's, or its own English
// for a few.
QString qtText(int error)
{
    switch (error) {
    case EACCES:
        return QStringLiteral("Permission denied");
    case EMFILE:
        return QStringLiteral("Too many open files");
    case ENOENT:
        return QStringLiteral("No such file or directory");
    case ENOSPC:
        return QStringLiteral("No space left on device");
    default:
        return QString::fromLocal8Bit(std::strerror(error)).trimmed();
    }
}

// The cause of the failure that just happened on the device: errno when
// the failing call set it, else the error number the device's text was
// made of (a failure recorded earlier), else that text.
QString lastCause(const QIODevice &device)
{
    if (const int error = errno; error != 0)
        return causeOf(error);
    const QString said = device.errorString();
    for (const Cause &cause : causes)
        if (said == qtText(cause.error))
            return QString::fromUtf8(cause.words);
    return said;
}

} // namespace

QString causeOf(int systemError)
{
    for (const Cause &cause : causes)
        if (cause.error == systemError)
            return QString::fromUtf8(cause.words);
    return QStringLiteral("系统错误 ") + QString::number(systemError) + QStringLiteral("：")
           + QString::fromLocal8Bit(std::strerror(systemError));
}

QString notARegularFile(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("这是一个文件夹");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("这是一个管道（FIFO），不是普通文件");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("这是一个设备，不是普通文件");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("这是一个套接字，不是普通文件");
    return QStringLiteral("这不是普通文件");
}

QString open(QFileDevice &file, QIODevice::OpenMode mode)
{
    errno = 0;
    return file.open(mode) ? QString() : lastCause(file);
}

QString writeAll(QIODevice &device, const QByteArray &bytes)
{
    errno = 0;
    return device.write(bytes) == bytes.size() ? QString() : lastCause(device);
}

QString commit(QSaveFile &file)
{
    // A write that failed on the way (a painter's, which cannot tell) is
    // on record; the rest is flushed now and checked, which commit() does
    // not do.
    errno = 0;
    if (file.error() != QFileDevice::NoError || !file.flush())
        return lastCause(file);
    // A file system that cannot sync (not every one can) has nothing more
    // to write; any other failure here is a write that did not land.
    errno = 0;
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return causeOf(errno);
    errno = 0;
    return file.commit() ? QString() : lastCause(file);
}

QString copyWhole(const QString &from, const QString &to)
{
    const auto named = [](const QString &path) {
        return QStringLiteral("“") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral("”");
    };
    QFile source(from), target(to);
    if (const QString cause = open(source, QIODevice::ReadOnly); !cause.isEmpty())
        return QStringLiteral("不能读取") + named(from) + QStringLiteral("（") + cause + QStringLiteral("）");
    QString cause = open(target, QIODevice::WriteOnly | QIODevice::Truncate);
    bool readFailed = false;
    while (cause.isEmpty() && !source.atEnd()) {
        errno = 0;
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
            cause = lastCause(source);
            readFailed = true;
            break;
        }
        cause = writeAll(target, chunk);
    }
    errno = 0;
    if (cause.isEmpty() && (!target.flush() || ::fsync(target.handle()) != 0))
        cause = causeOf(errno);
    target.close();
    if (cause.isEmpty())
        return {};
    QFile::remove(to);
    return (readFailed ? QStringLiteral("不能读取") + named(from) : QStringLiteral("不能写入") + named(to))
           + QStringLiteral("（") + cause + QStringLiteral("）");
}

} // namespace fileProblem
