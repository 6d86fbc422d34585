/*
 * Checks the report engine's prepare step against a small SQL table of seven fees. Each test
 * builds a template from the helpers, binds a dataset under the link name "L", calls prepare() and
 * compares the prepared pages. Pages are compared either as "text@top" strings, through pagesOf,
 * or as a flat list of texts, through textsOf. The tests cover how bands flow across pages and how
 * growing pages break. They also cover object placement inside margins, display formats and their
 * bounds, bracketed expressions with registered functions, totals and page numbers, and what
 * preparing leaves unchanged on the dataset.
 */
#include "platform/report/page_layout.h"
#include "platform/report/report_engine.h"
#include "platform/report/value_format.h"
#include "report_builders.h"

#include <QSignalSpy>
#include <QtTest>

using report::Band;

namespace {

// Ordering by id keeps the seven fees in the order they are inserted, so page contents can be
// predicted.
const QString allFees = QStringLiteral("SELECT * FROM fees ORDER BY id");

// Each page as its texts with their tops: "页眉@10".
QStringList pagesOf(const report::PreparedReport &prepared)
{
    // Tops are in the page's own coordinates, so they include the top margin.
    QStringList pages;
    for (const report::PreparedPage &page : prepared.pages) {
        QStringList texts;
        for (const report::DrawnText &text : page.texts)
            texts << text.text + QLatin1Char('@') + QString::number(text.rect.top());
        // A page with no texts gives an empty string, and the list still has one entry per page.
        pages << texts.join(QLatin1Char(' '));
    }
    return pages;
}

// Brace initialisers in the tests fill these in order: rows, summary height, title shown, summary
// shown, page grows.
struct Receipts {
    int rows = 7;
    double summaryHeight = 15;
    bool titleVisible = true, summaryVisible = true;
    bool grows = false;
};

// A page 100 mm high with 10 mm margins: title, header and footer 10 mm,
// one fee a 20 mm band, a summary. The footer stands at 80 mm, so a band
// may reach down to there.
report::ReportTemplate receipts(const Receipts &r)
{
    using build::text;
    // Bands are listed out of print order, footer first and title last, yet the expected pages put
    // title, header, fees, summary and footer in that order. The tests reach bands by index: 0
    // footer, 1 fee band, 2 summary, 3 header, 4 title.
    std::vector<Band> bands{
        build::band(Band::Kind::PageFooter, QStringLiteral("PageFooter1"), 10,
                    {text(QStringLiteral("Footer"), QRectF(0, 0, 190, 10), QStringLiteral("页脚"))}),
        build::band(Band::Kind::MasterData, QStringLiteral("MasterData1"), 20,
                    {text(QStringLiteral("Item"), QRectF(0, 0, 100, 10), QStringLiteral("[L.\"item\"]"))},
                    QStringLiteral("L")),
        build::band(Band::Kind::ReportSummary, QStringLiteral("ReportSummary1"), r.summaryHeight,
                    {text(QStringLiteral("Total"), QRectF(0, 0, 100, 10), QStringLiteral("合计"))}),
        build::band(Band::Kind::PageHeader, QStringLiteral("PageHeader1"), 10,
                    {text(QStringLiteral("Header"), QRectF(0, 0, 190, 10), QStringLiteral("页眉"))}),
        build::band(Band::Kind::ReportTitle, QStringLiteral("ReportTitle1"), 10,
                    {text(QStringLiteral("Title"), QRectF(0, 0, 190, 10), QStringLiteral("标题"))}),
    };
    bands[2].visible = r.summaryVisible;
    bands[4].visible = r.titleVisible;
    // 210 by 100 leaves 80 mm for bands once the 10 mm top and bottom margins are taken, so the
    // footer's top is at 80.
    report::ReportPage page = build::page(QStringLiteral("Page1"), 210, 100, bands);
    // With growsWithContent the page is expected to take the height of what it holds instead of
    // 100.
    page.growsWithContent = r.grows;
    return build::single(page);
}

} // namespace

// Seven fees in key order; their amounts add up to 1234.5.
class TstReportPrepare : public QObject {
    Q_OBJECT
    TestDatabase database;

    // With n of 0 the dataset is empty, which is the "no fees" case.
    QString rowsOf(int n) { return QStringLiteral("SELECT * FROM fees ORDER BY id LIMIT ") + QString::number(n); }

