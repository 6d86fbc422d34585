#pragma once
#include <QToolButton>

class TDM1;

// "数据维护" on the title strip, for users who manage master data: a copy
// of the file into a folder of the user's choice, a restore from a copy
// (which the main window carries out: it ends the session) and the change
// log.
class SafekeepingMenu : public QToolButton {
    Q_OBJECT
public:
    SafekeepingMenu(TDM1 &dataModule, QWidget *parent);

    // 备份到…: asks for a folder and writes a checked copy there.
    void backUpToChosenFolder();
    // 操作日志.
    void showChangeLog();

signals:
    // 恢复…
    void restoreRequested();

private:
    TDM1 &dm;
};
