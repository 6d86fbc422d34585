/*
 * Checks a data grid bound to a query dataset against a fixed table of 201 item rows, covering
 * display formats, footer cells, layout, painting and the link between grid and dataset in both
 * directions. Every test opens its own QueryDataset through `open`, attaches it to a DataGrid, and
 * reads back texts, footer values, geometry or pixels. Tests that need real geometry, input or
 * painting put the grid on screen through ShownGrid and wait until it is exposed. The table is
 * built once in `initTestCase`, and later tests depend on its exact values. The one test that
 * changes data uses a copy of the table.
 */
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_footer_bar.h"
#include "platform/ui/color_value.h"
#include "test_database.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Ordered by id, so row r holds id r + 1; the tests rely on this, for example when a locate on id
// 150 lands on row 149.
const QString allItems = QStringLiteral("SELECT * FROM items ORDER BY id");

// Only field and width are set, and the width defaults to 70 pixels. Every other GridColumn member
// keeps its default.
GridColumn column(const QString &field, int width = 70)
{
    GridColumn c;
    c.field = field;
    c.width = width;
    return c;
}

// Takes the column by value and returns the changed copy, so calls can be nested around
// `column(...)`. Text defaults to empty and alignment to left.
GridColumn withFooter(GridColumn c, GridFooter::Kind kind, const QString &text = QString(),
                      Qt::Alignment alignment = Qt::AlignLeft)
{
    c.footer.kind = kind;
    c.footer.text = text;
    c.footer.alignment = alignment;
    return c;
}

// The list of a page: fixed texts, a count and sums, a column without footer.
std::vector<GridColumn> listColumns()
{
    // Column indices used by the tests: 0 id (Text), 1 name (Text, right aligned), 2 qty (Count),
    // 3 amount (Sum), 4 words (Sum), 5 mixed (Sum), 6 day (no footer). The six-zero format pads
    // ids, so id 5 shows as 000005.
    GridColumn id = withFooter(column(QStringLiteral("id")), GridFooter::Kind::Text, QStringLiteral("汇总"));
    id.displayFormat = QStringLiteral("000000");
    return {id,
            withFooter(column(QStringLiteral("name")), GridFooter::Kind::Text, QStringLiteral("单据数量:"),
                       Qt::AlignRight),
            withFooter(column(QStringLiteral("qty")), GridFooter::Kind::Count),
            withFooter(column(QStringLiteral("amount")), GridFooter::Kind::Sum),
            withFooter(column(QStringLiteral("words")), GridFooter::Kind::Sum),
            withFooter(column(QStringLiteral("mixed")), GridFooter::Kind::Sum),
            column(QStringLiteral("day"))};
}

// A grid on screen, small enough that most rows are out of sight.
struct ShownGrid {
    DataGrid grid;
    // Columns are set before the dataset. The grid is shown and the constructor waits for
    // exposure, because visualRect, grabs and mouse positions need real geometry. If the window
    // never appears, qFatal ends the whole run.
    explicit ShownGrid(Dataset *dataset, std::vector<GridColumn> columns = listColumns(), QSize size = {360, 240})
    {
        grid.setColumns(std::move(columns));
        grid.setDataset(dataset);
        grid.resize(size);
        grid.show();
        if (!QTest::qWaitForWindowExposed(&grid))
            qFatal("grid not exposed");
    }
    QPoint cellCentre(int row, int column) const
    {
        // Returns viewport coordinates, which is where the mouse events in these tests are sent.
        return grid.visualRect(grid.model()->index(row, column)).center();
    }
    // A row counts as in sight only when its whole first cell lies inside the viewport's height. A
    // partly cut row counts as out of sight, and so does one with an empty rect.
    bool rowInSight(int row) const
    {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        // With the default 240-pixel height, row 200 is out of sight until the grid scrolls.
        return !cell.isEmpty() && cell.top() >= 0 && cell.bottom() < grid.viewport()->height();
    }
};

} // namespace

// 201 items: ids 1 to 200 with regular values, then one whose values are
// NULL or not numbers. Sums: amount 5025, qty 20100, words 20100, mixed 20100.
class TstDataGrid : public QObject {
    Q_OBJECT
    TestDatabase database;

