#pragma once
#include <QToolButton>

#include <functional>

class TDM1;

// Where a copy goes, or where copies are looked for: the folder the user
// chose, or an empty text when he gave up. The program asks with a folder
// dialog; tests answer in its place.
using FolderChooser = std::function<QString(QWidget *parent, const QString &title)>;

// "数据维护" on the title strip, for users who manage master data: a copy
// of the file into a folder of the user's choice and the change log.
class SafekeepingMenu : public QToolButton {
    Q_OBJECT
public:
    SafekeepingMenu(TDM1 &dataModule, QWidget *parent);

    // An empty chooser brings the dialog back.
    static void setFolderChooser(FolderChooser chooser);

    // 备份到…: asks for a folder and writes a checked copy there.
    void backUpToChosenFolder();
    // 操作日志.
    void showChangeLog();

private:
    TDM1 &dm;
};
