#include "window/session_backup.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "platform/db/app_clock.h"
#include "platform/db/db_error.h"

SessionBackup::SessionBackup(TDM1 &dataModule, QObject *parent) : QObject(parent), dm_(dataModule)
{
    connect(&dm_.copiesBehind(), &CopiesBehind::finished, this, &SessionBackup::copyEnded);
}

void SessionBackup::backUpForTheDay()
{
    const QDate today = AppClock::now().date();
    for (const QDateTime &made : dm_.backups())
        if (made.date() == today)
            return;
    dm_.copiesBehind().start();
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
    closing_ = true;
    if (sessionStart_ < 0)
        return; // nobody logged in: nothing was changed here
    try {
        if (dm_.lastLogRow() <= sessionStart_)
            return;
    } catch (const DbError &) {
        // Whether anything changed cannot be read: a copy is the safe side.
    }
    dm_.copiesBehind().start();
}

void SessionBackup::copyEnded(const QString &, const QString &problem)
{
    if (closing_) {
        // The window is gone: only a message reaches the user.
        if (!problem.isEmpty())
            MsgInfo(QStringLiteral("这次没有备份数据：\r") + problem + QStringLiteral("\r数据文件本身没有受影响。"));
        return;
    }
    if (problem.isEmpty())
        emit told(QStringLiteral("数据已备份（") + AppClock::now().toString(QStringLiteral("HH:mm")) + QStringLiteral("）"), false);
    else
        emit told(QStringLiteral("这次没有备份数据：") + problem + QStringLiteral(" 数据文件本身没有受影响。"), true);
}
