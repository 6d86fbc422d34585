/*
 * Drives a report preview on screen through its actions, scroll bar, zoom modes and print button,
 * and checks what it shows against a receipt template. Each test builds a Previewed: a dataset
 * over the numbers table, an engine whose layout is that template linked as L, and a shown
 * ReportPreview. The preview is either assigned to the engine or only given the report, and then
 * prepare() fills it. Printer hooks are static on ReportEngine, so cleanup() clears them after
 * every test. Page counts follow from three receipts a page: 10 rows give 4 pages, 4 rows give 2.
 */
#include "platform/report/page_canvas.h"
#include "platform/report/report_engine.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_preview_window.h"
#include "report_builders.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using report::Band;
using Zoom = ReportPreview::ZoomMode;

namespace {

// A5 pages of three 60 mm receipts each.
report::ReportTemplate receipts()
{
    // The text shows the row's n twice through [L."n"] expressions with the 0.00 format; at 60 mm
    // a band, the 210 mm A5 page takes three receipts, as the page counts in the tests show.
    report::ReportObject amount = build::text(QStringLiteral("Amount"), QRectF(0, 0, 128, 50),
                                              QStringLiteral("第[L.\"n\"]张收据 金额 [L.\"n\"]"), QStringLiteral("0.00"));
    // Framed on all four sides at 0.5 width, so the top of each page has dark pixels for
    // pagesDrawnWhiteOnGrey to count.
    amount.frame = {true, true, true, true, 0.5};
    amount.fontSize = 16;
    return build::single(build::page(
        QStringLiteral("Page1"), 148, 210,
        {build::band(Band::Kind::MasterData, QStringLiteral("MasterData1"), 60, {amount}, QStringLiteral("L"))}));
}

// A preview on screen, its own size.
struct ShownPreview {
    // Each helper below finds a child of this widget by its object name, so renaming an action or
    // widget in ReportPreview breaks these lookups.
    ReportPreview preview;
    explicit ShownPreview(QSize size = {700, 500})
    {
        preview.resize(size);
        preview.show();
        // qFatal ends the whole test run, not only the current test, because every check after
        // this relies on a painted, laid-out widget.
        if (!QTest::qWaitForWindowExposed(&preview))
            qFatal("preview not exposed");
    }
    QAction *action(const char *name) { return preview.findChild<QAction *>(QLatin1String(name)); }
    QString label() { return preview.findChild<QLabel *>(QStringLiteral("pageLabel"))->text(); }
    QScrollArea *scroll() { return preview.findChild<QScrollArea *>(QStringLiteral("previewScrollArea")); }
    // static_cast does no check, so this relies on the preview putting a PageCanvas in its scroll
    // area.
    PageCanvas *canvas() { return static_cast<PageCanvas *>(scroll()->widget()); }
    QSize viewport() { return scroll()->viewport()->size(); }
    // The page's top edge at the top of the view, a gap above it.
    bool pageAtTop(int page) { return scroll()->verticalScrollBar()->value() == canvas()->pageRect(page).top() - PageCanvas::gap; }
};

} // namespace

// Rows n = 1..count from the table made in initTestCase, which holds 1 to 20, so any count above
// 20 still gives 20 rows.
std::unique_ptr<QueryDataset> numbers(TestDatabase &database, int count)
{
    return build::rows(database, QStringLiteral("SELECT n FROM numbers WHERE n <= ") + QString::number(count)
                                     + QStringLiteral(" ORDER BY n"));
}

// The engine is handed only the raw Dataset pointer under link L, so the caller keeps the rows
// alive while the engine is in use.
std::unique_ptr<ReportEngine> engineOver(Dataset *rows)
{
    auto e = std::make_unique<ReportEngine>();
    e->layout() = receipts();
    e->setDataLink(QStringLiteral("L"), rows);
    return e;
}

// `count` receipts in a preview on screen: the engine's own preview, which
// shows each preparation, or one merely showing the report.
struct Previewed {
    // Declared before engine so it is built first, since engineOver needs rows.get(), and
    // destroyed after the engine that points at it.
    std::unique_ptr<QueryDataset> rows;
    std::unique_ptr<ReportEngine> engine;
    ShownPreview shown;
    Previewed(TestDatabase &database, int count, bool engines = true)
        : rows(numbers(database, count)), engine(engineOver(rows.get()))
    {
        // With engines set, the engine pushes each prepare() into this preview; otherwise the
        // preview is only handed the engine and shows what it prepared.
        if (engines)
            engine->setPreview(&shown.preview);
        else
            shown.preview.setReport(engine.get());
        // Prepared after the preview is connected, so the tests see the pages without a further
        // call.
        engine->prepare();
    }
};

