/*
 * Lists bills for batch receipt printing and prepares the shared receipt report on the ticked
 * ones, or on the current bill when none are ticked. After each print it counts the prints.
 * selected_ holds the ticked keys now on show, shownCondition_ holds the condition of the last
 * preparation, and preparedBill_ holds the bill when one alone is shown. prepareOn resets
 * preparedBill_, so each caller that shows one bill sets it again afterwards. The change handler
 * is cut while rows are ticked in bulk, and FListView1Change then runs once. A DbError from a menu
 * action or handler is shown in a message rather than passed on.
 */
#include "pages/format/batch_print_frame.h"

#include "pages/format/print_progress_window.h"
#include "pages/format/receipt_reports.h"

#include "core/data_module.h"
#include "core/print_count.h"
#include "platform/db/db_error.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/ui/skin.h"
#include "dialogs/message_box.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Column 0 of each row carries the bill's IDS key in this role.
constexpr int keyRole = Qt::UserRole;

// Sizes are rounded halves to even, as the templates' sizes always were.
// A band that rounds to nothing fits no receipt: the page keeps its height.
bool pageGrows(double pageHeight, double bandHeight, int bills)
{
    const double page = std::nearbyint(pageHeight);
    const double band = std::nearbyint(bandHeight);
    return band > 0 && bills < std::floor(page / band);
}

QTreeWidgetItem *listRow(const Rows &bills, int at)
{
    auto *row = new QTreeWidgetItem;
    row->setText(0, bills.field(at, QStringLiteral("住址")).asString());
    row->setText(1, bills.field(at, QStringLiteral("添加日期")).asDateTime().toString(QStringLiteral("MM月dd")));
    row->setText(2, QString::number(bills.field(at, QStringLiteral("Prn_Count")).asInteger()) + QStringLiteral("次"));
    // %.6lld pads the number with zeros to six digits: 42 shows as "000042".
    row->setText(3, QString::asprintf("%.6lld", bills.field(at, QStringLiteral("单号")).asInteger()));
    row->setText(4, bills.field(at, QStringLiteral("合计金额")).asString());
    row->setData(0, keyRole, bills.field(at, QStringLiteral("IDS")).asInteger());
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
    // Ticked state before the row joins the list: adding rows is no
    // change of a check box and runs no handler.
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

} // namespace

TBatPrnFrame1::TBatPrnFrame1(TDM1 &dataModule, ReportEngine &receiptReport, QWidget *parent)
    : QFrame(parent), Report(receiptReport), dm_(dataModule)
{
    setObjectName(QStringLiteral("BatPrnFrame"));
    resize(352, 485);
    buildList();
    buildMenu();
    // Without the list nothing knows which receipts are on show, nor can
    // count their prints: a print then would go uncounted.
    Report.setPrintCheck([frame = QPointer<TBatPrnFrame1>(this)] {
        return frame ? frame->receiptsNotShown()
                     : QStringLiteral("单据列表已经关闭，无法确定要打印的收据，也无法记录打印次数。\n请重新打开“单据格式”后再打印。");
    });
}

void TBatPrnFrame1::buildList()
{
    FListView1 = new QTreeWidget(this);
    FListView1->setObjectName(QStringLiteral("FListView1"));
    FListView1->setToolTip(QStringLiteral("批量打印，显示更多请点击鼠标右键!"));
    // The small type of the other lists, in which a date fits its column.
    FListView1->setFont(skin::font(11));
    FListView1->setRootIsDecorated(false);
    FListView1->setUniformRowHeights(true);
    FListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns are fixed in order, width and sort, matching the widths set below.
    FListView1->setSortingEnabled(false);
    FListView1->header()->setSectionsClickable(false);
    FListView1->header()->setSectionsMovable(false);
    FListView1->header()->setStretchLastSection(false);
    const struct {
        const char *title;
        int width;
    } columns[] = {{"批量打印", 110}, {"添加日期", 63}, {"打印", 40}, {"单号", 60}, {"合计", 60}};
    QStringList titles;
    for (const auto &column : columns)
        titles << QString::fromUtf8(column.title);
    FListView1->setHeaderLabels(titles);
    for (int i = 0; i < int(std::size(columns)); ++i)
        FListView1->setColumnWidth(i, columns[i].width);
    FListView1->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FListView1);
    attachChangeHandler();
}

