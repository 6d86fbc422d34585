#include "window/start_check.h"

#include "core/data_module.h"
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
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    return work();
}

bool offerCopy(TDM1 &dm, const QString &damage, const QString &copy)
{
    const QDateTime made = backupMadeAt(QFileInfo(copy).fileName());
    if (MsgQuestionDefaultNo(damage + QStringLiteral("\r最新的完好备份是") + made.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                             + QStringLiteral("做的") + quotedPath(copy)
                             + QStringLiteral("。是否用它恢复数据？\r损坏的文件会改名保留，不会删除；"
                                              "那次备份以后的修改需要重新输入。"))
        != MsgYes)
        return false;
    try {
        const QString aside = waiting([&] { return dm.restoreFrom(copy, QStringLiteral("损坏")); });
        MsgInfo(QStringLiteral("已用备份恢复数据。损坏的文件改名保留为") + quotedPath(aside) + QStringLiteral("。"));
        return true;
    } catch (const DbError &error) {
        MsgInfo(QStringLiteral("没有恢复数据：") + error.message());
        return false;
    }
}

} // namespace

bool fileSoundAtStart(TDM1 &dm)
{
    QString damage;
    try {
        damage = waiting([&] { return dm.damage(); });
    } catch (const DbError &) {
        // Not damage (a file that is not there, another program holding
        // it): told where the file is first used, as before.
        return true;
    }
    if (damage.isEmpty())
        return true;
    const QString copy = waiting([&] { return dm.newestSoundBackup(); });
    if (!copy.isEmpty())
        return offerCopy(dm, damage, copy);
    MsgInfo(damage + QStringLiteral("\r备份文件夹") + quotedPath(dm.backupFolder())
            + QStringLiteral("里没有完好的备份。请把别处（例如U盘上）保存的备份复制为") + quotedPath(dm.filePath())
            + QStringLiteral("后再启动程序。"));
    return false;
}