    // Each call makes a fresh dataset named "items", whatever the SQL is, and opens it before
    // returning. When `scrolls` is given, every after-scroll notification increments it, so the
    // counter must outlive the dataset. The open itself may already count, which is why tests
    // reset the counter after setting up.
    std::unique_ptr<QueryDataset> open(const QString &sql = allItems, int *scrolls = nullptr)
    {
        auto d = std::make_unique<QueryDataset>(QStringLiteral("items"));
        d->setConnection(&database.db());
        d->setCommandText(sql);
        if (scrolls)
            d->setAfterScroll([scrolls](Dataset &) { ++*scrolls; });
        d->open();
        return d;
    }

private slots:
    void initTestCase()
    {
        // Runs once for all tests. Row i of 1..200 gets amount i * 0.25, qty i, words as the text
        // of i, mixed i, and a day i days on. Row 201 holds NULLs and the text 'abc' in both words
        // and the REAL column mixed, which exercises non-numeric values in summed columns.
        database.db().execute(QStringLiteral(
            "CREATE TABLE items (id INTEGER, name TEXT, amount REAL, qty INTEGER, words TEXT, mixed REAL,"
            " day DATETIME);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
            " INSERT INTO items SELECT i, 'name' || i, i * 0.25, i, CAST(i AS TEXT), i,"
            " date('2011-01-01', '+' || i || ' days') FROM n;"
            "INSERT INTO items VALUES (201, 'last', NULL, NULL, 'abc', 'abc', NULL);"));
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("format");
        // The value is pasted into the SELECT unquoted, so text values carry their own SQL quotes.
        QTest::addColumn<QString>("value"); // an SQL expression
        QTest::addColumn<QString>("shown");
        QTest::newRow("zeros, integer") << "000000" << "14" << "000014";
        QTest::newRow("zeros, longer number") << "000000" << "1234567" << "1234567";
        QTest::newRow("zeros, negative") << "000000" << "-5" << "-000005";
        QTest::newRow("zeros, fraction rounds") << "000000" << "12.6" << "000013";
        QTest::newRow("zeros, number as text") << "000000" << "'7'" << "000007";
        // NULL always shows as an empty string, whatever the format.
        QTest::newRow("zeros, NULL") << "000000" << "NULL" << "";
        // A value a numeric format cannot read is shown unchanged rather than blank.
        QTest::newRow("zeros, not a number") << "000000" << "'abc'" << "abc";
        QTest::newRow("money, one decimal") << "0.00" << "1577.1" << "1577.10";
        QTest::newRow("money, whole") << "0.00" << "4053" << "4053.00";
        QTest::newRow("money, computed") << "0.00" << "0.1 + 0.2" << "0.30";
        QTest::newRow("money, negative") << "0.00" << "-0.5" << "-0.50";
        QTest::newRow("money, NULL") << "0.00" << "NULL" << "";
        QTest::newRow("money, not a number") << "0.00" << "'abc'" << "abc";
        QTest::newRow("short date") << "yy-MM-dd" << "'2011-04-15'" << "11-04-15";
        QTest::newRow("short date of a date and time") << "yy-MM-dd" << "'2011-04-15 10:00:00'" << "11-04-15";
        QTest::newRow("long date of a date and time") << "yyyy-MM-dd" << "'2011-04-15 10:00:00'" << "2011-04-15";
        QTest::newRow("date, unreadable") << "yy-MM-dd" << "'soon'" << "soon";
        // An impossible day fails to parse, so the raw text is shown.
        QTest::newRow("date, impossible day") << "yy-MM-dd" << "'2011-02-30'" << "2011-02-30";
        QTest::newRow("date, NULL") << "yy-MM-dd" << "NULL" << "";
        QTest::newRow("date, empty") << "yy-MM-dd" << "''" << "";
        QTest::newRow("none, real") << "" << "12.5" << "12.5";
        QTest::newRow("none, computed real") << "" << "0.1 + 0.2" << "0.3";
        // This is one more than 2^53, which a double cannot hold exactly, so the text must come
        // through without a round trip through double.
        QTest::newRow("none, large integer") << "" << "9007199254740993" << "9007199254740993";
        QTest::newRow("none, text") << "" << "'A101'" << "A101";
    }

    void displayFormats()
    {
        QFETCH(QString, format);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        // Each row opens a one-row, one-column dataset named v.
        auto d = open(QStringLiteral("SELECT ") + value + QStringLiteral(" AS v"));
        GridColumn c = column(QStringLiteral("v"));
        c.displayFormat = format;
        // The grid is never shown: formatting must not depend on painting or layout.
        DataGrid grid;
        grid.setColumns({c});
        grid.setDataset(d.get());
        QCOMPARE(grid.displayText(0, 0), shown);
        // The model's display role must match displayText, so views and code read the same text.
        QCOMPARE(grid.model()->index(0, 0).data().toString(), shown);
    }