void TBatPrnFrame1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const auto item = [this](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    N1 = item(PopupMenu1, "N1", "全选");
    N2 = item(PopupMenu1, "N2", "全不选");
    N3 = item(PopupMenu1, "N3", "反选");
    N5 = PopupMenu1->addSeparator();
    N5->setObjectName(QStringLiteral("N5"));
    N4 = PopupMenu1->addMenu(QStringLiteral("显示"));
    N4->setObjectName(QStringLiteral("N4"));
    N401 = item(N4, "N401", "未打印的");
    N101 = item(N4, "N101", "最近10天");
    N201 = item(N4, "N201", "最近20天");
    N301 = item(N4, "N301", "最近30天");

    auto *display = new QActionGroup(this);
    display->setExclusive(true);
    for (QAction *action : {N401, N101, N201, N301}) {
        action->setCheckable(true);
        display->addAction(action);
        // All four display items run N101Click with the action that fired; the exclusive group
        // keeps exactly one of them ticked.
        connect(action, &QAction::triggered, this, [this, action] { showFailure([&] { N101Click(action); }); });
    }
    // This matches the not-printed filter that RefreshList falls back to when ListFilter is empty.
    N401->setChecked(true);
    connect(N1, &QAction::triggered, this, [this] { showFailure([this] { N1Click(); }); });
    connect(N2, &QAction::triggered, this, [this] { showFailure([this] { N2Click(); }); });
    connect(N3, &QAction::triggered, this, [this] { showFailure([this] { N3Click(); }); });
    connect(FListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(FListView1->viewport()->mapToGlobal(at)); });
}

// A tick or an untick by mouse, key or code reaches the model as a change
// of the check state role; other changes of a row are no concern here.
void TBatPrnFrame1::attachChangeHandler()
{
    changeHandler_ = connect(FListView1->model(), &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                                 // An empty role list means every role may have changed, so it is
                                 // treated as a possible tick.
                                 if (roles.isEmpty() || roles.contains(Qt::CheckStateRole))
                                     showFailure([this] { FListView1Change(); });
                             });
}

void TBatPrnFrame1::showFailure(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &error) {
        MsgInfo(error.message());
    }
}

// Comma-joined keys in selection order: keys 3 and 7 give "3,7", and no selection gives an empty
// string.
QString TBatPrnFrame1::SelectedIDs() const
{
    QStringList keys;
    for (const qint64 key : selected_)
        keys << QString::number(key);
    return keys.join(QLatin1Char(','));
}

qint64 TBatPrnFrame1::rowKey(const QTreeWidgetItem *row)
{
    return row->data(0, keyRole).toLongLong();
}

qint64 TBatPrnFrame1::currentBill() const
{
    const Dataset &bills = dm_.billList();
    // 0 stands for no bill when the bill list is not open.
    return bills.isOpen() ? bills.field(QStringLiteral("IDS")).asInteger() : 0;
}

void TBatPrnFrame1::RefreshList()
{
    FListView1->clear();
    // An empty filter falls back to unprinted bills and ticks the matching menu item.
    if (ListFilter.isEmpty()) {
        ListFilter = printCount::notPrintedCondition();
        N401->setChecked(true);
    }
    const Rows bills = dm_.printList(ListFilter);
    QList<QTreeWidgetItem *> rows;
    for (int row = 0; row < bills.count(); ++row)
        rows << listRow(bills, row);
    FListView1->addTopLevelItems(rows);
}

