/*
 * Prints data grids to A4 PDF files and reads each page back as words through pdfWords, to check
 * what GridPrinter and GridPrintLayout produce. ThingList opens a query on the shared test
 * database and links it to a three-column grid whose footer row holds a text, a count and a sum.
 * initTestCase fills the things and remarks tables that those queries read. Each test prints
 * through printToPdf or builds a GridPrintLayout on a measuring paper, then compares words, page
 * indexes and word rectangles with the layout's numbers. The whole case is skipped when pdftotext
 * is missing.
 */
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_print_layout.h"
#include "platform/grid/grid_printer.h"
#include "pdf_words.h"
#include "test_database.h"

#include <QtTest>

#include <QPrinter>
#include <QTemporaryDir>

#include <memory>
#include <numeric>

namespace {

// Mixed Chinese and ASCII remark text used as a base: remarks stores it repeated 12 and 400 times,
// and the wide-table test repeats it twice.
const QString longText = QStringLiteral("这一行的备注很长，打印时一个字也不能少：从一月到十二月的水电燃气读数都在这里ABC123");
// A little too wide for its column: drawn smaller, on one line.
const QString widerText = longText.left(30);

// A list of numbered things with a sum and a count under it.
struct ThingList {
    // Declared before grid, so it is constructed first and destroyed after the grid that points at
    // it through setDataset.
    QueryDataset table{QStringLiteral("things")};
    DataGrid grid;

    // Connection and statement are set before open is called, and the grid is linked before open
    // too. The footers give a line such as "合计 150 11325": fixed text under 编号, a Count under 名称,
    // a Sum under 金额, whose title is 金额(元).
    ThingList(Connection &db, const QString &statement)
    {
        table.setConnection(&db);
        table.setCommandText(statement);
        GridColumn number{QStringLiteral("编号"), QString(), 60, Qt::AlignRight, QString(), {}};
        number.footer = {GridFooter::Kind::Text, QStringLiteral("合计"), Qt::AlignLeft};
        GridColumn name{QStringLiteral("名称"), QString(), 120, Qt::AlignLeft, QString(), {}};
        name.footer.kind = GridFooter::Kind::Count;
        GridColumn amount{QStringLiteral("金额"), QStringLiteral("金额(元)"), 80, Qt::AlignRight, QString(), {}};
        amount.footer = {GridFooter::Kind::Sum, QString(), Qt::AlignRight};
        grid.setColumns({number, name, amount});
        grid.setDataset(&table);
        table.open();
    }
};

// The words of a page in reading order, as pdfWords gives them.
QStringList pageWords(const QList<PdfWord> &words, int page)
{
    // Filters by page index only and keeps the order pdfWords returned, so a page with no words
    // gives an empty list.
    QStringList texts;
    for (const PdfWord &word : words)
        if (word.page == page)
            texts << word.text;
    return texts;
}

// An A4 PDF printer with the grid printer's margins, turned.
std::unique_ptr<QPrinter> pdfPaper(QPageLayout::Orientation orientation, const QString &path = QString())
{
    // HighResolution sets the resolution that printableSize and the pixel-to-mm conversion in
    // longTextsPrintWhole both rely on.
    auto paper = std::make_unique<QPrinter>(QPrinter::HighResolution);
    paper->setOutputFormat(QPrinter::PdfFormat);
    // An empty path is passed when the paper is only measured and never printed, as for pageCount
    // and GridPrintLayout below.
    paper->setOutputFileName(path);
    paper->setPageSize(QPageSize(QPageSize::A4));
    paper->setPageOrientation(orientation);
    // Margins come from a default-constructed GridPrinter, so a measuring paper has the same
    // printable area as the paper a default printer prints on.
    paper->setPageMargins(GridPrinter().marginsMm, QPageLayout::Millimeter);
    return paper;
}

// Size in device pixels of the paint rectangle, the page minus its margins, at the printer's
// resolution; GridPrintLayout takes it as the room for the table.
QSizeF printableSize(QPrinter &paper)
{
    return paper.pageLayout().paintRectPixels(paper.resolution()).size();
}

} // namespace

