#pragma once
#include "core/app_state.h"
#include "window/nav_strip.h"
#include "window/session_backup.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class BillPage;
class CloseArea;
class FormatPage;
class GridPrinter;
class HousePage;
class MainPage;
class NavTab;
class OverviewPage;
class PayeePage;
class QFrame;
class QLabel;
class QStackedWidget;
class QTimer;
class ReceiptReports;
class ReportEngine;
class SafekeepingMenu;
class TBatPrnFrame1;
class TDM1;
class TenantPage;

// The program's one long-lived window: frameless, 1015 x 607, with the
// title strip that drags it, the navigation strip whose picture buttons
// choose one of six pages, the close area and the clock. It owns the
// state the pages share and hands it to the data module. Its start-up
// timer runs the login; a failed or abandoned login closes it, which ends
// the program. Until the login succeeds no page and no button is shown.
class TMFormX12 : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageCount = nav::pageCount;

    explicit TMFormX12(TDM1 &dataModule, QWidget *parent = nullptr);
    ~TMFormX12() override;

    AppState &state() { return state_; }

    QLabel *Label44; // title
    QLabel *Label36; // status line: the clock
    QLabel *statusLine; // what a copy behind the work came to
    CloseArea *Label37;
    // 数据维护, for users with the right to manage master data.
    SafekeepingMenu *safekeeping;
    QFrame *Panel1;  // holds the pages; hidden until login
    QStackedWidget *PageControl1;
    BillPage *TabSheet1;
    HousePage *TabSheet3;
    TenantPage *TabSheet2;
    PayeePage *TabSheet4;
    FormatPage *TabSheet5;
    OverviewPage *TabSheet6; // for users with the right to reports
    ReceiptReports *receipts;
    ReportEngine *frxReport1; // receipts of bills, data link "DB1"
    ReportEngine *frxReport2; // deposit receipts, data link "YJ1"
    TBatPrnFrame1 *BatPrnFrame; // on page 4
    GridPrinter *PrintDBGridEh1; // the house and tenant lists on paper
    QTimer *Timer1;  // the clock, every minute
    QTimer *Timer2;  // start-up: login, once

    int CurPage = 0;
    std::array<bool, pageCount> PageVisible{};
    // Over the pictures of the visible pages, in PageControl1's order.
    std::array<NavTab *, pageCount> NavTabs{};

    // Login, then EnterSession; closes the window when the login fails.
    void Timer2Timer();
    // What follows a successful login: the pages appear and fill, the
    // master-data button bars go for users without the right to change
    // master data, and the title names the user.
    void EnterSession();
    // Fills the pages after login; runs once.
    void Init();
    // Shows page `index` (0..5, in PageControl1's order).
    void SetLVButton(int index);
    // A press on the window or the title, in the pressed widget's
    // coordinates: the title strip drags, the navigation strip selects.
    void FormMouseDown(Qt::MouseButton button, QPoint pos);
    void Timer1Timer();
    // Whether the user may change master data; says so when not.
    bool CheckXGQX();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Each page with typed changes in an open edit is shown and asked
    // about first; the window stays when the user goes back or a save
    // fails. Then receipts printed but not yet counted get a last try, and
    // a session that changed data leaves a copy of the file.
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Each page with typed changes in an open edit is shown and asked
    // about; false when the user goes back or a save fails.
    bool leaveOpenEdits();
    // 恢复…: the copy the user chooses replaces the file, after a copy of
    // the file as it is now; then the session ends and the login comes
    // again, on the restored file.
    void restoreFromCopy();
    void createPages();
    void createNavTabs();
    // The tabs over the pictures of the pages in PageVisible.
    void placeNavTabs();
    // The page whose tab stands in slot 0..5, or -1.
    int pageInSlot(int slot) const;
    // Selects page `index` and gives the keyboard to it.
    void showPage(int index);
    void connectPages();
    // Page `index` becomes the current one, its button highlighted.
    void selectPage(int index);
    // A report's layout changed in the designer; returns when it closes.
    void design(ReportEngine *report);
    // The receipts of several bills as one batch, with a window that shows
    // how far the print has come and can stop it.
    void printReceipts(const QList<qint64> &billKeys);
    // The status line at the window's foot says it; in red when failed.
    void tell(const QString &text, bool failed);

    TDM1 &dm_;
    AppState state_;
    SessionBackup backup_{dm_};
    bool centred_ = false;
    std::array<MainPage *, pageCount> pages_{}; // in PageControl1's order
    std::array<std::array<QPixmap, 2>, pageCount> pictures_; // normal, selected
};
