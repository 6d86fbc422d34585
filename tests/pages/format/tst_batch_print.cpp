#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "dialogs/message_seam.h"
#include "dialogs/program_messages.h"
#include "message_script.h"
#include "modal_driver.h"
#include "platform/db/db_error.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "pages/format/batch_print_frame.h"
#include "pages/format/print_progress_window.h"
#include "pdf_words.h"
#include "test_database.h"

#include <QtTest>

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <QActionGroup>
#include <QLabel>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>
#include <map>

namespace {

// Two in the afternoon of the 15th: "最近10天" reaches back to the 5th at
// two o'clock.
const QDateTime now(QDate(2011, 4, 15), QTime(14, 0));

QDateTime on(int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(2011, month, day), QTime(hour, minute));
}

// SmallLandlord's bills are keys 1 to 7 (key 5 printed twice, the others
// never), added on the first of January to April. Then, bill number equal
// to the key unless said:
//   8 C303 04-05 00:00          9 C303 04-05 14:00, printed 0
//  10 A101 04-06               11 B202 04-06, number 123, printed twice, 1234.5
//  12 A101 04-10               13 C303 03-16 14:00, printed 0
//  14 C303 03-16 13:59         15 B202 04-10, printed 0
//  16 A101 03-26 14:00, A101's newest number: the bill page's current bill
void fillBills(TestDatabase &d)
{
    SmallLandlord::fill(d);
    const struct {
        qint64 number;
        const char *address;
        QDateTime added;
        std::optional<qint64> printed;
    } extra[] = {
        {8, "C303", on(4, 5), {}},         {9, "C303", on(4, 5, 14), 0},      {10, "A101", on(4, 6), {}},
        {123, "B202", on(4, 6), 2},        {12, "A101", on(4, 10), {}},       {13, "C303", on(3, 16, 14), 0},
        {14, "C303", on(3, 16, 13, 59), {}}, {15, "B202", on(4, 10), 0},      {16, "A101", on(3, 26, 14), {}},
    };
    for (const auto &e : extra) {
        provision::Bill bill = SmallLandlord::bill(e.number, QString::fromUtf8(e.address), e.added.date());
        bill.issued = e.added;
        bill.printCount = e.printed;
        if (e.number == 123)
            bill.total = 1234.5;
        d.add().add(bill);
    }
}

const QString unprinted = QStringLiteral("1 2 6 3 7 14 13 16 4 8 9 10 12 15");

// A receipt template: "Page1" with a receipt band "MasterData1" over DB1
// and a summary band.
report::ReportTemplate receiptLayout(double pageHeight, double receiptHeight)
{
    report::Band receipt;
    receipt.kind = report::Band::Kind::MasterData;
    receipt.name = QStringLiteral("MasterData1");
    receipt.height = receiptHeight;
    receipt.dataLink = QStringLiteral("DB1");
    report::Band summary;
    summary.kind = report::Band::Kind::ReportSummary;
    summary.name = QStringLiteral("ReportSummary1");
    summary.height = 10;
    report::ReportPage page;
    page.name = QStringLiteral("Page1");
    page.height = pageHeight;
    page.bands = {receipt, summary};
    report::ReportTemplate layout;
    layout.pages.push_back(page);
    return layout;
}

// A print to a PDF file in a folder of its own.
struct PaperOut {
    QTemporaryDir out;
    PdfPrinter printer{out.filePath(QStringLiteral("receipts.pdf"))};
};

SqlText keysUpTo(int last)
{
    return SqlText(u" WHERE (IDS<=") << last << u")";
}

// The frame over a real file at a fixed moment, with the receipt report
// and its embedded preview as the main window wires them, and the bill
// page on house A101 (current bill 16).
struct Desk {
    FixedClock clock{now};
    TestDatabase database;
    TDM1 dm{database.path()};
    ReportEngine report;
    ReportPreview preview;
    TBatPrnFrame1 frame{dm, report};
    QSignalSpy prepared{&report, &ReportEngine::reportPrepared};
    MessageScript messages;

    Desk()
    {
        fillBills(database);
        report.layout() = receiptLayout(480, 40);
        report.setDataLink(QStringLiteral("DB1"), &dm.receipts());
        report.setPreview(&preview);
        dm.openBillsOf(QStringLiteral("A101"));
    }

