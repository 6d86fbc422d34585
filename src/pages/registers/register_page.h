#pragma once
#include "core/app_state.h"
#include "pages/common/main_page.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class BoundPanel;
class DataGrid;
class Dataset;
class QFrame;
class QPushButton;

// What the three register pages (houses, tenants, payees) have in common:
// the list fills the page, the edit panel stands under it and the button
// bar at the bottom. While browsing (state 0) the panel is empty and
// locked; while a record is added or modified (state 1 or 2, as each page
// names them) the list turns silver and takes no clicks, and "保存" appears
// at the first change in the panel. Enter saves an edit, as "保存" does;
// Escape gives it up, after asking whether to save what was typed.
//
// The page remembers itself whether it adds or which record it modifies:
// the page key the data module keeps follows the list, which other pages'
// saves reopen meanwhile.
class RegisterPage : public MainPage {
    Q_OBJECT
public:
    // Start-up: the panel empty and locked, the page browsing.
    void lockPanels() override;

    bool isEditingRecord() const override { return isEditing(); }
    bool hasTypedChanges() const override;

protected:
    RegisterPage(TDM1 &dataModule, AppState &sharedState, const char *pageName, QWidget *parent);

    // A page's register: the list, its title on paper and the dataset it
    // shows, the panel that edits a record and its height, the page key,
    // and the bar.
    struct Register {
        DataGrid *list;
        QString listTitle;
        Dataset *rows;
        BoundPanel *panel;
        int panelHeight;
        qint64 AppState::*key;
        QFrame *bar;
        QPushButton *save;
        QPushButton *cancel;
        std::vector<QPushButton *> browseOnly; // hidden while editing
    };
    // Stacks list, panel and bar, and lets a change in the panel show "保存".
    void setRegister(Register parts);

    // A caption to the left of its input control, which takes the place
    // and width given; the caption ends just before it.
    struct PanelField {
        const char *caption;
        QWidget *control;
        int x;
        int y;
        int width;
    };
    static void placeFields(QWidget *panel, std::initializer_list<PanelField> fields);

    // The bar and the list in a state: 0 browse, 1 or 2 editing; any other
    // state changes nothing. "保存" is hidden in every state.
    void showEditState(int editState);
    bool isEditing() const { return state_ != 0; }
    qint64 &pageKey();

    // A new record: the panel empty and open, a blank row in the list. A
    // list that cannot be read says why and nothing starts.
    void beginAdd();
    // The selected record into the panel, for changing it (in the given
    // state). False, with nothing changed, when the user may not change
    // master data, the list is empty, a record is being added, or the
    // record cannot be read (the user is told why).
    bool beginModify(int editState);
    bool isAdding() const { return adding_; }
    // The key of the record being modified.
    qint64 editedKey() const { return editedKey_; }
    // Writes the panel: a new record, or the record being modified; gives
    // the record's key. A refusal throws DbError.
    qint64 writePanel();
    // After a save: the list reopens on the saved record, the panel
    // empties and locks, the page browses.
    void endSave(qint64 savedKey);
    // Gives up an add or modify.
    void cancelEdit();
    // Asks "是否删除?".
    bool confirmDelete();
    // Deletes the selected record, with `before` and `alongside` in the
    // same transaction (before and after the delete), and moves the list to
    // the next record (or the one before when it was the last). A refusal
    // is shown and changes nothing; false then.
    bool deleteCurrent(const std::function<void()> &alongside = {}, const std::function<void()> &before = {});

    // The list on paper or in a spreadsheet, under its title.
    void printTheList();
    void exportTheList();

    void keyPressEvent(QKeyEvent *event) override;

    // The list's title ("房屋资料").
    QString editSubject() const override { return parts_.listTitle; }
    // Through the bar's own "保存" and "取消".
    bool saveOpenEdit() override;
    void giveUpOpenEdit() override;

private:
    void endEditing();

    Register parts_{};
    int state_ = 0;
    bool adding_ = false;
    qint64 editedKey_ = 0; // the record being modified
};