// database and folder live for the whole run, so the tables made in initTestCase and every PDF
// written stay until the object is destroyed.
class TstGridPrinter : public QObject {
    Q_OBJECT
    TestDatabase database;
    // Holds the PDFs; pagesOfALongList writes things.pdf again for each data row.
    QTemporaryDir folder;

    // The temporary paper is built in the printer's own orientation and lives only for the print
    // call.
    void printToPdf(GridPrinter &printer, const QString &path)
    {
        printer.print(*pdfPaper(printer.orientation, path));
    }

private slots:
    void initTestCase()
    {
        // Every check below reads text back from the PDF, so without pdftotext the whole case is
        // skipped.
        if (!hasPdfToText())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed pages");
        // Builds "(1, '物品1', 1),…,(150, '物品150', 150),"; the amounts sum to 150 × 151 / 2 = 11325,
        // the footer value pagesOfALongList expects.
        QString rows;
        for (int i = 1; i <= 150; ++i)
            rows += QStringLiteral("(%1, '物品%1', %1),").arg(i);
        // Drops the comma after the last tuple.
        rows.chop(1);
        database.db().execute(QStringLiteral("CREATE TABLE things (编号 INTEGER, 名称 TEXT, 金额 REAL);"
                                             "INSERT INTO things VALUES ") + rows + u';');
        // remarks holds rows 1 to 4 with names of growing length: a short one, widerText, longText
        // 12 times and longText 400 times, matching the rows longTextsPrintWhole selects by
        // number.
        database.db().execute(QStringLiteral("CREATE TABLE remarks (编号 INTEGER, 名称 TEXT, 金额 REAL);"
                                             "INSERT INTO remarks VALUES (1, '短', 1), (2, '")
                              + widerText + QStringLiteral("', 2), (3, '") + longText.repeated(12)
                              + QStringLiteral("', 3), (4, '") + longText.repeated(400) + QStringLiteral("', 4);"));
    }

    // Every row once, in the grid's order, under the title row of each
    // page; the footer row after the last; "&[Page]" and "&[Pages]" filled
    // on each page.
    void pagesOfALongList_data()
    {
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<bool>("descending");
        QTest::newRow("portrait") << QPageLayout::Portrait << false;
        QTest::newRow("landscape, sorted the other way") << QPageLayout::Landscape << true;
    }