    QTreeWidgetItem *row(qint64 key)
    {
        for (int i = 0; i < frame.FListView1->topLevelItemCount(); ++i)
            if (TBatPrnFrame1::rowKey(frame.FListView1->topLevelItem(i)) == key)
                return frame.FListView1->topLevelItem(i);
        return nullptr;
    }
    bool tick(qint64 key, bool on = true)
    {
        QTreeWidgetItem *r = row(key);
        if (r)
            r->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        return r;
    }
    // The keys of the rows, in list order.
    QString listed() const
    {
        QStringList keys;
        for (int i = 0; i < frame.FListView1->topLevelItemCount(); ++i)
            keys << QString::number(TBatPrnFrame1::rowKey(frame.FListView1->topLevelItem(i)));
        return keys.join(QLatin1Char(' '));
    }
    QString ticked() const
    {
        QStringList keys;
        for (int i = 0; i < frame.FListView1->topLevelItemCount(); ++i)
            if (frame.FListView1->topLevelItem(i)->checkState(0) != Qt::Unchecked)
                keys << QString::number(TBatPrnFrame1::rowKey(frame.FListView1->topLevelItem(i)));
        return keys.join(QLatin1Char(' '));
    }
    // The keys of the bills the report was prepared with, ascending.
    QString onShow()
    {
        const Snapshot &rows = dm.receipts().snapshot();
        QList<qint64> keys;
        for (int i = 0; i < rows.rowCount(); ++i)
            keys << rows.value(i, rows.columnIndex(QStringLiteral("IDS"))).toLongLong();
        std::sort(keys.begin(), keys.end());
        QStringList shown;
        for (const qint64 key : keys)
            shown << QString::number(key);
        return shown.join(QLatin1Char(' '));
    }
    std::map<qint64, qint64> counts()
    {
        std::map<qint64, qint64> stored;
        const Snapshot rows = database.db().query(QStringLiteral("SELECT IDS, IFNULL(Prn_Count,0) FROM 单据明细"));
        for (int i = 0; i < rows.rowCount(); ++i)
            stored[rows.value(i, 0).toLongLong()] = rows.value(i, 1).toLongLong();
        return stored;
    }
    QVariant storedCount(qint64 key)
    {
        return database.value(QStringLiteral("SELECT Prn_Count FROM 单据明细 WHERE IDS=") + QString::number(key));
    }
    // Runs steps such as "tick 12; reload; show 9; untick 12; where 2".
    void run(const QString &steps)
    {
        for (const QString &step : steps.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const qint64 key = words.value(1).toLongLong();
            if (words[0] == u"tick" || words[0] == u"untick")
                QVERIFY2(tick(key, words[0] == u"tick"), qPrintable(step));
            else if (words[0] == u"reload")
                frame.RefreshList();
            else if (words[0] == u"show")
                frame.ShowBill(key);
            else if (words[0] == u"where")
                frame.UpdateDJ(keysUpTo(int(key)));
            else if (words[0] == u"fail")
                QVERIFY_THROWS_EXCEPTION(DbError, frame.UpdateDJ(SqlText(u" WHERE (没有的字段=1)")));
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
};

} // namespace

class TstBatchPrint : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { installProgramMessages(); }
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    void layout();
    void firstLoadListsUnprintedBills();
    void rowTexts();
    void displayFilters_data();
    void displayFilters();

    void tickingPreparesTickedBills();
    void reloadKeepsWhatIsOnShow();
    void bulkCommands_data();
    void bulkCommands();
    void longPreparationShowsProgress_data();
    void longPreparationShowsProgress();

    void printCountsWhatIsOnShow_data();
    void printCountsWhatIsOnShow();
    void printedBillsLeaveUnprintedList();
    void printOneBill();
    void failingCounter();
    void countWhileAnotherProgramHoldsTheFile_data();
    void countWhileAnotherProgramHoldsTheFile();
    void uncountedQuestionScreenshot();
    void printRefusedWithoutReceipts_data();
    void printRefusedWithoutReceipts();
    void printRefusedOnceTheListIsGone();
    void failuresFromTheList();

    void pageHeight_data();
    void pageHeight();
    void summaryBand_data();
    void summaryBand();
    void zoom_data();
    void zoom();
};

void TstBatchPrint::layout()
{
    Desk desk;
    TBatPrnFrame1 &frame = desk.frame;
    QCOMPARE(frame.objectName(), QStringLiteral("BatPrnFrame"));
    QTreeWidget *list = frame.FListView1;
    QCOMPARE(list->toolTip(), QStringLiteral("批量打印，显示更多请点击鼠标右键!"));
    const QStringList titles{"批量打印", "添加日期", "打印", "单号", "合计"};
    const int widths[] = {110, 63, 40, 60, 60};
    QCOMPARE(list->columnCount(), int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(list->headerItem()->text(i), titles[i]);
        QCOMPARE(list->columnWidth(i), widths[i]);
    }
    QVERIFY(!list->isSortingEnabled());
    QVERIFY(!list->header()->sectionsClickable());
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->editTriggers(), QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));

    QStringList captions;
    for (const QAction *item : frame.PopupMenu1->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    QCOMPARE(captions, QStringList({"全选", "全不选", "反选", "-", "显示"}));
    QStringList display;
    for (const QAction *item : frame.N4->actions()) {
        display << item->text();
        QVERIFY(item->isCheckable());
        QCOMPARE(item->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    }
    QCOMPARE(display, QStringList({"未打印的", "最近10天", "最近20天", "最近30天"}));
    QVERIFY(frame.N401->isChecked());
    QVERIFY(frame.ListFilter.isEmpty());

    // A right click opens the menu.
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(list->geometry(), frame.rect());
    desk.frame.N101Click(desk.frame.N101);
    QVERIFY(desk.tick(12));
    saveScreenshot(frame, QStringLiteral("batch-print.png"));
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), list->viewport()->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(list->viewport(), &click);
    QTRY_VERIFY(frame.PopupMenu1->isVisible());
    frame.PopupMenu1->close();
}