    std::unique_ptr<ReportEngine> engine(const report::ReportTemplate &layout, Dataset *rows)
    {
        // The template is copied into the engine, so later edits to the caller's template do not
        // reach it.
        auto e = std::make_unique<ReportEngine>();
        e->layout() = layout;
        // Every report here uses the single link "L", which is the name the bands' dataLink and
        // the field expressions refer to.
        e->setDataLink(QStringLiteral("L"), rows);
        return e;
    }

    // A report of one text repeated over the rows of L.
    std::unique_ptr<ReportEngine> oneText(Dataset *rows, const QString &content, const QString &format = QString())
    {
        // An A4-sized page with one 10 mm band holds all seven rows on one page, so only
        // formatting is tested, not page breaks.
        return engine(build::single(build::page(
                          QStringLiteral("Page1"), 210, 297,
                          {build::band(Band::Kind::MasterData, QStringLiteral("MasterData1"), 10,
                                       {build::text(QStringLiteral("Memo1"), QRectF(0, 0, 190, 10), content, format)},
                                       QStringLiteral("L"))})),
                      rows);
    }

    // The texts of a value (an SQL expression) under a format, prepared.
    QStringList formatted(const QString &value, const QString &format)
    {
        // The value is selected as a one-row column named v, so SQL literals such as '12.5' or
        // NULL reach the formatter with their SQL types.
        auto rows = build::rows(database, QStringLiteral("SELECT ") + value + QStringLiteral(" AS v"));
        auto e = oneText(rows.get(), QStringLiteral("[L.\"v\"]"), format);
        e->prepare();
        return textsOf(*e);
    }

    // Texts come out page by page and, within a page, in the order the engine drew them.
    static QStringList textsOf(const ReportEngine &e)
    {
        QStringList texts;
        for (const report::PreparedPage &page : e.prepared().pages)
            for (const report::DrawnText &text : page.texts)
                texts << text.text;
        return texts;
    }

private slots:
    // Fee 3 has NULL day and qty. These NULLs are what the sums and the null-argument test rely
    // on.
    void initTestCase()
    {
        database.db().execute(QStringLiteral(
            "CREATE TABLE fees (id INTEGER, item TEXT, amount REAL, day DATETIME, qty INTEGER);"
            "INSERT INTO fees VALUES (1, '水费', 12.5, '2011-01-05', 3);"
            "INSERT INTO fees VALUES (2, '电费', 100.25, '2011-02-05 08:30:00', 4);"
            "INSERT INTO fees VALUES (3, '燃气费', 33.3, NULL, NULL);"
            "INSERT INTO fees VALUES (4, '房租', 800, '2011-03-01', 1);"
            "INSERT INTO fees VALUES (5, '管理费', 20, '2011-03-01', 1);"
            "INSERT INTO fees VALUES (6, '卫生费', 0.1, '2011-03-01', 1);"
            "INSERT INTO fees VALUES (7, '网费', 268.35, '2011-03-31', 1);"));
    }

    void bandsInOrderAcrossPages_data()
    {
        QTest::addColumn<Receipts>("receipts");
        QTest::addColumn<QStringList>("pages");
        // Page 1 has the title at 10 and the header at 20, then fees at 30 and 50. A third fee at
        // 70 would end at 90, past the footer at 80. Pages 2 and 3 have the header at 10 and room
        // for fees at 20, 40 and 60. The 15 mm summary at 60 ends at 75 and fits.
        QTest::newRow("seven fees over three pages")
            << Receipts{}
            << QStringList{"标题@10 页眉@20 水费@30 电费@50 页脚@80",
                           "页眉@10 燃气费@20 房租@40 管理费@60 页脚@80",
                           "页眉@10 卫生费@20 网费@40 合计@60 页脚@80"};
        // A 25 mm summary at 60 would end at 85, past 80, so it moves alone to a fourth page below
        // that page's header.
        QTest::newRow("summary too high for the last page")
            << Receipts{7, 25}
            << QStringList{"标题@10 页眉@20 水费@30 电费@50 页脚@80",
                           "页眉@10 燃气费@20 房租@40 管理费@60 页脚@80",
                           "页眉@10 卫生费@20 网费@40 页脚@80",
                           "页眉@10 合计@20 页脚@80"};
        // With no rows the summary follows the header directly, at 30.
        QTest::newRow("no fees") << Receipts{0} << QStringList{"标题@10 页眉@20 合计@30 页脚@80"};
        // Four fees without a title: 20, 40 and 60 fit, and a fourth at 80 would end at 100, so it
        // starts page 2.
        QTest::newRow("without title and summary")
            << Receipts{4, 15, false, false}
            << QStringList{"页眉@10 水费@20 电费@40 燃气费@60 页脚@80", "页眉@10 房租@20 页脚@80"};
        // On a growing page nothing breaks. The fees run from 30 to 150, the summary sits at 170
        // and ends at 185, and the footer follows at 185.
        QTest::newRow("growing page")
            << Receipts{7, 15, true, true, true}
            << QStringList{"标题@10 页眉@20 水费@30 电费@50 燃气费@70 房租@90 管理费@110 卫生费@130 网费@150 "
                           "合计@170 页脚@185"};
    }