    void pagesOfALongList()
    {
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(bool, descending);
        ThingList list(database.db(), QStringLiteral("SELECT * FROM things"));
        // A local index on 编号 makes the rows come out from 150 down to 1, the order checked at the
        // end.
        if (descending)
            list.table.setLocalIndex({QStringLiteral("编号"), true, false});
        GridPrinter printer;
        printer.setGrid(&list.grid);
        printer.orientation = orientation;
        // Left, middle and right header parts; only the right one carries macros, e.g. 第2页/共3页 on
        // page 2 of 3. 物品清单 shares the 物品 prefix with the row names, which is why it is excluded
        // when numbers are collected.
        printer.pageHeader = {{QStringLiteral("左边")}, {QStringLiteral("物品清单")},
                              {QStringLiteral("第&[Page]页/共&[Pages]页")}};
        printer.pageFooter = {{}, {QStringLiteral("页脚&[Page]")}, {}};
        const QString path = folder.filePath(QStringLiteral("things.pdf"));
        printToPdf(printer, path);
        // When SCREENSHOT_DIR is set a copy of the PDF is kept there; an older copy is removed
        // first because QFile::copy does not overwrite.
        const QString keep = qEnvironmentVariable("SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            QFile::remove(keep + QStringLiteral("/grid-print.pdf"));
            QFile::copy(path, keep + QStringLiteral("/grid-print.pdf"));
        }
        const QList<PdfWord> words = pdfWords(path);
        QVERIFY(!words.isEmpty());

        // Counts pages from the last word's zero-based page index, relying on pdfWords listing
        // pages in order.
        const int pages = words.last().page + 1;
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // pageCount on a fresh measuring paper must agree with the number of pages actually
        // printed.
        QCOMPARE(printer.pageCount(*pdfPaper(orientation)), pages);

        QList<int> numbers;
        for (int page = 0; page < pages; ++page) {
            const QStringList texts = pageWords(words, page);
            const QString pageNumber = QStringLiteral("第%1页/共%2页").arg(page + 1).arg(pages);
            QVERIFY2(texts.contains(pageNumber), qPrintable(texts.join(u' ')));
            QVERIFY2(texts.contains(QStringLiteral("页脚%1").arg(page + 1)), qPrintable(texts.join(u' ')));
            // The title row must stand on every page, not just the first.
            QCOMPARE(pdfLineOf(words, page, QStringLiteral("编号")), QStringList({"编号", "名称", "金额(元)"}));
            // A row name gives its number by dropping the two-character prefix: mid(2) of 物品42 is
            // 42.
            for (const QString &text : texts)
                if (text.startsWith(QStringLiteral("物品")) && text != QStringLiteral("物品清单"))
                    numbers << text.mid(2).toInt();
            const bool last = page == pages - 1;
            // The footer text appears on the last page only.
            QCOMPARE(texts.contains(QStringLiteral("合计")), last);
            if (last) { // after the last row, with the count and the sum
                const QString lastRow = QStringLiteral("物品%1").arg(descending ? 1 : 150);
                // The count 150 and the sum 11325 cover all rows, whatever the order.
                QCOMPARE(pdfLineOf(words, page, QStringLiteral("合计")), QStringList({"合计", "150", "11325"}));
                // Top of the first word on this page with that text, or -1 when there is none;
                // larger values lie lower on the page, so the footer must be below the last row
                // and the last row below the titles.
                const auto y = [&](const QString &text) {
                    for (const PdfWord &word : words)
                        if (word.page == page && word.text == text)
                            return word.rect.top();
                    return -1.0;
                };
                QVERIFY(y(QStringLiteral("合计")) > y(lastRow));
                QVERIFY(y(lastRow) > y(QStringLiteral("编号")));
            }
        }
        // Expected sequence 1 to 150, reversed when descending; matching it proves each row
        // printed once, in order, across page breaks.
        QList<int> expected(150);
        std::iota(expected.begin(), expected.end(), 1);
        if (descending)
            std::reverse(expected.begin(), expected.end());
        QCOMPARE(numbers, expected);
    }

    void emptyListPrintsItsTitlesAndFooter()
    {
        // WHERE 0 returns no rows, yet one page still carries the titles, a footer with count 0
        // and sum 0, and "1 of 1" as its page number.
        ThingList list(database.db(), QStringLiteral("SELECT * FROM things WHERE 0"));
        GridPrinter printer;
        printer.setGrid(&list.grid);
        printer.pageHeader.right = QStringList{QStringLiteral("第&[Page]页/共&[Pages]页")};
        const QString path = folder.filePath(QStringLiteral("empty.pdf"));
        printToPdf(printer, path);
        const QList<PdfWord> words = pdfWords(path);
        QCOMPARE(pdfLineOf(words, 0, QStringLiteral("编号")), QStringList({"编号", "名称", "金额(元)"}));
        QCOMPARE(pdfLineOf(words, 0, QStringLiteral("合计")), QStringList({"合计", "0", "0"}));
        QVERIFY(pageWords(words, 0).contains(QStringLiteral("第1页/共1页")));
        // All words lie on page 0, so no blank second page is printed.
        QCOMPARE(words.last().page, 0);
    }