void TstBatchPrint::firstLoadListsUnprintedBills()
{
    Desk desk;
    desk.frame.N301->setChecked(true);
    desk.frame.RefreshList();
    QCOMPARE(desk.listed(), unprinted);
    QVERIFY(desk.frame.N401->isChecked());
    QVERIFY(!desk.frame.N301->isChecked());
    QCOMPARE(desk.ticked(), QString());
    QCOMPARE(desk.prepared.count(), 0);

    // The page then shows the bill page's bill.
    desk.frame.ShowBill(16);
    QCOMPARE(desk.onShow(), QStringLiteral("16"));
    QCOMPARE(desk.prepared.count(), 1);
}

void TstBatchPrint::rowTexts()
{
    Desk desk;
    desk.frame.N101Click(desk.frame.N101);
    QStringList rows;
    for (int i = 0; i < desk.frame.FListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = desk.frame.FListView1->topLevelItem(i);
        QStringList texts;
        for (int column = 0; column < 5; ++column)
            texts << row->text(column);
        rows << texts.join(QLatin1Char('|'));
    }
    QCOMPARE(rows, QStringList({"C303|04月05|0次|000009|800", "A101|04月06|0次|000010|800",
                                "B202|04月06|2次|000123|1234.5", "A101|04月10|0次|000012|800",
                                "B202|04月10|0次|000015|800"}));
}

void TstBatchPrint::displayFilters_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("keys");
    // A bill's date is midnight unless a time is given; the limit is the
    // day that many days back at two o'clock.
    QTest::newRow("最近10天: from the 5th at 14:00, not the 5th at midnight") << "N101" << "9 10 11 12 15";
    QTest::newRow("最近20天: from 03-26 at 14:00") << "N201" << "16 4 8 9 10 11 12 15";
    QTest::newRow("最近30天: 03-16 at 14:00, not at 13:59") << "N301" << "13 16 4 8 9 10 11 12 15";
    QTest::newRow("未打印的 again") << "N401" << unprinted;
}

void TstBatchPrint::displayFilters()
{
    QFETCH(QString, item);
    QFETCH(QString, keys);
    Desk desk;
    desk.frame.RefreshList();
    // A filter other than the one asked for is on first.
    QAction *other = item == u"N301" ? desk.frame.N201 : desk.frame.N301;
    other->trigger();
    QAction *chosen = desk.frame.findChild<QAction *>(item);
    QVERIFY(chosen);
    chosen->trigger();
    QCOMPARE(desk.listed(), keys);
    for (QAction *a : desk.frame.N4->actions())
        QCOMPARE(a->isChecked(), a == chosen);
    QCOMPARE(desk.prepared.count(), 0);
    QVERIFY(desk.messages.texts.isEmpty());

    // The filter stays for later reloads.
    desk.frame.RefreshList();
    QCOMPARE(desk.listed(), keys);
}

void TstBatchPrint::tickingPreparesTickedBills()
{
    Desk desk;
    TBatPrnFrame1 &frame = desk.frame;
    frame.RefreshList();

    QVERIFY(desk.tick(15));
    QCOMPARE(frame.SelectedIDs(), QStringLiteral("15"));
    QCOMPARE(desk.prepared.count(), 1);
    // List order, not the order of ticking.
    QVERIFY(desk.tick(12));
    QCOMPARE(frame.SelectedIDs(), QStringLiteral("12,15"));
    QCOMPARE(desk.prepared.count(), 2);
    QVERIFY(desk.dm.receipts().commandText().endsWith(QStringLiteral("from 单据明细  WHERE (IDS in(12,15))")));
    QCOMPARE(desk.onShow(), QStringLiteral("12 15"));
    QVERIFY(!frame.PreparedBill());

    QVERIFY(desk.tick(15, false));
    QCOMPARE(frame.SelectedIDs(), QStringLiteral("12"));
    QCOMPARE(desk.onShow(), QStringLiteral("12"));
    // Unticking the last one shows the bill page's bill.
    QVERIFY(desk.tick(12, false));
    QCOMPARE(frame.SelectedIDs(), QString());
    QCOMPARE(desk.onShow(), QStringLiteral("16"));
    QCOMPARE(frame.PreparedBill().value_or(-1), 16);
    QCOMPARE(desk.prepared.count(), 4);

    // The space bar ticks the current row, as a click on its box does.
    frame.FListView1->setCurrentItem(desk.row(9));
    frame.FListView1->setFocus();
    QTest::keyClick(frame.FListView1, Qt::Key_Space);
    QCOMPARE(frame.SelectedIDs(), QStringLiteral("9"));
    QCOMPARE(desk.onShow(), QStringLiteral("9"));
    QCOMPARE(desk.prepared.count(), 5);
    QVERIFY(desk.messages.texts.isEmpty());
}