class TstReportPreview : public QObject {
    Q_OBJECT
    TestDatabase database;

private slots:
    void initTestCase()
    {
        database.db().execute(QStringLiteral(
            "CREATE TABLE numbers AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 20)"
            " SELECT n FROM c"));
    }

    void cleanup()
    {
        // These setters are static, so a hook left by one print test would otherwise reach every
        // later test; each is reset to an empty function.
        ReportEngine::setPrinterSource({});
        ReportEngine::setNoPrinterFallback({});
        ReportEngine::setPrinterChoice({});
    }

    void pageNavigation()
    {
        Previewed p(database, 10);
        ShownPreview &shown = p.shown;
        QCOMPARE(p.engine->preview(), &shown.preview);
        // 10 rows at three receipts a page: 3 + 3 + 3 + 1 gives 4 pages.
        QCOMPARE(shown.preview.pageCount(), 4);
        QCOMPARE(shown.preview.currentPage(), 0);
        QCOMPARE(shown.label(), QStringLiteral("第 1 页 / 共 4 页"));
        QVERIFY(!shown.action("firstPageAction")->isEnabled());
        QVERIFY(!shown.action("previousPageAction")->isEnabled());
        QVERIFY(shown.action("nextPageAction")->isEnabled());

        // Counts only the four action-driven moves below; the clamped setCurrentPage calls come
        // after the count is checked.
        QSignalSpy changes(&shown.preview, &ReportPreview::currentPageChanged);
        shown.action("nextPageAction")->trigger();
        QCOMPARE(shown.preview.currentPage(), 1);
        // Moving to a page scrolls so that the page's top sits one gap below the top of the view.
        QVERIFY(shown.pageAtTop(1));
        QCOMPARE(shown.label(), QStringLiteral("第 2 页 / 共 4 页"));
        shown.action("lastPageAction")->trigger();
        QCOMPARE(shown.preview.currentPage(), 3);
        QVERIFY(!shown.action("nextPageAction")->isEnabled());
        QVERIFY(!shown.action("lastPageAction")->isEnabled());
        shown.action("previousPageAction")->trigger();
        QCOMPARE(shown.preview.currentPage(), 2);
        QVERIFY(shown.pageAtTop(2));
        shown.action("firstPageAction")->trigger();
        QCOMPARE(shown.preview.currentPage(), 0);
        QCOMPARE(changes.count(), 4);

        // Out-of-range pages are clamped: 99 becomes the last page, 3, and -3 the first, 0.
        shown.preview.setCurrentPage(99);
        QCOMPARE(shown.preview.currentPage(), 3);
        shown.preview.setCurrentPage(-3);
        QCOMPARE(shown.preview.currentPage(), 0);

        // Scrolling by hand moves the current page along.
        QScrollBar *bar = shown.scroll()->verticalScrollBar();
        // Putting a page's top at the top of the view makes it current, and the label follows.
        bar->setValue(shown.canvas()->pageRect(1).top());
        QCOMPARE(shown.preview.currentPage(), 1);
        QCOMPARE(shown.label(), QStringLiteral("第 2 页 / 共 4 页"));
        // At the scroll bar's maximum the last page may not reach the top of the view, yet it
        // still becomes current.
        bar->setValue(bar->maximum());
        QCOMPARE(shown.preview.currentPage(), 3);
    }

    void zoomModes_data()
    {
        // The zoom column matters only to Default rows; the fit modes are checked against the view
        // instead.
        QTest::addColumn<Zoom>("mode");
        QTest::addColumn<double>("zoom");
        QTest::newRow("real size") << Zoom::Default << 1.0;
        QTest::newRow("twice real size") << Zoom::Default << 2.0;
        QTest::newRow("whole page") << Zoom::WholePage << 1.0;
        QTest::newRow("page width") << Zoom::PageWidth << 1.0;
    }

