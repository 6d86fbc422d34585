/*
 * Drives the report window, TReportForm1, and its TBaseFrame over the desk's bills. It covers the
 * right needed to open it, its first state, the query with its footer sums and a title-click sort,
 * typed dates that do not exist, overlong condition texts, printing, exporting with each ending
 * logged, maximising, and the close corner. ReportDesk keeps one window beside the main desk
 * without a modal loop, so tests can press its buttons directly and read the listed bill numbers
 * back from the report dataset. Tests that open the window through the main form run it modally
 * and queue a handler with onNextModal. cleanup fails a test that leaves a queued handler unused.
 */
#include "core/filter_text.h"
#include "dialogs/message_box.h"
#include "lists/report/report_form.h"
#include "lists/report/base_frame.h"
#include "pages/bill/bill_page.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "main_desk.h"
#include "message_script.h"
#include "modal_driver.h"
#include "pdf_words.h"
#include "list_seams.h"
#include "type_date.h"

#include <QtTest>

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The combo box's item texts in list order, blank items included.
QStringList items(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The report window on the small landlord's desk, not shown modally.
struct ReportDesk : MainDesk {
    // The window is built from the desk's dm and main form. frame is initialised from form1, so
    // form1 must stay declared first.
    TReportForm1 form1{*dm, form.get()};
    TBaseFrame &frame = *form1.frame();

    explicit ReportDesk(int userRights = everyRight) : MainDesk(userRights) {}

    // Bill numbers in the dataset's row order, which shows the sort. The list is empty while the
    // dataset is closed.
    QList<qint64> numbersListed()
    {
        Dataset &bills = dm->reportList();
        QList<qint64> numbers;
        for (int row = 0; bills.isOpen() && row < bills.recordCount(); ++row)
            numbers << bills.fieldAt(row, bills.fieldIndex(QStringLiteral("单号"))).asInteger();
        return numbers;
    }
    // Sets the start and end pickers to cover the whole of 2011, then presses the query button.
    void queryAllOf2011()
    {
        frame.DateTimePicker1->setDate(QDate(2011, 1, 1));
        frame.DateTimePicker3->setDate(QDate(2011, 12, 31));
        frame.B_BitBtn4->click();
    }
    int logsOf(const QString &type)
    {
        // Counts LOGS rows of one type. The type goes into the SQL as a literal built by
        // sqlLiteral.
        return database.value(SqlText(u"SELECT count(*) FROM LOGS WHERE Log_type=") << sqlLiteral(type)).toInt();
    }
};

} // namespace

class TstReportWindow : public QObject {
    Q_OBJECT
private slots:
    // Fails any test that leaves a queued modal handler unused.
    void cleanup() { QVERIFY(!dropPendingModals()); }

    void openingNeedsTheReportRight()
    {
        // Every right except Reports. The click must show the refusal message and open no modal
        // window.
        MainDesk desk(everyRight & ~rights::Reports);
        MessageScript messages;
        ModalWatch watch;
        desk.form->TabSheet1->BitBtn16Click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您没有【查询报表】的权限！")});
        QCOMPARE(watch.seen(), 0);
    }

