/*
 * Works out why an export could not write its file, and builds the messages that name the file and
 * the reason. The checks run in a set order, and the first one that fails supplies the message.
 */
#include "lists/sheet_file_problem.h"

#include "platform/files/file_problem.h"

#include <QDir>
#include <QFileInfo>

QString sheetFileProblem(const QString &path)
{
    const QFileInfo target(path);
    const QString named = QStringLiteral("文件（") + path + QStringLiteral("）");
    // A target that exists but is not a regular file is refused before any permission test.
    if (const QString kind = fileProblem::notARegularFile(path); !kind.isEmpty())
        return QStringLiteral("无法导出到") + named + QStringLiteral("：") + kind + QStringLiteral("。");
    if (target.exists()) {
        // The file's own write bits too: the superuser may write any file,
        // but a file marked read-only is not for replacing.
        const QFileDevice::Permissions writeBits
            = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // Both tests must pass: a file counts as read-only if it is not writable, or if it has no
        // write bit for owner, group or others.
        if (!target.isWritable() || !(target.permissions() & writeBits))
            return QStringLiteral("无法覆盖") + named + QStringLiteral("：文件是只读的。");
    }
    // The folder is checked even when the file already exists; with a relative path it is resolved
    // against the current directory.
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("无法创建") + named + QStringLiteral("：文件夹“") + QDir::toNativeSeparators(folder.filePath())
               + QStringLiteral("”不存在。");
    // An empty string means no problem was found.
    return QString();
}

QString sheetFileNotCreated(const QString &path, const QString &reason)
{
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    return QStringLiteral("无法创建文件（") + path + QStringLiteral("）：不能在文件夹“") + folder
           + QStringLiteral("”中写入（") + reason + QStringLiteral("）。");
}

QString sheetFileNotWritten(const QString &path, const QString &reason)
{
    return QStringLiteral("写入文件（") + path + QStringLiteral("）失败，文件没有保存（") + reason
           + QStringLiteral("）。");
}
