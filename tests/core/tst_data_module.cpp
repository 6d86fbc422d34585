/*
 * Tests the TDM1 data module against throwaway database files. Most tests fill a TestDatabase,
 * usually with the SmallLandlord records, build a Module over it, then check what the lists show,
 * which signals fire and what ends up in the tables. Module keeps the AppState the module writes
 * page keys to and reads the login name from, and records the house, bill-load and read-failure
 * signals. The write tests run one of six writes through runWrite on A101 or its first bill,
 * comparing contents snapshots and LOGS counts taken before and after. Triggers that abort every
 * statement on a chosen table make the engine refuse that table's writes.
 */
#include "core/data_module.h"
#include "core/print_count.h"
#include "core/row_statements.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "test_database.h"

#include <QCoreApplication>
#include <QtTest>

// The data module over a small landlord's file, with what it tells the
// bill page recorded.
struct Module {
    // The signal connections are made before any list is opened, so the house chosen when a list
    // first opens is already recorded.
    explicit Module(TestDatabase &d) : dm(d.path())
    {
        dm.setState(&state);
        // Each houseChosen replaces both fields, so houseFields always holds the address and
        // tenant text of the last house chosen.
        QObject::connect(&dm, &TDM1::houseChosen, [this](const QString &address, const QString &tenant) {
            houseFields = {address, tenant};
        });
        // Counts bill reloads: choosingAHouseLoadsItsBills expects exactly one per house the list
        // moves to.
        QObject::connect(&dm, &TDM1::billChosen, [this] { ++billLoads; });
        // Collects every read-failure text the module reports; tests expect it to stay empty or to
        // hold just the engine's own message.
        QObject::connect(&dm, &TDM1::readFailed, [this](const QString &text) { messages << text; });
    }
    // Declared before the module, so the state is built first and destroyed last, and the pointer
    // handed over by setState stays valid for the module's whole life.
    AppState state;
    TDM1 dm;
    QStringList houseFields;
    int billLoads = 0;
    QStringList messages;
};


// The writes of the module, each on the small landlord's file: A101 and its
// first bill are the records changed.
enum class Write { InsertHouse, UpdateHouse, DeleteHouse, AddBill, ModifyBill, MoveHistory };

// Returns the lowest IDS matching the condition. Both table and condition are pasted into the SQL
// text as given, and no match yields NULL, which toLongLong turns into 0.
qint64 firstKey(TestDatabase &d, const QString &table, const QString &where)
{
    return d.value(QStringLiteral("SELECT min(IDS) FROM \"%1\" WHERE %2").arg(table, where)).toLongLong();
}

// Builds a fresh RowValues for each case. Only the update, delete, bill-modify and history-move
// cases use the keys. Adding a bill passes key 0 to saveBill, while modifying one passes the
// existing bill's key.
void runWrite(TDM1 &dm, Write write, qint64 houseKey, qint64 billKey)
{
    RowValues row;
    switch (write) {
    case Write::InsertHouse:
        row.add(QStringLiteral("地址"), sqlLiteral(QStringLiteral("D404")));
        dm.insertRecord(QStringLiteral("房屋资料"), row);
        break;
    case Write::UpdateHouse:
        row.add(QStringLiteral("备注"), sqlLiteral(QStringLiteral("朝南")));
        dm.updateRecord(QStringLiteral("房屋资料"), houseKey, row);
        break;
    case Write::DeleteHouse:
        dm.deleteRecord(QStringLiteral("房屋资料"), houseKey);
        break;
    case Write::AddBill:
        row.add(QStringLiteral("住址"), sqlLiteral(QStringLiteral("A101")));
        // Passed as SqlText rather than through sqlLiteral, so the amount goes into the statement
        // unquoted, as a number.
        row.add(QStringLiteral("合计金额"), SqlText(u"100"));
        dm.saveBill(0, row);
        break;
    case Write::ModifyBill:
        row.add(QStringLiteral("备注"), sqlLiteral(QStringLiteral("已付")));
        dm.saveBill(billKey, row);
        break;
    case Write::MoveHistory:
        dm.moveHouseHistory(houseKey, QStringLiteral("A101"), QStringLiteral("A102"));
        break;
    }
}

