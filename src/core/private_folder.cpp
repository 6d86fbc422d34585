/*
 * Picks a folder only the current user can enter, and judges it with lstat, so a symbolic link
 * never passes as the folder.
 */
#include "core/private_folder.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace privateFolder {

bool isPrivate(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat status {};
    // A path that cannot be examined counts as not private.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
}

QString choose(const QString &runtimeFolder, const QString &fallback)
{
    if (isPrivate(runtimeFolder))
        return runtimeFolder;
    // mkdir never follows a link, and an existing name is checked as it is.
    if (::mkdir(QFile::encodeName(fallback).constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // An existing fallback passes only when this user owns it and it grants no group or other
    // bits.
    return isPrivate(fallback) ? fallback : QString();
}

QString forThisUser()
{
    return choose(qEnvironmentVariable("XDG_RUNTIME_DIR"),
                  QStringLiteral("/tmp/tenvora-") + QString::number(::geteuid()));
}

} // namespace privateFolder
