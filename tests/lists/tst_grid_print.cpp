/*
 * Checks how grids are printed through GridPrinter by reading the PDF pages back as positioned
 * words. It covers the page header of the list and report forms, the LOGS row each finished
 * preview writes, the progress window and its cancel during a long print, and previews that fail
 * without writing a log row. PdfPreview replaces GridPrinter's static preview runner with one that
 * paints into a PDF file and records the page layout it was handed, and it puts an empty runner
 * back when it goes out of scope. Each test builds its own MainDesk and reads the LOGS table
 * through it to see what the print recorded.
 */
#include "lists/grid_print.h"
#include "pages/registers/house_page.h"
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_printer.h"
#include "platform/report/report_font.h"
#include "platform/ui/work_progress_window.h"
#include "main_desk.h"
#include "modal_driver.h"
#include "pdf_words.h"

#include <QPrintPreviewWidget>
#include <QtTest>

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace {

// While it lives, a preview writes its pages to a PDF file instead of
// showing them, and remembers the page it was given.
struct PdfPreview {
    // File the runner writes each preview to. A later preview in the same scope writes over it.
    QString path;
    // Counts runner calls. The tests expect exactly 1 per print call.
    int runs = 0;
    // Copy of the layout the print code set up, taken before the runner touches the printer.
    QPageLayout page;

    explicit PdfPreview(const QString &file) : path(file)
    {
        GridPrinter::setPreviewRunner([this](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            ++runs;
            // The layout is read before the output format is switched to PDF, so it shows the
            // orientation, size and margins the print functions chose.
            page = printer.pageLayout();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // Painting happens inside the runner call, so the PDF is complete once the print call
            // returns.
            paint(&printer);
        });
    }
    // An empty runner replaces this one, so a later test cannot paint into this object's file
    // after it is gone.
    ~PdfPreview() { GridPrinter::setPreviewRunner({}); }
    PdfPreview(const PdfPreview &) = delete;
    PdfPreview &operator=(const PdfPreview &) = delete;
};

// The newest LOGS row as text, plus the total row count read at the same moment.
struct LogRow {
    int count;
    QString table, user, message, type, link;
};

} // namespace

class TstGridPrint : public QObject {
    Q_OBJECT

    static LogRow newestLog(MainDesk &desk)
    {
        const auto field = [&](const char *name) {
            return desk.stored(QStringLiteral("SELECT IFNULL(%1, 'NULL') FROM LOGS ORDER BY rowid DESC LIMIT 1")
                                   .arg(QString::fromLatin1(name)));
        };
        // The count lets a test compare against desk.logs() taken before the print, so it can tell
        // that exactly one row was added.
        return {desk.logs(), field("Log_table"), field("Log_username"), field("Log_msg"), field("Log_type"),
                field("Log_linkID")};
    }

private slots:
    void initTestCase()
    {
        // The layout checks read word boxes through pdftotext, so nothing here can run without it.
        if (!hasPdfToText())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed pages");
    }

