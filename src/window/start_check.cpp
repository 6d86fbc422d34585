/*
 * Decides at start-up whether the data file may be opened. fileThereAtStart deals with a file
 * missing after a cut-short restore by offering what that restore left; goOnAfterCheck turns a
 * check's damage text into a decision, telling apart a file made by a newer program, offering the
 * newest sound backup, or telling the user where to put a copy. fileSoundAtStart runs the two in
 * order with the file check between them. A false return from any of them means the program must
 * end; each long step shows a wait cursor.
 */
#include "window/start_check.h"

#include "core/data_module.h"
#include "core/file_check.h"
#include "dialogs/message_box.h"
#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "safekeeping/backup_rotation.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>

namespace {

// Checking a large file, and the copies after it, takes a moment.
template <typename Work>
auto waiting(Work work)
{
    // The local struct's destructor restores the cursor even when work throws; return work() also
    // serves a work that returns void.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    return work();
}

bool offerCopy(TDM1 &dm, const FileIdentity &damaged, const QString &damage, const QString &copy)
{
    // The time the copy was made is read from its file name.
    const QDateTime made = backupMadeAt(QFileInfo(copy).fileName());
    if (MsgQuestionDefaultNo(damage + QStringLiteral("\r最新的完好备份是") + made.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                             + QStringLiteral("做的") + quotedPath(copy)
                             + QStringLiteral("。是否用它恢复数据？\r损坏的文件会改名保留，不会删除；"
                                              "那次备份以后的修改需要重新输入。"))
        != MsgYes)
        return false;
    // A DbError from the restore is told and gives false, so the program ends with the damaged
    // file left in place.
    try {
        const TDM1::Restored restored =
            waiting([&] { return dm.restoreFrom(copy, QStringLiteral("损坏"), TDM1::KeepCurrent::AsideOnly, damaged); });
        MsgInfo(QStringLiteral("已用备份恢复数据。损坏的文件改名保留为") + quotedPath(restored.aside) + QStringLiteral("。\r")
                + restored.layouts);
        return true;
    } catch (const DbError &error) {
        MsgInfo(QStringLiteral("没有恢复数据：") + error.message());
        return false;
    }
}


// The file missing where a restore was cut short: what it left is
// offered. True when the file is there again.
bool takeBackLeftover(TDM1 &dm, const Leftover &leftover)
{
    // The leftover's own modification time, shown so the user can judge it.
    const QString when = QFileInfo(leftover.path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The wording depends on whether the leftover is the copy the restore had read or the original
    // file it had renamed.
    const QString found = leftover.kind == Leftover::Kind::ReadCopy
                              ? QStringLiteral("找到了那次恢复已读入、完好的备份") + quotedPath(leftover.path)
                                    + QStringLiteral("（") + when + QStringLiteral("）")
                              : QStringLiteral("找到了恢复时改名保留的原数据文件") + quotedPath(leftover.path)
                                    + QStringLiteral("（") + when + QStringLiteral("），它是完好的");
    // Declining changes nothing; the user is told the name the file would need.
    if (MsgQuestionDefaultNo(QStringLiteral("数据文件") + quotedPath(dm.filePath())
                             + QStringLiteral("不在了，可能是上次用备份恢复数据时程序被中断了。\r") + found
                             + QStringLiteral("。\r是否把它改回数据文件的名字，用它继续？"))
        != MsgYes) {
        MsgInfo(QStringLiteral("数据文件没有改变。要用这个文件，可以在程序关闭时把它改名为") + quotedPath(dm.filePath())
                + QStringLiteral("。"));
        return false;
    }
    try {
        dm.takeBack(leftover);
    } catch (const DbError &error) {
        MsgInfo(error.message());
        return false;
    }
    return true;
}


} // namespace

bool fileThereAtStart(TDM1 &dm)
{
    const Leftover leftover = dm.restoreLeftover();
    // With no leftover this step is skipped; a declined or failed take-back returns before the
    // clearing below.
    if (leftover.kind != Leftover::Kind::None && !takeBackLeftover(dm, leftover))
        return false;
    // Reached only when the file is in place, either untouched or taken back.
    dm.clearCutShortRestores();
    return true;
}

bool goOnAfterCheck(TDM1 &dm, const FileIdentity &checked, const QString &damage)
{
    // Empty damage means the check found the file sound.
    if (damage.isEmpty())
        return true;
    // Tested before any backup is sought, so a file from a newer program is never offered a
    // restore.
    if (dm.madeByNewerProgram()) {
        MsgInfo(damage + QStringLiteral("\r它是较新版本的程序做的，不是损坏了：请用较新版本的程序打开它。本程序没有改动它。"));
        return false;
    }
    // Empty when the backup folder holds no sound copy.
    const QString copy = waiting([&] { return dm.newestSoundBackup(); });
    if (!copy.isEmpty())
        return offerCopy(dm, checked, damage, copy);
    MsgInfo(damage + QStringLiteral("\r备份文件夹") + quotedPath(dm.backupFolder())
            + QStringLiteral("里没有完好的备份。请把别处（例如U盘上）保存的备份复制为") + quotedPath(dm.filePath())
            + QStringLiteral("后再启动程序。"));
    return false;
}

bool fileSoundAtStart(TDM1 &dm)
{
    if (!fileThereAtStart(dm))
        return false;
    // Taken before the check, and passed on as the file as it was checked.
    const FileIdentity checked = dm.fileIdentity();
    FileCheck check(dm);
    // Blocks until the check ends, under the wait cursor.
    waiting([&] { check.wait(); });
    return goOnAfterCheck(dm, checked, check.damage());
}
