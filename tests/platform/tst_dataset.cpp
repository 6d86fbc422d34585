/*
 * Exercises QueryDataset against one temporary database of people and places: cursor moves and the
 * after-scroll callback, field reads with their NULL defaults, locate with exact, partial and
 * any-case matching, pending insert rows, local indexes, an in-memory copy fed by a provider, and
 * a grid kept in step through DatasetModel and CursorLink. initTestCase opens a single Connection
 * that every test shares. Each test builds its own dataset, so cursor state never carries from one
 * test to the next. Tests that add rows or tables remove them before returning, so later tests
 * still see the five people.
 */
#include "platform/dataset/cursor_link.h"
#include "platform/dataset/dataset.h"
#include "platform/dataset/dataset_model.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"

#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QtTest>

// Five people with mixed case, a NULL and equal ages, in key order.
class TestDataset : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Owned here and lent to every dataset as a raw pointer through get().
    std::unique_ptr<Connection> db;

    // Returns an unopened dataset over all five people in id order. When scrolls is given, each
    // after-scroll call appends the current name. It appends "<new>" when the cursor is on no
    // stored record, which happens on an empty result or a pending row. Tests can then compare the
    // exact sequence of moves.
    std::unique_ptr<QueryDataset> people(QStringList *scrolls = nullptr)
    {
        auto d = std::make_unique<QueryDataset>(QStringLiteral("people"));
        d->setConnection(db.get());
        d->setCommandText(QStringLiteral("SELECT id, name, age, born FROM people ORDER BY id"));
        if (scrolls)
            d->setAfterScroll([scrolls](Dataset &s) {
                *scrolls << (s.onStoredRecord() ? s.field(QStringLiteral("name")).asString() : QStringLiteral("<new>"));
            });
        return d;
    }

    // Reads column 1 (name) of every row in shown order and marks pending rows as "<new>". The
    // result therefore reflects a local index and where an inserted row sits.
    static QStringList names(const Dataset &d)
    {
        QStringList result;
        for (int row = 0; row < d.recordCount(); ++row)
            result << (d.isPendingRow(row) ? QStringLiteral("<new>") : d.fieldAt(row, 1).asString());
        return result;
    }

