#pragma once
#include "platform/db/sql_text.h"
#include "platform/report/page_output.h"

#include <QFrame>
#include <QList>
#include <QMetaObject>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class ReportEngine;
class TDM1;

// The batch-print list on the page "单据格式": stored bills with check
// boxes. The ticked bills are prepared as receipts into the report's
// preview; with none ticked the preview shows one bill. After every print
// of the report the printed bills count one print more and the list is
// read again. A print is refused, and counts nothing, while the layout
// shows none of the bills to be printed.
//
// Failures of what the main window calls (RefreshList, UpdateDJ, ShowBill,
// PrintOneBill) reach the caller as DbError; failures of what the list and
// its menu start are shown here in a message box, as nothing above the
// frame would catch them.
class TBatPrnFrame1 : public QFrame {
    Q_OBJECT
public:
    // The receipts prepared are the report's, whose data link "DB1" reads
    // the data module's receipts.
    TBatPrnFrame1(TDM1 &dataModule, ReportEngine &receiptReport, QWidget *parent = nullptr);

    QTreeWidget *FListView1;
    QMenu *PopupMenu1;
    QAction *N1; // 全选
    QAction *N2; // 全不选
    QAction *N3; // 反选
    QAction *N5; // separator
    QMenu *N4; // 显示
    QAction *N401; // 未打印的
    QAction *N101; // 最近10天
    QAction *N201; // 最近20天
    QAction *N301; // 最近30天

    ReportEngine &Report;

    // The condition of the list; empty until the list is first read, then
    // the one of the display item last chosen.
    SqlText ListFilter;

    // The keys of the ticked bills the report was last prepared for, in
    // list order, "12,15"; empty when it shows a single bill. A print
    // counts these bills. Reading the list again keeps them, as the preview
    // still shows them.
    QString SelectedIDs() const;
    // The bill the report was last prepared for alone (ShowBill), counted
    // by a print when nothing ticked is on show. None after a preparation
    // of any other condition; a print then counts the current bill of the
    // bill list.
    std::optional<qint64> PreparedBill() const { return preparedBill_; }

    // Reads the list again, every row unticked. Neither the preview nor
    // SelectedIDs change.
    void RefreshList();
    // Loads the bills of the condition (see printCount) into the data
    // module's receipts and prepares the report into its preview. A
    // preparation that takes long shows the progress window with "取消"
    // (after progressShownAfterMs), or tells `layoutProgress` of each
    // receipt when there is one. Stopped there, nothing ticked stays ticked
    // and the bill page's bill shows alone, as with nothing ticked: a print
    // counts none of the batch. False when it was stopped.
    bool UpdateDJ(const SqlText &condition, const report::PageProgress &layoutProgress = {});
    // How long a preparation runs before its progress window shows.
    int progressShownAfterMs = 500;
    // Prepares one bill alone; a print then counts that bill, whatever is
    // ticked or current elsewhere. The main window calls it with the bill
    // of the bill list when the page "单据格式" is selected (key 0 when
    // there is none: an empty preview). False when its preparation was
    // stopped.
    bool ShowBill(qint64 billKey);
    // The receipts on show prepared once more, under the layout as it is
    // now (after the designer: the receipts per page follow the band's
    // new height). Before any preparation the report prepares as it is.
    void PrepareAgain();
    // The page's height and the summary band as the template has them,
    // without what UpdateDJ set for the bills on show: the layout itself,
    // for the designer to show and save.
    void RestoreLayout();
    // Save and print: prints the bill's receipt and prepares it again for
    // the preview. True when it went to paper or to a PDF.
    bool PrintOneBill(qint64 billKey);
    // The receipts of several bills printed as one batch, in number order;
    // a print counts exactly these bills. `layoutProgress` hears of each
    // receipt laid out and `progress` of each page; either may stop the
    // print, which then goes nowhere and counts nothing. True when it went
    // to paper or to a PDF. `cannotStop` hears that the printer takes the
    // pages whole from now on (see ReportEngine::setPageProgress).
    bool PrintBills(const QList<qint64> &billKeys, const report::PageProgress &progress = {},
                    const report::PageProgress &layoutProgress = {}, const std::function<void()> &cannotStop = {});

    // The check-state handler: prepares the ticked bills, or the current
    // bill of the bill list when none is ticked; nothing when the ticked
    // bills are those already prepared.
    void FListView1Change();
    void N1Click(); // tick all
    void N2Click(); // untick all
    void N3Click(); // invert
    // The display items: which bills the list offers.
    void N101Click(QAction *item);
    // After every print of the report: the printed bills count one more.
    // When the file cannot take the count now, it is kept and the user is
    // asked whether to try again.
    void frxReport1AfterPrintReport();
    // Before the program ends: the counts kept are written, or the user is
    // asked to try again until they are or he lets them go.
    void countKeptPrintsBeforeTheEnd();
    // What "否" means in the question after a count could not be written.
    enum class IfNotNow { NextPrint, Lost };
    // That question, after the reason was shown: which receipts (by their
    // numbers) are printed but not counted.
    static QString uncountedMessage(const QList<qint64> &numbers, IfNotNow ifNot = IfNotNow::NextPrint);
    // Why a print would put none of the bills on show on paper (the layout
    // has no master data band over "DB1"); empty when it shows them all.
    QString receiptsNotShown() const;

    // The key of a row of the list.
    static qint64 rowKey(const QTreeWidgetItem *row);
    // The key of the bill list's current bill; 0 when it has none.
    qint64 currentBill() const;

private:
    void buildList();
    void buildMenu();
    void attachChangeHandler();
    void setEveryCheck(const std::function<Qt::CheckState(Qt::CheckState)> &state);
    // The receipts of the condition prepared, told to `progress`; false
    // when it stopped them.
    bool prepareOn(const SqlText &condition, const report::PageProgress &progress);
    // After a stopped preparation: nothing ticked, the bill page's bill.
    void showCurrentBillInstead();
    void showFailure(const std::function<void()> &action);
    // The bill numbers of the receipts on show, as they go to paper.
    QList<qint64> numbersOnShow() const;
    // Says why the count failed and tries the kept counts again for as
    // long as the user asks; true once they are written.
    bool countAgainOnRequest(QString reason, IfNotNow ifNot);

    TDM1 &dm_;
    QList<qint64> selected_;
    std::optional<qint64> preparedBill_;
    std::optional<SqlText> shownCondition_; // of the receipts on show
    QMetaObject::Connection changeHandler_;
};