    void titlesAndMissingFields()
    {
        auto d = open();
        GridColumn titled = column(QStringLiteral("day"));
        titled.title = QStringLiteral("开票日期");
        DataGrid grid;
        // The middle column names a field the dataset lacks and still declares a Sum footer.
        grid.setColumns({column(QStringLiteral("name")), withFooter(column(QStringLiteral("nope")), GridFooter::Kind::Sum),
                         titled});
        grid.setDataset(d.get());
        QCOMPARE(grid.model()->rowCount(), 201);
        // With no title set, the header shows the field name.
        QCOMPARE(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("name"));
        QCOMPARE(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("nope"));
        QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("开票日期"));
        QCOMPARE(grid.displayText(0, 0), QStringLiteral("name1"));
        // A missing field gives an empty cell rather than a failure.
        QCOMPARE(grid.displayText(0, 1), QString());
        QCOMPARE(grid.displayText(0, 2), QStringLiteral("2011-01-02"));
        // The grid reports a footer because its columns declare footer kinds, even though the only
        // sum column has no field.
        QVERIFY(grid.hasFooter());
        QCOMPARE(grid.footerText(1), QString());
        QVERIFY(!grid.footerValue(1).isValid());
        // Painting the empty column does not throw either.
        grid.resize(300, 200);
        grid.show();
        // Grabbing forces a paint that includes the missing-field column.
        QVERIFY(!grid.grab().isNull());
    }

    // The footer counts all stored rows, not just the painted ones. Amount: 0.25 × (1 + … + 200) =
    // 0.25 × 20100 = 5025, and row 201's NULL adds nothing. The Count on qty is 201 because it
    // counts rows, including the NULL one.
    void footerOverEveryStoredRow()
    {
        auto d = open();
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        QVERIFY(!shown.rowInSight(200)); // the footer covers rows out of sight
        QCOMPARE(grid.footerText(0), QStringLiteral("汇总"));
        // For a Text footer, the value is the fixed text itself.
        QCOMPARE(grid.footerValue(0).toString(), QStringLiteral("汇总"));
        QCOMPARE(grid.footerText(1), QStringLiteral("单据数量:"));
        QCOMPARE(grid.footerText(2), QStringLiteral("201"));
        QCOMPARE(grid.footerValue(2).toInt(), 201);
        QCOMPARE(grid.footerText(3), QStringLiteral("5025"));
        QCOMPARE(grid.footerValue(3).toDouble(), 5025.0);
        QCOMPARE(grid.footerText(4), QStringLiteral("20100")); // 'abc' counts 0
        QCOMPARE(grid.footerText(5), QStringLiteral("20100")); // numbers and a text in one column
        QCOMPARE(grid.footerText(6), QString());
        // A column with no footer kind gives an empty text and an invalid value.
        QVERIFY(!grid.footerValue(6).isValid());
        const auto *footer = grid.findChild<GridFooterBar *>();
        QVERIFY(footer && footer->isVisible());
        // The alignment given to withFooter reaches the painted footer cell.
        QCOMPARE(footer->cells().at(1).alignment, Qt::AlignRight);
    }

    void footerSumsOfFractions_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("format");
        // An empty format shows the sum in its shortest form. The "0.00" format gives two
        // decimals.
        QTest::newRow("0.1 + 0.2") << "SELECT 0.1 AS amount UNION ALL SELECT 0.2" << "0.3" << "";
        QTest::newRow("0.1 + 0.2 as money") << "SELECT 0.1 AS amount UNION ALL SELECT 0.2" << "0.30" << "0.00";
        // Added one by one, the error grows past the digits shown.
        QTest::newRow("10,000 times 0.1")
            << "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
               " SELECT 0.1 AS amount FROM n"
            << "1000" << "";
    }

    void footerSumsOfFractions()
    {
        QFETCH(QString, rows);
        QFETCH(QString, shown);
        QFETCH(QString, format);
        auto d = open(rows);
        DataGrid grid;
        GridColumn amount = withFooter(column(QStringLiteral("amount")), GridFooter::Kind::Sum);
        amount.displayFormat = format;
        grid.setColumns({amount});
        grid.setDataset(d.get());
        QCOMPARE(grid.footerText(0), shown);
        // The footer value is checked too, so the text cannot be right while the stored number
        // drifts.
        QVERIFY(qFuzzyCompare(grid.footerValue(0).toDouble(), shown.toDouble()));
    }

    // A sum is shown whole, in the footer's own type: its column widens
    // to it (and cannot be narrowed below it), a column wide enough keeps
    // its width.
    void largeSumsShownWhole_data()
    {
        // In every row except "small", the sum needs more room than the 60-pixel column.
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("widened");
        QTest::newRow("small") << "SELECT 12.5 AS amount" << "" << "12.5" << false;
        QTest::newRow("a year of rents") << "SELECT 126605.5 AS amount" << "" << "126605.5" << true;
        QTest::newRow("as money") << "SELECT 1266055.5 AS amount" << "0.00" << "1266055.50" << true;
        // -123456789012.34 + -0.01 = -123456789012.35. This must be shown in full with no exponent
        // form.
        QTest::newRow("many years, negative")
            << "SELECT -123456789012.34 AS amount UNION ALL SELECT -0.01" << "" << "-123456789012.35" << true;
    }
    void largeSumsShownWhole()
    {
        QFETCH(QString, rows);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QFETCH(bool, widened);
        auto d = open(rows);
        // The summed column is index 1. Column 0 is a Text footer beside it, so column 1 does not
        // start at the edge.
        GridColumn amount = withFooter(column(QStringLiteral("amount"), 60), GridFooter::Kind::Sum, QString(),
                                       Qt::AlignRight);
        amount.displayFormat = format;
        ShownGrid grid(d.get(), {withFooter(column(QStringLiteral("amount"), 60), GridFooter::Kind::Text,
                                            QStringLiteral("汇总")),
                                 amount});
        const auto *footer = grid.grid.findChild<GridFooterBar *>();
        QVERIFY(footer);
        QCOMPARE(grid.grid.footerText(1), shown);
        // The width the text needs: its advance in the footer's own font plus the cell margin on
        // both sides.
        const int needed = footer->fontMetrics().horizontalAdvance(shown) + 2 * GridFooterBar::textMargin;
        const auto shownWhole = [&] { return footer->cellRect(1).width() >= needed; };
        QVERIFY2(shownWhole(), qPrintable(QStringLiteral("%1 wide for %2").arg(footer->cellRect(1).width()).arg(needed)));
        QCOMPARE(grid.grid.horizontalHeader()->sectionSize(1) > 60, widened);
        // A manual shrink to 20 pixels must be held off by the sum's width.
        grid.grid.horizontalHeader()->resizeSection(1, 20);
        QVERIFY(shownWhole());
    }

    void footerFollowsTheRows()
    {
        // A copy of items, so that rows added here do not change the sums the other tests expect.
        database.db().execute(QStringLiteral("CREATE TABLE grown AS SELECT * FROM items"));
        auto d = open(QStringLiteral("SELECT * FROM grown"));
        DataGrid grid;
        grid.setColumns(listColumns());
        grid.setDataset(d.get());
        QCOMPARE(grid.footerText(2), QStringLiteral("201"));

        // The new row has qty 1, amount 0.5 and NULL words. It appears only after the dataset is
        // reopened.
        database.db().execute(QStringLiteral("INSERT INTO grown (id, amount, qty) VALUES (202, 0.5, 1)"));
        d->close();
        // Closing clears Count and Sum footers, while fixed Text footers stay.
        QCOMPARE(grid.footerText(2), QString());
        QCOMPARE(grid.footerText(3), QString());
        QCOMPARE(grid.footerText(0), QStringLiteral("汇总"));
        d->open();
        QCOMPARE(grid.footerText(2), QStringLiteral("202"));
        // 5025 + 0.5. The count becomes 202, while words stays 20100 because the new row's words
        // is NULL.
        QCOMPARE(grid.footerText(3), QStringLiteral("5025.5"));
        QCOMPARE(grid.footerText(4), QStringLiteral("20100"));

        // The pending row is shown but counts nothing.
        d->append();
        QCOMPARE(grid.model()->rowCount(), 203);
        QCOMPARE(grid.footerText(2), QStringLiteral("202"));
        QCOMPARE(grid.footerText(3), QStringLiteral("5025.5"));
        d->cancel();
        QCOMPARE(grid.model()->rowCount(), 202);
        QCOMPARE(grid.footerText(2), QStringLiteral("202"));

        // Another dataset, another footer.
        auto few = open(QStringLiteral("SELECT * FROM items WHERE id <= 4"));
        grid.setDataset(few.get());
        QCOMPARE(grid.footerText(2), QStringLiteral("4"));
        // Ids 1 to 4 have amounts 0.25 + 0.5 + 0.75 + 1.0 = 2.5.
        QCOMPARE(grid.footerText(3), QStringLiteral("2.5"));

        // A dataset that goes away takes its rows and its sums with it.
        few.reset();
        QTRY_COMPARE(grid.footerText(2), QString());
        QCOMPARE(grid.model()->rowCount(), 0);
    }

    void footerCellsStayUnderTheirColumns()
    {
        auto d = open();
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        const auto *footer = grid.findChild<GridFooterBar *>();
        QVERIFY(footer);
        // For each column, the footer cell's left edge is mapped from footer coordinates into the
        // viewport and compared with the header section's position and size.
        const auto checkAligned = [&] {
            for (int c = 0; c < int(grid.columns().size()); ++c) {
                const QRect cell = footer->cellRect(c);
                const QPoint inViewport = grid.viewport()->mapFrom(&grid, footer->mapTo(&grid, cell.topLeft()));
                if (inViewport.x() != grid.horizontalHeader()->sectionViewportPosition(c)
                    || cell.width() != grid.horizontalHeader()->sectionSize(c))
                    return false;
            }
            return true;
        };
        QVERIFY(checkAligned());
        // A 140-pixel first column makes the columns wider than the viewport, so a horizontal
        // scroll range exists.
        grid.horizontalHeader()->resizeSection(0, 140);
        QVERIFY(checkAligned());
        QVERIFY(grid.horizontalScrollBar()->maximum() > 0);
        // Scrolling moves section 0 partly off the left edge, and the footer cells must shift with
        // it.
        grid.horizontalScrollBar()->setValue(2);
        QVERIFY(grid.horizontalHeader()->sectionViewportPosition(0) < 0);
        QVERIFY(checkAligned());

        // The footer sits below the rows, and the last row can be scrolled
        // into sight above it.
        const QRect rows = grid.viewport()->geometry();
        // The footer begins on the first pixel row below the viewport.
        QCOMPARE(footer->geometry().top(), rows.bottom() + 1);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        // At maximum vertical scroll, the footer must not cover the last row, so the scroll range
        // has to include the footer's height.
        QVERIFY(shown.rowInSight(200));
        // Laid out again, it stays at the end.
        grid.resize(380, 240);
        QVERIFY(shown.rowInSight(200));
        grid.resize(380, 300);
        QCOMPARE(footer->geometry().top(), grid.viewport()->geometry().bottom() + 1);
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
        QVERIFY(shown.rowInSight(200));
    }

    void hiddenColumnTakesNoRoom()
    {
        auto d = open();
        std::vector<GridColumn> columns = listColumns();
        // Hides the name column, which carries the right-aligned Text footer.
        columns[1].visible = false;
        ShownGrid shown(d.get(), columns);
        DataGrid &grid = shown.grid;
        QVERIFY(grid.isColumnHidden(1));
        QVERIFY(!grid.isColumnHidden(0));
        // The next visible column starts exactly where column 0 ends, so the hidden column takes
        // no width.
        QCOMPARE(grid.horizontalHeader()->sectionViewportPosition(2),
                 grid.horizontalHeader()->sectionViewportPosition(0) + grid.horizontalHeader()->sectionSize(0));
        // The hidden column's footer cell also has zero width.
        QCOMPARE(grid.findChild<GridFooterBar *>()->cellRect(1).width(), 0);
        // Shown again when the columns are set anew.
        columns[1].visible = true;
        // Visibility comes only from the column list, so setting the columns again shows the
        // column once more.
        grid.setColumns(columns);
        QVERIFY(!grid.isColumnHidden(1));
    }

    void gridFollowsTheDataset()
    {
        // Counts after-scroll notifications to detect moves the grid sends back to the dataset.
        int scrolls = 0;
        auto d = open(QStringLiteral("SELECT * FROM items WHERE id <= 5"), &scrolls);
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        // Grid rows and dataset record numbers are both zero-based and match one to one.
        QCOMPARE(grid.currentRow(), 0);

        // Many more rows, and a locate before the grid had a chance to lay
        // them out.
        d->close();
        d->setCommandText(allItems);
        d->open();
        // Locate runs right after a reopen with 201 rows, before the grid has laid them out. It
        // must still land on row 149 (id 150), scroll it into sight and select it.
        QVERIFY(d->locate(QStringLiteral("id"), 150));
        QCOMPARE(grid.currentRow(), 149);
        QVERIFY(shown.rowInSight(149));
        QVERIFY(grid.selectionModel()->isRowSelected(149, {}));

        d->first();
        QCOMPARE(grid.currentRow(), 0);
        QVERIFY(shown.rowInSight(0));

        d->last();
        QVERIFY(shown.rowInSight(200));

        // Moves while the grid is hidden show once it is back.
        grid.hide();
        // The dataset moves while the grid is hidden, and the grid catches up on show.
        QVERIFY(d->locate(QStringLiteral("id"), 40));
        grid.show();
        QCOMPARE(grid.currentRow(), 39);
        QVERIFY(shown.rowInSight(39));

        // A reopen notifies once, not again through the grid.
        scrolls = 0;
        d->close();
        d->open();
        // A reopen must give exactly one notification. The grid moving its own current row must
        // not move the dataset a second time.
        QCOMPARE(scrolls, 1);
        QCOMPARE(grid.currentRow(), 0);
        QVERIFY(shown.rowInSight(0));

        // A disabled grid still follows.
        grid.setEnabled(false);
        QVERIFY(d->locate(QStringLiteral("id"), 120));
        QCOMPARE(grid.currentRow(), 119);
        QVERIFY(shown.rowInSight(119));
    }

    void datasetFollowsTheGrid_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("from");
        // The bounds are inclusive, so paging cases allow for rows of different heights. End lands
        // on the last row, 200; Home lands on 0.
        QTest::addColumn<int>("lowest");  // the row it lands on lies
        QTest::addColumn<int>("highest"); // between these
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 1 << 1;
        QTest::newRow("up") << int(Qt::Key_Up) << 5 << 4 << 4;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 3 << 20;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << 100 << 80 << 97;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 200 << 200;
        QTest::newRow("home") << int(Qt::Key_Home) << 150 << 0 << 0;
    }

    void datasetFollowsTheGrid()
    {
        QFETCH(int, key);
        QFETCH(int, from);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        int scrolls = 0;
        auto d = open(allItems, &scrolls);
        ShownGrid shown(d.get());
        // Moving before the counter reset keeps the move to the start row out of the count.
        d->moveTo(from);
        scrolls = 0;
        QTest::keyClick(&shown.grid, Qt::Key(key));
        QVERIFY2(d->recNo() >= lowest && d->recNo() <= highest, qPrintable(QString::number(d->recNo())));
        QCOMPARE(shown.grid.currentRow(), d->recNo());
        // One key press must give exactly one dataset move, with no echo back from the grid.
        QCOMPARE(scrolls, 1);
        QVERIFY(shown.rowInSight(d->recNo()));
    }

    void mouseMovesTheDataset()
    {
        int scrolls = 0;
        auto d = open(allItems, &scrolls);
        ShownGrid shown(d.get());
        scrolls = 0;
        // A click on row 3 moves the dataset to record 3, with one notification.
        QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {}, shown.cellCentre(3, 1));
        QCOMPARE(d->recNo(), 3);
        QCOMPARE(scrolls, 1);

        // Disabled: input is ignored.
        shown.grid.setEnabled(false);
        QTest::mouseClick(shown.grid.viewport(), Qt::LeftButton, {}, shown.cellCentre(5, 1));
        QTest::keyClick(&shown.grid, Qt::Key_Down);
        // While disabled, neither the click on row 5 nor the Down key moves the dataset.
        QCOMPARE(d->recNo(), 3);
        QCOMPARE(scrolls, 1);
    }

    void pendingRowShowsAsRow()
    {
        auto d = open(QStringLiteral("SELECT * FROM items WHERE id <= 5 ORDER BY id"));
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        d->moveTo(2);
        // Inserting at record 2 puts an empty pending row at index 2, so id 3 shifts down to row
        // 3. The row count goes from 5 to 6.
        d->insert();
        QCOMPARE(grid.model()->rowCount(), 6);
        QCOMPARE(grid.currentRow(), 2);
        for (int c = 0; c < int(grid.columns().size()); ++c)
            QCOMPARE(grid.displayText(2, c), QString());
        QCOMPARE(grid.displayText(3, 1), QStringLiteral("name3"));

        // Choosing a row below drops the pending row; the grid stays on
        // the record chosen, now one row up.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, shown.cellCentre(4, 1));
        // Lets queued work from the click run before the state is checked.
        QCoreApplication::processEvents();
        QCOMPARE(d->state(), Dataset::State::Browse);
        QCOMPARE(d->field(QStringLiteral("name")).asString(), QStringLiteral("name4"));
        QCOMPARE(grid.model()->rowCount(), 5);
        QCOMPARE(grid.currentRow(), d->recNo());
        // Exactly one row stays selected, and it is the dataset's current record.
        QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
        QCOMPARE(grid.selectionModel()->selectedRows().first().row(), d->recNo());
    }

    // Qt's own checks of a model, run after every change of the rows a list
    // goes through; the grid on screen reads the model meanwhile.
    void modelKeepsQtsRules()
    {
        // Ids 1 to 12, so row count 12.
        auto d = open(QStringLiteral("SELECT * FROM items WHERE id <= 12 ORDER BY id"));
        ShownGrid shown(d.get());
        QAbstractItemModel *model = shown.grid.model();
        // The tester reports any model rule broken during the following changes through QtTest
        // failures.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 12);

        // Reopened on another statement, without some of the columns.
        d->close();
        QCOMPARE(model->rowCount(), 0);
        d->setCommandText(QStringLiteral("SELECT id, name, qty FROM items WHERE id > 190 ORDER BY id"));
        d->open();
        QCOMPARE(model->rowCount(), 11);
        QCOMPARE(shown.grid.displayText(0, 1), QStringLiteral("name191"));
        // The new statement has no amount column, so grid column 3 shows empty text.
        QCOMPARE(shown.grid.displayText(0, 3), QString());

        // With this local index, row 0 holds name200 among ids 191 to 200.
        d->setLocalIndex({QStringLiteral("name"), true});
        QCOMPARE(shown.grid.displayText(0, 1), QStringLiteral("name200"));
        d->moveTo(4);

        // The pending row appearing and going, before a record and at the end.
        d->insert();
        // The pending row from insert adds one row, and cancel removes it.
        QCOMPARE(model->rowCount(), 12);
        d->cancel();
        QCOMPARE(model->rowCount(), 11);
        d->append();
        QCOMPARE(model->rowCount(), 12);
        // Append puts the pending row at the end, at index 11, with empty cells.
        QCOMPARE(shown.grid.displayText(11, 1), QString());
        // Moving to the first record drops the pending row, taking the count back to 11.
        d->first();
        QCOMPARE(model->rowCount(), 11);

        d->clearLocalIndex();
        // Clearing the index restores the statement's id order.
        QCOMPARE(shown.grid.displayText(0, 1), QStringLiteral("name191"));

        // Another dataset, then none: the first one goes away under the grid.
        auto other = open(QStringLiteral("SELECT * FROM items WHERE id <= 3"));
        shown.grid.setDataset(other.get());
        QCOMPARE(model->rowCount(), 3);
        other.reset();
        // Unlike the footer test, the row count is checked at once after the dataset is destroyed.
        QCOMPARE(model->rowCount(), 0);
    }

    void cellColours()
    {
        auto d = open();
        // Only the variable names give these colours meaning. The test compares pixels with
        // whatever colorFromValue returns.
        const QColor grey = colorFromValue(15132390);
        const QColor yellow = colorFromValue(65535);
        QList<GridCell> seen;
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        grid.setBackgroundColor(grey);
        // The hook receives every painted cell and can override its colours. Here it overrides the
        // background of name cells in rows 0 to 2 and records every cell it is given.
        grid.setCellColorHook([&](const GridCell &cell, CellColors &colors) {
            seen << cell;
            if (cell.column == 1 && cell.row <= 2)
                colors.background = yellow;
        });
        d->moveTo(2);
        // Away from the text, which starts at the left.
        const auto pixel = [&](const QImage &image, int row, int column) {
            const QRect cell = grid.visualRect(grid.model()->index(row, column));
            return image.pixelColor(cell.right() - 2, cell.center().y());
        };

        QImage image = grid.viewport()->grab().toImage();
        QCOMPARE(pixel(image, 1, 1), yellow);
        QCOMPARE(pixel(image, 3, 1), grey);
        const QColor highlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
        // Column 0 of current row 2 shows the palette highlight, while column 1 shows the hook's
        // colour instead.
        QCOMPARE(pixel(image, 2, 0), highlight);
        QCOMPARE(pixel(image, 2, 1), yellow); // the hook's colour shows on the current row too
        const auto found = std::find_if(seen.begin(), seen.end(),
                                        [](const GridCell &c) { return c.row == 4 && c.column == 0; });
        QVERIFY(found != seen.end());
        // The hook sees the formatted text, here id 5 with the six-zero format.
        QCOMPARE(found->displayText, QStringLiteral("000005"));

        // Disabled and without focus, as pages leave a list while a panel is
        // edited: the same colours.
        grid.setEnabled(false);
        image = grid.viewport()->grab().toImage();
        // The Active highlight is expected even when the grid is disabled, and the grey and the
        // hook colours stay too.
        QCOMPARE(pixel(image, 2, 0), highlight);
        QCOMPARE(pixel(image, 3, 1), grey);
        QCOMPARE(pixel(image, 1, 1), yellow);

        // Only when this variable is set, a picture with title colour and a sort marker is saved
        // there.
        const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            grid.setEnabled(true);
            grid.setTitleColor(colorFromValue(14277045));
            grid.setSortMarker(3, SortMarker::Up);
            grid.grab().save(QDir(folder).filePath(QStringLiteral("data-grid.png")));
        }
    }

    void titleClicksAndMarkers()
    {
        auto d = open();
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        QSignalSpy clicked(&grid, &DataGrid::titleClicked);
        QHeaderView *titles = grid.horizontalHeader();
        QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                          QPoint(titles->sectionViewportPosition(2) + 10, titles->height() / 2));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toInt(), 2);
        // A title click only emits titleClicked with the column index: the record stays 0 and no
        // local index is set.
        QCOMPARE(d->recNo(), 0); // the grid does not sort or move by itself
        QCOMPARE(d->localIndex().has_value(), false);

        grid.setSortMarker(1, SortMarker::Up);
        grid.setSortMarker(3, SortMarker::Down);
        // Only one column holds a marker at a time, so setting column 3 cleared column 1.
        QCOMPARE(grid.sortMarker(1), SortMarker::None);
        QCOMPARE(grid.sortMarker(3), SortMarker::Down);
        // Setting None on the marked column leaves every column unmarked.
        grid.setSortMarker(3, SortMarker::None);
        for (int c = 0; c < int(grid.columns().size()); ++c)
            QCOMPARE(grid.sortMarker(c), SortMarker::None);
    }

    void rowActivated_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("activations");
        QTest::newRow("double-click on a row") << "row" << 1;
        QTest::newRow("double-click on a title") << "title" << 0;
        // With 3 rows in a 240-pixel grid, the point 5 pixels above the viewport bottom lies below
        // every row.
        QTest::newRow("double-click below the rows") << "below" << 0;
        QTest::newRow("Enter") << "enter" << 1;
        QTest::newRow("Return") << "return" << 1;
    }

    void rowActivated()
    {
        QFETCH(QString, where);
        QFETCH(int, activations);
        auto d = open(QStringLiteral("SELECT * FROM items WHERE id <= 3 ORDER BY id"));
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        QSignalSpy activated(&grid, &DataGrid::rowActivated);
        if (where == "row")
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, shown.cellCentre(1, 1));
        else if (where == "title")
            QTest::mouseDClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        else if (where == "below")
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, QPoint(20, grid.viewport()->height() - 5));
        else
            QTest::keyClick(&grid, where == "enter" ? Qt::Key_Enter : Qt::Key_Return);
        // Double-clicking a row, Enter and Return each activate once. The title and the empty area
        // activate nothing.
        QCOMPARE(activated.size(), activations);
        if (where == "row")
            QCOMPARE(d->recNo(), 1);
    }

    void contextMenuMovesToTheRowFirst()
    {
        auto d = open();
        ShownGrid shown(d.get());
        DataGrid &grid = shown.grid;
        int rowWhenAsked = -1;
        // Connected before the spy, this captures the dataset's record at the moment the signal
        // fires.
        connect(&grid, &DataGrid::contextMenuRequested, this, [&] { rowWhenAsked = d->recNo(); });
        QSignalSpy requested(&grid, &DataGrid::contextMenuRequested);
        const QPoint at = shown.cellCentre(4, 1);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        // A right-click request sent straight to the viewport over row 4.
        QApplication::sendEvent(grid.viewport(), &click);
        QCOMPARE(requested.size(), 1);
        // The signal carries the global position of the click.
        QCOMPARE(requested.first().first().toPoint(), grid.viewport()->mapToGlobal(at));
        // The dataset had already moved to row 4 when the signal was emitted.
        QCOMPARE(rowWhenAsked, 4);

        // The menu key opens it at the current row.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), grid.mapToGlobal(QPoint(0, 0)));
        // A keyboard request carries no useful position, so the grid picks the current row.
        QApplication::sendEvent(&grid, &key);
        QCOMPARE(requested.size(), 2);
        const QPoint keyAt = grid.viewport()->mapFromGlobal(requested.last().first().toPoint());
        // The global point from the signal, mapped back into the viewport, falls on row 4, the
        // current row.
        QCOMPARE(grid.rowAt(keyAt.y()), 4);
    }
};

// Creates the application object that the widgets need and runs every private slot in order.
QTEST_MAIN(TstDataGrid)
#include "tst_data_grid.moc"
