/*
 * Reads a thread's read counter from Linux's /proc and trims the C heap; elsewhere the id is 0 and
 * every count -1.
 */
#include "platform/work/thread_reads.h"

#include <QFile>

#if defined(Q_OS_LINUX)
#include <malloc.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

long currentSystemThreadId()
{
#if defined(Q_OS_LINUX)
    return long(::syscall(SYS_gettid));
#else
    return 0;
#endif
}

qint64 bytesReadByThread(long systemThreadId)
{
    // The 0 given off Linux ends here, with no file read.
    if (systemThreadId <= 0)
        return -1;
    // "rchar": what the thread's reads returned, from the disk or the
    // system's cache alike.
    QFile io(QStringLiteral("/proc/self/task/%1/io").arg(systemThreadId));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    while (!io.atEnd()) {
        const QByteArray line = io.readLine();
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

void returnFreedMemory()
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}