// Every row of a table, in key order, as one text to compare.
QString contents(TestDatabase &d, const QString &table)
{
    // Every column of every row, joined with | and newlines, so any changed value, added row or
    // removed row changes the text. NULL and empty text both print as empty and cannot be told
    // apart.
    const Snapshot rows = d.db().query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY IDS").arg(table));
    QStringList lines;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (const QVariant &cell : rows.row(r))
            cells << cell.toString();
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

class TestDataModule : public QObject {
    Q_OBJECT
private slots:
    void creatingOpensNoConnection()
    {
        // The directory is empty, so Data.dx does not exist when the module is built on it.
        QTemporaryDir empty;
        TDM1 dm(empty.filePath(QStringLiteral("Data.dx")));
        // The first query reports the engine's own message.
        try {
            // Building the module did not fail; only the first query tries the file and throws
            // DbError carrying the engine's message.
            dm.payeeRegister().open();
            QFAIL("a missing file must not open");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("unable to open database file"));
        }
        // Failing to open must not leave a new, empty data file behind.
        QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("Data.dx"))));
    }

    // A bill covers its house from its first day until one day after its
    // last day, measured from the values as stored.
    void paidState_data()
    {
        // Each row sets the clock to now and expects the 已交 column of the house: 是 while paid,
        // NULL when not.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("house");
        QTest::addColumn<QString>("paid");
        // Every moment falls in the same year; only month, day and time vary, with seconds
        // defaulting to zero.
        const auto at = [](int m, int d, int h, int min, int s = 0) { return QDateTime(QDate(2011, m, d), QTime(h, min, s)); };
        QTest::newRow("inside April") << at(4, 15, 10, 0) << "A101" << "是";
        QTest::newRow("last day, evening") << at(4, 30, 23, 59) << "A101" << "是";
        // The period ends at the start of its last day, so one day later at 00:00:00 is still
        // covered, and a single second after that is not.
        QTest::newRow("one day after the last day, same moment") << at(5, 1, 0, 0) << "A101" << "是";
        QTest::newRow("a second later") << at(5, 1, 0, 0, 1) << "A101" << "";
        QTest::newRow("March bill ends") << at(4, 1, 0, 0) << "B202" << "是";
        QTest::newRow("March bill over") << at(4, 1, 0, 0, 1) << "B202" << "";
        QTest::newRow("before the first bill") << at(1, 1, 0, 0) << "B202" << "是";
        // at() fixes the year, so this row steps back one year to reach the last day of the year
        // before.
        QTest::newRow("the day before") << at(12, 31, 0, 0).addYears(-1) << "B202" << "";
        QTest::newRow("house without bills") << at(4, 15, 10, 0) << "C303" << "";
        // D404's period ends at 15:30, so cover runs until 15:30 the day after the last day. One
        // second later, in the next row, it has lapsed.
        QTest::newRow("end with a time of day, a day later") << at(5, 1, 15, 30) << "D404" << "是";
        QTest::newRow("end with a time of day, a second more") << at(5, 1, 15, 30, 1) << "D404" << "";
        QTest::newRow("start with a time of day, before it") << at(4, 1, 13, 59, 59) << "D404" << "";
    }
    void paidState()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, house);
        QFETCH(QString, paid);
        TestDatabase d;
        SmallLandlord::fill(d);
        // D404 is added after fill with an empty tenant, and gets a single bill whose bounds carry
        // times of day.
        d.add().add(provision::House{QStringLiteral("D404"), {}, QDate(2011, 1, 1), QDate(2012, 1, 1), 0, {}});
        provision::Bill timed = SmallLandlord::bill(9, QStringLiteral("D404"), QDate(2011, 4, 1));
        // Overriding both bounds with times of day checks that the comparison uses the full stored
        // value: 13:59:59 on the first day is still before a 14:00 start.
        timed.periodStart = QDateTime(QDate(2011, 4, 1), QTime(14, 0));
        timed.periodEnd = QDateTime(QDate(2011, 4, 30), QTime(15, 30));
        d.add().add(timed);
        // The paid column depends on the current time, so the clock is fixed before the lists open
        // and stays alive for the whole check.
        FixedClock clock(now);
        Module m(d);
        // Both lists must compute 已交 the same way for the located house.
        for (Dataset *list : {&m.dm.houseList(), &m.dm.houseRegister()}) {
            list->open();
            QVERIFY(list->locate(QStringLiteral("地址"), house));
            QCOMPARE(list->field(QStringLiteral("已交")).asString(), paid);
            // An unpaid house must read NULL, not an empty string.
            QCOMPARE(list->field(QStringLiteral("已交")).isNull(), paid.isEmpty());
        }
        // Only the register carries the 押金 column; the list leaves it out.
        QVERIFY(m.dm.houseRegister().fieldIndex(QStringLiteral("押金")) >= 0);
        QVERIFY(m.dm.houseList().fieldIndex(QStringLiteral("押金")) < 0);
    }

    void paidUntilIsTheLatestPeriodEnd()
    {
        TestDatabase d;
        SmallLandlord::fill(d);
        // A bill added with a time of day still counts by its stored value.
        provision::Bill late = SmallLandlord::bill(8, QStringLiteral("B202"), QDate(2011, 4, 1));
        late.periodEnd = QDateTime(QDate(2011, 4, 30), QTime(15, 30));
        d.add().add(late);
        FixedClock clock(SmallLandlord::now());
        Module m(d);
        m.dm.houseRegister().open();
        // One expected value per register row in its order: a date without time for A101, the
        // timed end for B202, and empty for C303, which has no bills.
        const QStringList expected{"2011-04-30", "2011-04-30 15:30:00", ""};
        for (int row = 0; row < 3; ++row) {
            m.dm.houseRegister().moveTo(row);
            QCOMPARE(m.dm.houseRegister().field(QStringLiteral("租金交至")).asString(), expected.at(row));
        }
        m.dm.houseRegister().moveTo(2);
        // The house without bills reads NULL rather than empty text.
        QVERIFY(m.dm.houseRegister().field(QStringLiteral("租金交至")).isNull());
    }

    void choosingAHouseLoadsItsBills()
    {
        TestDatabase d;
        SmallLandlord::fill(d);
        Module m(d);
        // Opening the house list chooses its first house, which fires houseChosen and loads that
        // house's bills in one step.
        m.dm.houseList().open(); // opens on A101
        QCOMPARE(m.houseFields, QStringList({"A101", "王五"}));
        QVERIFY(m.dm.billList().isOpen());
        QCOMPARE(m.dm.billList().recordCount(), 4);
        // The current bill is the one with the highest number, 4, so the bill list is sorted
        // newest first.
        QCOMPARE(m.dm.billList().field(QStringLiteral("单号")).asInteger(), 4); // newest first
        QCOMPARE(m.billLoads, 1);

        // Each move of the house list reloads the bill list, so billLoads goes up by one per
        // house.
        m.dm.houseList().next(); // B202, two tenants
        QCOMPARE(m.houseFields, QStringList({"B202", "赵六,钱七"}));
        QCOMPARE(m.dm.billList().recordCount(), 3);
        QCOMPARE(m.billLoads, 2);

        // No bills: the hidden fields follow, the bill list is open and empty.
        m.dm.houseList().next();
        // A house without tenants or bills still fires houseChosen, with an empty tenant.
        QCOMPARE(m.houseFields, QStringList({"C303", ""}));
        QVERIFY(m.dm.billList().isOpen());
        QVERIFY(m.dm.billList().isEmpty());
        QVERIFY(m.dm.billList().eof());
        QVERIFY(m.messages.isEmpty());
    }

    void addressWithAQuoteFindsItsBills()
    {
        TestDatabase d;
        // The apostrophe in the address must be quoted inside the bill query. Otherwise the query
        // fails and its message lands in messages.
        const QString address = QStringLiteral("O'Hara路1号");
        d.add().add(provision::House{address, {}, QDate(2011, 1, 1), QDate(2012, 1, 1), 0, {}});
        d.add().add(SmallLandlord::bill(1, address, QDate(2011, 1, 1)));
        Module m(d);
        m.dm.houseList().open();
        QVERIFY(m.messages.isEmpty());
        QCOMPARE(m.dm.billList().recordCount(), 1);
        QCOMPARE(m.dm.billList().field(QStringLiteral("住址")).asString(), address);
    }

    void billQueryFailureIsShownAndLeavesTheListClosed()
    {
        TestDatabase d;
        SmallLandlord::fill(d);
        Module m(d);
        m.dm.houseList().open();
        // The bill table is dropped behind the module's back, after the first house's bills have
        // already loaded.
        d.db().execute(QStringLiteral("DROP TABLE 单据明细"));
        m.dm.houseList().next();
        // Exactly one message is reported, and it is the engine's own text.
        QCOMPARE(m.messages, QStringList({"no such table: 单据明细"}));
        // The bill list is left closed rather than still showing the previous house's bills.
        QVERIFY(!m.dm.billList().isOpen());
    }

    void nextBillNumber_data()
    {
        // The next number is one above the larger of the highest bill number and the number kept
        // in 已打印单号. Traced: filled bills alone give 8, a printed 9 gives 10, and bill 41 with a
        // printed 9 gives 42.
        QTest::addColumn<bool>("fill");
        QTest::addColumn<qint64>("extraNumber"); // 0: none
        QTest::addColumn<qint64>("printedNumber"); // kept by the file; -1: a file that keeps none
        QTest::addColumn<QString>("next");
        QTest::newRow("no bills at all") << false << qint64(0) << qint64(0) << "1";
        QTest::newRow("after the highest") << true << qint64(0) << qint64(0) << "8";
        QTest::newRow("whatever the house") << true << qint64(41) << qint64(0) << "42";
        QTest::newRow("above a number printed, its bill deleted since") << true << qint64(0) << qint64(9) << "10";
        QTest::newRow("printed below the highest") << true << qint64(41) << qint64(9) << "42";
        QTest::newRow("a file that keeps no printed number") << true << qint64(0) << qint64(-1) << "8";
    }
    void nextBillNumber()
    {
        QFETCH(bool, fill);
        QFETCH(qint64, extraNumber);
        QFETCH(qint64, printedNumber);
        QFETCH(QString, next);
        TestDatabase d;
        if (fill)
            SmallLandlord::fill(d);
        if (extraNumber)
            d.add().add(SmallLandlord::bill(extraNumber, QStringLiteral("C303"), QDate(2010, 1, 1)));
        // A positive value stores a printed number, a negative one drops the table, and 0 leaves
        // the table present but empty.
        if (printedNumber > 0)
            d.db().execute(QStringLiteral("INSERT INTO 已打印单号 (最大单号) VALUES (%1)").arg(printedNumber));
        if (printedNumber < 0)
            d.db().execute(QStringLiteral("DROP TABLE 已打印单号"));
        Module m(d);
        // Called twice to show that drawing a number stores nothing, so the second call returns
        // the same text.
        QCOMPARE(m.dm.CreateDH(), next);
        QCOMPARE(m.dm.CreateDH(), next); // drawing a number reserves nothing
    }

    // The consumption a reading is weighed against: a new bill's is that of
    // its house's newest bill, a stored bill's that of the bill before it
    // (by number, whatever was added later).
    void previousConsumption_data()
    {
        // Bills 31 to 33 for "O'Neil 1" are added below. Each meter holds the earlier reading,
        // then the later one. A new bill is weighed against bill 33: 1500-1200, 71-59 and 5-0,
        // giving 300|12|5.
        QTest::addColumn<QString>("address");
        QTest::addColumn<qint64>("number"); // the bill weighed; 0: a new one
        QTest::addColumn<QString>("used");  // 电费|水费|燃气; empty: no row
        QTest::newRow("new bill") << "O'Neil 1" << qint64(0) << "300|12|5";
        // Bill 32 is weighed against bill 31: 1000-0 for electricity, 50-0 for water, and 0 for
        // gas, because bill 31's gas reading is NULL.
        QTest::newRow("stored bill, not the newest") << "O'Neil 1" << qint64(32) << "1000|50|0";
        QTest::newRow("first bill of its house") << "O'Neil 1" << qint64(31) << "";
        QTest::newRow("house without bills") << "C303" << qint64(0) << "";
        // "O'Neil" is a strict prefix of "O'Neil 1" and must find nothing, so addresses match
        // exactly.
        QTest::newRow("another house's bills do not count") << "O'Neil" << qint64(0) << "";
    }
    void previousConsumption()
    {
        QFETCH(QString, address);
        QFETCH(qint64, number);
        QFETCH(QString, used);
        TestDatabase d;
        SmallLandlord::fill(d);
        const struct {
            qint64 number;
            provision::Meter electricity, water;
        } bills[] = {{31, {0, 1000}, {0, 50}}, {32, {1000, 1200}, {50, 59}}, {33, {1200, 1500}, {59, 71}}};
        for (const auto &b : bills) {
            provision::Bill bill = SmallLandlord::bill(b.number, QStringLiteral("O'Neil 1"), QDate(2011, 1, 1));
            bill.electricity = b.electricity;
            bill.water = b.water;
            // Only bill 33 records gas use, which makes the new-bill row's gas value 5.
            bill.gas = {0, b.number == 33 ? 5.0 : 0.0};
            d.add().add(bill);
        }
        // A NULL reading counts as 0.
        d.db().execute(QStringLiteral("UPDATE 单据明细 SET 燃气本月读数=NULL WHERE 单号=31"));
        Module m(d);
        // The bill's own IDS when it is stored, or 0 for a bill not yet saved.
        const QString key = number ? d.value(QStringLiteral("SELECT IDS FROM 单据明细 WHERE 单号=%1").arg(number)).toString()
                                   : QStringLiteral("0");
        const Rows rows = m.dm.previousConsumption(key.toLongLong(), address);
        QStringList shown;
        for (const char *field : {"电费实用", "水费实用", "燃气实用"})
            shown << QString::number(rows.field(QString::fromUtf8(field)).asFloat());
        // No row at all compares as an empty string, whatever the field reads return.
        QCOMPARE(rows.isEmpty() ? QString() : shown.join(u'|'), used);
    }

    // A bill never printed holds NULL: it lists as printed 0 times, the
    // filter of unprinted bills takes it, and its first print stores 1.
    void printCountNullReadsAsZero()
    {
        TestDatabase d;
        SmallLandlord::fill(d); // B202's first bill printed twice, the others never
        Module m(d);
        // Lists the bills the module's print list returns, as number:count in the module's order,
        // for one comparison per filter.
        const auto list = [&](const SqlText &condition) {
            const Rows rows = m.dm.printList(condition);
            QStringList shown;
            for (int row = 0; row < rows.count(); ++row)
                shown << rows.field(row, QStringLiteral("单号")).asString() + QLatin1Char(':')
                             + rows.field(row, QStringLiteral("Prn_Count")).asString();
            return shown.join(QLatin1Char(' '));
        };
        // Every NULL count shows as 0; only bill 5 was printed, twice.
        QCOMPARE(list(SqlText()), QStringLiteral("1:0 5:2 2:0 6:0 3:0 7:0 4:0"));
        // The unprinted filter keeps the NULL bills and drops bill 5.
        QCOMPARE(list(printCount::notPrintedCondition()), QStringLiteral("1:0 2:0 6:0 3:0 7:0 4:0"));

        // Together the two calls leave bills 1 and 6 at 1 and bill 5 at 3, so a count stored as
        // NULL becomes 1 on its first print.
        m.dm.countPrinted({{5, 6}, 1, {}});
        m.dm.countPrinted({{}, 1, {}});
        QCOMPARE(list(SqlText()), QStringLiteral("1:1 5:3 2:0 6:1 3:0 7:0 4:0"));
        // Bills 1 and 6 have left the unprinted filter now that they hold 1.
        QCOMPARE(list(printCount::notPrintedCondition()), QStringLiteral("2:0 3:0 7:0 4:0"));
    }

    void logRows_data()
    {
        // Each row gives the logged user, table, link id and message, and the text Log_msg must
        // end up holding.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("linkId");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        // Single quotes are removed from the message, even where the statement needed them.
        QTest::newRow("statement with quotes")
            << "张三" << "收款人" << "17" << "update 收款人 Set 收款人='李四',备注='' WHERE (IDS=17)"
            << "update 收款人 Set 收款人=李四,备注= WHERE (IDS=17)";
        QTest::newRow("link id and table stay as given")
            << "张三" << "单据明细" << "-1" << "'1','A101'" << "1,A101";
        // Quotes are removed only from the message; the user name keeps its apostrophe.
        QTest::newRow("user name with a quote is stored as typed")
            << "O'Neil" << "租金报表" << "" << "打印时间：2011年04月15日 10:00" << "打印时间：2011年04月15日 10:00";
        // The cut counts a double-byte character as 2 bytes: the x is 1 byte and 124 characters
        // add 248, for 249 in all. A 125th character would reach 251, past the 250 limit.
        QTest::newRow("cut at 250 bytes before a double-byte character")
            << "张三" << "房屋资料" << "" << QStringLiteral("x") + QString(200, QChar(0x623F))
            << QStringLiteral("x") + QString(124, QChar(0x623F));
        // Markers such as %1 in any argument must come through unchanged, never replaced by
        // another argument.
        QTest::newRow("place markers stay as typed")
            << "%1" << "房屋资料" << "%2" << "update 房屋资料 Set 备注='x%4y 涨10%1起 %L1 %%' WHERE (IDS=3)"
            << "update 房屋资料 Set 备注=x%4y 涨10%1起 %L1 %% WHERE (IDS=3)";
        // NUL characters are removed from both the table name and the message, and the row is
        // still written.
        QTest::newRow("a pasted NUL is left out, the row stays")
            << "张三" << QStringLiteral("房屋") + QChar(0) + QStringLiteral("资料") << "" << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
            << "ab";
        // Removing the ten quotes first leaves exactly 250 bytes, so none of the letters are cut.
        QTest::newRow("quotes go before the cut")
            << "张三" << "房屋资料" << "" << QString(10, '\'') + QString(250, 'a') << QString(250, 'a');
    }
    void logRows()
    {
        QFETCH(QString, user);
        QFETCH(QString, table);
        QFETCH(QString, linkId);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        TestDatabase d;
        FixedClock clock(SmallLandlord::now());
        Module m(d);
        // Set after the module is built, so the user name is read when the log row is written.
        m.state.LoginName = user;
        m.dm.AddLog(table, linkId, message, QStringLiteral("修改"));
        const Snapshot rows = d.db().query(QStringLiteral(
            "SELECT Log_date, Log_username, Log_table, Log_msg, Log_type, Log_linkID FROM LOGS"));
        QCOMPARE(rows.rowCount(), 1);
        const QList<QVariant> row = rows.row(0);
        // Log_date comes from the fixed clock, not the real time.
        QCOMPARE(row.at(0).toString(), QStringLiteral("2011-04-15 10:00:00"));
        QCOMPARE(row.at(1).toString(), user);
        // The stored table name must match the given one with its NULs removed.
        QCOMPARE(row.at(2).toString(), QString(table).remove(QChar(0)));
        QCOMPARE(row.at(3).toString(), stored);
        QCOMPARE(row.at(4).toString(), QStringLiteral("修改"));
        QCOMPARE(row.at(5).toString(), linkId);
    }

    void failedLogInsertIsSilent()
    {
        TestDatabase d;
        // Without LOGS every log insert fails. AddLog must neither throw (an escaped exception
        // fails the test) nor report a message.
        d.db().execute(QStringLiteral("DROP TABLE LOGS"));
        Module m(d);
        m.dm.AddLog(QStringLiteral("房屋资料"), QString(), QStringLiteral("x"), QStringLiteral("插入"));
        QVERIFY(m.messages.isEmpty());
    }

    // Every write of the module and its log row land together or not at
    // all, whichever of the two the engine refuses.
    void writesAndTheirLogRowsAreOneStep_data()
    {
        // Six writes times three refusal cases make eighteen rows.
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("table");
        const struct {
            const char *name;
            Write write;
            const char *table;
        } writes[] = {{"insert a house", Write::InsertHouse, "房屋资料"},
                      {"update a house", Write::UpdateHouse, "房屋资料"},
                      {"delete a house", Write::DeleteHouse, "房屋资料"},
                      {"add a bill", Write::AddBill, "单据明细"},
                      {"modify a bill", Write::ModifyBill, "单据明细"},
                      {"move a house's history", Write::MoveHistory, "单据明细"}};
        const struct {
            const char *name;
            const char *table; // "" the record's own table, null nothing
        } refusals[] = {{"nothing refused", nullptr}, {"log row refused", "LOGS"}, {"record refused", ""}};
        for (const auto &w : writes)
            for (const auto &r : refusals) {
                // A null refusal means nothing is refused, an empty one means the write's own
                // table, and any other name is refused as given.
                const QString refused = !r.table ? QString() : *r.table ? QString::fromLatin1(r.table)
                                                                        : QString::fromUtf8(w.table);
                QTest::addRow("%s, %s", w.name, r.name) << int(w.write) << refused << QString::fromUtf8(w.table);
            }
    }
    void writesAndTheirLogRowsAreOneStep()
    {
        QFETCH(int, write);
        QFETCH(QString, refused);
        QFETCH(QString, table);
        TestDatabase d;
        SmallLandlord::fill(d);
        FixedClock clock(SmallLandlord::now());
        Module m(d);
        m.state.LoginName = QStringLiteral("张三");
        // Three triggers make every insert, update and delete on the refused table abort with a
        // disk-full error, as a real write failure would.
        if (!refused.isEmpty())
            for (const char *when : {"INSERT", "UPDATE", "DELETE"})
                d.db().execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %1 ON \"%2\" BEGIN "
                                              "SELECT RAISE(ABORT, 'database or disk is full'); END")
                                   .arg(QLatin1String(when), refused));
        // Snapshots taken before the write, to compare against afterwards.
        const QString before = contents(d, table);
        const int logsBefore = d.count(QStringLiteral("LOGS"));

        bool threw = false;
        try {
            // The keys are the lowest IDS of A101 and of its first bill, which are the records
            // each write changes.
            runWrite(m.dm, Write(write), firstKey(d, QStringLiteral("房屋资料"), QStringLiteral("地址='A101'")),
                     firstKey(d, QStringLiteral("单据明细"), QStringLiteral("住址='A101'")));
        } catch (const DbError &) {
            threw = true;
        }

        // A DbError must surface exactly when a refusal was set, whichever table was refused.
        QCOMPARE(threw, !refused.isEmpty());
        if (refused.isEmpty()) {
            QVERIFY(contents(d, table) != before);
            QVERIFY(d.count(QStringLiteral("LOGS")) > logsBefore);
            // Every log row must carry the login name set on the state.
            QCOMPARE(d.value(QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_username<>'张三'")).toInt(), 0);
        } else {
            // A refused log row also undoes the record change, and a refused record leaves no log
            // row, so the two form one step.
            QCOMPARE(contents(d, table), before);
            QCOMPARE(d.count(QStringLiteral("LOGS")), logsBefore);
        }
    }

    // A save of a record another program deleted meanwhile is refused in
    // words and changes nothing, its log row included.
    void aSaveOfAVanishedRecordChangesNothing_data()
    {
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("words");
        QTest::newRow("house") << int(Write::UpdateHouse) << "房屋资料" << "这条资料已不在数据文件中";
        QTest::newRow("bill") << int(Write::ModifyBill) << "单据明细" << "这张单据已不在数据文件中";
    }
    void aSaveOfAVanishedRecordChangesNothing()
    {
        QFETCH(int, write);
        QFETCH(QString, table);
        QFETCH(QString, words);
        TestDatabase d;
        SmallLandlord::fill(d);
        Module m(d);
        const qint64 house = firstKey(d, QStringLiteral("房屋资料"), QStringLiteral("地址='A101'"));
        const qint64 bill = firstKey(d, QStringLiteral("单据明细"), QStringLiteral("住址='A101'"));
        // The row is deleted directly through the file, while the module still holds its key.
        d.db().execute(QStringLiteral("DELETE FROM \"%1\" WHERE IDS=%2")
                           .arg(table)
                           .arg(table == QLatin1String("房屋资料") ? house : bill));
        const QString before = contents(d, table);
        const int logsBefore = d.count(QStringLiteral("LOGS"));
        QString message;
        try {
            runWrite(m.dm, Write(write), house, bill);
        } catch (const DbError &e) {
            message = e.message();
        }
        // An empty message, meaning nothing was thrown, also fails here; QVERIFY2 prints what was
        // caught.
        QVERIFY2(message.contains(words), qPrintable(message));
        QCOMPARE(contents(d, table), before);
        QCOMPARE(d.count(QStringLiteral("LOGS")), logsBefore);
    }

    void pageKeysFollowTheirLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("table");
        QTest::newRow("houses") << "ADOF" << "房屋资料";
        QTest::newRow("tenants") << "ADOZH" << "租户资料";
        QTest::newRow("payees") << "ADOSKR" << "收款人";
    }
    void pageKeysFollowTheirLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, table);
        TestDatabase d;
        SmallLandlord::fill(d);
        Module m(d);
        // The list is found by its object name, so the names in the data rows must match the
        // module's child objects.
        Dataset *dataset = m.dm.findChild<Dataset *>(list);
        QVERIFY(dataset);
        // A pointer to the AppState key that this list keeps in step with its current record.
        qint64 AppState::*key = list == "ADOF" ? &AppState::HouseKey
                             : list == "ADOZH" ? &AppState::TenantKey : &AppState::PayeeKey;

        // One record: the key is its IDS.
        d.db().execute(QStringLiteral("DELETE FROM %1 WHERE IDS > (SELECT MIN(IDS) FROM %1)").arg(table));
        const int only = d.value(QStringLiteral("SELECT IDS FROM ") + table).toInt();
        dataset->open();
        // Opening the list writes the current record's IDS into its page key.
        QCOMPARE(m.state.*key, only);

        // An empty list leaves the key alone.
        m.state.*key = 99;
        d.db().execute(QStringLiteral("DELETE FROM ") + table);
        dataset->close();
        // Reopening an empty list must not touch the page key.
        dataset->open();
        QCOMPARE(m.state.*key, 99);
    }

    void rightsText_data()
    {
        // Each set bit adds its bracketed name, with a leading space, in bit order; 0 gives an
        // empty text.
        QTest::addColumn<qint64>("bits");
        QTest::addColumn<QString>("text");
        // Bits 1, 2 and 65536 give exactly three names. Bits without a name never appear.
        QTest::newRow("login, add, remember") << qint64(1 | 2 | 65536) << " [登录] [添加租金单据] [记住密码]";
        QTest::newRow("everything")
            << qint64(1 | 2 | 4 | 8 | 16 | 32 | 65536 | 131072)
            << " [登录] [添加租金单据] [修改租金单据] [删除租金单据] [管理基础资料] [查询报表] [记住密码] [自动登录]";
        QTest::newRow("nothing") << qint64(0) << "";
        QTest::newRow("automatic login alone") << qint64(131072) << " [自动登录]";
    }
    void rightsText()
    {
        QFETCH(qint64, bits);
        QFETCH(QString, text);
        TestDatabase d;
        d.add().add(provision::Payee{QStringLiteral("甲"), QStringLiteral("1"), bits, {}});
        Module m(d);
        // openLists must open the payee register, whose 权限 column is computed from the stored
        // bits.
        m.dm.openLists();
        QCOMPARE(m.dm.payeeRegister().field(QStringLiteral("权限")).asString(), text);
        // The password column reads back exactly as stored.
        QCOMPARE(m.dm.payeeRegister().field(QStringLiteral("PASS")).asString(), QStringLiteral("1"));
    }
};

// Supplies main() and runs every private slot. The moc include that follows is needed because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestDataModule)
#include "tst_data_module.moc"