    // Fitted, columns share the printable width by their texts; not
    // fitted, they keep their widths on screen, and a table wider than the
    // paper is brought onto it all the same.
    void columnWidths_data()
    {
        // Each row gives the fit and optimal flags, the on-screen width set on every column,
        // whether the table must fill the printable width, and whether widths follow the texts
        // rather than staying equal.
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("optimal");
        QTest::addColumn<int>("screenWidth"); // of each column
        QTest::addColumn<bool>("spansPage");
        QTest::addColumn<bool>("byTexts");
        QTest::newRow("portrait, fitted") << QPageLayout::Portrait << true << false << 64 << true << true;
        QTest::newRow("landscape, fitted") << QPageLayout::Landscape << true << false << 64 << true << true;
        QTest::newRow("optimal, fitted") << QPageLayout::Portrait << true << true << 64 << true << true;
        QTest::newRow("not fitted, narrow") << QPageLayout::Portrait << false << false << 64 << false << false;
        // 2000 screen pixels per column is far wider than landscape A4, so even unfitted the table
        // is brought onto the page width while its three widths stay equal.
        QTest::newRow("not fitted, wider than the paper") << QPageLayout::Landscape << false << false << 2000 << true
                                                           << false;
    }

    void columnWidths()
    {
        QFETCH(QPageLayout::Orientation, orientation);
        QFETCH(bool, fit);
        QFETCH(bool, optimal);
        QFETCH(int, screenWidth);
        QFETCH(bool, spansPage);
        QFETCH(bool, byTexts);
        // Rows 1 and 2 of remarks: a short name and widerText, so the name column has the longest
        // text.
        ThingList list(database.db(), QStringLiteral("SELECT * FROM remarks WHERE 编号 < 3"));
        for (int column = 0; column < 3; ++column)
            list.grid.setColumnWidth(column, screenWidth);
        const std::unique_ptr<QPrinter> paper = pdfPaper(orientation);
        const QSizeF printable = printableSize(*paper);
        // The layout is computed without printing, on a measuring paper, with the fit and optimal
        // flags of the data row.
        const GridPrintLayout layout(list.grid, *paper, printable, {fit, optimal});
        const std::vector<double> &widths = layout.columnWidths();
        QCOMPARE(widths.size(), size_t(3));
        // Filling means within one device pixel of the printable width; unfitted 64-pixel columns
        // stay under half of it.
        if (spansPage)
            QVERIFY(qAbs(layout.tableWidth() - printable.width()) < 1);
        else
            QVERIFY(layout.tableWidth() < printable.width() / 2);
        if (byTexts) // the long remark takes the most room, the numbers the least
            QVERIFY(widths[1] > 5 * widths[0] && widths[0] < widths[2]);
        else
            QVERIFY(qAbs(widths[0] - widths[1]) < 1 && qAbs(widths[1] - widths[2]) < 1);
    }