// Rows come back unticked, yet the preview still shows the ticked bills,
// so SelectedIDs keeps them and nothing is prepared.
void TstBatchPrint::reloadKeepsWhatIsOnShow()
{
    Desk desk;
    desk.frame.RefreshList();
    desk.run(QStringLiteral("tick 12; tick 15"));
    QCOMPARE(desk.prepared.count(), 2);

    desk.frame.RefreshList();
    QCOMPARE(desk.ticked(), QString());
    QCOMPARE(desk.frame.SelectedIDs(), QStringLiteral("12,15"));
    QCOMPARE(desk.onShow(), QStringLiteral("12 15"));
    QCOMPARE(desk.prepared.count(), 2);

    QVERIFY(desk.tick(9));
    QCOMPARE(desk.frame.SelectedIDs(), QStringLiteral("9"));
    QCOMPARE(desk.prepared.count(), 3);
}

void TstBatchPrint::bulkCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("preparations");
    QTest::addColumn<QString>("shown");
    const QString all = QStringLiteral("1 2 3 4 6 7 8 9 10 12 13 14 15 16");
    QTest::newRow("全选") << "N1" << "" << unprinted << 1 << all;
    QTest::newRow("全选, all ticked already") << "N1" << unprinted << unprinted << 0 << all;
    QTest::newRow("全不选: the bill page's bill") << "N2" << "12 15" << "" << 1 << "16";
    QTest::newRow("全不选, none ticked") << "N2" << "" << "" << 0 << "";
    QTest::newRow("反选") << "N3" << "1 2 6 3 7 14 13 16 4 8 9" << "10 12 15" << 1 << "10 12 15";
}

// One preparation per command, not one per row.
void TstBatchPrint::bulkCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, preparations);
    QFETCH(QString, shown);
    Desk desk;
    desk.frame.RefreshList();
    for (const QString &key : before.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        QVERIFY(desk.tick(key.toLongLong()));
    desk.prepared.clear();

    desk.frame.findChild<QAction *>(command)->trigger();

    QCOMPARE(desk.ticked(), after);
    QCOMPARE(desk.frame.SelectedIDs(), QString(after).replace(QLatin1Char(' '), QLatin1Char(',')));
    QCOMPARE(desk.prepared.count(), preparations);
    QCOMPARE(desk.onShow(), shown);
}

void TstBatchPrint::longPreparationShowsProgress_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to the end") << false;
    QTest::newRow("cancelled") << true;
}

// 全选 of many bills: the progress window shows once
// the preparation has run for a while (here at once), and "取消" stops it.
// A stopped batch is not on show: nothing stays ticked, the bill page's
// bill shows alone, and a print counts that bill, none of the batch.
void TstBatchPrint::longPreparationShowsProgress()
{
    QFETCH(bool, cancel);
    Desk desk;
    desk.frame.RefreshList();
    desk.frame.progressShownAfterMs = 0;
    QString note;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<PrintProgressWindow *>(w); progress && progress->isVisible()) {
                note = progress->note()->text();
                saveScreenshot(*progress, QStringLiteral("prepare-progress.png"));
                if (cancel)
                    progress->CancelButton->click();
                watcher.stop();
            }
    });
    watcher.start(0);
    const std::map<qint64, qint64> before = desk.counts();

    desk.frame.N1->trigger();

    QVERIFY2(note.contains(QStringLiteral("正在排版")), qPrintable(note));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<PrintProgressWindow *>(w));
    if (!cancel) {
        QCOMPARE(desk.ticked(), unprinted);
        QCOMPARE(desk.onShow(), QStringLiteral("1 2 3 4 6 7 8 9 10 12 13 14 15 16"));
        return;
    }
    QCOMPARE(desk.ticked(), QString());
    QCOMPARE(desk.frame.SelectedIDs(), QString());
    QCOMPARE(desk.onShow(), QStringLiteral("16"));
    QCOMPARE(desk.report.prepared().rowsShown.at(QStringLiteral("DB1")), 1);
    emit desk.report.afterPrint();
    std::map<qint64, qint64> counted = desk.counts();
    for (auto &[key, count] : counted)
        count -= before.at(key);
    std::map<qint64, qint64> onlyTheBillPagesBill;
    for (const auto &[key, count] : before)
        onlyTheBillPagesBill[key] = key == 16 ? 1 : 0;
    QCOMPARE(counted, onlyTheBillPagesBill);
    QVERIFY(desk.messages.texts.isEmpty());
}

