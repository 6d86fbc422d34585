#pragma once
#include <QWidget>

class DataGrid;
class QDate;
class TDM1;
struct AppState;

// Whether the user may change master data (houses, tenants, payees,
// receipt layouts); says so when not.
bool CheckXGQX(const AppState &state);

// A page of the main window, working on the data module's lists. The
// window drives every page through the same steps, at start-up after the
// login and when the user selects a page; each page does there what
// concerns its own controls and nothing when a step does not concern it.
// A page gets at its making all it works with: the data module and the
// state the pages share (the user, his rights, the page keys).
class MainPage : public QWidget {
    Q_OBJECT
public:
    MainPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent = nullptr)
        : QWidget(parent), dm(dataModule), state(sharedState)
    {
    }

    // Start-up, before the lists open: date pickers show today.
    virtual void setDatesToToday(const QDate &) {}
    // Start-up, once the data module's lists are open: fill the choice lists.
    virtual void fillChoices() {}
    // Start-up, last: edit panels empty and locked.
    virtual void lockPanels() {}
    // The user selected this page (also again while it is on show).
    virtual void pageSelected() {}

    // Whether a record is being added or modified here.
    virtual bool isEditingRecord() const { return false; }
    // Whether that edit holds changes the user made since it opened ("保存"
    // is on show); a panel opened and not changed has none.
    virtual bool hasTypedChanges() const { return false; }
    // Ends an open edit that is about to be left (Escape, closing the
    // window): with typed changes the user is asked 保存 / 不保存 / 取消.
    // True when the edit is over (nothing was open, it was given up or
    // saved); false when he went back or the save failed, and the edit
    // stays open with what was typed.
    bool leaveOpenEdit();

signals:
    // The user asked for one of the page's lists on paper or in a
    // spreadsheet, under its title; the window owns the printer.
    void printListRequested(DataGrid *list, const QString &title);
    void exportListRequested(DataGrid *list, const QString &title);

protected:
    // What an open edit is called in the question, as "房屋资料".
    virtual QString editSubject() const { return {}; }
    // Saves the open edit as "保存" does; false, with the reason shown and
    // the edit still open, when it could not be saved.
    virtual bool saveOpenEdit() { return false; }
    // Gives the open edit up as "取消" does.
    virtual void giveUpOpenEdit() {}

    TDM1 &dm;
    AppState &state;
};