    // "报表" opens the window modally, in its first state, and it goes
    // when closed.
    void opensEmptyOnTheLast30Days()
    {
        MainDesk desk;
        bool opened = false;
        onNextModal([&](QDialog &dialog) {
            auto *form = qobject_cast<TReportForm1 *>(&dialog);
            QVERIFY(form);
            opened = true;
            TBaseFrame &frame = *form->frame();
            QCOMPARE(form->size(), QSize(1015, 650));
            // The start date is 30 days before the end date, and nothing is queried yet.
            QCOMPARE(frame.DateTimePicker1->date(), QDate(2011, 3, 16));
            QCOMPARE(frame.DateTimePicker3->date(), QDate(2011, 4, 15));
            QCOMPARE(frame.RadioGroup1Items->checkedId(), 1);
            QVERIFY(!desk.dm->reportList().isOpen());
            QCOMPARE(frame.DBGridEh1->model()->rowCount(), 0);
            // All three lists end with a blank item, and each starts on blank text.
            QCOMPARE(items(frame.ComboBox2), (QStringList{"张三", "李四", ""}));
            QCOMPARE(items(frame.ComboBox3), (QStringList{"张三", "李四", ""}));
            QCOMPARE(items(frame.ComboBox1), (QStringList{"A101", "B202", "C303", ""}));
            for (QComboBox *list : {frame.ComboBox1, frame.ComboBox2, frame.ComboBox3})
                QCOMPARE(list->currentText(), QString());
            saveScreenshot(*form, QStringLiteral("report-window-empty.png"));
            frame.B_BitBtn5->click();
        });
        desk.form->TabSheet1->BitBtn16Click();
        QVERIFY(opened);
        // After closing, the window is gone from the main form and the report dataset is closed
        // again.
        QVERIFY(desk.form->findChildren<TReportForm1 *>().isEmpty());
        QVERIFY(!desk.dm->reportList().isOpen());
    }

    // The list, its sums and count, Enter in a condition, a title click.
    void queryListsAndSums()
    {
        ReportDesk desk;
        desk.form1.show();
        // The partial text "B2" keeps only bills 5, 6 and 7.
        desk.frame.ComboBox1->setEditText(QStringLiteral("B2"));
        desk.frame.DateTimePicker1->setDate(QDate(2011, 1, 1));
        desk.frame.DateTimePicker3->setDate(QDate(2011, 12, 31));
        desk.frame.Edit2->setFocus();
        // Enter in the condition box runs the query.
        QTest::keyClick(desk.frame.Edit2, Qt::Key_Return);
        QCOMPARE(desk.numbersListed(), (QList<qint64>{5, 6, 7}));
        QCOMPARE(desk.frame.reportStartText(), QStringLiteral("2011-01-01"));
        QCOMPARE(desk.frame.reportEndText(), QStringLiteral("2011-12-31"));
        DataGrid &grid = *desk.frame.DBGridEh1;
        QCOMPARE(grid.footerText(0), QStringLiteral("汇总"));
        QCOMPARE(grid.footerText(1), QStringLiteral("单据数量:"));
        QCOMPARE(grid.footerValue(2).toInt(), 3);
        // The sums row has a label, a count of 3 bills, and the total of column 17.
        QCOMPARE(grid.footerValue(17).toDouble(), 2400.0); // 房租
        // Bill numbers are shown zero-padded to six digits.
        QCOMPARE(grid.displayText(0, 0), QStringLiteral("000005"));

        // A first click on the 单号 title sorts descending, so 5, 6, 7 become 7, 6, 5.
        grid.titleClicked(0);
        QCOMPARE(desk.numbersListed(), (QList<qint64>{7, 6, 5}));
        // A new query keeps the order chosen.
        desk.frame.ComboBox1->setEditText(QString());
        desk.frame.B_BitBtn4->click();
        // The query without the text filter lists all seven bills, still in descending order.
        QCOMPARE(desk.numbersListed(), (QList<qint64>{7, 6, 5, 4, 3, 2, 1}));
        saveScreenshot(desk.form1, QStringLiteral("report-window.png"));
    }