// A caller's layoutProgress is used as given. Otherwise a progress window is made lazily, only on
// the first callback after progressShownAfterMs. On a failed or stopped preparation, the current
// bill alone is shown instead.
bool TBatPrnFrame1::UpdateDJ(const SqlText &condition, const report::PageProgress &layoutProgress)
{
    if (layoutProgress) {
        if (prepareOn(condition, layoutProgress))
            return true;
    } else {
        // Most preparations are over before a window could be read.
        QElapsedTimer running;
        running.start();
        std::unique_ptr<PrintProgressWindow> progress;
        const auto told = [&](int done, int total) {
            if (!progress) {
                // Callbacks before the threshold let the layout go on without showing a window.
                if (running.elapsed() < progressShownAfterMs)
                    return true;
                progress = std::make_unique<PrintProgressWindow>(total, window(), QStringLiteral("准备收据"));
                progress->start();
            }
            // The window's answer becomes the callback's result, and the preparation continues or
            // stops on it.
            return progress->laidOut(done, total);
        };
        if (prepareOn(condition, told))
            return true;
    }
    showCurrentBillInstead();
    return false;
}

void TBatPrnFrame1::showCurrentBillInstead()
{
    // Unticking with the handler attached would run FListView1Change, which would prepare again
    // for every row.
    disconnect(changeHandler_);
    for (int i = 0; i < FListView1->topLevelItemCount(); ++i)
        FListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    attachChangeHandler();
    selected_.clear();
    // One receipt, laid out to the end.
    const qint64 bill = currentBill();
    prepareOn(printCount::billCondition(bill), {});
    // This is set after prepareOn, because prepareOn clears it.
    preparedBill_ = bill;
}

bool TBatPrnFrame1::prepareOn(const SqlText &condition, const report::PageProgress &progress)
{
    // A failure here leaves the receipts on show, and what a print of them
    // counts, as they were.
    dm_.openReceipts(condition);
    shownCondition_ = condition;
    preparedBill_.reset();
    const int count = dm_.receipts().recordCount();
    report::ReportPage *page = Report.findPage(QStringLiteral("Page1"));
    const report::Band *receipt = Report.findBand(QStringLiteral("MasterData1"));
    if (page && receipt)
        page->growsWithContent = pageGrows(page->height, receipt->height, count);
    if (report::Band *summary = Report.findBand(QStringLiteral("ReportSummary1")))
        summary->visible = count >= 2;
    if (!Report.prepare(progress))
        return false;
    if (ReportPreview *preview = Report.preview()) {
        // Four or more pages show whole pages; fewer show at 100%.
        if (Report.pageCount() >= 4) {
            preview->setZoomMode(ReportPreview::ZoomMode::WholePage);
        } else {
            preview->setZoomMode(ReportPreview::ZoomMode::Default);
            preview->setZoom(1.0);
        }
    }
    // Attached once: every later preparation would otherwise count each
    // print once more.
    connect(&Report, &ReportEngine::afterPrint, this, &TBatPrnFrame1::frxReport1AfterPrintReport,
            Qt::UniqueConnection);
    return true;
}

void TBatPrnFrame1::PrepareAgain()
{
    // Without a preparation of its own, the report is simply prepared again as it stands.
    if (!shownCondition_) {
        Report.prepare();
        return;
    }
    // prepareOn clears preparedBill_, so it is saved first and put back only when the new
    // preparation succeeds; a failure leaves the current bill set by showCurrentBillInstead.
    const std::optional<qint64> bill = preparedBill_;
    if (UpdateDJ(*shownCondition_))
        preparedBill_ = bill;
}

void TBatPrnFrame1::RestoreLayout()
{
    // This undoes prepareOn's layout changes: the page keeps a fixed height and the summary shows
    // again.
    if (report::ReportPage *page = Report.findPage(QStringLiteral("Page1")))
        page->growsWithContent = false;
    if (report::Band *summary = Report.findBand(QStringLiteral("ReportSummary1")))
        summary->visible = true;
}

