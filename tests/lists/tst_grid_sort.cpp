/*
 * Checks TitleClickSort on a grid over a small bills table. A first click on a title sorts
 * descending with an Up marker, a second click sorts ascending with Down, and another column
 * starts descending again. A column whose field is absent, or whose index is out of range, leaves
 * the sort alone. Each sort appears as a case-insensitive local index on the dataset, named after
 * the field and the clock time. The current record and the grid row survive the sort, and no
 * after-scroll callbacks fire.
 */
#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"
#include "lists/grid_sort.h"
#include "test_database.h"

#include <QtTest>

#include <memory>

// Four bills whose names differ in case only where it must not matter:
// 'Bob' is stored before 'bob'.
class TstGridSort : public QObject {
    Q_OBJECT
    TestDatabase database;

    // A fresh dataset and grid over the table that initTestCase creates. The third column names a
    // field, 'nope', that the table does not have.
    struct SortedList {
        QueryDataset table{QStringLiteral("bills")};
        DataGrid grid;
        int scrolls = 0;
        explicit SortedList(Connection &db)
        {
            table.setConnection(&db);
            table.setCommandText(QStringLiteral("SELECT * FROM bills ORDER BY 单号"));
            table.setAfterScroll([this](Dataset &) { ++scrolls; });
            GridColumn number;
            number.field = QStringLiteral("单号");
            GridColumn name;
            name.field = QStringLiteral("姓名");
            GridColumn missing;
            missing.field = QStringLiteral("nope");
            grid.setColumns({number, name, missing});
            grid.setDataset(&table);
            table.open();
        }
        // Texts of column 1 in display order, which shows the sort.
        QStringList names() const
        {
            QStringList shown;
            for (int row = 0; row < grid.model()->rowCount(); ++row)
                shown << grid.displayText(row, 1);
            return shown;
        }
        QList<SortMarker> markers() const
        {
            QList<SortMarker> all;
            for (int c = 0; c < int(grid.columns().size()); ++c)
                all << grid.sortMarker(c);
            return all;
        }
    };

private slots:
    void initTestCase()
    {
        // 'Bob' and 'bob' compare equal when case is ignored. The expected orders keep them in
        // stored order, Bob then bob, in both directions.
        database.db().execute(QStringLiteral(
            "CREATE TABLE bills (单号 INTEGER, 姓名 TEXT);"
            "INSERT INTO bills VALUES (1, 'Bob'), (2, 'alice'), (3, 'bob'), (4, 'Carol');"));
    }

    void clicksOnOneTitleAlternate()
    {
        const FixedClock clock(QDateTime(QDate(2011, 4, 15), QTime(14, 3, 27)));
        SortedList list(database.db());
        QVERIFY(list.table.locate(QStringLiteral("单号"), 3));
        // Reset after the locate, so only the sorts are counted.
        list.scrolls = 0;
        const QStringList descending{"Carol", "Bob", "bob", "alice"};
        const QStringList ascending{"alice", "Bob", "bob", "Carol"};
        const struct {
            SortMarker marker;
            bool descending;
            QStringList order;
        } clicks[] = {{SortMarker::Up, true, descending},
                      {SortMarker::Down, false, ascending},
                      {SortMarker::Up, true, descending}};
        for (const auto &click : clicks) {
            TitleClickSort(list.grid, list.table, 1);
            QCOMPARE(list.markers(), QList<SortMarker>({SortMarker::None, click.marker, SortMarker::None}));
            QVERIFY(list.table.localIndex().has_value());
            const DatasetIndex &index = *list.table.localIndex();
            QCOMPARE(index.field, QStringLiteral("姓名"));
            QCOMPARE(index.descending, click.descending);
            QVERIFY(index.caseInsensitive);
            // The index name is the field followed by the clock's time, HH:mm:ss: 姓名 and 14:03:27.
            QCOMPARE(index.name, QStringLiteral("姓名14:03:27"));
            QCOMPARE(list.names(), click.order);
            // The record chosen before stays current, and the grid on it.
            QCOMPARE(list.table.field(QStringLiteral("单号")).asInteger(), 3);
            // The grid's current row follows the dataset's record number after the rows move.
            QCOMPARE(list.grid.currentRow(), list.table.recNo());
        }
        QCOMPARE(list.scrolls, 0);
    }

    void anotherTitleStartsDescending()
    {
        const FixedClock clock(QDateTime(QDate(2011, 4, 15), QTime(9, 5, 1)));
        SortedList list(database.db());
        TitleClickSort(list.grid, list.table, 1);
        // The second click on 姓名 leaves it ascending. The click on column 0 then starts afresh.
        TitleClickSort(list.grid, list.table, 1); // 姓名 ascending, marked down
        TitleClickSort(list.grid, list.table, 0);
        QCOMPARE(list.markers(), QList<SortMarker>({SortMarker::Up, SortMarker::None, SortMarker::None}));
        QCOMPARE(list.table.localIndex()->name, QStringLiteral("单号09:05:01"));
        QVERIFY(list.table.localIndex()->descending);
        // 单号 descending is 4, 3, 2, 1, which gives Carol, bob, alice, Bob.
        QCOMPARE(list.names(), QStringList({"Carol", "bob", "alice", "Bob"}));
    }

    void columnWithoutFieldDoesNothing_data()
    {
        QTest::addColumn<int>("column");
        // Column 2 exists, but its field does not. Column 7 is beyond the three columns, and -1 is
        // negative.
        QTest::newRow("field missing from the table") << 2;
        QTest::newRow("no such column") << 7;
        QTest::newRow("negative column") << -1;
    }

    void columnWithoutFieldDoesNothing()
    {
        QFETCH(int, column);
        SortedList list(database.db());
        TitleClickSort(list.grid, list.table, 1);
        TitleClickSort(list.grid, list.table, column);
        // The earlier sort on 姓名 stays, along with its marker.
        QCOMPARE(list.markers(), QList<SortMarker>({SortMarker::None, SortMarker::Up, SortMarker::None}));
        QCOMPARE(list.table.localIndex()->field, QStringLiteral("姓名"));
    }
};

QTEST_MAIN(TstGridSort)
#include "tst_grid_sort.moc"