void TstBatchPrint::printCountsWhatIsOnShow_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("counted");
    QTest::newRow("one bill shown alone, never printed") << "show 10" << "10";
    QTest::newRow("one bill shown alone, printed 0") << "show 9" << "9";
    QTest::newRow("three ticked") << "reload; tick 8; tick 12; tick 15" << "8 12 15";
    QTest::newRow("ticked, list read again") << "reload; tick 12; tick 15; reload" << "12 15";
    // The page selected again shows the bill page's bill: the ticked bills
    // are no longer what a print puts on paper.
    QTest::newRow("ticked, then a bill shown alone") << "reload; tick 12; tick 15; reload; show 9" << "9";
    QTest::newRow("last one unticked: the bill page's bill") << "reload; tick 12; untick 12" << "16";
    QTest::newRow("another condition: the bill page's bill") << "where 2" << "16";
    // A preparation that failed left the receipts on show as they were.
    QTest::newRow("a bill shown alone, then a failed preparation") << "show 9; fail" << "9";
    QTest::newRow("ticked, then a failed preparation") << "reload; tick 12; fail" << "12";
}

// One print raises the counter by one of exactly the bills on show.
void TstBatchPrint::printCountsWhatIsOnShow()
{
    QFETCH(QString, steps);
    QFETCH(QString, counted);
    Desk desk;
    desk.run(steps);
    const std::map<qint64, qint64> before = desk.counts();

    emit desk.report.afterPrint();

    QStringList raised;
    for (const auto &[key, count] : desk.counts()) {
        if (count != before.at(key)) {
            QCOMPARE(count, before.at(key) + 1);
            raised << QString::number(key);
        }
    }
    QCOMPARE(raised.join(QLatin1Char(' ')), counted);
    QVERIFY(desk.messages.texts.isEmpty());
}

void TstBatchPrint::printedBillsLeaveUnprintedList()
{
    Desk desk;
    desk.frame.RefreshList();
    desk.run(QStringLiteral("show 10; show 10")); // attached once, however often prepared
    QVERIFY(!desk.storedCount(10).isValid());

    emit desk.report.afterPrint();
    QCOMPARE(desk.storedCount(10).toInt(), 1);
    QCOMPARE(desk.listed(), QStringLiteral("1 2 6 3 7 14 13 16 4 8 9 12 15"));
    emit desk.report.afterPrint();
    QCOMPARE(desk.storedCount(10).toInt(), 2);

    desk.run(QStringLiteral("tick 12; tick 15"));
    emit desk.report.afterPrint();
    QCOMPARE(desk.listed(), QStringLiteral("1 2 6 3 7 14 13 16 4 8 9"));
    QCOMPARE(desk.frame.SelectedIDs(), QStringLiteral("12,15"));
}

// Save and print: the bill saved is printed and counted, not the bill the
// bill list stands on nor what was ticked.
void TstBatchPrint::printOneBill()
{
    Desk desk;
    desk.frame.RefreshList();
    QVERIFY(desk.tick(12));
    desk.prepared.clear();
    const std::map<qint64, qint64> before = desk.counts();

    bool printed = false;
    ModalWatch noDialog;
    {
        PaperOut out;
        printed = desk.frame.PrintOneBill(9);
        QVERIFY(QFileInfo(out.printer.paper).size() > 0);
    }
    QVERIFY(printed);
    QCOMPARE(noDialog.seen(), 0);

    QCOMPARE(desk.storedCount(9).toInt(), 1);
    std::map<qint64, qint64> after = desk.counts();
    after[9] = before.at(9);
    QVERIFY(after == before);
    QCOMPARE(desk.prepared.count(), 2); // before the print, and again for the preview
    QCOMPARE(desk.onShow(), QStringLiteral("9"));
    QCOMPARE(desk.frame.SelectedIDs(), QString());
    QVERIFY(!desk.row(9)); // counted: it left the list of unprinted bills
    QCOMPARE(noDialog.seen(), 0);
}

void TstBatchPrint::printRefusedWithoutReceipts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("printed");
    QTest::newRow("no master data band") << "none" << false;
    QTest::newRow("the built-in layout") << "built-in" << false;
    QTest::newRow("master data band over another link") << "other" << false;
    QTest::newRow("master data band over DB1") << "DB1" << true;
}