    // A text wider than its column is drawn smaller, or wrapped in a
    // taller row, but always whole and inside its column.
    void longTextsPrintWhole_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("drawn smaller") << 2 << widerText;
        QTest::newRow("wrapped") << 3 << longText.repeated(12);
        QTest::newRow("more than a page holds") << 4 << longText.repeated(400);
    }

    void longTextsPrintWhole()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        // One remarks row per case, chosen by its number.
        ThingList list(database.db(), QStringLiteral("SELECT * FROM remarks WHERE 编号 = ") + QString::number(row));
        GridPrinter printer;
        printer.setGrid(&list.grid);
        const QString path = folder.filePath(QStringLiteral("remark.pdf"));
        printToPdf(printer, path);

        const std::unique_ptr<QPrinter> paper = pdfPaper(QPageLayout::Portrait);
        // A fitted layout on a measuring paper gives the column widths used to find the name
        // column on the printed page.
        const GridPrintLayout layout(list.grid, *paper, printableSize(*paper), {true, false});
        // Device pixels per millimetre; a resolution of 600 would give about 23.6.
        const double pixelsPerMm = paper->resolution() / 25.4;
        // Edges of the name column in mm from the paper's left edge: left margin plus the number
        // column's width, then plus the name column's width, since PDF word rectangles are in mm.
        const double left = printer.marginsMm.left() + layout.columnWidths()[0] / pixelsPerMm;
        const double right = left + layout.columnWidths()[1] / pixelsPerMm;

        QString shown;
        // Keeps words whose centres fall in the name column, skipping its title; each must lie
        // within 0.3 mm of the column edges.
        for (const PdfWord &word : pdfWords(path)) {
            if (word.text == QStringLiteral("名称") || word.rect.center().x() < left || word.rect.center().x() > right)
                continue;
            QVERIFY2(word.rect.left() >= left - 0.3 && word.rect.right() <= right + 0.3, qPrintable(word.text));
            // 297 mm is the portrait A4 height, so no word may run into the bottom margin, even
            // when the text fills more than a page.
            QVERIFY2(word.rect.bottom() <= 297 - printer.marginsMm.bottom() + 0.3, qPrintable(word.text));
            shown += word.text;
        }
        // The count of the footer row stands under the text.
        QCOMPARE(shown, text + u'1');
    }

    // A fitted table too wide for the paper in the list's type is drawn in
    // one smaller type, in which its widest text still takes one line.
    void tooWideTableGetsOneSmallerType()
    {
        // One row built in SQL whose name is longText twice, too wide for the page in the list's
        // type.
        ThingList list(database.db(), QStringLiteral("SELECT 1 AS 编号, '") + longText.repeated(2)
                                          + QStringLiteral("' AS 名称, 2.5 AS 金额"));
        const std::unique_ptr<QPrinter> paper = pdfPaper(QPageLayout::Portrait);
        const GridPrintLayout layout(list.grid, *paper, printableSize(*paper), {true, false});
        // The reduced type size is expected between 5 and just under 9.
        QVERIFY2(layout.typeSize() < 9 && layout.typeSize() >= 5, qPrintable(QString::number(layout.typeSize())));

        GridPrinter printer;
        printer.setGrid(&list.grid);
        const QString path = folder.filePath(QStringLiteral("wide.pdf"));
        printToPdf(printer, path);
        QList<double> lines;
        // Collects distinct rounded tops of words longer than three characters that begin with a
        // piece of longText; one top means the long name was drawn on a single line.
        for (const PdfWord &word : pdfWords(path))
            if (word.text.size() > 3 && longText.contains(word.text.left(3)) && !lines.contains(std::round(word.rect.top())))
                lines << std::round(word.rect.top());
        QCOMPARE(lines.size(), 1);
    }

    void macrosOfEveryPage_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("filled");
        // Page 2 of 12; &[Date] and the lower-case &[page] stay as written, since only &[Page] and
        // &[Pages] are replaced, each time they occur.
        QTest::newRow("page of pages") << "第&[Page]页 共&[Pages]页" << "第2页 共12页";
        QTest::newRow("twice, and plain text") << "&[Page]-&[Page] &[Pages]&[Pages]" << "2-2 1212";
        QTest::newRow("unknown macro kept") << "&[Date] &[page]" << "&[Date] &[page]";
    }

    void macrosOfEveryPage()
    {
        QFETCH(QString, line);
        QFETCH(QString, filled);
        // withPageNumbers is static: it needs only the line, the page and the page count.
        QCOMPARE(GridPrinter::withPageNumbers(line, 2, 12), filled);
    }

    void printerThatCannotBeWrittenThrows()
    {
        ThingList list(database.db(), QStringLiteral("SELECT * FROM things"));
        GridPrinter printer;
        printer.setGrid(&list.grid);
        // The PDF path lies under a folder that does not exist, so writing fails and print is
        // expected to throw GridPrintError.
        QVERIFY_THROWS_EXCEPTION(GridPrintError,
                                 printToPdf(printer, folder.filePath(QStringLiteral("no/such/folder/x.pdf"))));
    }
};

QTEST_MAIN(TstGridPrinter)
#include "tst_grid_printer.moc"
