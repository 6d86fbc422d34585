/*
 * Mounts a 256 KiB tmpfs on a fresh temporary folder with the mount command, read-only or filled
 * as asked, and lazily unmounts it when the object is destroyed.
 */
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

SmallDisk::SmallDisk(Kind kind)
{
    if (!place_.isValid())
        return;
    path_ = place_.filePath(QStringLiteral("disk"));
    if (!QDir().mkpath(path_))
        return;
    const QString options = kind == Kind::ReadOnly ? QStringLiteral("size=256k,ro") : QStringLiteral("size=256k");
    mounted_ = QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                  QStringLiteral("tmpfs"), path_})
               == 0;
    if (mounted_ && kind == Kind::Full)
        fill();
}

void SmallDisk::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'f');
    // Whole 4096-byte blocks go first, then single bytes until not one more fits; the file is
    // unbuffered, so every write reaches the file system at once.
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path_});
}