    void bandsInOrderAcrossPages()
    {
        QFETCH(Receipts, receipts);
        QFETCH(QStringList, pages);
        auto rows = build::rows(database, rowsOf(receipts.rows));
        auto e = engine(::receipts(receipts), rows.get());
        e->prepare();
        QCOMPARE(pagesOf(e->prepared()), pages);
        // rowsShown maps each link name to the number of rows printed for it, which here is every
        // row fetched.
        QCOMPARE(e->prepared().rowsShown, (std::map<QString, int>{{QStringLiteral("L"), receipts.rows}}));
        for (const report::PreparedPage &page : e->prepared().pages) {
            // The footer is last on its page, and nothing reaches into it.
            const QRectF footer = page.texts.back().rect;
            QCOMPARE(page.texts.back().text, QStringLiteral("页脚"));
            for (const report::DrawnText &text : page.texts)
                QVERIFY(&text == &page.texts.back() || text.rect.bottom() <= footer.top());
            QCOMPARE(page.size.width(), 210.0);
            // A growing page is as high as its footer's bottom plus the 10 mm bottom margin, for
            // example 195 + 10 = 205 in the growing case.
            QCOMPARE(page.size.height(), receipts.grows ? footer.bottom() + 10 : 100.0);
        }
    }

    void growingPageBreaksOnlyWhenTooTall()
    {
        // A recursive CTE makes 300 rows, fee1 to fee300, in a table of their own.
        database.db().execute(QStringLiteral(
            "CREATE TABLE many AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
            " SELECT i AS id, 'fee' || i AS item FROM n"));
        auto rows = build::rows(database, QStringLiteral("SELECT * FROM many ORDER BY id"));
        auto e = engine(receipts({300, 15, true, true, true}), rows.get());
        e->prepare();
        // 300 bands of 20 mm are 6 m: one break, both pages as high as what they hold.
        const report::PreparedReport &prepared = e->prepared();
        // A growing page stops growing at tallestGrowingPage, and this many rows need exactly one
        // break.
        QCOMPARE(prepared.pages.size(), size_t(2));
        QStringList items;
        for (const report::PreparedPage &page : prepared.pages) {
            QVERIFY(page.size.height() <= report::tallestGrowingPage);
            // Both pages end with the footer, followed by the 10 mm bottom margin.
            QCOMPARE(page.size.height(), page.texts.back().rect.bottom() + 10);
            for (const report::DrawnText &text : page.texts)
                if (text.text.startsWith(QLatin1String("fee")))
                    items << text.text;
        }
        // Every row is printed once and in id order across the break.
        QCOMPARE(items.size(), 300);
        QCOMPARE(items.front(), QStringLiteral("fee1"));
        QCOMPARE(items.back(), QStringLiteral("fee300"));
        // Page 2 holds margin, header, 53 fees, summary, footer and margin, so page 1 must hold
        // the other 247 fees.
        QCOMPARE(prepared.pages[1].size.height(), 10 + 10 + 53 * 20 + 15 + 10 + 10.0);
    }