bool TBatPrnFrame1::ShowBill(qint64 billKey)
{
    if (!UpdateDJ(printCount::billCondition(billKey)))
        return false;
    // What is ticked is no longer on show, so a print must not count it.
    selected_.clear();
    preparedBill_ = billKey;
    return true;
}

bool TBatPrnFrame1::PrintOneBill(qint64 billKey)
{
    if (!ShowBill(billKey))
        return false;
    const bool printed = Report.print();
    // Pending events run before the bill is prepared again; that second preparation's outcome does
    // not affect the result.
    QCoreApplication::processEvents();
    ShowBill(billKey);
    return printed;
}

bool TBatPrnFrame1::PrintBills(const QList<qint64> &billKeys, const report::PageProgress &progress,
                               const report::PageProgress &layoutProgress, const std::function<void()> &cannotStop)
{
    if (!UpdateDJ(printCount::billsInNumberOrder(billKeys), layoutProgress))
        return false;
    // The printed keys become selected_, so the after-print handler counts exactly these.
    selected_ = billKeys;
    Report.setPageProgress(progress, cannotStop);
    const bool printed = Report.print();
    // The page progress holds only for this print and is cleared right after.
    Report.setPageProgress({});
    return printed;
}

void TBatPrnFrame1::FListView1Change()
{
    QList<qint64> ticked;
    for (int i = 0; i < FListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = FListView1->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            ticked << rowKey(row);
    }
    // Identical ticks in the same order prepare nothing again.
    if (ticked == selected_)
        return;
    if (ticked.isEmpty()) {
        // With nothing ticked, the preview falls back to the current bill.
        ShowBill(currentBill());
        return;
    }
    // Only once they are on show: a failed preparation leaves the preview,
    // and what a print counts, as they were; a stopped one leaves nothing
    // ticked.
    if (UpdateDJ(printCount::billsCondition(ticked)))
        selected_ = ticked;
}

void TBatPrnFrame1::setEveryCheck(const std::function<Qt::CheckState(Qt::CheckState)> &state)
{
    disconnect(changeHandler_);
    for (int i = 0; i < FListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = FListView1->topLevelItem(i);
        row->setCheckState(0, state(row->checkState(0)));
    }
    attachChangeHandler();
    // One call after all rows change: 全选 on 50 rows prepares once, not 50 times.
    FListView1Change();
}

void TBatPrnFrame1::N1Click()
{
    setEveryCheck([](Qt::CheckState) { return Qt::Checked; });
}

void TBatPrnFrame1::N2Click()
{
    setEveryCheck([](Qt::CheckState) { return Qt::Unchecked; });
}

