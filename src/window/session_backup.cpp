#include "window/session_backup.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "platform/db/app_clock.h"
#include "platform/db/db_error.h"

#include <QApplication>
#include <QCursor>

void SessionBackup::backUpForTheDay()
{
    const QDate today = AppClock::now().date();
    for (const QDateTime &made : dm_.backups())
        if (made.date() == today)
            return;
    backUp();
}

void SessionBackup::sessionStarted()
{
    try {
        sessionStart_ = dm_.lastLogRow();
    } catch (const DbError &) {
        sessionStart_ = 0; // any change counts
    }
}

void SessionBackup::backUpIfChanged()
{
    if (sessionStart_ < 0)
        return; // nobody logged in: nothing was changed here
    try {
        if (dm_.lastLogRow() <= sessionStart_)
            return;
    } catch (const DbError &) {
        // Whether anything changed cannot be read: a copy is the safe side.
    }
    backUp();
}

void SessionBackup::backUp()
{
    // A copy of a large file takes a moment; the pointer says so.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString problem;
    try {
        dm_.backUp();
    } catch (const DbError &error) {
        problem = error.message();
    }
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty())
        MsgInfo(QStringLiteral("这次没有备份数据：\r") + problem + QStringLiteral("\r数据文件本身没有受影响。"));
}