    void zoomModes()
    {
        QFETCH(Zoom, mode);
        QFETCH(double, zoom);
        Previewed p(database, 10, false);
        ShownPreview &shown = p.shown;
        shown.preview.setZoom(zoom);
        shown.preview.setZoomMode(mode);
        QCOMPARE(shown.preview.zoomMode(), mode);
        // One landscape, one tall and one very wide size, so each fit mode is tried where the
        // width limits it and where the height does.
        for (const QSize size : {QSize(700, 500), QSize(500, 800), QSize(1200, 400)}) {
            shown.preview.resize(size);
            QApplication::processEvents();
            const QRect page = shown.canvas()->pageRect(0);
            // The space a page may fill: the viewport less one gap on each side.
            const QSize room = shown.viewport() - QSize(2 * PageCanvas::gap, 2 * PageCanvas::gap);
            // Pixels per millimetre at real size; at 96 dpi that is about 3.78, so A5's 148 mm is
            // about 559 pixels wide at zoom 1 and 1118 at zoom 2.
            const double realSize = shown.preview.logicalDpiX() / 25.4;
            switch (mode) {
            case Zoom::Default:
                // Default keeps the set zoom at every window size, within one pixel of the
                // physical page size.
                QCOMPARE(shown.preview.displayZoom(), zoom);
                QVERIFY(qAbs(page.width() - 148 * realSize * zoom) < 1);
                QVERIFY(qAbs(page.height() - 210 * realSize * zoom) < 1);
                break;
            case Zoom::WholePage:
                // Whole page fits both sides in the room and fills at least one of them to within
                // a pixel.
                QVERIFY(page.width() <= room.width() && page.height() <= room.height());
                QVERIFY(room.width() - page.width() <= 1 || room.height() - page.height() <= 1);
                break;
            case Zoom::PageWidth:
                // Page width fills the room's width to a pixel, and no horizontal scroll bar is
                // shown.
                QVERIFY(page.width() <= room.width() && room.width() - page.width() <= 1);
                QVERIFY(!shown.scroll()->horizontalScrollBar()->isVisible());
                break;
            }
            // Centred across the view.
            QVERIFY(qAbs(page.center().x() - shown.canvas()->width() / 2) <= 1);
        }
    }

    void zoomButtons()
    {
        Previewed p(database, 3, false);
        ShownPreview &shown = p.shown;
        // The fit actions are checkable and exclusive: checking pageWidthAction unchecks
        // wholePageAction, and realSizeAction shows checked in Default at zoom 1.
        shown.action("wholePageAction")->trigger();
        QCOMPARE(shown.preview.zoomMode(), Zoom::WholePage);
        QVERIFY(shown.action("wholePageAction")->isChecked());
        const double whole = shown.preview.displayZoom();
        // Zooming in starts from the zoom the fit mode showed, multiplies it by 1.25 and leaves
        // the fit mode for Default.
        shown.action("zoomInAction")->trigger();
        QCOMPARE(shown.preview.zoomMode(), Zoom::Default);
        QVERIFY(qAbs(shown.preview.displayZoom() - whole * 1.25) < 1e-9);
        shown.action("pageWidthAction")->trigger();
        QCOMPARE(shown.preview.zoomMode(), Zoom::PageWidth);
        QVERIFY(!shown.action("wholePageAction")->isChecked());
        shown.action("realSizeAction")->trigger();
        QCOMPARE(shown.preview.zoomMode(), Zoom::Default);
        QCOMPARE(shown.preview.displayZoom(), 1.0);
        QVERIFY(shown.action("realSizeAction")->isChecked());
    }

    void showsEachNewPreparation()
    {
        Previewed p(database, 10);
        ShownPreview &shown = p.shown;
        // Page 3 is made current first, to show that a new preparation goes back to the first
        // page.
        shown.preview.setCurrentPage(3);
        // The dataset is closed before its query changes and reopened, so the next prepare() reads
        // the new rows, 1 to 4.
        p.rows->close();
        p.rows->setCommandText(QStringLiteral("SELECT n FROM numbers WHERE n <= 4 ORDER BY n"));
        p.rows->open();
        p.engine->prepare();
        // Four rows at three a page give 2 pages, on the preview and its canvas alike.
        QCOMPARE(shown.preview.pageCount(), 2);
        QCOMPARE(shown.preview.currentPage(), 0);
        QCOMPARE(shown.label(), QStringLiteral("第 1 页 / 共 2 页"));
        QCOMPARE(shown.canvas()->pageCount(), 2);
        // A preview outlives its report and keeps what it shows.
        p.engine.reset();
        QCOMPARE(shown.preview.pageCount(), 2);
        // With the engine destroyed there is nothing to print, so the print action is disabled.
        QVERIFY(!shown.action("printAction")->isEnabled());
        // Painting the whole preview after its engine is gone must still work from the pages it
        // kept.
        shown.preview.grab();
    }