void TBatPrnFrame1::N3Click()
{
    // 反选 turns a checked row unchecked and any other state, partial included, checked.
    setEveryCheck([](Qt::CheckState was) { return was == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
}

void TBatPrnFrame1::N101Click(QAction *item)
{
    if (item == N401)
        ListFilter = printCount::notPrintedCondition();
    else if (item == N101)
        ListFilter = printCount::addedWithin(10);
    else if (item == N201)
        ListFilter = printCount::addedWithin(20);
    else if (item == N301)
        ListFilter = printCount::addedWithin(30);
    else
        return;
    RefreshList();
    item->setChecked(true);
}

QString TBatPrnFrame1::receiptsNotShown() const
{
    const Dataset &bills = dm_.receipts();
    const int count = bills.isOpen() ? bills.recordCount() : 0;
    const std::map<QString, int> &shown = Report.prepared().rowsShown;
    const auto receipts = shown.find(QString::fromLatin1(ReceiptReports::receiptLink));
    // Returns an empty string when there is nothing to print or the receipt band showed every
    // record. For example, 3 of 5 shown yields the message.
    if (count == 0 || (receipts != shown.end() && receipts->second >= count))
        return QString();
    // The file name is quoted in the message only when it exists on disk.
    const QString file = QFileInfo::exists(Report.fileName()) ? QStringLiteral("“%1”").arg(Report.fileName()) : QString();
    return QStringLiteral("收据格式%1中没有显示单据的数据区，打印不出任何单据。\n请在“修改格式”中检查格式（数据区应连到 %2）。")
        .arg(file, QString::fromLatin1(ReceiptReports::receiptLink));
}

QList<qint64> TBatPrnFrame1::numbersOnShow() const
{
    QList<qint64> numbers;
    const Dataset &receipts = dm_.receipts();
    // A closed set, or one without 单号, gives an empty list.
    const int column = receipts.isOpen() ? receipts.fieldIndex(QStringLiteral("单号")) : -1;
    if (column >= 0)
        for (int row = 0; row < receipts.recordCount(); ++row)
            numbers << receipts.fieldAt(row, column).asInteger();
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// What went to paper stays counted: a count the file cannot take now is
// kept and written with the next one, and the user is told which receipts
// are printed but not yet counted, with a chance to try again at once.
void TBatPrnFrame1::frxReport1AfterPrintReport()
{
    // A bill shown alone counts as the single bill; otherwise the list's current bill does.
    const qint64 single = preparedBill_ ? *preparedBill_ : currentBill();
    try {
        dm_.countPrinted({selected_, single, numbersOnShow()});
    } catch (const DbError &error) {
        // When the retry is declined, the list is not refreshed.
        if (!countAgainOnRequest(error.message(), IfNotNow::NextPrint))
            return;
    }
    // Refreshing the list shows the new print counts, and under the not-printed filter it drops
    // the printed bills.
    showFailure([this] { RefreshList(); });
}

void TBatPrnFrame1::countKeptPrintsBeforeTheEnd()
{
    try {
        dm_.countUncountedPrints();
    } catch (const DbError &error) {
        // At the end a declined retry loses the kept counts, and the message says so.
        countAgainOnRequest(error.message(), IfNotNow::Lost);
    }
}

bool TBatPrnFrame1::countAgainOnRequest(QString reason, IfNotNow ifNot)
{
    // The loop repeats until a count succeeds (true) or the user declines (false); each new
    // failure's message opens the next round.
    for (;;) {
        // Why first, in the program's own words; then the question, short
        // enough for the message box.
        MsgInfo(reason);
        if (MsgConfirm(uncountedMessage(dm_.uncountedNumbers(), ifNot)) != MsgYes)
            return false;
        try {
            dm_.countUncountedPrints();
            return true;
        } catch (const DbError &error) {
            reason = error.message();
        }
    }
}

QString TBatPrnFrame1::uncountedMessage(const QList<qint64> &numbers, IfNotNow ifNot)
{
    // Three numbers to a line, two lines at most.
    constexpr int perLine = 3, shownAtMost = 6;
    // Six numbers show in full on two lines of three. Seven show the first five, then " 等7张".
    const int shown = numbers.size() <= shownAtMost ? int(numbers.size()) : shownAtMost - 1;
    QString list;
    for (int i = 0; i < shown; ++i) {
        if (i > 0)
            list += i % perLine == 0 ? QStringLiteral("\r") : QStringLiteral("、");
        list += QString::asprintf("%.6lld", numbers.at(i));
    }
    if (shown < numbers.size())
        list += QStringLiteral(" 等") + QString::number(numbers.size()) + QStringLiteral("张");
    return QStringLiteral("单号 ") + list + QStringLiteral("\r的收据已打印，打印次数没记上。\r是否重试？")
           + (ifNot == IfNotNow::NextPrint ? QStringLiteral("\r（否：下次打印时再记）")
                                           : QStringLiteral("\r（否：关闭程序，不再记上）"));
}