// Six bills ticked: a layout that shows none of them puts no blank page
// out and counts nothing.
void TstBatchPrint::printRefusedWithoutReceipts()
{
    QFETCH(QString, layout);
    QFETCH(bool, printed);
    Desk desk;
    if (layout == u"none")
        desk.report.layout().pages[0].bands.erase(desk.report.layout().pages[0].bands.begin());
    else if (layout == u"built-in")
        desk.report.layout() = report::ReportTemplate::builtIn();
    else if (layout == u"other")
        desk.report.findBand(QStringLiteral("MasterData1"))->dataLink = QStringLiteral("BILLS");
    desk.report.setDataLink(QStringLiteral("BILLS"), &desk.dm.billList());
    desk.run(QStringLiteral("reload; tick 1; tick 2; tick 3; tick 4; tick 6; tick 7"));
    QCOMPARE(desk.onShow(), QStringLiteral("1 2 3 4 6 7"));
    const std::map<qint64, qint64> before = desk.counts();
    PaperOut out;
    QSignalSpy afterPrint(&desk.report, &ReportEngine::afterPrint);
    desk.messages.texts.clear();

    QCOMPARE(desk.report.print(), printed);
    const QString warned = desk.messages.texts.value(0);

    QCOMPARE(afterPrint.count(), printed ? 1 : 0);
    QCOMPARE(QFileInfo::exists(out.printer.paper), printed);
    std::map<qint64, qint64> after = desk.counts();
    if (printed) {
        for (const qint64 key : {1, 2, 3, 4, 6, 7})
            QCOMPARE(after[key], before.at(key) + 1);
        return;
    }
    QVERIFY(after == before);
    QCOMPARE(warned, QStringLiteral("收据格式中没有显示单据的数据区，打印不出任何单据。\n"
                                    "请在“修改格式”中检查格式（数据区应连到 DB1）。"));
}

// The report may outlive its list (the window closing): a print then
// could count nothing, and goes nowhere.
void TstBatchPrint::printRefusedOnceTheListIsGone()
{
    FixedClock clock{now};
    TestDatabase database;
    fillBills(database);
    TDM1 dm{database.path()};
    ReportEngine report;
    report.layout() = receiptLayout(480, 40);
    report.setDataLink(QStringLiteral("DB1"), &dm.receipts());
    dm.openBillsOf(QStringLiteral("A101"));
    auto frame = std::make_unique<TBatPrnFrame1>(dm, report);
    QVERIFY(frame->ShowBill(16));
    QVERIFY(report.pageCount() > 0);
    frame.reset();
    PaperOut out;
    MessageScript messages;
    QSignalSpy afterPrint(&report, &ReportEngine::afterPrint);

    QVERIFY(!report.print());

    QCOMPARE(afterPrint.count(), 0);
    QVERIFY(!QFileInfo::exists(out.printer.paper));
    QCOMPARE(messages.texts, QStringList{QStringLiteral("单据列表已经关闭，无法确定要打印的收据，也无法记录打印次数。\n"
                                                        "请重新打开“单据格式”后再打印。")});
}

// A counter the file refuses keeps the print: the user is told why and
// asked, with the receipts' numbers, whether to try again; "否" leaves the
// counts and the list as they were, and the next print counts both.
void TstBatchPrint::failingCounter()
{
    Desk desk;
    desk.database.db().execute(QStringLiteral("CREATE TRIGGER 不计数 BEFORE UPDATE OF Prn_Count ON 单据明细 "
                                              "BEGIN SELECT RAISE(ABORT, '打印次数不能修改'); END"));
    desk.frame.RefreshList();
    desk.frame.ShowBill(10);
    desk.database.add().add(SmallLandlord::bill(17, QStringLiteral("C303"), QDate(2011, 4, 14)));
    // 确定 to each reason; 是, then 否, to the questions.
    desk.messages.answers = {MsgYes, MsgYes, MsgYes, MsgNone};

    emit desk.report.afterPrint();

    const QString reason = QStringLiteral("打印次数不能修改");
    const QString question = TBatPrnFrame1::uncountedMessage({10});
    // Asked again after the retry failed.
    QCOMPARE(desk.messages.texts, QStringList({reason, question, reason, question}));
    QCOMPARE(question, QStringLiteral("单号 000010\r的收据已打印，打印次数没记上。\r是否重试？\r（否：下次打印时再记）"));
    QVERIFY(!desk.storedCount(10).isValid());
    QCOMPARE(desk.listed(), unprinted);
    QCOMPARE(desk.dm.uncountedNumbers(), QList<qint64>{10});

    // Still refused when the program ends: asked once more, in words for the end.
    desk.messages.answers = {MsgYes, MsgNone};
    desk.frame.countKeptPrintsBeforeTheEnd();
    QCOMPARE(desk.messages.texts.size(), 6);
    QCOMPARE(desk.messages.texts.last(), TBatPrnFrame1::uncountedMessage({10}, TBatPrnFrame1::IfNotNow::Lost));
    QVERIFY(desk.messages.texts.last().contains(QStringLiteral("关闭程序")));

    desk.database.db().execute(QStringLiteral("DROP TRIGGER 不计数"));
    emit desk.report.afterPrint();
    QCOMPARE(desk.messages.texts.size(), 6);
    QCOMPARE(desk.storedCount(10).toInt(), 2);
    QVERIFY(desk.dm.uncountedNumbers().isEmpty());
    QVERIFY(!desk.row(10));
}

