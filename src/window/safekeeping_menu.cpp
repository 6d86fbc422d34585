/*
 * The 数据维护 button of the title strip and the three actions of its popup menu. Making a copy to a
 * chosen folder is done here, with a wait cursor and a message on the outcome. 恢复… only emits
 * restoreRequested, leaving the restore to whoever is connected to it. 操作日志 opens the change log
 * over the window.
 */
#include "window/safekeeping_menu.h"

#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "lists/change_log/change_log_window.h"
#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "platform/ui/skin.h"
#include "window/folder_chooser.h"

#include <QApplication>
#include <QMenu>

SafekeepingMenu::SafekeepingMenu(TDM1 &dataModule, QWidget *parent) : QToolButton(parent), dm(dataModule)
{
    setObjectName(QStringLiteral("SafekeepingMenu"));
    setText(QStringLiteral("数据维护"));
    setFont(skin::font(12));
    // A click opens the menu at once; the button has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QToolButton { color: white; background: rgba(255,255,255,30);"
                                 " border: 1px solid rgba(255,255,255,90); border-radius: 4px; padding: 1px 8px; }"
                                 "QToolButton:hover { background: rgba(255,255,255,60); }"
                                 "QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("SafekeepingActions"));
    // Each action gets an object name so it can be found by name.
    menu->addAction(QStringLiteral("备份到…"), this, &SafekeepingMenu::backUpToChosenFolder)
        ->setObjectName(QStringLiteral("backUpToAction"));
    menu->addAction(QStringLiteral("恢复…"), this, &SafekeepingMenu::restoreRequested)
        ->setObjectName(QStringLiteral("restoreAction"));
    menu->addAction(QStringLiteral("操作日志"), this, &SafekeepingMenu::showChangeLog)
        ->setObjectName(QStringLiteral("changeLogAction"));
    setMenu(menu);
}

void SafekeepingMenu::backUpToChosenFolder()
{
    // The main window, not the button, parents the folder dialog.
    const QString folder = chooseFolder(window(), QStringLiteral("备份到哪个文件夹（例如U盘）"));
    if (folder.isEmpty())
        return;
    // Restored by hand after the try, before either message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString copy, problem;
    try {
        copy = dm.backUpTo(folder);
    } catch (const DbError &error) {
        problem = error.message();
    }
    QApplication::restoreOverrideCursor();
    // problem stays empty only when backUpTo returned without a DbError.
    if (problem.isEmpty())
        MsgInfo(QStringLiteral("已备份到") + quotedPath(copy) + QStringLiteral("，并已检查无误。"));
    else
        MsgInfo(QStringLiteral("没有备份：\r") + problem + QStringLiteral("\r数据文件本身没有受影响。"));
}

void SafekeepingMenu::showChangeLog()
{
    // The change log is shown over the main window.
    ShowChangeLog(dm, window());
}