    void eachTemplatePageStartsAPage()
    {
        auto rows = build::rows(database, rowsOf(2));
        // Two fees at 30 and 50 end at 70, and a 10 mm summary from 70 ends exactly at the
        // footer's top of 80.
        report::ReportTemplate layout = receipts({2, 10}); // the summary just fits
        report::ReportPage second = build::page(
            QStringLiteral("Page2"), 148, 105,
            {build::band(Band::Kind::ReportTitle, QStringLiteral("Second"), 10,
                         {build::text(QStringLiteral("Other"), QRectF(0, 0, 50, 10), QStringLiteral("押金"))})});
        // The second template page has only a title band and no data band, so it prints just that
        // band.
        layout.pages.push_back(second);
        auto e = engine(layout, rows.get());
        e->prepare();
        QCOMPARE(pagesOf(e->prepared()), QStringList({"标题@10 页眉@20 水费@30 电费@50 合计@70 页脚@80", "押金@10"}));
        // The prepared page keeps the size of its own template page, not the size of the first
        // page.
        QCOMPARE(e->prepared().pages[1].size, QSizeF(148, 105));
    }

    void bandTallerThanAPageStaysOnItsOwn()
    {
        auto rows = build::rows(database, rowsOf(2));
        report::ReportTemplate layout = receipts({2});
        // A 150 mm fee band cannot fit even an empty page, which has 60 mm between header and
        // footer. Each such band is still placed once at the top of a page of its own, and the
        // title page keeps no fee.
        layout.pages[0].bands[1].height = 150;
        auto e = engine(layout, rows.get());
        e->prepare();
        QCOMPARE(pagesOf(e->prepared()),
                 QStringList({"标题@10 页眉@20 页脚@80", "页眉@10 水费@20 页脚@80", "页眉@10 电费@20 页脚@80",
                              "页眉@10 合计@20 页脚@80"}));
    }

    void objectsPlacedInsideMargins()
    {
        auto rows = build::rows(database, rowsOf(1));
        report::ReportObject box = build::shape(report::ReportObject::Kind::Rectangle, QStringLiteral("Box"),
                                                QRectF(1, 2, 30, 15));
        report::ReportObject line = build::shape(report::ReportObject::Kind::Line, QStringLiteral("Rule"),
                                                 QRectF(0, 19, 190, -1));
        line.lineWidth = 0.5;
        report::ReportTemplate layout = receipts({1});
        // Margins are left 15, top 12, right 5, bottom 10, so object x positions shift by 15 and
        // tops shift by 12.
        layout.pages[0].margins = QMarginsF(15, 12, 5, 10);
        layout.pages[0].bands[1].objects.push_back(box);
        layout.pages[0].bands[1].objects.push_back(line);
        auto e = engine(layout, rows.get());
        e->prepare();
        const report::PreparedPage &page = e->prepared().pages.at(0);
        // The fee's band starts below title and header: 12 + 10 + 10.
        QCOMPARE(page.rectangles.size(), size_t(1));
        // The box at (1, 2) in the band moves to (15 + 1, 32 + 2).
        QCOMPARE(page.rectangles[0].rect, QRectF(16, 34, 30, 15));
        QCOMPARE(page.lines.size(), size_t(1));
        // The line starts at (15 + 0, 32 + 19) and ends at (15 + 190, 32 + 18). The x of 205 is
        // the page width of 210 less the 5 mm right margin.
        QCOMPARE(page.lines[0].from, QPointF(15, 51));
        QCOMPARE(page.lines[0].to, QPointF(205, 50));
        QCOMPARE(page.lines[0].width, 0.5);
    }