    void pagesDrawnWhiteOnGrey()
    {
        Previewed p(database, 3, false);
        ShownPreview &shown = p.shown;
        shown.preview.setZoomMode(Zoom::WholePage);
        const QImage image = shown.canvas()->grab().toImage();
        const QRect page = shown.canvas()->pageRect(0);
        // Halfway between the canvas's left edge and the page is background grey, 0x80 in each
        // channel; just inside the page's lower right corner is white paper.
        QCOMPARE(image.pixelColor(page.left() / 2, page.center().y()), QColor(0x80, 0x80, 0x80));
        QCOMPARE(image.pixelColor(page.right() - 3, page.bottom() - 3), QColor(Qt::white));
        // The shadow at the lower right, the frame and text drawn inside.
        QVERIFY(image.pixelColor(page.right() + 2, page.bottom() + 2).lightness() < 0x80);
        // Dark pixels in the top third of the page, where the first receipt's frame and text fall;
        // more than 100 means something was drawn there.
        int dark = 0;
        for (int y = page.top(); y < page.top() + page.height() / 3; ++y)
            for (int x = page.left(); x < page.right(); ++x)
                dark += image.pixelColor(x, y).lightness() < 0x60;
        QVERIFY(dark > 100);
        // A real-size picture of the preview is saved only when SCREENSHOT_DIR is set, at a fixed
        // 900 by 700 window.
        const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            shown.preview.resize(900, 700);
            shown.preview.setZoomMode(Zoom::Default);
            QApplication::processEvents();
            shown.preview.grab().save(folder + QStringLiteral("/report-preview.png"));
        }
    }

    void showReportOpensAWindowThatEscapeCloses()
    {
        // No preview is assigned, so showReport() opens its own modal ReportPreviewWindow and does
        // not return until that window closes.
        auto rows = numbers(database, 10);
        auto e = engineOver(rows.get());
        e->prepare();
        int pagesInWindow = -1;
        QString title;
        // Queued before showReport() so it runs inside the modal window's event loop: it records
        // the title and page count, then presses Escape to close the window and let showReport()
        // return.
        QTimer::singleShot(0, this, [&] {
            auto *window = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget());
            // With no modal window active nothing is recorded, and the page count left at -1 fails
            // the check below.
            if (!window)
                return;
            title = window->windowTitle();
            pagesInWindow = window->preview()->pageCount();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        e->showReport();
        QCOMPARE(pagesInWindow, 4);
        QCOMPARE(title, QStringLiteral("打印预览"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void showReportUsesTheAssignedPreview()
    {
        Previewed p(database, 10);
        bool windowOpened = false;
        // If showReport() did open a modal window despite the assigned preview, this closes it so
        // the test can end, and the flag records that it opened.
        QTimer::singleShot(0, this, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                windowOpened = true;
                modal->close();
            }
        });
        p.engine->showReport();
        QVERIFY(!windowOpened);
        QCOMPARE(p.shown.preview.pageCount(), 4);
        p.engine->setPreview(nullptr);
        QCOMPARE(p.engine->preview(), nullptr);
    }

    void printButtonPrintsTheReport()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        // A source that gives no printer, together with a fallback path, makes printing write a
        // PDF to that path instead.
        ReportEngine::setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
        ReportEngine::setNoPrinterFallback([path] { return path; });
        Previewed p(database, 2, false);
        QSignalSpy printed(p.engine.get(), &ReportEngine::afterPrint);
        p.shown.action("printAction")->trigger();
        QCOMPARE(printed.count(), 1);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void printButtonAsksForPrinterAndCopies_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("pages");
        QTest::newRow("declined") << false << 1 << 0;
        QTest::newRow("one copy") << true << 1 << 2;
        QTest::newRow("three copies") << true << 3 << 6;
    }

    // The dialog chooses on the printer print() would use; a printer that
    // makes no copies itself (the PDF writer here) is sent each copy.
    void printButtonAsksForPrinterAndCopies()
    {
        // A declined row prints nothing and leaves no PDF; accepted rows print 2 pages a copy, so
        // 3 copies give 6 PDF pages.
        QFETCH(bool, accepted);
        QFETCH(int, copies);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        ReportEngine::setPrinterSource([path] {
            auto printer = std::make_unique<QPrinter>();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
        QWidget *askedOver = nullptr;
        // The chooser receives the printer print() will use and the widget to ask over; the copy
        // count it sets there is what the engine then prints.
        ReportEngine::setPrinterChoice([&](QPrinter &printer, QWidget *parent) {
            askedOver = parent;
            printer.setCopyCount(copies);
            return accepted;
        });
        Previewed p(database, 4, false); // two pages
        QSignalSpy printed(p.engine.get(), &ReportEngine::afterPrint);
        p.shown.action("printAction")->trigger();
        // The dialog is asked over the preview whose print button was pressed.
        QCOMPARE(askedOver, &p.shown.preview);
        QCOMPARE(printed.count(), accepted ? 1 : 0);
        QFile pdf(path);
        QCOMPARE(pdf.exists(), accepted);
        if (!accepted)
            return;
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        // Page objects are counted by "/Type /Page" followed by a newline, a carriage return, ">>"
        // or a space, so the "/Type /Pages" tree node is never counted.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page>>")
                     + bytes.count("/Type /Page "),
                 pages);
    }
};

QTEST_MAIN(TstReportPreview)
#include "tst_report_preview.moc"
