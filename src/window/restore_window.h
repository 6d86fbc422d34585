#pragma once
#include "platform/ui/skinned_dialog.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TDM1;

// 恢复…: the copies found in a folder (the program's own 备份 first, or
// one the user chooses), newest first, each with when it was made, its
// size and what it holds (houses, tenants, bills and the newest bill's
// date), read from the copy itself. A copy that cannot be read whole is
// shown as damaged and cannot be chosen. The window only chooses; the
// main window does the restore.
class RestoreWindow : public SkinnedDialog {
    Q_OBJECT
public:
    RestoreWindow(TDM1 &dataModule, QWidget *owner = nullptr);

    QLabel *folderLabel;
    QPushButton *otherFolderButton;
    QTableWidget *copyList;
    QPushButton *restoreButton;
    QPushButton *closeButton;

    // Lists the copies in the folder.
    void listCopies(const QString &folder);
    // 换文件夹…: asks for a folder and lists its copies.
    void chooseOtherFolder();
    // 恢复: the selected copy, checked whole and confirmed, is chosen and
    // the window closes with it.
    void chooseSelected();
    // The copy chosen; empty until one is.
    const QString &chosenCopy() const { return chosen_; }

private:
    TDM1 &dm;
    QString chosen_;
};
