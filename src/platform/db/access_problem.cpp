/*
 * Turns an engine failure that comes from the file's surroundings into words that name the file. A
 * moved database is matched by its extended code before the switch. The switch then uses the
 * primary code for busy, read-only, cannot-open and full-disk failures. An empty result tells the
 * caller to keep the engine's own message.
 */
#include "platform/db/access_problem.h"

#include "platform/db/connection.h"
#include "platform/db/replacement_mark.h"

#include <QDir>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

// QFileInfo makes a relative path absolute against the current directory before it is quoted.
QString quotedPath(const QString &path)
{
    return QStringLiteral("“") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + QStringLiteral("”");
}

QString accessProblem(const QString &databasePath, int engineCode, bool opened)
{
    const QFileInfo file(databasePath);
    const QString fileName = quotedPath(file.absoluteFilePath());
    // A file under the name again was put there in place of the one in use:
    // a restore, here or on another computer. Putting the old one "back"
    // would undo it.
    if (engineCode == SQLITE_READONLY_DBMOVED && file.exists())
        return QStringLiteral("数据文件") + fileName
               + QStringLiteral("已被换成了另一个文件（在另一台电脑或另一个窗口里用备份恢复了数据），这次修改没有保存。"
                                "屏幕上的数据可能还是换下来的文件里的：请关闭程序再重新打开，看过数据后再做一次。");
    // Same code, but nothing is under the name now: the file itself is gone.
    if (engineCode == SQLITE_READONLY_DBMOVED)
        return QStringLiteral("数据文件") + fileName
               + QStringLiteral("在程序使用中被移走、改名或删除了（或它所在的文件夹被改名、移走），"
                                "这次修改没有保存。请把它放回原处后再试一次。");
    // The low byte is the primary code, so extended variants of these codes share a case.
    switch (engineCode & 0xff) {
    case SQLITE_BUSY:
        if (ReplacementMark::underWay(databasePath))
            return QStringLiteral("数据文件") + fileName
                   + QStringLiteral("正在用备份恢复（在另一台电脑或另一个窗口里），这次的操作没有做，"
                                    "也没有写入任何内容。请等恢复做完，关闭程序再重新打开后再做一次。");
        // The wait is shown in whole seconds: a busy timeout of 5000 ms reads as 5.
        return QStringLiteral("数据文件") + fileName + QStringLiteral("正被另一个程序使用，等了")
               + QString::number(Connection::busyTimeoutMs / 1000)
               + QStringLiteral("秒仍未让出。请等它用完或关闭它之后再试。");
    case SQLITE_READONLY:
        return QStringLiteral("数据文件") + fileName
               + QStringLiteral("是只读的，不能保存任何修改。请去掉它的只读属性，"
                                "或把它复制到可以写入的文件夹后在那里使用。");
    case SQLITE_CANTOPEN:
        // If the file was never opened, failing to open concerns the database file itself, and the
        // engine's own message stands.
        if (!opened)
            return {};
        return QStringLiteral("不能写入数据文件") + fileName + QStringLiteral("：保存时要在它所在的文件夹")
               + quotedPath(file.absolutePath()) + QStringLiteral("里建立临时文件“") + file.fileName()
               + QStringLiteral("-journal”，但这个文件夹不允许写入。请给这个文件夹写入权限，"
                                "或把数据文件复制到可以写入的文件夹后在那里使用。");
    case SQLITE_FULL:
        return QStringLiteral("磁盘已满：数据文件") + fileName
               + QStringLiteral("所在的磁盘没有足够的空间，这次修改没有保存。请删除不用的文件，"
                                "腾出空间后再试一次。");
    default:
        return {};
    }
}