private slots:
    void initTestCase()
    {
        // The file is created inside the temporary directory on first open, so nothing outlives
        // the test run.
        db = std::make_unique<Connection>(dir.filePath(QStringLiteral("t.dx")), QByteArray("k"),
                                          Connection::OpenMode::CreateIfMissing);
        // The ids 1, 2, 3, 12 and 120 let "12" match as a prefix of two ids. bob and Bob differ
        // only in case and share age 30 for ties, and carol has NULL age and birth. In places,
        // 9007199254740993 and 9007199254740992 are equal once turned into doubles, and one row is
        // all NULL.
        db->execute(QStringLiteral(
            "CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT, age REAL, born DATETIME);"
            "INSERT INTO people VALUES (1, 'bob', 30, '2001-02-03');"
            "INSERT INTO people VALUES (2, 'Alice', 12.5, '2011-04-01 09:05:00');"
            "INSERT INTO people VALUES (3, 'carol', NULL, NULL);"
            "INSERT INTO people VALUES (12, 'Bob', 30, '1999-12-31');"
            "INSERT INTO people VALUES (120, 'dave', 7, '2000-01-01');"
            "CREATE TABLE places (name TEXT, big INTEGER);"
            "INSERT INTO places VALUES ('上海', 9007199254740993);"
            "INSERT INTO places VALUES ('北京', 9007199254740992);"
            "INSERT INTO places VALUES (NULL, NULL);"
            "INSERT INTO places VALUES ('重庆', -1);"
            "INSERT INTO places VALUES ('abc', 9007199254740992);"));
    }

    void openNotifiesAndEveryMoveNotifies()
    {
        QStringList scrolls;
        auto d = people(&scrolls);
        d->open();
        // Opening counts as a move onto row 0 and notifies once.
        QCOMPARE(scrolls, QStringList({"bob"}));
        QVERIFY(d->bof());
        QVERIFY(!d->eof());
        d->next();
        d->next();
        d->prior();
        d->last();
        d->next(); // past the end: no move, eof
        QVERIFY(d->eof());
        // The failed next leaves the cursor on the last row, so recNo stays 4 while eof is set.
        QCOMPARE(d->recNo(), 4);
        d->first();
        d->moveTo(3);
        d->moveTo(3); // same row: no move
        // Trace: open bob, next Alice, next carol, prior Alice, last dave, first bob, moveTo(3)
        // Bob. The failed next and the repeated moveTo add nothing.
        QCOMPARE(scrolls, QStringList({"bob", "Alice", "carol", "Alice", "dave", "bob", "Bob"}));
    }

    void emptyResultOpensAtEnd()
    {
        QStringList scrolls;
        auto d = people(&scrolls);
        // This replaces the text that people() set, and open runs only the latest text.
        d->setCommandText(QStringLiteral("SELECT id, name FROM people WHERE id < 0"));
        d->open();
        QVERIFY(d->isEmpty());
        QVERIFY(d->eof());
        QCOMPARE(d->recNo(), -1);
        // Fields exist but read as their NULL defaults.
        QCOMPARE(d->field(QStringLiteral("name")).asString(), QString());
        QCOMPARE(d->field(QStringLiteral("id")).asInteger(), 0);
        // An empty open still notifies once, and the callback sees no stored record.
        QCOMPARE(scrolls, QStringList({"<new>"}));
    }

    void fieldsReadWithDefaults()
    {
        auto d = people();
        d->open();
        d->moveTo(1);
        // Field lookup by name ignores case.
        QCOMPARE(d->field(QStringLiteral("AGE")).asString(), QStringLiteral("12.5"));
        // 12.5 rounds to 13 rather than being truncated to 12.
        QCOMPARE(d->field(QStringLiteral("age")).asInteger(), 13);
        QCOMPARE(d->field(QStringLiteral("born")).asDateTime(), QDateTime(QDate(2011, 4, 1), QTime(9, 5)));
        QVERIFY(d->field(QStringLiteral("born")).isDateColumn());
        // Row 2 is carol, whose age and birth are both NULL.
        d->moveTo(2);
        QVERIFY(d->field(QStringLiteral("age")).isNull());
        QCOMPARE(d->field(QStringLiteral("age")).asFloat(), 0.0);
        QCOMPARE(d->field(QStringLiteral("age")).asString(), QString());
        QVERIFY(!d->field(QStringLiteral("born")).asDateTime().isValid());
        d->moveTo(0);
        // A whole real prints without a fractional part, "30" and not "30.0".
        QCOMPARE(d->field(QStringLiteral("age")).asString(), QStringLiteral("30"));
        QVERIFY_THROWS_EXCEPTION(DbError, d->field(QStringLiteral("nope")));
        d->close();
        // After close, even a known field name throws.
        QVERIFY_THROWS_EXCEPTION(DbError, d->field(QStringLiteral("name")));
    }

    void failingQueryLeavesItClosed()
    {
        auto d = people();
        d->setCommandText(QStringLiteral("SELECT * FROM nowhere"));
        QVERIFY_THROWS_EXCEPTION(DbError, d->open());
        // A failed open throws DbError and does not leave the dataset open.
        QVERIFY(!d->isOpen());
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("partial");
        QTest::addColumn<bool>("anyCase");
        // Every case starts at row 1 (Alice), so a miss shows as recNo staying at 1.
        QTest::addColumn<int>("row"); // -1: not found, cursor stays
        QTest::newRow("exact") << "name" << "Bob" << false << false << 3;
        QTest::newRow("exact is case-sensitive") << "name" << "BOB" << false << false << -1;
        QTest::newRow("any case") << "name" << "BOB" << false << true << 0;
        QTest::newRow("partial key") << "name" << "ca" << true << false << 2;
        // The id is matched as text. Row 0's "1" does not begin with "12", so row 3 (id 12) is
        // found before row 4 (id 120).
        QTest::newRow("partial key on a number finds the first prefix") << "id" << "12" << true << false << 3;
        QTest::newRow("exact number") << "id" << "120" << false << false << 4;
        QTest::newRow("not found") << "name" << "zed" << true << true << -1;
        QTest::newRow("any case partial key") << "name" << "AL" << true << true << 1;
        QTest::newRow("exact real in its shortest form") << "age" << "12.5" << false << false << 1;
        // Age 30 reads as "30", which begins with "3".
        QTest::newRow("partial key on a real") << "age" << "3" << true << false << 0;
        // Carol's NULL age reads as an empty string, so an empty value matches it.
        QTest::newRow("empty value finds a NULL field") << "age" << "" << false << false << 2;
        // Exact matching compares text, not numeric value, so a leading zero or a sign never
        // equals "12".
        QTest::newRow("exact number needs its own text") << "id" << "012" << false << false << -1;
        QTest::newRow("exact number with a sign") << "id" << "+12" << false << false << -1;
        QTest::newRow("partial key no number begins with") << "id" << "1x" << true << false << -1;
    }
    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, partial);
        QFETCH(bool, anyCase);
        QFETCH(int, row);
        auto d = people();
        d->open();
        d->moveTo(1);
        // locate reports whether it found a row, and the cursor moves only on a hit.
        QCOMPARE(d->locate(field, value, {partial, anyCase}), row >= 0);
        QCOMPARE(d->recNo(), row >= 0 ? row : 1);
    }

    void locateFindsTheFirstRowOnShow()
    {
        auto d = people();
        d->open();
        // Descending order with any case keeps bob before Bob, because equal keys stay in key
        // order.
        d->setLocalIndex({QStringLiteral("name"), true, true}); // dave, carol, bob, Bob, Alice
        // Rows are searched in shown order, so bob at shown row 2 wins over Bob.
        QVERIFY(d->locate(QStringLiteral("name"), QStringLiteral("b"), {true, true}));
        QCOMPARE(d->recNo(), 2);
        QVERIFY(d->locate(QStringLiteral("name"), QStringLiteral("Bob")));
        QCOMPARE(d->recNo(), 3);
        // A numeric value is accepted too. Dave's age 7 sits at shown row 0 under this index.
        QVERIFY(d->locate(QStringLiteral("age"), 7));
        QCOMPARE(d->recNo(), 0);
    }

    void pendingRowIsShownButNeverStored()
    {
        QStringList scrolls;
        auto d = people(&scrolls);
        DatasetModel model(d.get());
        d->open();
        // scrolls now holds "bob" from the open and "carol" from this move.
        d->moveTo(2);
        d->insert();
        QCOMPARE(d->state(), Dataset::State::Insert);
        // The pending row appears at the cursor's position, before carol, and the model shows six
        // rows.
        QCOMPARE(names(*d), QStringList({"bob", "Alice", "<new>", "carol", "Bob", "dave"}));
        QCOMPARE(model.rowCount(), 6);
        QVERIFY(!d->onStoredRecord());
        QVERIFY(d->field(QStringLiteral("id")).isNull());
        d->cancel();
        QCOMPARE(d->state(), Dataset::State::Browse);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(d->field(QStringLiteral("name")).asString(), QStringLiteral("carol"));
        // Insert and cancel each notify once: first onto the pending row, then back onto carol.
        QCOMPARE(scrolls.mid(2), QStringList({"<new>", "carol"}));

        // Moving away from a pending row drops it and lands on the row chosen.
        d->append();
        // Append puts the pending row after the last stored row, at index 5 of six.
        QCOMPARE(d->recNo(), 5);
        d->moveTo(4);
        // The pending row is dropped, not stored, so the count goes back to 5.
        QCOMPARE(d->recordCount(), 5);
        QCOMPARE(d->field(QStringLiteral("name")).asString(), QStringLiteral("dave"));
        d->insert();
        d->moveTo(3); // the row below the pending one: Bob
        QCOMPARE(d->field(QStringLiteral("name")).asString(), QStringLiteral("Bob"));
        // Neither pending row reached the table, which still has five people.
        QCOMPARE(db->query(QStringLiteral("SELECT count(*) FROM people")).value(0, 0).toInt(), 5);
    }

    void editStateMarksOnly()
    {
        auto d = people();
        d->open();
        // Edit only changes the state. A move returns the dataset to Browse, and this test checks
        // no write.
        d->edit();
        QCOMPARE(d->state(), Dataset::State::Edit);
        d->next();
        QCOMPARE(d->state(), Dataset::State::Browse);
    }

    void localIndex_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<bool>("anyCase");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("number ascending, NULL first, ties stay in order")
            << "age" << false << false << QStringList({"carol", "dave", "Alice", "bob", "Bob"});
        // Equal ages keep key order even when descending (bob before Bob), and the NULL age moves
        // to the end.
        QTest::newRow("number descending") << "age" << true << false
                                           << QStringList({"bob", "Bob", "Alice", "dave", "carol"});
        QTest::newRow("text any case keeps equal names in order")
            << "name" << false << true << QStringList({"Alice", "bob", "Bob", "carol", "dave"});
        // Trace: 2011 Alice, 2001 bob, 2000 dave, 1999 Bob, then carol's NULL. Values with a time
        // and values without one compare as dates.
        QTest::newRow("date descending") << "born" << true << false
                                         << QStringList({"Alice", "bob", "dave", "Bob", "carol"});
        QTest::newRow("text any case descending keeps equal names in order")
            << "name" << true << true << QStringList({"dave", "carol", "bob", "Bob", "Alice"});
        // The ids compare as numbers, giving 120, 12, 3, 2, 1. As text, "3" and "2" would come
        // before "120".
        QTest::newRow("integer descending") << "id" << true << false
                                            << QStringList({"dave", "Bob", "carol", "Alice", "bob"});
    }
    void localIndex()
    {
        QFETCH(QString, field);
        QFETCH(bool, descending);
        QFETCH(bool, anyCase);
        QFETCH(QStringList, order);
        QStringList scrolls;
        auto d = people(&scrolls);
        d->open();
        // scrolls holds two entries now, from the open and from this move.
        d->moveTo(1); // Alice
        d->setLocalIndex({field, descending, anyCase});
        QCOMPARE(names(*d), order);
        // The cursor stays on the same record after re-sorting, even though its row index changes.
        QCOMPARE(d->field(QStringLiteral("name")).asString(), QStringLiteral("Alice"));
        QCOMPARE(scrolls.size(), 2); // re-sorting is not a move
        d->close();
        d->open(); // the index survives a reopen
        QCOMPARE(names(*d), order);
        d->clearLocalIndex();
        // Clearing the index restores the query's key order.
        QCOMPARE(names(*d), QStringList({"bob", "Alice", "carol", "Bob", "dave"}));
    }

    void localIndexComparesChineseByCollatorAndIntegersExactly_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("order");
        // Pinyin: bei, chong, shang. The NULL name reads as an empty string and sorts first.
        QTest::newRow("Chinese in pinyin order, Han before Latin")
            << "name" << QStringList({"", "北京", "重庆", "上海", "abc"});
        // Compared as doubles, 2^53+1 would tie with the two 2^53 rows. 上海 sorts last only when
        // the integers are compared exactly.
        QTest::newRow("integers beyond 2^53") << "big" << QStringList({"", "重庆", "北京", "abc", "上海"});
    }
    void localIndexComparesChineseByCollatorAndIntegersExactly()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, order);
        QueryDataset d(QStringLiteral("places"));
        d.setConnection(db.get());
        d.setCommandText(QStringLiteral("SELECT name, big FROM places"));
        d.open();
        d.setLocalIndex({field, false, false});
        QStringList shown;
        for (int row = 0; row < d.recordCount(); ++row)
            shown << d.fieldAt(row, 0).asString();
        QCOMPARE(shown, order);
    }

    // Past tens of thousands of rows that are nearly all different, the
    // snapshot stops looking texts up, so a text that comes again later
    // is held twice; sorting and locating must not see a difference.
    void textsThatRarelyRepeat()
    {
        // Ids 1 to 69990 each get a unique text "t" plus six digits. The last ten ids alternate:
        // even ids get t000005 and odd ids get t000007.
        db->execute(QStringLiteral(
            "CREATE TABLE many (id INTEGER PRIMARY KEY, t TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 70000) "
            "INSERT INTO many (id, t) SELECT i, CASE WHEN i <= 69990 THEN printf('t%06d', i) "
            "WHEN i % 2 = 0 THEN 't000005' ELSE 't000007' END FROM n;"));
        QueryDataset d(QStringLiteral("many"));
        d.setConnection(db.get());
        d.setCommandText(QStringLiteral("SELECT id, t FROM many ORDER BY id"));
        d.open();
        // Row 69990 holds id 69991, which is odd, so it repeats id 7's text.
        QCOMPARE(d.fieldAt(69990, 1).asString(), QStringLiteral("t000007"));
        QVERIFY(d.locate(QStringLiteral("t"), QStringLiteral("t000007")));
        // Without an index, the first match is id 7 at row 6.
        QCOMPARE(d.recNo(), 6);

        d.setLocalIndex({QStringLiteral("t"), false, false});
        QList<qint64> ids;
        for (int row = 4; row < 11; ++row)
            ids << d.fieldAt(row, 0).asInteger();
        // Rows 0 to 3 hold t000001 to t000004. Id 5 and then the five even repeats of t000005
        // follow in id order, and t000006 comes after them.
        QCOMPARE(ids, QList<qint64>({5, 69992, 69994, 69996, 69998, 70000, 6}));
        QVERIFY(d.locate(QStringLiteral("t"), QStringLiteral("t000007")));
        // Id 7 sorts ahead of its repeats 69991 and up, so locate lands on it.
        QCOMPARE(d.field(QStringLiteral("id")).asInteger(), 7);
        // The table is removed so the shared database is back to what initTestCase made.
        db->execute(QStringLiteral("DROP TABLE many"));
    }

    void localIndexOnUnknownFieldKeepsTheOldOrder()
    {
        auto d = people();
        d->open();
        d->setLocalIndex({QStringLiteral("age"), true, false});
        QVERIFY_THROWS_EXCEPTION(DbError, d->setLocalIndex({QStringLiteral("nope"), false, false}));
        // Descending age puts bob first, so this shows the earlier index still applies.
        QCOMPARE(names(*d).first(), QStringLiteral("bob"));
        QCOMPARE(d->localIndex()->field, QStringLiteral("age"));
    }

    void inMemoryCopyRefreshesOnlyByReopening()
    {
        auto source = people();
        QueryDataset copy(QStringLiteral("copy"));
        copy.setProvider(source.get());
        copy.open();
        // The provider is left closed once the copy has opened.
        QVERIFY(!source->isOpen());
        QCOMPARE(copy.recordCount(), 5);
        db->execute(QStringLiteral("INSERT INTO people VALUES (200, 'eve', 1, NULL)"));
        // The copy holds its own rows, so a new row in the table is not seen until it reopens.
        QCOMPARE(copy.recordCount(), 5);
        copy.close();
        copy.open();
        QCOMPARE(copy.recordCount(), 6);
        // Removing eve keeps later tests on the five people.
        db->execute(QStringLiteral("DELETE FROM people WHERE id = 200"));
    }

    void gridFollowsTheCursorAndTheCursorFollowsTheGrid()
    {
        QStringList scrolls;
        auto d = people(&scrolls);
        DatasetModel model(d.get());
        QItemSelectionModel selection(&model);
        CursorLink link(d.get(), &selection);
        d->open();
        // On open, the link makes row 0 the selection's current row.
        QCOMPARE(selection.currentIndex().row(), 0);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Alice"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("age"));

        selection.setCurrentIndex(model.index(3, 1), QItemSelectionModel::ClearAndSelect);
        // Changing the current index moves the dataset and fires after-scroll.
        QCOMPARE(d->recNo(), 3);
        QCOMPARE(scrolls.last(), QStringLiteral("Bob"));

        d->locate(QStringLiteral("name"), QStringLiteral("dave"));
        QCOMPARE(selection.currentIndex().row(), 4);
        // Descending by name, dave moves to shown row 0, and the selection follows the record
        // rather than staying on row 4.
        d->setLocalIndex({QStringLiteral("name"), true, true});
        QCOMPARE(selection.currentIndex().row(), d->recNo());
        QCOMPARE(model.data(model.index(d->recNo(), 1)).toString(), QStringLiteral("dave"));
    }
};

// Runs without an application object, since no widget is shown here.
QTEST_APPLESS_MAIN(TestDataset)
#include "tst_dataset.moc"