    // The page header of both forms, line by line, as set and as printed:
    // the title centred on the first line, the dates on the left of the
    // second and third, the page number on the right of the third.
    void headerOfEachForm_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("dateLine");
        QTest::addColumn<QString>("printTime");
        const QDateTime afternoon(QDate(2011, 3, 5), QTime(14, 7, 9));
        // The print time is shown to the minute, so 14:07:09 prints as 14:07. The date line of the
        // list keeps the seconds.
        QTest::newRow("list") << false << afternoon << QString() << QString() << "报表日期:2011-03-05 14:07:09"
                              << "打印时间：2011年03月05日 14:07";
        // At exact midnight the list's date line drops the time. The next row, one second later,
        // keeps it.
        QTest::newRow("list at midnight") << false << QDateTime(QDate(2011, 12, 31), QTime(0, 0)) << QString()
                                          << QString() << "报表日期:2011-12-31" << "打印时间：2011年12月31日 00:00";
        QTest::newRow("list a second after midnight")
            << false << QDateTime(QDate(2011, 12, 31), QTime(0, 0, 1)) << QString() << QString()
            << "报表日期:2011-12-31 00:00:01" << "打印时间：2011年12月31日 00:00";
        QTest::newRow("report") << true << afternoon << "2011-02-03" << "2011-03-05" << "报表日期:2011-02-03 至 2011-03-05"
                                << "打印时间：2011年03月05日 14:07";
        QTest::newRow("report before any query") << true << afternoon << QString() << QString() << "报表日期: 至 "
                                                 << "打印时间：2011年03月05日 14:07";
    }

    void headerOfEachForm()
    {
        QFETCH(bool, report);
        QFETCH(QDateTime, now);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, dateLine);
        QFETCH(QString, printTime);
        MainDesk desk;
        // The clock stays fixed at `now` for as long as this object lives, and both date lines are
        // taken from it.
        const FixedClock clock(now);
        PdfPreview preview(desk.database.folder() + QStringLiteral("/list.pdf"));
        GridPrinter printer;
        printer.setGrid(desk.form->TabSheet3->DBGridEh2);
        printer.pageFooter.centre = QStringList{QStringLiteral("旧的页脚")};
        // As the main window's printer of the lists and the report window's are set.
        printer.optimalColumnWidths = !report;
        if (report)
            PrintReportPreview(printer, QStringLiteral("租金报表"), start, end, *desk.dm);
        else
            PrintGridPreview(printer, QStringLiteral("房屋资料"), *desk.dm);
        const QString title = report ? QStringLiteral("租金报表") : QStringLiteral("房屋资料");

        QCOMPARE(preview.runs, 1);
        QCOMPARE(printer.pageHeader.centre, QStringList{title});
        QCOMPARE(printer.pageHeader.left, QStringList({QString(), dateLine, printTime}));
        QCOMPARE(printer.pageHeader.right, QStringList({"", "", "第&[Page]页 共&[Pages]页", ""}));
        QVERIFY(printer.pageFooter.centre.isEmpty());
        // When the 宋体 family is not installed, the header falls back to the report font family.
        const bool songti = QFontDatabase::hasFamily(QStringLiteral("宋体"));
        QCOMPARE(printer.headerFont.family(), songti ? QStringLiteral("宋体") : report::reportFontFamily());
        QCOMPARE(printer.headerFont.pointSize(), 11);

        // The report prints landscape and the list portrait, both on A4 with 10 mm margins on
        // every side.
        const QPageLayout::Orientation orientation = report ? QPageLayout::Landscape : QPageLayout::Portrait;
        QCOMPARE(preview.page.orientation(), orientation);
        QCOMPARE(preview.page.pageSize().id(), QPageSize::A4);
        QCOMPARE(preview.page.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));

        // On paper: the title in the middle of the page as turned, the
        // dates at the left margin, the page number at the right one.
        const QList<PdfWord> words = pdfWords(preview.path);
        QVERIFY(!words.isEmpty());
        // Word boxes are compared in millimetres. The page is 210 wide upright and 297 turned, and
        // the margins are 10.
        const double pageWidth = report ? 297 : 210;
        // Returns the first match on the first page, or a null rect when the text is absent.
        const auto word = [&](const QString &text) {
            for (const PdfWord &w : words)
                if (w.page == 0 && w.text == text)
                    return w.rect;
            return QRectF();
        };
        const QRectF titleBox = word(title);
        // The title's centre must lie within 1 mm of half the width: 105 for the list, 148.5 for
        // the report.
        QVERIFY2(qAbs(titleBox.center().x() - pageWidth / 2) < 1, qPrintable(QString::number(titleBox.center().x())));
        // The first space-separated piece of the date line anchors the line. For the report row
        // that piece is "报表日期:2011-02-03", and pdfLineOf collects the words that share its line.
        const QStringList dates = pdfLineOf(words, 0, dateLine.section(u' ', 0, 0));
        QCOMPARE(dates.join(u' '), dateLine.trimmed());
        // The date line starts at the left margin, within 1 mm of 10.
        QVERIFY(qAbs(word(dateLine.section(u' ', 0, 0)).left() - 10) < 1);
        const QStringList third = pdfLineOf(words, 0, printTime.section(u' ', 0, 0));
        QCOMPARE(third.join(u' '), printTime + QStringLiteral(" 第1页 共1页"));
        // "共1页" ends at the right margin: 200 on an upright page, 287 on a turned one.
        QVERIFY(qAbs(word(QStringLiteral("共1页")).right() - (pageWidth - 10)) < 1);
        // The lines stack from the top: title, dates, page number, then the grid's column title
        // "地址".
        QVERIFY(titleBox.bottom() < word(dateLine.section(u' ', 0, 0)).top());
        QVERIFY(word(dateLine.section(u' ', 0, 0)).bottom() < word(QStringLiteral("共1页")).top());
        QVERIFY(word(QStringLiteral("共1页")).bottom() < word(QStringLiteral("地址")).top());
        // At least one row of the list reaches the first page.
        QVERIFY(!word(QStringLiteral("B202")).isNull());

        // When SCREENSHOT_DIR is set, the PDFs of the two plain rows are kept there for
        // inspection.
        const QString keep = qEnvironmentVariable("SCREENSHOT_DIR");
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        if (!keep.isEmpty() && (tag == QLatin1String("list") || tag == QLatin1String("report"))) {
            const QString kept = keep + u'/' + tag + QStringLiteral("-print.pdf");
            // QFile::copy does not overwrite an existing file, so the old copy is removed first.
            QFile::remove(kept);
            QFile::copy(preview.path, kept);
        }
    }

    // One log row per preview, once it has closed; also for a list without
    // rows and for the report form.
    void previewIsLogged_data()
    {
        QTest::addColumn<QString>("statement"); // empty: the house list itself
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("title");
        QTest::newRow("house list") << QString() << false << "房屋资料";
        // "WHERE 0" opens the tenant query with no rows, to check that a list without rows still
        // logs.
        QTest::newRow("empty tenant list") << "SELECT * FROM 租户资料 WHERE 0" << false << "租户资料";
        QTest::newRow("report") << QString() << true << "租金报表";
    }

    void previewIsLogged()
    {
        QFETCH(QString, statement);
        QFETCH(bool, report);
        QFETCH(QString, title);
        MainDesk desk;
        PdfPreview preview(desk.database.folder() + QStringLiteral("/list.pdf"));
        QueryDataset rows(QStringLiteral("rows"));
        DataGrid grid;
        GridPrinter printer;
        printer.setGrid(desk.form->TabSheet3->DBGridEh2);
        if (!statement.isEmpty()) {
            rows.setConnection(&desk.database.db());
            rows.setCommandText(statement);
            grid.setColumns({GridColumn{QStringLiteral("租户名称"), QString(), 80, Qt::AlignLeft, QString(), {}}});
            grid.setDataset(&rows);
            rows.open();
            printer.setGrid(&grid);
        }
        const int before = desk.logs();
        if (report)
            PrintReportPreview(printer, title, QString(), QString(), *desk.dm);
        else
            PrintGridPreview(printer, title, *desk.dm);
        QCOMPARE(preview.runs, 1);
        QVERIFY(QFileInfo(preview.path).size() > 0);
        const LogRow log = newestLog(desk);
        QCOMPARE(log.count, before + 1);
        QCOMPARE(log.table, title);
        QCOMPARE(log.user, QStringLiteral("张三"));
        // The message is the print-time line to the minute, and the user is the desk's logged-in
        // name.
        QCOMPARE(log.message, QStringLiteral("打印时间：2011年04月15日 10:00"));
        QCOMPARE(log.type, QStringLiteral("预览/打印"));
        // The link may be missing; a NULL link reads back as the text 'NULL'.
        QVERIFY2(log.link.isEmpty() || log.link == QStringLiteral("NULL"), qPrintable(log.link));
    }

    // A long list shows how far its pages have come; "取消" stops the
    // print: no file is left, the preview closes, and the log row says
    // it was stopped.
    void longPrintShowsProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("previewWindow");
        QTest::newRow("to the end") << false << false;
        QTest::newRow("stopped on the way") << true << false;
        // The preview's own pages stay its own: a stop frees none of them.
        QTest::newRow("stopped in a preview window") << true << true;
    }
    void longPrintShowsProgress()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, previewWindow);
        MainDesk desk;
        QueryDataset rows(QStringLiteral("rows"));
        rows.setConnection(&desk.database.db());
        // The recursive query yields the 3000 numbers 1 to 3000 in the column 单号, enough pages to
        // show output progress.
        rows.setCommandText(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) SELECT i AS 单号 FROM n"));
        DataGrid grid;
        GridColumn number;
        number.field = QStringLiteral("单号");
        grid.setColumns({number});
        grid.setDataset(&rows);
        rows.open();
        const QString pdf = desk.database.folder() + QStringLiteral("/long.pdf");
        PdfPreview preview(pdf);
        int previewPages = -1;
        if (previewWindow)
            GridPrinter::setPreviewRunner([&](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
                QPrintPreviewWidget window(&printer);
                QObject::connect(&window, &QPrintPreviewWidget::paintRequested, [&paint](QPrinter *p) { paint(p); });
                window.updatePreview();
                previewPages = window.pageCount();
            });
        QStringList notes;
        // A zero-interval timer fires whenever the event loop gets a turn. notes can only fill if
        // the print lets events through while it works.
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<WorkProgressWindow *>(w);
                if (!progress || !progress->isVisible())
                    continue;
                // Only changed texts are recorded, so notes is the sequence of distinct notes. The
                // second one is saved as a screenshot.
                if (notes.isEmpty() || notes.last() != progress->note()->text()) {
                    notes << progress->note()->text();
                    if (notes.size() == 2)
                        saveScreenshot(*progress, QStringLiteral("list-print-progress.png"));
                }
                // Cancels at the first output note, after layout has finished, and records the
                // text the click leaves behind.
                if (cancel && notes.last().startsWith(QStringLiteral("正在输出第"))) {
                    progress->CancelButton->click();
                    notes << progress->note()->text();
                }
            }
        });
        watch.start();
        GridPrinter printer;
        printer.setGrid(&grid);
        PrintGridPreview(printer, QStringLiteral("长列表"), *desk.dm);
        watch.stop();

        // The layout note must come first, then at least one output note.
        QVERIFY2(notes.size() >= 2, qPrintable(notes.join(QLatin1Char('|'))));
        QCOMPARE(notes.first(), QStringLiteral("正在排版 3000 行，请稍候……"));
        QVERIFY2(notes.at(1).startsWith(QStringLiteral("正在输出第 ")), qPrintable(notes.at(1)));
        // No progress window may stay visible once the print call returns.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<WorkProgressWindow *>(w) || !w->isVisible());
        const LogRow log = newestLog(desk);
        QCOMPARE(log.type, QStringLiteral("预览/打印"));
        if (cancel) {
            // After a cancel, the last note is the cancelling text, no PDF is left, and the log
            // message carries the stopped prefix.
            QCOMPARE(notes.last(), QStringLiteral("正在取消……已排好的页不会送出。"));
            QVERIFY(!QFile::exists(pdf));
            if (previewWindow)
                QVERIFY(previewPages >= 0);
            QCOMPARE(log.message, QStringLiteral("已取消，没有打印完。打印时间：2011年04月15日 10:00"));
        } else {
            // A finished print holds the 3000 numbers plus the header words, so more than 3000
            // words.
            QVERIFY(pdfWords(pdf).size() > 3000);
            QCOMPARE(log.message, QStringLiteral("打印时间：2011年04月15日 10:00"));
        }
    }

    // A preview that fails ends the print before the log row.
    void failedPreviewLogsNothing_data()
    {
        QTest::addColumn<bool>("windowFails");
        QTest::newRow("pages cannot be painted") << false;
        QTest::newRow("preview window fails") << true;
    }

    void failedPreviewLogsNothing()
    {
        QFETCH(bool, windowFails);
        MainDesk desk;
        // The guard is declared before the runner is set, so the runner is cleared even when the
        // expected exception leaves this function.
        const struct Restore {
            ~Restore() { GridPrinter::setPreviewRunner({}); }
        } restore;
        GridPrinter::setPreviewRunner([&](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            // The runner throws before painting, the way a window that cannot open would fail.
            if (windowFails)
                throw GridPrintError("无法打开打印预览");
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(desk.database.folder() + QStringLiteral("/no/such/folder/list.pdf"));
            paint(&printer);
        });
        GridPrinter printer;
        printer.setGrid(desk.form->TabSheet3->DBGridEh2);
        const int before = desk.logs();
        QVERIFY_THROWS_EXCEPTION(GridPrintError, PrintGridPreview(printer, QStringLiteral("房屋资料"), *desk.dm));
        QCOMPARE(desk.logs(), before);
    }
};

QTEST_MAIN(TstGridPrint)
#include "tst_grid_print.moc"