    // A date typed that does not exist is named, and nothing is queried
    // with another date in its place.
    void impossibleDateTyped_data()
    {
        QTest::addColumn<bool>("endDate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: it exists
        QTest::newRow("end 2011-02-30") << true << "2011-02-30"
                                        << QStringLiteral("“结束日期”填写有误：\r没有 2011-02-30 这一天。");
        QTest::newRow("start 2011-13-01") << false << "2011-13-01"
                                          << QStringLiteral("“起始日期”填写有误：\r没有 2011-13-01 这一天。");
        // A leap day exists, so the query runs and lists all 7 bills without a message.
        QTest::newRow("end 2012-02-29") << true << "2012-02-29" << QString();
    }
    void impossibleDateTyped()
    {
        QFETCH(bool, endDate);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ReportDesk desk;
        desk.form1.show();
        desk.frame.DateTimePicker1->setDate(QDate(2011, 1, 1));
        desk.frame.DateTimePicker3->setDate(QDate(2011, 12, 31));
        QDateTimeEdit *picker = endDate ? desk.frame.DateTimePicker3 : desk.frame.DateTimePicker1;
        QVERIFY(typeDate(picker, typed));
        MessageScript messages;
        // Enter triggers the query.
        QTest::keyClick(picker, Qt::Key_Return); // the query is the default button
        if (message.isEmpty()) {
            QCOMPARE(messages.texts, QStringList());
            QCOMPARE(desk.numbersListed().size(), 7);
            return;
        }
        QCOMPARE(messages.texts, QStringList{message});
        QVERIFY(desk.numbersListed().isEmpty());
        // The impossible text stays in the picker. It is not replaced by a nearby valid date.
        QCOMPARE(picker->text(), typed);
    }

    // A text pasted into a condition is cut to what the box takes, and the
    // query runs without the engine's English.
    void longTextInACondition_data()
    {
        QTest::addColumn<QString>("box");
        // One row for each condition box, named as the frame's child widget.
        for (const char *box : {"Edit1", "ComboBox2", "ComboBox3", "ComboBox1", "Edit2"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }
    void longTextInACondition()
    {
        QFETCH(QString, box);
        ReportDesk desk;
        desk.form1.show();
        auto *edit = desk.frame.findChild<QLineEdit *>(box);
        // For a combo box, the text goes into its line edit.
        if (auto *list = desk.frame.findChild<QComboBox *>(box))
            edit = list->lineEdit();
        QVERIFY(edit);
        // 100000 characters are pasted, and the box keeps filterText::longest of them.
        edit->insert(QString(100000, QLatin1Char('7')));
        QCOMPARE(edit->text().size(), filterText::longest);
        MessageScript messages;
        desk.queryAllOf2011();
        // The query runs with no message shown, and the dataset opens.
        QCOMPARE(messages.texts, QStringList());
        QVERIFY(desk.dm->reportList().isOpen());
    }

    // Every opening starts afresh: a sort chosen in the last window is
    // gone with it; Escape closes the window.
    void nextOpeningForgetsTheOrder()
    {
        MainDesk desk;
        {
            TReportForm1 first(*desk.dm, desk.form.get());
            first.frame()->DateTimePicker1->setDate(QDate(2011, 1, 1));
            first.frame()->B_BitBtn4->click();
            first.frame()->DBGridEh1->titleClicked(0);
            // The title click made bill 7 the first row.
            QCOMPARE(first.frame()->DBGridEh1->displayText(0, 0), QStringLiteral("000007"));
        }
        TReportForm1 second(*desk.dm, desk.form.get());
        second.show();
        second.frame()->DateTimePicker1->setDate(QDate(2011, 1, 1));
        second.frame()->B_BitBtn4->click();
        // The new window lists bill 1 first and shows no sort marker.
        QCOMPARE(second.frame()->DBGridEh1->displayText(0, 0), QStringLiteral("000001"));
        QCOMPARE(second.frame()->DBGridEh1->sortMarker(0), SortMarker::None);
        // Escape in a condition box hides the window.
        QTest::keyClick(second.frame()->Edit1, Qt::Key_Escape);
        QVERIFY(!second.isVisible());
    }

    void printShowsTheQueriedRangeAndLogs()
    {
        QVERIFY2(hasPdfToText(), "pdftotext (poppler-utils) reads the printed page back");
        ReportDesk desk;
        QTemporaryDir folder;
        PreviewToPdf preview(folder.filePath(QStringLiteral("report.pdf")));
        // Before any query the dates are blank.
        desk.frame.B_BitBtn1->click();
        QCOMPARE(preview.previews, 1);
        QVERIFY2(pageText(preview.paper, 0).contains(QStringLiteral("报表日期: 至")), qPrintable(pageText(preview.paper, 0)));
        desk.queryAllOf2011();
        desk.frame.B_BitBtn1->click();
        const QString page = pageText(preview.paper, 0);
        QVERIFY2(page.contains(QStringLiteral("租金报表")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("报表日期:2011-01-01 至 2011-12-31")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("000007")), qPrintable(page));
        // Two prints, two log rows, and the newest one names the report.
        QCOMPARE(desk.logsOf(QStringLiteral("预览/打印")), 2);
        QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table FROM LOGS ORDER BY rowid DESC LIMIT 1")),
                 QStringLiteral("租金报表"));
    }

    // A click on a title far right sorts by that column and leaves the
    // grid scrolled where it was, that column in view. The sums row shows
    // every sum whole.
    void sortingOnTheRightKeepsTheColumnInView()
    {
        ReportDesk desk;
        desk.form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk.form1));
        // Sums that widen their columns, and one that fits.
        desk.database.db().execute(
            QStringLiteral("UPDATE 单据明细 SET 房租 = 1266055.5, 合计金额 = 99999999.99, 电费金额 = 12.5, 燃气金额 = 1939.6075"));
        desk.queryAllOf2011();
        DataGrid &grid = *desk.frame.DBGridEh1;
        QHeaderView &titles = *grid.horizontalHeader();
        // As the sums row paints them: 3 pixels each side, elided to the rest.
        for (int column : {17, 23, 15, 16}) {
            const QString sum = grid.footerText(column);
            // Each sum must fit in its column less 6 pixels, both when elided and when measured
            // with fractional metrics.
            QCOMPARE(grid.fontMetrics().elidedText(sum, Qt::ElideRight, titles.sectionSize(column) - 6), sum);
            QVERIFY2(QFontMetricsF(grid.font()).horizontalAdvance(sum) <= titles.sectionSize(column) - 6, qPrintable(sum));
        }
        // Seven bills at 99999999.99 each sum to 699999999.93.
        QCOMPARE(grid.footerText(23), QStringLiteral("699999999.93"));
        QCOMPARE(titles.sectionSize(15), 60);
        // Lets the widened columns settle before the scroll range is read.
        QCoreApplication::processEvents(); // the widened columns laid out
        QScrollBar &sideways = *grid.horizontalScrollBar();
        QVERIFY(sideways.maximum() > 0);
        // The grid is scrolled fully right, and that position must survive both clicks.
        sideways.setValue(sideways.maximum());
        const int right = sideways.value();
        const int last = titles.count() - 1; // 开票日期
        for (int click = 0; click < 2; ++click) {
            // Clicks 10 pixels into the last title at its current on-screen position.
            QTest::mouseClick(titles.viewport(), Qt::LeftButton, {},
                              QPoint(titles.sectionViewportPosition(last) + 10, titles.height() / 2));
            QCoreApplication::processEvents();
            // The first click marks Up, the second Down. The last column stays fully inside the
            // viewport.
            QCOMPARE(grid.sortMarker(last), click == 0 ? SortMarker::Up : SortMarker::Down);
            QCOMPARE(sideways.value(), right);
            QVERIFY(titles.sectionViewportPosition(last) >= 0);
            QVERIFY(titles.sectionViewportPosition(last) + titles.sectionSize(last) <= grid.viewport()->width());
        }
        saveScreenshot(desk.form1, QStringLiteral("report-window-sorted-right.png"));
    }

