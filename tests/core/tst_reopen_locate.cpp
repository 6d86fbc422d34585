/*
 * Checks where ReopenLocate leaves the current row after it reopens a query dataset, for each
 * reopen mode, and that a query which cannot run leaves the dataset closed. landing_data gives the
 * mode, the value sought, the row current before and the IDS expected after. landing fills a fresh
 * database, opens the sorted list, moves to that row and calls ReopenLocate.
 */
#include "core/reopen_locate.h"
#include "platform/dataset/dataset.h"
#include "test_database.h"

#include <QtTest>

// A list of houses whose keys share leading digits, in the order 130, 120,
// 12, 1: a key matched by its beginning would land on the wrong house.
class TstReopenLocate : public QObject {
    Q_OBJECT
private slots:
    void landing_data();
    void landing();
    void failureLeavesListUsable();
};

void TstReopenLocate::landing_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("currentBefore"); // row
    QTest::addColumn<qint64>("landsOn");    // key
    QTest::newRow("on a value, matched whole") << int(ReopenOnValue) << QStringLiteral("12") << 0 << qint64(12);
    // No row holds 7, so the list lands on its first row, 130, not on the row that was current.
    QTest::newRow("on a value that is gone") << int(ReopenOnValue) << QStringLiteral("7") << 2 << qint64(130);
    QTest::newRow("on the current row") << int(ReopenOnCurrent) << QString() << 2 << qint64(12);
    QTest::newRow("on the last row") << int(ReopenOnLast) << QString() << 0 << qint64(1);
    QTest::newRow("on the next row") << int(ReopenOnNext) << QString() << 1 << qint64(12);
    // From the last row, key 1, there is no next one, so it lands on the row before it.
    QTest::newRow("on the next row, at the end") << int(ReopenOnNext) << QString() << 3 << qint64(12);
}

void TstReopenLocate::landing()
{
    QFETCH(int, mode);
    QFETCH(QString, value);
    QFETCH(int, currentBefore);
    QFETCH(qint64, landsOn);

    TestDatabase database;
    // Addresses run H999, H988, H880, H870 for keys 1, 12, 120, 130, so sorting by 地址 gives rows 0
    // to 3 as 130, 120, 12, 1.
    for (int key : {1, 12, 120, 130})
        database.db().execute(QStringLiteral("INSERT INTO 房屋资料 (IDS, 地址) VALUES (?, ?)"),
                              {key, QStringLiteral("H%1").arg(1000 - key)});
    QueryDataset houses(QStringLiteral("houses"));
    houses.setConnection(&database.db());
    houses.setCommandText(QStringLiteral("SELECT IDS, 地址 FROM 房屋资料 ORDER BY 地址"));
    houses.open();
    houses.moveTo(currentBefore);

    ReopenLocate(QStringLiteral("IDS"), houses, mode, value);
    QVERIFY(houses.isOpen());
    QCOMPARE(houses.field(QStringLiteral("IDS")).asInteger(), landsOn);
}

void TstReopenLocate::failureLeavesListUsable()
{
    TestDatabase database;
    QueryDataset broken(QStringLiteral("broken"));
    broken.setConnection(&database.db());
    broken.setCommandText(QStringLiteral("SELECT nothing FROM nowhere"));
    ReopenLocate(QStringLiteral("IDS"), broken, ReopenOnValue, QStringLiteral("1"));
    QVERIFY(!broken.isOpen());
}

QTEST_GUILESS_MAIN(TstReopenLocate)
#include "tst_reopen_locate.moc"
