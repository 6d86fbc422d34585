/*
 * Checks the data file's schema: its version and tables, and the column checks that refuse a wrong
 * kind of value with a message naming the column. It also checks how earlier files are brought up
 * to date when TDM1 opens them, that payee names are unique whatever their case, that keys are not
 * handed out again, and that frequent queries use an index. Statements run through refusal, so an
 * expected refusal is compared as a message string.
 */
#include "core/data_module.h"
#include "core/schema.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "test_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {
// Runs one statement and returns the message of the DbError it raised, or an empty string when it
// ran; any other exception is not caught here and passes on to the test.
QString refusal(Connection &db, const QString &sql)
{
    try {
        db.execute(sql);
    } catch (const DbError &error) {
        return error.message();
    }
    return QString();
}
} // namespace

// A data file of an earlier version: today's made older by `undo`.
QString olderFile(const QTemporaryDir &folder, const char *undo, const std::function<void(Connection &)> &fill = {})
{
    // Creates today's schema in Data.dx, then undo removes what later versions added and lowers
    // user_version, then fill, when given, adds rows in that older shape; the connection is gone
    // before the path is returned.
    const QString file = folder.filePath(QStringLiteral("Data.dx"));
    Connection older(file, TDM1::databaseKey, Connection::OpenMode::CreateIfMissing);
    schema::create(older);
    older.execute(QString::fromUtf8(undo));
    // An empty std::function would throw std::bad_function_call when called, so fill runs only
    // when one was passed.
    if (fill)
        fill(older);
    return file;
}

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void versionAndTables()
    {
        TestDatabase d;
        // A new file carries schema::userVersion, the number the upgrade tests below expect an
        // older file to reach.
        QCOMPARE(d.value(QStringLiteral("PRAGMA user_version")).toInt(), schema::userVersion);
        const Snapshot tables = d.db().query(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        QStringList names;
        for (int row = 0; row < tables.rowCount(); ++row)
            names << tables.value(row, 0).toString();
        // ORDER BY name compares UTF-8 bytes, so the Latin LOGS sorts before the Chinese names.
        QCOMPARE(names, QStringList({"LOGS", "单据明细", "已打印单号", "房屋资料", "收款人", "租户资料"}));
    }

    // Statements write every value as quoted text; the engine converts what
    // it can and refuses the rest, on INSERT and UPDATE alike.
    void typedColumns_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // Quoted text that reads as a number is converted and accepted, a negative one too.
        QTest::newRow("number as text") << "INSERT INTO 单据明细 (房租) VALUES ('1200.5')" << "";
        QTest::newRow("negative number") << "INSERT INTO 单据明细 (其他费用) VALUES ('-15')" << "";
        QTest::newRow("letters in a reading") << "INSERT INTO 单据明细 (水费本月读数) VALUES ('12a')"
                                              << "“水费本月读数”必须是数字";
        QTest::newRow("empty number") << "INSERT INTO 单据明细 (网费) VALUES ('')" << "“网费”必须是数字";
        QTest::newRow("two points") << "INSERT INTO 单据明细 (房租) VALUES ('1.2.3')" << "“房租”必须是数字";
        QTest::newRow("whole number") << "INSERT INTO 房屋资料 (押金) VALUES ('2000')" << "";
        QTest::newRow("fraction in a whole-number column")
            << "INSERT INTO 房屋资料 (押金) VALUES ('2000.5')" << "“押金”必须是整数";
        QTest::newRow("unquoted rights bits") << "INSERT INTO 收款人 (收款人,QXII) VALUES ('x', 33)" << "";
        QTest::newRow("update checked too") << "UPDATE 单据明细 SET 电费单价='abc'" << "“电费单价”必须是数字";
        QTest::newRow("short date") << "INSERT INTO 房屋资料 (起租日期) VALUES ('2011-02-28')" << "";
        QTest::newRow("date and time") << "INSERT INTO 单据明细 (租金日期) VALUES ('2011-02-28 13:45:00')" << "";
        QTest::newRow("no such day") << "INSERT INTO 房屋资料 (起租日期) VALUES ('2011-02-30')" << "“起租日期”必须是日期";
        QTest::newRow("day 32") << "INSERT INTO 单据明细 (租金日期) VALUES ('2011-02-32')" << "“租金日期”必须是日期";
        QTest::newRow("month 13") << "INSERT INTO 单据明细 (至租金日期) VALUES ('2011-13-01')" << "“至租金日期”必须是日期";
        QTest::newRow("ten letters") << "INSERT INTO 房屋资料 (结束日期) VALUES ('abcdefghij')" << "“结束日期”必须是日期";
        QTest::newRow("hour 25") << "INSERT INTO 单据明细 (租金日期) VALUES ('2011-02-28 25:61:00')" << "“租金日期”必须是日期";
        QTest::newRow("unpadded date") << "INSERT INTO 房屋资料 (起租日期) VALUES ('2011-1-1')" << "“起租日期”必须是日期";
        QTest::newRow("not a date") << "INSERT INTO 房屋资料 (结束日期) VALUES ('明年')" << "“结束日期”必须是日期";
        QTest::newRow("date as a number") << "INSERT INTO 单据明细 (添加日期) VALUES (2455622.5)" << "“添加日期”必须是日期";
        QTest::newRow("empty date") << "INSERT INTO 单据明细 (添加日期) VALUES ('')" << "“添加日期”必须是日期";
        QTest::newRow("no date at all") << "INSERT INTO 房屋资料 (结束日期) VALUES (NULL)" << "";
        QTest::newRow("broken date in an update") << "UPDATE 房屋资料 SET 结束日期='2011-02-32'" << "“结束日期”必须是日期";
        // 1e309 lies past the largest double, about 1.8e308, and is refused as too large; a
        // negative one the same way.
        QTest::newRow("overflowing number") << "INSERT INTO 单据明细 (房租) VALUES ('1e309')" << "“房租”的数值太大";
        QTest::newRow("overflowing negative number") << "UPDATE 单据明细 SET 水费本月读数='-1e309'" << "“水费本月读数”的数值太大";
        // A 1 followed by 310 zeros is 1e310, again past the largest double.
        QTest::newRow("three hundred and ten digits")
            << "INSERT INTO 单据明细 (电费单价) VALUES ('1" + QString(310, '0') + "')" << "“电费单价”的数值太大";
        // In a whole-number column the same overflow is refused as not whole instead.
        QTest::newRow("overflowing whole number") << "INSERT INTO 房屋资料 (押金) VALUES ('1e309')" << "“押金”必须是整数";
        // The largest finite double itself is accepted, so the limit is exact.
        QTest::newRow("largest number") << "INSERT INTO 单据明细 (合计金额) VALUES ('1.7976931348623157e308')" << "";
        // 29 February passes in the leap year 2012, while 30 February 2011 above is refused.
        QTest::newRow("leap day") << "INSERT INTO 单据明细 (至租金日期) VALUES ('2012-02-29')" << "";
    }
    void typedColumns()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        TestDatabase d;
        // Filled so the UPDATE rows have rows to reach; the bill count taken next is compared
        // after a refusal.
        SmallLandlord::fill(d);
        const int bills = d.count(QStringLiteral("单据明细"));
        const QString message = ::refusal(d.db(), sql);
        if (refusal.isEmpty()) {
            QCOMPARE(message, QString());
        } else {
            QVERIFY2(message.contains(refusal), qPrintable(message));
            // A refused statement changes nothing, not even the rows it reached first.
            QCOMPARE(d.count(QStringLiteral("单据明细")), bills);
            // No bill kept a text 电费单价 from the refused update, and no house a day-32 date.
            QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM 单据明细 WHERE typeof(电费单价)='text'")).toInt(), 0);
            QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM 房屋资料 WHERE 结束日期 LIKE '%-32'")).toInt(), 0);
        }
    }

    // A file of the first version (its date CHECKs let text that is no date
    // through, and overflowing numbers too) gets this version's checks when
    // the program opens it. Its rows stay as they are, and a row stored
    // before the checks can still be edited in its other fields.
    void anOlderFileGetsTheChecksWhenOpened_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("no such day") << "INSERT INTO 房屋资料 (起租日期) VALUES ('2011-02-30')" << "“起租日期”必须是日期";
        QTest::newRow("day 32") << "INSERT INTO 房屋资料 (结束日期) VALUES ('2011-02-32')" << "“结束日期”必须是日期";
        QTest::newRow("overflowing number") << "INSERT INTO 单据明细 (房租) VALUES ('1e999')" << "“房租”的数值太大";
        // The row 旧 keeps the '2011/04/01' the first version let through; changing only its 备注 is
        // accepted, so a stored value is checked again only when it is replaced.
        QTest::newRow("old broken date, other field changed")
            << "UPDATE 房屋资料 SET 备注='改' WHERE 地址='旧'" << "";
        QTest::newRow("old broken date replaced by another")
            << "UPDATE 房屋资料 SET 起租日期='2011-13-01' WHERE 地址='旧'" << "“起租日期”必须是日期";
        QTest::newRow("old broken date repaired") << "UPDATE 房屋资料 SET 起租日期='2011-04-01' WHERE 地址='旧'" << "";
        // The bill's 房租 holds '1e999' from the first version, yet raising its print count is
        // accepted.
        QTest::newRow("old overflowed number, receipt printed again")
            << "UPDATE 单据明细 SET Prn_Count=IFNULL(Prn_Count,0)+1" << "";
    }
    void anOlderFileGetsTheChecksWhenOpened()
    {
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Data.dx"));
        {
            // Built in its own scope, so this connection is gone before TDM1 opens the file.
            Connection older(file, TDM1::databaseKey, Connection::OpenMode::CreateIfMissing);
            QFile script(QStringLiteral(SCHEMA_VERSION1));
            QVERIFY(script.open(QIODevice::ReadOnly));
            older.execute(QString::fromUtf8(script.readAll()));
            provision::Provisioner add(older);
            add.add(provision::House{QStringLiteral("A101"), {}, QDate(2011, 1, 1), QDate(2012, 1, 1), 1000, {}});
            add.add(SmallLandlord::bill(1, QStringLiteral("A101"), QDate(2011, 4, 1)));
            // What the first version let through.
            older.execute(QStringLiteral("INSERT INTO 房屋资料 (地址, 起租日期) VALUES ('旧', '2011/04/01');"
                                         "UPDATE 单据明细 SET 房租='1e999'"));
        }
        TDM1 dm(file);
        dm.houseList().open();
        // The module brought the file up to date when it opened it.
        Connection db(file, QByteArray(TDM1::databaseKey));
        QCOMPARE(db.query(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt(), schema::userVersion);
        const QString message = ::refusal(db, sql);
        QCOMPARE(message, refusal);
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM 房屋资料")).value(0, 0).toInt(),
                 refusal.isEmpty() && sql.startsWith("INSERT") ? 3 : 2);
        // After the upgrade no schema object has 数值检查 in its name, and the LOGS_Log_date index of
        // later versions is there.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '%数值检查%'")).value(0, 0).toInt(), 0);
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='LOGS_Log_date'")).value(0, 0).toInt(), 1);
    }

    // A file of the second version gets the place for the largest number
    // printed when the program opens it; its rows stay as they are and its
    // next bill number is what it was.
    void aSecondVersionFileGetsThePrintedNumber()
    {
        QTemporaryDir folder;
        // A version-2 file, without the 已打印单号 table and the LOGS_Log_date index, holding the
        // single bill 41.
        const QString file = olderFile(folder, "DROP TABLE 已打印单号; DROP INDEX LOGS_Log_date; PRAGMA user_version = 2;",
                                       [](Connection &older) {
                                           provision::Provisioner add(older);
                                           add.add(SmallLandlord::bill(41, QStringLiteral("A101"), QDate(2011, 4, 1)));
                                       });
        TDM1 dm(file);
        // The next number is 42, one past bill 41; the 已打印单号 table the upgrade adds is empty and
        // does not change it.
        QCOMPARE(dm.CreateDH(), QStringLiteral("42"));
        Connection db(file, QByteArray(TDM1::databaseKey));
        QCOMPARE(db.query(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt(), schema::userVersion);
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM 已打印单号")).value(0, 0).toInt(), 0);
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM 单据明细")).value(0, 0).toInt(), 1);
        // The new table's 最大单号 gets the whole-number check: '4a' is refused.
        QVERIFY(refusal(db, QStringLiteral("INSERT INTO 已打印单号 (最大单号) VALUES ('4a')")).contains(QStringLiteral("必须是整数")));
        // And the indexes of later versions.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name='LOGS_Log_date'")).value(0, 0).toInt(), 1);
    }

    // At start the file is opened beside the windows while it is checked:
    // an older file is brought up to date only once the check lets it, and
    // is not written before; its accounts are read meanwhile.
    void anOlderFileWaitsForTheCheckBeforeItIsBroughtUpToDate()
    {
        QTemporaryDir folder;
        const QString file = olderFile(folder, "DROP INDEX LOGS_Log_date; PRAGMA user_version = 3;");
        // Opens a connection of its own on each call, so it reads the version stored in the file
        // rather than what TDM1 holds.
        const auto version = [&] {
            Connection db(file, QByteArray(TDM1::databaseKey));
            return db.query(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt();
        };
        TDM1 dm(file);
        // Held before openBeside, so opening only reads the file; releaseUpgrades below then lets
        // the upgrade run, which the version read afterwards shows.
        dm.holdUpgrades();
        dm.openBeside();
        // The accounts are read while the file is still at version 3; this file has none.
        QCOMPARE(dm.loginAccounts().count(), 0);
        QCOMPARE(version(), 3);
        dm.releaseUpgrades();
        QCOMPARE(version(), schema::userVersion);
    }

    void payeeNamesAreUniqueWhateverTheCase()
    {
        TestDatabase d;
        d.db().execute(QStringLiteral("INSERT INTO 收款人 (收款人,PASS,QXII) VALUES ('Admin','1',1)"));
        // 'ADMIN' differs from 'Admin' only in case and is refused as the same record.
        QVERIFY(refusal(d.db(), QStringLiteral("INSERT INTO 收款人 (收款人,PASS,QXII) VALUES ('ADMIN','2',1)"))
                    .contains(QStringLiteral("“收款人”已有相同的记录")));
        // The login's comparison ignores case too.
        QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM 收款人 WHERE (收款人='admin') AND (PASS='1')")).toInt(), 1);
    }

    void deletedKeysAreNeverHandedOutAgain()
    {
        TestDatabase d;
        const qint64 first = d.add().add(provision::House{QStringLiteral("A"), {}, QDate(2011, 1, 1), QDate(2011, 1, 1), 0, {}});
        const qint64 second = d.add().add(provision::House{QStringLiteral("B"), {}, QDate(2011, 1, 1), QDate(2011, 1, 1), 0, {}});
        // The newest key is deleted, yet the next house gets one past it: with keys 1 and 2 and 2
        // deleted, the next is 3.
        d.db().execute(QStringLiteral("DELETE from 房屋资料 where ids=%1").arg(second));
        const qint64 third = d.add().add(provision::House{QStringLiteral("C"), {}, QDate(2011, 1, 1), QDate(2011, 1, 1), 0, {}});
        QCOMPARE(second, first + 1);
        QCOMPARE(third, second + 1);
    }

    // The lists the program opens most must not scan the whole bill table.
    void frequentQueriesUseAnIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("bills of a house, newest first")
            << TDM1::billsOfHouseQuery(QStringLiteral("A101")) << "单据明细_住址_单号";
        QTest::newRow("next bill number") << "SELECT MAX(单号) AS DH FROM 单据明细" << "单据明细_单号";
        QTest::newRow("bills issued in a period")
            << "SELECT * FROM 单据明细 WHERE 添加日期 between '2011-01-01' and '2011-01-31'" << "单据明细_添加日期";
        QTest::newRow("tenants of a house") << "SELECT * FROM 租户资料 WHERE 已租房号='A101'" << "租户资料_已租房号";
        // The expected text is the plan's detail line: each house's bills are found by 住址 and a
        // 至租金日期 bound from the index alone.
        QTest::newRow("house list: paid state and paid until")
            << TDM1::houseListQuery(true) << "COVERING INDEX 单据明细_住址_至租金日期 (住址=? AND 至租金日期>?)";
        QTest::newRow("paid until") << "SELECT MAX(至租金日期) FROM 单据明细 WHERE (住址='A101')"
                                    << "单据明细_住址_至租金日期";
    }
    void frequentQueriesUseAnIndex()
    {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        TestDatabase d;
        QString plan;
        // Each EXPLAIN QUERY PLAN row ends with the step's text; they are joined so the index can
        // be found in any step and the whole plan shown on failure.
        const Snapshot steps = d.db().query("EXPLAIN QUERY PLAN " + sql);
        for (int row = 0; row < steps.rowCount(); ++row)
            plan += steps.value(row, steps.columnCount() - 1).toString() + '\n';
        QVERIFY2(plan.contains(index), qPrintable(plan));
    }
};

QTEST_APPLESS_MAIN(TestSchema)
#include "tst_schema.moc"