    void fieldFormats_data()
    {
        QTest::addColumn<QString>("value"); // an SQL expression
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << "12.5" << "0.00" << "12.50";
        QTest::newRow("grouped") << "1234.5" << "#,##0.00" << "1,234.50";
        QTest::newRow("grouped millions") << "-1234567.891" << "#,##0.00" << "-1,234,567.89";
        QTest::newRow("grouped, small") << "999.999" << "#,##0.00" << "1,000.00";
        QTest::newRow("whole") << "2.5" << "0" << "3";
        QTest::newRow("whole, negative") << "-2.5" << "0" << "-3";
        // As a double, 2.675 sits a little below 2.675, yet the expected text rounds it up.
        // Rounding is expected to follow the decimal as written, and the same holds for 1.005.
        QTest::newRow("rounds as written") << "2.675" << "0.00" << "2.68";
        QTest::newRow("rounds as written, 1.005") << "1.005" << "0.00" << "1.01";
        QTest::newRow("sum of fractions") << "0.1 + 0.2" << "0.00" << "0.30";
        // A value that rounds to zero is expected without a minus sign.
        QTest::newRow("negative rounding to zero") << "-0.001" << "0.00" << "0.00";
        QTest::newRow("integer") << "800" << "0.00" << "800.00";
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an integer is expected to
        // be formatted from its integer value.
        QTest::newRow("large integer kept whole") << "9007199254740993" << "0" << "9007199254740993";
        QTest::newRow("optional decimals") << "12.5" << "0.##" << "12.5";
        QTest::newRow("optional decimals, whole") << "12" << "0.##" << "12";
        QTest::newRow("number in text") << "'12.5'" << "0.00" << "12.50";
        // Text that does not read as a number is shown unchanged under a number format.
        QTest::newRow("word under a number format") << "'A101'" << "0.00" << "A101";
        // Characters outside the digit pattern stay around the formatted number.
        QTest::newRow("text around the digits") << "1234.5" << "¥#,##0.00元" << "¥1,234.50元";
        // NULL shows as an empty text under a number format, and also under a date format.
        QTest::newRow("NULL") << "NULL" << "0.00" << "";
        QTest::newRow("no format") << "0.1 + 0.2" << "" << "0.3";
        QTest::newRow("no format, text") << "'it''s'" << "" << "it's";
        QTest::newRow("date") << "'2011-04-05'" << "yyyy-MM-dd" << "2011-04-05";
        QTest::newRow("date and time, date shown") << "'2011-04-05 08:30:00'" << "yyyy-MM-dd" << "2011-04-05";
        QTest::newRow("date in words") << "'2011-04-05'" << "yyyy年M月d日" << "2011年4月5日";
        QTest::newRow("time") << "'2011-04-05 08:30:00'" << "HH:mm" << "08:30";
        QTest::newRow("date, NULL") << "NULL" << "yyyy-MM-dd" << "";
        // A value that does not read as a date is shown as it is, and so is a number under a date
        // format.
        QTest::newRow("date, unreadable") << "'soon'" << "yyyy-MM-dd" << "soon";
        QTest::newRow("date format on a number") << "12.5" << "yyyy-MM-dd" << "12.5";
        // Without a format a date column is shown exactly as stored, time included.
        QTest::newRow("date column, no format") << "'2011-04-05 08:30:00'" << "" << "2011-04-05 08:30:00";
    }

    void fieldFormats()
    {
        QFETCH(QString, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        // Each row of data has one value, so the prepared report holds exactly one text.
        QCOMPARE(formatted(value, format), QStringList{shown});
    }

    // Whatever a pattern asks for (the designer takes any, a file may hold
    // one from before the limit), one value formats to at most
    // longestFormattedValue characters, padded and rounded within the limits.
    void formatsStayBounded_data()
    {
        QTest::addColumn<QString>("value"); // an SQL expression
        QTest::addColumn<QString>("format");
        // Rows whose exact output depends on the limit's size check only that the length stays
        // within longestFormattedValue.
        QTest::addColumn<QString>("shown"); // empty: only its length is known
        const QString zeros = QString(report::longestFormat, u'0');
        // A pattern longer than the limit is not applied at all, and the value is shown as stored.
        QTest::newRow("10,000 zeros: as stored") << "12.5" << QString(10000, u'0') << "12.5";
        QTest::newRow("a million decimals: as stored") << "12.5" << QStringLiteral("0.") + QString(1000000, u'0') << "12.5";
        QTest::newRow("a million names of months: as stored")
            << "'2011-04-05'" << QStringLiteral("MMMM").repeated(250000) << "2011-04-05";
        // A pattern made only of zeros is padded with no more than mostPaddingZeros digits.
        // Because it has no decimals, 12.5 rounds to 13.
        QTest::newRow("zeros up to the limit") << "12.5" << zeros
                                               << QString(report::mostPaddingZeros - 2, u'0') + QStringLiteral("13");
        // The decimals stop at mostDecimals, so 0.1 gets mostDecimals - 1 trailing zeros after its
        // 1.
        QTest::newRow("decimals up to the limit")
            << "0.1" << QStringLiteral("0.") + QString(report::longestFormat - 2, u'0')
            << QStringLiteral("0.1") + QString(report::mostDecimals - 1, u'0');
        // The pattern is 3 + 40 + 6 + (longestFormat - 49) characters, exactly longestFormat. The
        // largest double, with grouping, must still fit within the output limit.
        QTest::newRow("the largest double grouped, in words")
            << "1.7976931348623157e308" << QStringLiteral("人民币") + QString(40, u'元') + QStringLiteral("#,##0.")
                                            + QString(report::longestFormat - 49, u'#') << "";
        // With optional decimals capped, the smallest denormal rounds to zero and shows as "0"
        // without a sign.
        QTest::newRow("the smallest double, every decimal")
            << "-4.9e-324" << QStringLiteral("0.") + QString(report::longestFormat - 2, u'#') << "0";
        QTest::newRow("names of months up to the limit")
            << "'2011-04-05'" << QStringLiteral("MMMM").repeated(report::longestFormat / 4) << "";
        QTest::newRow("time zones up to the limit") << "'2011-04-05 08:30:00'" << QString(report::longestFormat, u't') << "";
    }

    void formatsStayBounded()
    {
        QFETCH(QString, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        const QStringList texts = formatted(value, format);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].size() <= report::longestFormattedValue, qPrintable(QString::number(texts[0].size())));
        if (!shown.isEmpty())
            QCOMPARE(texts[0], shown);
    }

