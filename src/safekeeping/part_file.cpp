#include "safekeeping/part_file.h"


#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr qint64 anyCopysTimeSecs = 3600;
const QString journalSuffix = QStringLiteral("-journal");

// Computers sharing a folder often share a host name ("ubuntu"), and
// Chinese ones all come out alike in a file name: the system's own id of
// the machine tells them apart.
QString computerName()
{
    QString name = QString::fromLatin1(QSysInfo::machineUniqueId()).left(12);
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("pc") : name;
}

QString partTag()
{
    return QStringLiteral(".part-") + computerName() + QLatin1Char('-');
}

bool processRuns(qint64 id)
{
    return id > 0 && (::kill(pid_t(id), 0) == 0 || errno == EPERM);
}

} // namespace

QString partName(const QString &finalPath)
{
    return finalPath + partTag() + QString::number(QCoreApplication::applicationPid());
}

bool partAbandoned(const QFileInfo &part, const QDateTime &now)
{
    if (part.lastModified().secsTo(now) > anyCopysTimeSecs)
        return true;
    QString name = part.fileName();
    if (name.endsWith(journalSuffix))
        name.chop(journalSuffix.size());
    const qsizetype tag = name.lastIndexOf(partTag());
    if (tag < 0)
        return false; // another computer's, or of an older form: only its age tells
    bool isNumber = false;
    const qint64 writer = name.mid(tag + partTag().size()).toLongLong(&isNumber);
    return isNumber && !processRuns(writer);
}

void removePart(const QString &partPath)
{
    QFile::remove(partPath);
    QFile::remove(partPath + journalSuffix);
}

void removeAbandonedParts(const QString &folder, const QString &pattern)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const QFileInfo &part : QDir(folder).entryInfoList({pattern}, QDir::Files))
        if (partAbandoned(part, now))
            QFile::remove(part.absoluteFilePath());
}

bool renameIfFree(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from), target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a hard link cannot
    // replace either; one without links leaves only a check first.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST || QFile::exists(to))
        return false;
    return ::rename(source.constData(), target.constData()) == 0;
}

void flushToDisk(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (file >= 0) {
        ::fsync(file);
        ::close(file);
    }
}

void flushFolder(const QString &folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}