    // Every export with a file chosen is logged, with words for how it
    // ended; a dialog given up logs nothing.
    void exportLogsHowItEnded_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("logged");
        // The five endings, each with the log message it must write. In the written row, %1
        // becomes the number of bills listed.
        QTest::newRow("nothing listed") << "nothing listed" << "列表为空，没有导出";
        QTest::newRow("written") << "written" << "导出 %1 条记录：租金报表.xls";
        QTest::newRow("overwrite declined") << "declined" << "没有覆盖已有的文件，没有导出：租金报表.xls";
        QTest::newRow("a text too long for the format") << "refused" << "列表超出文件格式的限制，没有导出：租金报表.xls";
        QTest::newRow("folder missing") << "failed" << "文件没有写成，导出失败：租金报表.xls";
    }
    void exportLogsHowItEnded()
    {
        QFETCH(QString, ending);
        QFETCH(QString, logged);
        ReportDesk desk;
        QTemporaryDir folder;
        QString path = folder.filePath(QStringLiteral("租金报表.xls"));
        if (ending == QLatin1String("refused"))
            desk.database.db().execute(QStringLiteral("UPDATE 单据明细 SET 备注 = printf('%.5000c', 'x') WHERE 单号 = 5"));
        if (ending == QLatin1String("declined"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        if (ending == QLatin1String("failed"))
            path = folder.filePath(QStringLiteral("no such folder/租金报表.xls"));
        if (ending != QLatin1String("nothing listed"))
            desk.queryAllOf2011();
        // 0 when nothing was queried, which fills %1 in the written message.
        const int listed = int(desk.numbersListed().size());
        {
            MessageScript messages({MsgNo});
            ExportSeams seams(path);
            desk.frame.B_BitBtn3->click();
            QCOMPARE(QFile::exists(path), ending == QLatin1String("written") || ending == QLatin1String("declined"));
            // Only the written and nothing-listed endings show no message.
            QCOMPARE(messages.texts.isEmpty(), ending == QLatin1String("written") || ending == QLatin1String("nothing listed"));
        }
        QCOMPARE(desk.logsOf(QStringLiteral("导出xls")), 1);
        QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table || '|' || Log_msg FROM LOGS ORDER BY rowid DESC LIMIT 1")),
                 QStringLiteral("租金报表|") + logged.replace(QStringLiteral("%1"), QString::number(listed)));
        {
            ExportSeams seams{QString()};
            desk.frame.B_BitBtn3->click();
            QVERIFY(seams.opened.isEmpty());
        }
        QCOMPARE(desk.logsOf(QStringLiteral("导出xls")), 1);
    }

    // Maximised, the window covers the free area with square corners and
    // does not drag; a second press puts it back where it was.
    void maximiseToggles()
    {
        ReportDesk desk;
        desk.form1.move(40, 30);
        desk.form1.show();
        const QRect before = desk.form1.geometry();
        const QRect room = desk.form1.screen()->availableGeometry();
        desk.frame.B_SpeedButton3->click();
        QVERIFY(desk.frame.isMaximised());
        QCOMPARE(desk.form1.geometry(), room);
        // The mask is one pixel larger than the free area in each direction, which leaves no
        // corner cut away.
        QCOMPARE(desk.form1.mask(), QRegion(0, 0, room.width() + 1, room.height() + 1));
        // The close button sits 10 pixels from the right edge of the maximised window.
        QCOMPARE(desk.frame.B_SpeedButton1->x(), room.width() - desk.frame.B_SpeedButton1->width() - 10);
        // A double click on the title piece restores the earlier geometry.
        QTest::mouseDClick(desk.frame.B_Image10, Qt::LeftButton, {}, QPoint(200, 10));
        QVERIFY(!desk.frame.isMaximised());
        QCOMPARE(desk.form1.geometry(), before);
        QVERIFY(desk.form1.mask() != QRegion(0, 0, before.width() + 1, before.height() + 1));
        // In the 1015-wide window, 1015 - 10 - 28 - 28 - 3 puts the maximise button at x 946.
        QCOMPARE(desk.frame.B_SpeedButton3->x(), 1015 - 10 - 28 - 28 - 3);
    }

    // The top right corner of the title's right piece closes the window;
    // a press just beside it does not.
    void titleCornerCloses()
    {
        ReportDesk desk;
        desk.form1.show();
        QWidget *piece = desk.frame.B_Image11;
        // A press 6 pixels from the right edge leaves the window open. A press 2 pixels from it
        // closes the window.
        QTest::mousePress(piece, Qt::LeftButton, {}, QPoint(piece->width() - 6, 2));
        QVERIFY(desk.form1.isVisible());
        QTest::mousePress(piece, Qt::LeftButton, {}, QPoint(piece->width() - 2, 2));
        QVERIFY(!desk.form1.isVisible());
    }
};

QTEST_MAIN(TstReportWindow)
#include "tst_report_window.moc"