void TstBatchPrint::countWhileAnotherProgramHoldsTheFile_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("是 once the other program let go") << "retry";
    QTest::newRow("否: counted with the next print") << "next print";
    QTest::newRow("否: counted when the program ends") << "end";
}

// Another program holds the file while printed receipts are counted: the
// count is kept, the question names the receipts (by their numbers) and
// why, and the count lands once the file is free.
void TstBatchPrint::countWhileAnotherProgramHoldsTheFile()
{
    QFETCH(QString, answer);
    const bool retryAtOnce = answer == u"retry";
    Desk desk;
    desk.frame.N101Click(desk.frame.N101);
    desk.run(QStringLiteral("tick 11; tick 12")); // numbers 123 and 12
    const std::map<qint64, qint64> before = desk.counts();

    QProcess holder;
    holder.start(qEnvironmentVariable("TENVORA_BIN_DIR") + QStringLiteral("/tv_lock_holder"),
                 {desk.database.path(), QString::fromLatin1(TDM1::databaseKey), QStringLiteral("-1")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    const auto letGo = [&holder] {
        holder.kill();
        holder.waitForFinished();
    };
    QStringList asked;
    setMessageAnswerer([&](const QString &, const QString &text) {
        asked << text;
        if (!text.startsWith(QStringLiteral("单号")) || !retryAtOnce)
            return int(MsgNone);
        letGo();
        return int(MsgYes);
    });

    emit desk.report.afterPrint();
    letGo();

    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked[0].contains(QStringLiteral("正被另一个程序使用")), qPrintable(asked[0]));
    QCOMPARE(asked[1], QStringLiteral("单号 000012、000123\r的收据已打印，打印次数没记上。\r是否重试？\r（否：下次打印时再记）"));
    if (!retryAtOnce) {
        QCOMPARE(desk.counts(), before);
        QCOMPARE(desk.dm.uncountedNumbers(), QList<qint64>({12, 123}));
        if (answer == u"end")
            desk.frame.countKeptPrintsBeforeTheEnd();
        else
            emit desk.report.afterPrint();
        QCOMPARE(asked.size(), 2);
    }
    const int prints = answer == u"next print" ? 2 : 1;
    QCOMPARE(desk.storedCount(11).toInt(), before.at(11) + prints);
    QCOMPARE(desk.storedCount(12).toInt(), before.at(12) + prints);
    std::map<qint64, qint64> others = desk.counts();
    others[11] = before.at(11);
    others[12] = before.at(12);
    QVERIFY(others == before);
    QVERIFY(desk.dm.uncountedNumbers().isEmpty());
    if (answer != u"end") // the list is read again after a print
        QCOMPARE(desk.row(12)->text(2), QString::number(prints) + QStringLiteral("次"));
    // The file keeps the largest number printed, in the same transaction.
    QCOMPARE(desk.database.value(QStringLiteral("SELECT 最大单号 FROM 已打印单号")).toInt(), 123);
}

// The question as the user sees it, many receipts long.
void TstBatchPrint::uncountedQuestionScreenshot()
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        QSKIP("SCREENSHOT_DIR is not set");
    QList<qint64> numbers;
    for (qint64 number = 101; number <= 118; ++number)
        numbers << number;
    onNextModal([](QDialog &box) { saveScreenshot(box, QStringLiteral("uncounted-reason.png")); });
    MsgInfo(QStringLiteral("数据文件“/home/房东/Data.dx”正被另一个程序使用，等了5秒仍未让出。请等它用完或关闭它之后再试。"));
    onNextModal([](QDialog &box) { saveScreenshot(box, QStringLiteral("uncounted-prints.png")); });
    MsgConfirm(TBatPrnFrame1::uncountedMessage(numbers));
    onNextModal([](QDialog &box) { saveScreenshot(box, QStringLiteral("uncounted-at-the-end.png")); });
    MsgConfirm(TBatPrnFrame1::uncountedMessage({12, 123}, TBatPrnFrame1::IfNotNow::Lost));
}