    void expressions_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("format");
        // The column holds the first two rows' texts joined by "|". Every row of data has seven
        // rows in total.
        QTest::addColumn<QString>("first"); // the text on the first two rows, "|" between
        QTest::newRow("text around a field") << "项目：[L.\"item\"]。" << "" << "项目：水费。|项目：电费。";
        QTest::newRow("two fields") << "[L.\"item\"][L.\"amount\"]" << "0.00" << "水费12.50|电费100.25";
        // Link and field names are expected to match without regard to case or quotes.
        QTest::newRow("field without quotes, other case") << "[l.ITEM]" << "" << "水费|电费";
        QTest::newRow("blanks inside") << "[ L . \"item\" ]" << "" << "水费|电费";
        // SUM over the seven amounts gives 12.5 + 100.25 + 33.3 + 800 + 20 + 0.1 + 268.35 = 1234.5
        // on every row, not a running total.
        QTest::newRow("sum of all rows") << "[SUM(<L.\"amount\">)]" << "#,##0.00" << "1,234.50|1,234.50";
        QTest::newRow("sum, no format") << "[sum(<L.\"amount\">)]" << "" << "1234.5|1234.5";
        // The NULL qty of fee 3 is skipped: 3 + 4 + 1 + 1 + 1 + 1 = 11.
        QTest::newRow("sum of a column with NULL") << "[SUM(<L.\"qty\">)]" << "" << "11|11";
        // COUNT() gives 7 and is not put through the text's 0.00 format.
        QTest::newRow("count, not formatted") << "共[COUNT()]项" << "0.00" << "共7项|共7项";
        // A registered function gets the raw field value, here 12.5, not a formatted one.
        QTest::newRow("function of a field") << "[大写(<L.\"amount\">)]" << "" << "大写<12.5>|大写<100.25>";
        QTest::newRow("function of a sum") << "[大写(SUM(<L.\"amount\">))]" << "" << "大写<1234.5>|大写<1234.5>";
        // The name is looked up without regard to case, so "upper" calls the function registered
        // as UPPER.
        QTest::newRow("function, other case") << "[upper(<L.\"item\">)]" << "" << "UPPER<水费>|UPPER<电费>";
        // Any bracket whose name, link or function cannot be resolved is left in the text exactly
        // as written, and so is any bracket around an argument that cannot be resolved.
        QTest::newRow("unknown field as written") << "[L.\"nope\"]元" << "" << "[L.\"nope\"]元|[L.\"nope\"]元";
        QTest::newRow("unknown link as written") << "[DB9.\"item\"]" << "" << "[DB9.\"item\"]|[DB9.\"item\"]";
        QTest::newRow("unknown function as written")
            << "[小写(<L.\"item\">)]" << "" << "[小写(<L.\"item\">)]|[小写(<L.\"item\">)]";
        QTest::newRow("function of an unknown field")
            << "[大写(<L.\"nope\">)]" << "" << "[大写(<L.\"nope\">)]|[大写(<L.\"nope\">)]";
        QTest::newRow("brackets around a word") << "[备注] [L.\"item\"]" << "" << "[备注] 水费|[备注] 电费";
        // An unclosed bracket stays as text, while the closed one before it is still filled in.
        QTest::newRow("bracket left open") << "[L.\"item\"] [L.\"item\"" << "" << "水费 [L.\"item\"|电费 [L.\"item\"";
        QTest::newRow("empty brackets") << "[]" << "" << "[]|[]";
        QTest::newRow("sum of a text") << "[SUM(大写)]" << "" << "[SUM(大写)]|[SUM(大写)]";
        // Every piece of this expression is known, yet at 30,000 levels of nesting it is expected
        // to stay as written rather than be evaluated.
        const QString deep = QStringLiteral("[") + QStringLiteral("大写(").repeated(30000) + QStringLiteral("<L.\"item\">")
                             + QStringLiteral(")").repeated(30000) + QStringLiteral("]");
        QTest::newRow("nested 30,000 deep, as written") << deep << "" << deep + QLatin1Char('|') + deep;
    }

    void expressions()
    {
        QFETCH(QString, content);
        QFETCH(QString, format);
        QFETCH(QString, first);
        auto rows = build::rows(database, allFees);
        auto e = oneText(rows.get(), content, format);
        // Both functions wrap their argument so that the test can see which value each call
        // received.
        e->registerFunction(QStringLiteral("大写"), [](const QVariant &v) {
            return QStringLiteral("大写<") + v.toString() + QLatin1Char('>');
        });
        e->registerFunction(QStringLiteral("UPPER"), [](const QVariant &v) {
            return QStringLiteral("UPPER<") + v.toString() + QLatin1Char('>');
        });
        e->prepare();
        const QStringList texts = textsOf(*e);
        QCOMPARE(texts.size(), 7);
        QCOMPARE(texts[0] + QLatin1Char('|') + texts[1], first);
    }

    void functionGetsNullAsNoValue()
    {
        QStringList seen;
        auto rows = build::rows(database, QStringLiteral("SELECT qty FROM fees WHERE id IN (1, 3) ORDER BY id"));
        auto e = oneText(rows.get(), QStringLiteral("[f(<L.\"qty\">)]"));
        e->registerFunction(QStringLiteral("f"), [&seen](const QVariant &v) {
            seen << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            return QStringLiteral("ok");
        });
        e->prepare();
        // Only two rows are selected. qty 3 arrives as text "3", and the NULL of fee 3 arrives as
        // a null QVariant, not as 0 or an empty string.
        QCOMPARE(seen, QStringList({"3", "NULL"}));
    }

    // Totals count every row wherever the page breaks fall, in the footer
    // of each page as in the summary.
    void totalsOverEveryRowOnEveryPage()
    {
        auto rows = build::rows(database, allFees);
        report::ReportTemplate layout = receipts({});
        // The footer on each page is expected to show the full total and count, 1,234.50/7, not
        // just the rows above it.
        layout.pages[0].bands[0].objects[0].text = QStringLiteral("[SUM(<L.\"amount\">)]/[COUNT()]");
        layout.pages[0].bands[0].objects[0].displayFormat = QStringLiteral("#,##0.00");
        layout.pages[0].bands[2].objects[0].text = QStringLiteral("合计[SUM(<L.\"amount\">)]元，共[COUNT()]项");
        layout.pages[0].bands[2].objects[0].displayFormat = QStringLiteral("#,##0.00");
        auto e = engine(layout, rows.get());
        e->prepare();
        QCOMPARE(pagesOf(e->prepared()),
                 QStringList({"标题@10 页眉@20 水费@30 电费@50 1,234.50/7@80",
                              "页眉@10 燃气费@20 房租@40 管理费@60 1,234.50/7@80",
                              "页眉@10 卫生费@20 网费@40 合计1,234.50元，共7项@60 1,234.50/7@80"}));
    }

    void pageNumbers()
    {
        auto rows = build::rows(database, allFees);
        report::ReportTemplate layout = receipts({});
        // Page numbers ignore the text's 0.00 format, and TOTALPAGES# is already 3 on the first
        // page.
        layout.pages[0].bands[0].objects[0].text = QStringLiteral("第[PAGE#]页，共[TOTALPAGES#]页");
        layout.pages[0].bands[0].objects[0].displayFormat = QStringLiteral("0.00");
        // page# and totalpages# are matched without regard to case.
        layout.pages[0].bands[3].objects[0].text = QStringLiteral("[page#]/[totalpages#]");
        // A function can take PAGE# as its argument, so the title shows P1.
        layout.pages[0].bands[4].objects[0].text = QStringLiteral("[页(PAGE#)]");
        auto e = engine(layout, rows.get());
        e->registerFunction(QStringLiteral("页"), [](const QVariant &v) { return QStringLiteral("P") + v.toString(); });
        e->prepare();
        QCOMPARE(e->pageCount(), 3);
        QCOMPARE(pagesOf(e->prepared()),
                 QStringList({"P1@10 1/3@20 水费@30 电费@50 第1页，共3页@80",
                              "2/3@10 燃气费@20 房租@40 管理费@60 第2页，共3页@80",
                              "3/3@10 卫生费@20 网费@40 合计@60 第3页，共3页@80"}));
    }

    // Fields outside the band that repeats over their link read its
    // current record; preparing reads rows without moving the cursor.
    void currentRecordAndCursorUntouched()
    {
        auto rows = build::rows(database, allFees);
        // Record 3 is the fourth fee, 房租, as the title's text shows, so records are counted from
        // 0.
        rows->moveTo(3);
        int scrolls = 0;
        rows->setAfterScroll([&scrolls](Dataset &) { ++scrolls; });
        QSignalSpy moves(rows.get(), &Dataset::currentChanged);
        report::ReportTemplate layout = receipts({2});
        layout.pages[0].bands[4].objects[0].text = QStringLiteral("[L.\"item\"]");
        auto e = engine(layout, rows.get());
        e->prepare();
        // The title, outside the fee band, shows the current record, while the band itself still
        // prints rows from the first.
        QCOMPARE(pagesOf(e->prepared()).value(0), QStringLiteral("房租@10 页眉@20 水费@30 电费@50 页脚@80"));
        QCOMPARE(rows->recNo(), 3);
        QCOMPARE(scrolls, 0);
        // Preparing must neither move the current record nor fire the scroll callback or the
        // currentChanged signal.
        QCOMPARE(moves.count(), 0);
    }

    void rowsInOrderShownWithoutPendingRow()
    {
        auto rows = build::rows(database, rowsOf(3));
        // The local index orders by amount, and the expected order 100.25, 33.3, 12.5 shows that
        // true gives descending order.
        rows->setLocalIndex({QStringLiteral("amount"), true});
        // The appended row is still pending, so it counts in recordCount but is not printed.
        rows->append();
        QCOMPARE(rows->recordCount(), 4);
        report::ReportTemplate layout = receipts({3, 15, false, false});
        layout.pages[0].bands[1].dataLink = QStringLiteral("l"); // counted under the name it was set as
        auto e = engine(layout, rows.get());
        e->prepare();
        QCOMPARE(pagesOf(e->prepared()), QStringList({"页眉@10 电费@20 燃气费@40 水费@60 页脚@80"}));
        // The band names the link "l", yet the count is kept under "L", the name given to
        // setDataLink.
        QCOMPARE(e->prepared().rowsShown, (std::map<QString, int>{{QStringLiteral("L"), 3}}));
    }

    void masterBandWithoutItsLinkPrintsNoRows()
    {
        auto rows = build::rows(database, allFees);
        report::ReportTemplate layout = receipts({});
        // No dataset is linked as DB1, so the band prints nothing and rowsShown gets no entry.
        layout.pages[0].bands[1].dataLink = QStringLiteral("DB1");
        auto e = engine(layout, rows.get());
        e->prepare();
        QCOMPARE(pagesOf(e->prepared()), QStringList({"标题@10 页眉@20 合计@30 页脚@80"}));
        QVERIFY(e->prepared().rowsShown.empty());
    }

    void prepareReplacesEarlierPages()
    {
        auto rows = build::rows(database, allFees);
        auto e = engine(receipts({}), rows.get());
        QSignalSpy prepared(e.get(), &ReportEngine::reportPrepared);
        e->prepare();
        QCOMPARE(e->pageCount(), 3);
        // Reopening the dataset with one row and hiding the summary changes what the second
        // prepare should produce.
        rows->close();
        rows->setCommandText(rowsOf(1));
        rows->open();
        e->findBand(QStringLiteral("ReportSummary1"))->visible = false;
        e->prepare();
        // The second prepare replaces the three earlier pages instead of adding to them.
        QCOMPARE(pagesOf(e->prepared()), QStringList({"标题@10 页眉@20 水费@30 页脚@80"}));
        // reportPrepared is emitted once for each call to prepare.
        QCOMPARE(prepared.count(), 2);
    }
};

QTEST_MAIN(TstReportPrepare)
#include "tst_report_prepare.moc"