// What the list and its menu start reports its failure in a message box
// and leaves the preview, and what a print counts, as they were.
void TstBatchPrint::failuresFromTheList()
{
    Desk desk;
    desk.frame.RefreshList();
    QVERIFY(desk.tick(12));
    desk.database.db().execute(QStringLiteral("DROP TABLE 单据明细"));

    QVERIFY(desk.tick(15));
    QCOMPARE(desk.messages.texts, QStringList{"no such table: 单据明细"});
    QCOMPARE(desk.frame.SelectedIDs(), QStringLiteral("12"));

    desk.frame.N201->trigger();
    QCOMPARE(desk.messages.texts.size(), 2);
    QCOMPARE(desk.messages.texts.last(), QStringLiteral("no such table: 单据明细"));

    // The list is empty now; with nothing ticked the bill page's bill
    // would be shown.
    desk.frame.N1->trigger();
    QCOMPARE(desk.messages.texts.size(), 3);
    QCOMPARE(desk.frame.SelectedIDs(), QStringLiteral("12"));
    QCOMPARE(desk.prepared.count(), 1);
}

void TstBatchPrint::pageHeight_data()
{
    QTest::addColumn<double>("page");
    QTest::addColumn<double>("receipt");
    QTest::addColumn<bool>("withReceiptBand");
    QTest::addColumn<int>("bills");
    QTest::addColumn<bool>("grows");
    QTest::newRow("12 fit, 11 bills") << 480.0 << 40.0 << true << 11 << true;
    QTest::newRow("12 fit, 12 bills") << 480.0 << 40.0 << true << 12 << false;
    QTest::newRow("12 fit, 13 bills") << 480.0 << 40.0 << true << 13 << false;
    QTest::newRow("band 40.5 is 40: 12 fit") << 480.0 << 40.5 << true << 11 << true;
    QTest::newRow("page 480.5 is 480: 12 fit, not 13") << 480.5 << 37.0 << true << 12 << false;
    QTest::newRow("page 479.5 is 480: 12 fit, not 11") << 479.5 << 40.0 << true << 11 << true;
    QTest::newRow("band 0.4 rounds to 0: fits none") << 480.0 << 0.4 << true << 1 << false;
    QTest::newRow("band 0.5 rounds to 0: fits none") << 480.0 << 0.5 << true << 1 << false;
    QTest::newRow("no bill at all") << 480.0 << 40.0 << true << 0 << true;
    // Without the band the page is left as it was, growing here.
    QTest::newRow("no MasterData1") << 480.0 << 40.0 << false << 12 << true;
}

void TstBatchPrint::pageHeight()
{
    QFETCH(double, page);
    QFETCH(double, receipt);
    QFETCH(bool, withReceiptBand);
    QFETCH(int, bills);
    QFETCH(bool, grows);
    Desk desk;
    desk.report.layout() = receiptLayout(page, receipt);
    if (!withReceiptBand)
        desk.report.findBand(QStringLiteral("MasterData1"))->name = QStringLiteral("MasterData2");
    desk.report.findPage(QStringLiteral("Page1"))->growsWithContent = !grows || !withReceiptBand;

    desk.frame.UpdateDJ(keysUpTo(bills));

    QCOMPARE(desk.dm.receipts().recordCount(), bills);
    QCOMPARE(desk.report.findPage(QStringLiteral("Page1"))->growsWithContent, grows);
    QCOMPARE(desk.prepared.count(), 1);
}

void TstBatchPrint::summaryBand_data()
{
    QTest::addColumn<int>("bills");
    QTest::addColumn<bool>("shown");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("two") << 2 << true;
    QTest::newRow("three") << 3 << true;
}

void TstBatchPrint::summaryBand()
{
    QFETCH(int, bills);
    QFETCH(bool, shown);
    Desk desk;
    report::Band *summary = desk.report.findBand(QStringLiteral("ReportSummary1"));
    summary->visible = !shown;
    desk.frame.UpdateDJ(keysUpTo(bills));
    QCOMPARE(summary->visible, shown);
}

void TstBatchPrint::zoom_data()
{
    QTest::addColumn<int>("bills");
    QTest::addColumn<bool>("wholePage");
    QTest::newRow("three pages") << 3 << false;
    QTest::newRow("four pages") << 4 << true;
    QTest::newRow("five pages") << 5 << true;
}

void TstBatchPrint::zoom()
{
    QFETCH(int, bills);
    QFETCH(bool, wholePage);
    Desk desk;
    desk.report.layout() = receiptLayout(100, 70); // one receipt a page, the summary after the last
    desk.preview.setZoomMode(ReportPreview::ZoomMode::PageWidth);
    desk.preview.setZoom(2.0);

    desk.frame.UpdateDJ(keysUpTo(bills));

    QCOMPARE(desk.report.pageCount(), bills);
    QCOMPARE(desk.preview.zoomMode(),
             wholePage ? ReportPreview::ZoomMode::WholePage : ReportPreview::ZoomMode::Default);
    QCOMPARE(desk.preview.zoom(), wholePage ? 2.0 : 1.0);

    // Without an embedded preview there is no zoom to set.
    desk.report.setPreview(nullptr);
    desk.frame.UpdateDJ(keysUpTo(1));
    QCOMPARE(desk.prepared.count(), 2);
}

QTEST_MAIN(TstBatchPrint)
#include "tst_batch_print.moc"
