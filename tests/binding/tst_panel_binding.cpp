/*
 * Tests that BoundPanel bindings move values between Qt controls and table fields in a test
 * database file opened through TDM1. Each panel struct binds its widgets with a field name and a
 * tag. The free functions then build insert, update and delete statements from a panel, run them
 * together with a LOGS row, load a record into the panel, clear it or lock it. The tests pin that
 * typed text reaches the file as typed, that a write and its log row commit together, and that
 * empty fields load as empty. On bills they also pin that an update writes only controls tagged 3.
 */
#include "binding/bound_panel.h"
#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "platform/db/db_error.h"
#include "test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// The payee panel as the payee page lays it out: name, the seven rights
// boxes, remark, password and the report box, in this order.
struct PayeePanel {
    // The eight boxes all bind to QXII with their bit as the tag. The expected statements show
    // them written as one QXII column, after PASS, holding the sum of the checked tags.
    BoundPanel panel{QStringLiteral("收款人")};
    QLineEdit name, remark, password;
    // Indexes 0 to 6 are the rights boxes; index 7 is the report box, bound last.
    QCheckBox boxes[8];

    PayeePanel()
    {
        // These are the tags of the seven rights boxes in bind order; the report box gets 32.
        // Checking the boxes tagged 1 and 32 stores 1 + 32 = 33 in QXII.
        const int bits[] = {65536, 131072, 1, 2, 4, 8, 16};
        panel.bind(&name, QStringLiteral("收款人"), 3);
        for (int i = 0; i < 7; ++i)
            panel.bind(&boxes[i], QStringLiteral("QXII"), bits[i]);
        panel.bind(&remark, QStringLiteral("备注"), 3);
        panel.bind(&password, QStringLiteral("PASS"), 3);
        panel.bind(&boxes[7], QStringLiteral("QXII"), 32);
    }
    // Takes bit values, not box indexes. Each box is checked exactly when its tag is in the list,
    // so an empty list unchecks all eight.
    void check(const QList<int> &bits)
    {
        for (QCheckBox &box : boxes)
            box.setChecked(bits.contains(controlTag(&box)));
    }
};

// The house panel as the house page lays it out.
struct HousePanel {
    BoundPanel panel{QStringLiteral("房屋资料")};
    QLineEdit address, remark, deposit;
    QComboBox tenant;
    QDateTimeEdit start, end;

    HousePanel()
    {
        tenant.setEditable(true);
        panel.bind(&address, QStringLiteral("地址"), 3);
        panel.bind(&remark, QStringLiteral("备注"), 3);
        panel.bind(&tenant, QStringLiteral("目前租户"), 3);
        panel.bind(&start, QStringLiteral("起租日期"), 3);
        panel.bind(&end, QStringLiteral("结束日期"), 3);
        panel.bind(&deposit, QStringLiteral("押金"), 3);
    }
    // Puts the same text into the three text fields so they can be compared against one expected
    // value; the dates and the deposit are fixed.
    void fill(const QString &text)
    {
        address.setText(text);
        remark.setText(text);
        tenant.setEditText(text);
        start.setDate(QDate(2011, 1, 1));
        end.setDate(QDate(2012, 1, 1));
        deposit.setText(QStringLiteral("1000"));
    }
};

// A hint-bound panel with one control of each kind, as on the bill panel.
struct BillLikePanel {
    // words and total are bound with tag 2, and shownNumber with no field and tag 0. total and
    // shownNumber are painted silver, which clearAndEnable shows stay read-only when the panel is
    // enabled.
    BoundPanel panel{QStringLiteral("单据明细")};
    QLineEdit rent, remark, total, words, shownNumber;
    QComboBox issuer, rounding;
    QDateTimeEdit from;

    BillLikePanel()
    {
        issuer.setEditable(true);
        // The item index is the number written to SRNUM: billLoad expects a stored 2 to select the
        // third item, and an update writes SRNUM=2 back unquoted.
        rounding.addItems({"保留小数", "四舍五入", "小数全舍", "小数全入"});
        panel.bind(&rent, QStringLiteral("房租"), 3);
        panel.bind(&remark, QStringLiteral("备注"), 3);
        panel.bind(&words, QStringLiteral("合计大写"), 2);
        panel.bind(&total, QStringLiteral("合计金额"), 2);
        panel.bind(&from, QStringLiteral("租金日期"), 3);
        panel.bind(&issuer, QStringLiteral("开票人"), 3);
        panel.bind(&shownNumber, QString(), 0);
        panel.bind(&rounding, QStringLiteral("SRNUM"), 3);
        paintSilver(&total);
        paintSilver(&shownNumber);
    }
};

// Returns the first row, or an empty list when the query finds none, so a compare fails on a
// missing row instead of reading past the end.
QList<QVariant> row(TestDatabase &d, const QString &sql)
{
    const Snapshot s = d.db().query(sql);
    return s.rowCount() == 0 ? QList<QVariant>() : s.row(0);
}

} // namespace

class TestPanelBinding : public QObject {
    Q_OBJECT
private slots:
    void payeeInsert_data()
    {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("stored");
        QTest::newRow("login and reports")
            << QList<int>{1, 32} << "INSERT INTO 收款人(收款人,备注,PASS,QXII) VALUES ('王五','出纳','pw',33)" << 33;
        QTest::newRow("no box checked still writes the bits")
            << QList<int>{} << "INSERT INTO 收款人(收款人,备注,PASS,QXII) VALUES ('王五','出纳','pw',0)" << 0;
    }
    void payeeInsert()
    {
        QFETCH(QList<int>, checked);
        QFETCH(QString, sql);
        QFETCH(int, stored);
        TestDatabase d;
        TDM1 dm(d.path());
        PayeePanel p;
        p.name.setText(QStringLiteral("王五"));
        p.remark.setText(QStringLiteral("出纳"));
        p.password.setText(QStringLiteral("pw"));
        p.check(checked);
        // The statement is checked as text before it runs. Its LOGS row keeps the same text with
        // the apostrophes removed, and an insert leaves Log_linkID empty.
        QCOMPARE(insertStatement(p.panel), sql);
        InsertFromPanel(p.panel, dm);
        QCOMPARE(row(d, "SELECT 收款人, 备注, PASS, QXII FROM 收款人"),
                 QList<QVariant>({"王五", "出纳", "pw", stored}));
        QCOMPARE(row(d, "SELECT Log_table, Log_type, Log_linkID, Log_msg FROM LOGS"),
                 QList<QVariant>({"收款人", "插入", "", QString(sql).remove('\'')}));
    }

    void payeeUpdateWritesEveryFieldAndTheBits()
    {
        TestDatabase d;
        // The payee starts with the six low bits set (63); checking the boxes tagged 1 and 16 must
        // replace them with 17, not add to them.
        const qint64 key = d.add().add(provision::Payee{QStringLiteral("甲"), QStringLiteral("1"), 63, {}});
        TDM1 dm(d.path());
        PayeePanel p;
        p.name.setText(QStringLiteral("甲"));
        p.remark.setText(QStringLiteral("改"));
        p.password.setText(QStringLiteral("2"));
        p.check({1, 16});
        p.panel.tag = key;
        const QString sql = updateStatement(p.panel);
        // A payee update writes every bound field, even the unchanged name, and selects the row by
        // IDS.
        QCOMPARE(sql, QStringLiteral("update 收款人 Set 收款人='甲',备注='改',PASS='2',QXII=17 WHERE (IDS=%1)").arg(key));
        UpdateFromPanel(p.panel, dm);
        QCOMPARE(row(d, "SELECT 备注, PASS, QXII FROM 收款人"), QList<QVariant>({"改", "2", 17}));
        QCOMPARE(row(d, "SELECT Log_type, Log_linkID FROM LOGS"), QList<QVariant>({"修改", QString::number(key)}));
    }

    // A quote typed into a register field is stored as typed and changes
    // no other field; only the log drops it.
    void typedQuotesAreStoredAsTyped()
    {
        TestDatabase d;
        TDM1 dm(d.path());
        PayeePanel p;
        // The apostrophes, and a remark shaped like the rest of a statement, must each land in
        // their own field; QXII stays 1, the one bit checked below.
        p.name.setText(QStringLiteral("O'Brien"));
        p.remark.setText(QStringLiteral("x',QXII=65599,备注='"));
        p.password.setText(QStringLiteral("p'w"));
        p.check({1});
        InsertFromPanel(p.panel, dm);
        QCOMPARE(row(d, "SELECT 收款人, 备注, PASS, QXII FROM 收款人"),
                 QList<QVariant>({"O'Brien", "x',QXII=65599,备注='", "p'w", 1}));
        // The update is keyed by the inserted row's IDS, read back from the file.
        p.panel.tag = d.value(QStringLiteral("SELECT IDS FROM 收款人")).toLongLong();
        p.remark.setText(QStringLiteral("it's"));
        UpdateFromPanel(p.panel, dm);
        QCOMPARE(row(d, "SELECT 收款人, 备注, QXII FROM 收款人"), QList<QVariant>({"O'Brien", "it's", 1}));
        QVERIFY(!d.value(QStringLiteral("SELECT group_concat(Log_msg) FROM LOGS")).toString().contains('\''));
    }

    void refusedStatementsLogNothing()
    {
        TestDatabase d;
        d.add().add(provision::Payee{QStringLiteral("甲"), QStringLiteral("1"), 1, {}});
        // The trigger refuses every delete on 收款人 with its own message, which must come back as
        // the DbError message.
        d.db().execute(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON 收款人 BEGIN SELECT RAISE(ABORT, '不能删除'); END"));
        TDM1 dm(d.path());
        PayeePanel p;
        p.name.setText(QStringLiteral("甲")); // a duplicate name
        // Neither the refused insert nor the refused delete may leave a row in LOGS, as the counts
        // at the end check.
        QVERIFY_THROWS_EXCEPTION(DbError, InsertFromPanel(p.panel, dm));
        p.panel.tag = 1;
        try {
            DeleteFromPanel(p.panel, dm);
            QFAIL("the refusal must reach the page");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("不能删除"));
        }
        QCOMPARE(d.count(QStringLiteral("收款人")), 1);
        QCOMPARE(d.count(QStringLiteral("LOGS")), 0);
    }

    void deleteLogsEvenAVanishedKey_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("existing row") << true;
        QTest::newRow("key already gone") << false;
    }
    void deleteLogsEvenAVanishedKey()
    {
        QFETCH(bool, exists);
        TestDatabase d;
        SmallLandlord::fill(d);
        TDM1 dm(d.path());
        BillLikePanel p;
        // Key 3 exists among SmallLandlord's seven bills and 99 does not. Either way the delete
        // runs without error and writes one log row holding the key and the statement text.
        p.panel.tag = exists ? 3 : 99;
        DeleteFromPanel(p.panel, dm);
        QCOMPARE(d.count(QStringLiteral("单据明细")), exists ? 6 : 7);
        QCOMPARE(row(d, "SELECT Log_table, Log_type, Log_linkID, Log_msg FROM LOGS"),
                 QList<QVariant>({"单据明细", "删除", QString::number(p.panel.tag),
                                  QStringLiteral("DELETE from 单据明细 where ids=%1").arg(p.panel.tag)}));
    }

    // Whatever a user types or pastes reaches the file as typed through
    // every write of the panels (the bill panel turns apostrophes into
    // commas, as it shows); only a NUL, which no statement can carry, is
    // left out. No write loses its log row.
    void typedTextIsStoredAsTypedThroughEveryWrite_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quotes") << QStringLiteral("O'Brien's ''x'' \"y\"");
        QTest::newRow("place markers %1 to %4") << QStringLiteral("x%4y 优惠%2 涨10%1起 %3");
        QTest::newRow("localised place marker") << QStringLiteral("%L1 %L2");
        QTest::newRow("doubled percent") << QStringLiteral("100%% 满");
        QTest::newRow("lone percent") << QStringLiteral("%");
        QTest::newRow("backslashes") << QStringLiteral("C:\\租户\\");
        QTest::newRow("pasted NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("emoji") << QStringLiteral("房\U0001F3E0租😀");
        QTest::newRow("ten thousand characters") << QString(10000, QChar(0x623F)) + QStringLiteral("%1'");
    }
    void typedTextIsStoredAsTypedThroughEveryWrite()
    {
        QFETCH(QString, typed);
        // A NUL is the only character expected to be lost. Bill fields also expect every
        // apostrophe turned into a comma, so O'Brien becomes O,Brien.
        const QString stored = QString(typed).remove(QChar(0));
        const QString storedOnBill = QString(stored).replace('\'', ',');
        TestDatabase d;
        TDM1 dm(d.path());

        HousePanel house;
        house.fill(typed);
        InsertFromPanel(house.panel, dm);
        QCOMPARE(row(d, "SELECT 地址, 备注, 目前租户 FROM 房屋资料"), QList<QVariant>({stored, stored, stored}));
        house.panel.tag = d.value(QStringLiteral("SELECT IDS FROM 房屋资料")).toLongLong();
        house.remark.setText(typed + QStringLiteral("改"));
        UpdateFromPanel(house.panel, dm);
        QCOMPARE(row(d, "SELECT 地址, 备注 FROM 房屋资料"), QList<QVariant>({stored, stored + QStringLiteral("改")}));

        BillLikePanel bill;
        bill.remark.setText(typed);
        bill.issuer.setEditText(typed);
        bill.rent.setText(QStringLiteral("800"));
        bill.total.setText(QStringLiteral("800.00"));
        // A key of -1 makes saveBill insert; the update below passes the stored IDS instead.
        dm.saveBill(-1, billInsertValues(bill.panel));
        QCOMPARE(row(d, "SELECT 备注, 开票人 FROM 单据明细"), QList<QVariant>({storedOnBill, storedOnBill}));
        bill.remark.setText(typed);
        // Tag 3 marks the remark as changed, so billUpdateValues writes it;
        // billUpdateWritesChangedControlsOnly shows that controls with other tags are left out.
        setControlTag(&bill.remark, 3);
        const qint64 billKey = d.value(QStringLiteral("SELECT IDS FROM 单据明细")).toLongLong();
        dm.saveBill(billKey, billUpdateValues(bill.panel));
        QCOMPARE(d.value(QStringLiteral("SELECT 备注 FROM 单据明细")).toString(), storedOnBill);

        // The house's bills are found by the address as typed.
        d.db().execute(QStringLiteral("UPDATE 单据明细 SET 住址=(SELECT 地址 FROM 房屋资料)"));
        // typed may still hold a NUL that the stored address lacks, yet exactly one bill must be
        // found.
        dm.openBillsOf(typed);
        QCOMPARE(dm.billList().recordCount(), 1);

        // One log row per write, in order: house insert, house update, bill insert and bill
        // update, each with its own type text.
        QCOMPARE(d.value(QStringLiteral("SELECT group_concat(Log_type) FROM LOGS")).toString(),
                 QStringLiteral("插入,修改,添加,修改"));
    }

    // A write and its log row land together or not at all: when the log
    // cannot take the row, the write is undone and the page hears why.
    void aWriteWithoutItsLogRowIsUndone_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("insert") << "insert";
        QTest::newRow("update") << "update";
        QTest::newRow("delete") << "delete";
    }
    void aWriteWithoutItsLogRowIsUndone()
    {
        QFETCH(QString, write);
        TestDatabase d;
        const qint64 key = d.add().add(provision::House{QStringLiteral("A101"), {}, QDate(2011, 1, 1), QDate(2012, 1, 1), 1000, QStringLiteral("原")});
        // Every LOGS insert now aborts, so each write's log row fails, and the test expects the
        // write itself to be undone with it.
        d.db().execute(QStringLiteral("CREATE TRIGGER full_log BEFORE INSERT ON LOGS BEGIN SELECT RAISE(ABORT, '日志写不进去'); END"));
        TDM1 dm(d.path());
        HousePanel house;
        house.fill(QStringLiteral("B202"));
        house.panel.tag = key;
        // Kept as a lambda so the same write can run again once the trigger is dropped.
        const auto run = [&] {
            if (write == "insert")
                InsertFromPanel(house.panel, dm);
            else if (write == "update")
                UpdateFromPanel(house.panel, dm);
            else
                DeleteFromPanel(house.panel, dm);
        };
        try {
            run();
            QFAIL("the failed log row must fail the write");
        } catch (const DbError &error) {
            QCOMPARE(error.message(), QStringLiteral("日志写不进去"));
        }
        // The house table must still hold only the original row: no B202 inserted, address and
        // remark not updated, and the row not deleted.
        QCOMPARE(row(d, "SELECT group_concat(地址), group_concat(备注) FROM 房屋资料"), QList<QVariant>({"A101", "原"}));
        // Once the log takes rows again, the same write goes through; a
        // transaction left open would hold the file against the DROP.
        d.db().execute(QStringLiteral("DROP TRIGGER full_log"));
        run();
        // Exactly one log row is expected, because the failed attempt left none.
        QCOMPARE(d.count(QStringLiteral("LOGS")), 1);
    }

    // The program killed at any moment of a run of saves leaves every saved
    // row with its log row: the two are one transaction on disk.
    void aKilledProgramLeavesNoWriteWithoutItsLogRow()
    {
        TestDatabase d;
        // A fixed seed makes the kill delays the same on every run.
        QRandomGenerator random(20111215);
        for (int kill = 0; kill < 8; ++kill) {
            QProcess writer;
            // Each round starts a fresh tv_write_burst with the database folder and the round
            // number. It then waits for a house row whose remark is that number, so the kill lands
            // while the writer is saving.
            writer.start(qEnvironmentVariable("TENVORA_BIN_DIR") + QStringLiteral("/tv_write_burst"), {d.folder(), QString::number(kill)});
            QVERIFY(writer.waitForStarted());
            QElapsedTimer started;
            started.start();
            while (d.value(QStringLiteral("SELECT count(*) FROM 房屋资料 WHERE 备注=") + QString::number(kill)).toInt() == 0) {
                // The wait gives up after 20 seconds and reports the writer's error output.
                QVERIFY2(started.elapsed() < 20000, writer.readAllStandardError().constData());
                QTest::qWait(5);
            }
            // bounded(5, 60) draws 5 to 59 ms, so the kills land at varying points of the burst.
            QTest::qWait(random.bounded(5, 60));
            writer.kill();
            writer.waitForFinished();
        }
        // Each round saves at least one row before its kill, so more than eight rows means at
        // least one round got past its first save.
        QVERIFY(d.count(QStringLiteral("房屋资料")) > 8);
        // Equal counts of house and log rows are taken to mean that every committed save kept its
        // log row, whatever moment each kill hit.
        QCOMPARE(d.count(QStringLiteral("LOGS")), d.count(QStringLiteral("房屋资料")));
        // SQLite's integrity check returns the single text ok when it finds no problem in the
        // file.
        QCOMPARE(d.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A field that is empty in the record never shows, nor writes back,
    // what the panel showed for the record before.
    void anEmptyDateNeverTakesTheDateShownBefore()
    {
        TestDatabase d;
        d.add().add(provision::House{QStringLiteral("A101"), {}, QDate(2011, 1, 1), QDate(2012, 6, 30), 1000, {}});
        // The second house has no end date. The register opens on the first house, so a date is
        // already shown when the blank one loads.
        const qint64 open = d.add().add(provision::House{QStringLiteral("B202"), {}, QDate(2011, 2, 1), QDate(), 1000, {}});
        TDM1 dm(d.path());
        dm.houseRegister().open();
        HousePanel house;
        LoadPanel(house.panel, dm.houseRegister());
        QCOMPARE(house.end.date(), QDate(2012, 6, 30));
        dm.houseRegister().next();
        LoadPanel(house.panel, dm.houseRegister());
        // After moving to B202, the end picker must show no date rather than 2012-06-30 from the
        // row before, while the start picker still shows a date.
        QVERIFY(showsNoDate(&house.end));
        QVERIFY(!showsNoDate(&house.start));
        house.panel.tag = open;
        house.remark.setText(QStringLiteral("只改备注"));
        UpdateFromPanel(house.panel, dm);
        QCOMPARE(row(d, "SELECT 起租日期, 结束日期 IS NULL, 备注 FROM 房屋资料 WHERE 地址='B202'"),
                 QList<QVariant>({"2011-02-01", 1, "只改备注"}));
        // The blank end is written as NULL, right after the quoted start.
        QVERIFY(insertStatement(house.panel).contains(QStringLiteral("'2011-02-01',NULL,'1000'")));

        // Passing through keeps it blank; starting to pick starts from today,
        // not from the picker's minimum.
        FixedClock fixed(SmallLandlord::now());
        QTest::keyClick(&house.end, Qt::Key_Tab);
        QVERIFY(showsNoDate(&house.end));
        QTest::mouseClick(&house.end, Qt::LeftButton);
        QCOMPARE(house.end.date(), SmallLandlord::now().date());
        // A cleared panel starts from today too.
        showNoDate(&house.end);
        // ClearPanel with true sets a date picker to today, as clearAndEnable also checks, so the
        // blank shown just before is gone.
        ClearPanel(house.panel, true);
        QVERIFY(!showsNoDate(&house.end));
    }

    void anEmptyBillFieldNeverTakesTheValueShownBefore()
    {
        TestDatabase d;
        provision::Bill older = SmallLandlord::bill(1, QStringLiteral("A101"), QDate(2011, 3, 1));
        // Rounding 2 on the older bill gives the list a nonzero index to carry over; the newer
        // bill's SRNUM, 租金日期 and 备注 are set to NULL next.
        older.rounding = 2;
        d.add().add(older);
        const qint64 newer = d.add().add(SmallLandlord::bill(2, QStringLiteral("A101"), QDate(2011, 4, 1)));
        d.db().execute(QStringLiteral("UPDATE 单据明细 SET SRNUM=NULL, 租金日期=NULL, 备注=NULL WHERE IDS=") + QString::number(newer));
        TDM1 dm(d.path());
        BillLikePanel p;
        // Every move through the list reloads the panel. false loads it as not editing, which
        // billLoad shows is needed for any value to load.
        dm.billList().setAfterScroll([&](Dataset &bills) { CDS1AfterScroll(p.panel, bills, false); });
        dm.openBillsOf(QStringLiteral("A101"));
        dm.billList().next(); // the older bill
        QCOMPARE(p.rounding.currentIndex(), 2);
        p.remark.setText(QStringLiteral("shown before"));
        dm.billList().first(); // the newer one, with its empty fields
        QCOMPARE(p.rounding.currentIndex(), 0); // an empty number reads as 0
        QVERIFY(showsNoDate(&p.from));
        QCOMPARE(p.remark.text(), QString());
        setControlTag(&p.from, 3);
        // With only the date picker tagged 3, the update writes just its NULL.
        QCOMPARE(BillUpdateSQL(p.panel, newer).sql, QStringLiteral("update 单据明细 Set 租金日期=NULL where ids=") + QString::number(newer));
    }

    void loadPanelFillsBoundControlsOnly()
    {
        TestDatabase d;
        d.add().add(provision::Payee{QStringLiteral("甲"), QStringLiteral("pw"), 1 | 16 | 65536, QStringLiteral("备")});
        TDM1 dm(d.path());
        dm.payeeRegister().open();
        PayeePanel p;
        // Tag 1 makes LoadPanel skip the control, so it keeps the text set next.
        setControlTag(&p.password, 1); // not bound: stays as it is
        p.password.setText(QStringLiteral("keep"));
        LoadPanel(p.panel, dm.payeeRegister());
        QCOMPARE(p.name.text(), QStringLiteral("甲"));
        QCOMPARE(p.remark.text(), QStringLiteral("备"));
        QCOMPARE(p.password.text(), QStringLiteral("keep"));
        QList<int> checked;
        for (QCheckBox &box : p.boxes)
            if (box.isChecked())
                checked << controlTag(&box);
        // The order follows the boxes' bind order, not bit size: 65536 is bound before 1 and 16.
        QCOMPARE(checked, QList<int>({65536, 1, 16}));
        QCOMPARE(controlTag(&p.name), 3); // loading changes no tag

        // A date picker takes the date and keeps its time of day.
        BoundPanel house(QStringLiteral("房屋资料"));
        QDateTimeEdit start(QDateTime(QDate(2000, 1, 1), QTime(14, 30)));
        QComboBox tenant; // pick-only, bound by its text
        // The second item holds a comma; the expected index 1 shows the loaded text is matched
        // against whole items.
        tenant.addItems({"王五", "赵六,钱七"});
        house.bind(&start, QStringLiteral("起租日期"), 3);
        house.bind(&tenant, QStringLiteral("目前租户"), 3);
        SmallLandlord::fill(d);
        dm.houseRegister().open();
        dm.houseRegister().next();
        LoadPanel(house, dm.houseRegister());
        // The record's date replaces only the date part; the 14:30 set above stays.
        QCOMPARE(start.dateTime(), QDateTime(QDate(2011, 1, 1), QTime(14, 30)));
        QCOMPARE(tenant.currentIndex(), 1);

        // A control bound to a field the register lacks makes LoadPanel throw DbError.
        house.bind(new QLineEdit(&house), QStringLiteral("没有的字段"), 3);
        QVERIFY_THROWS_EXCEPTION(DbError, LoadPanel(house, dm.houseRegister()));
    }

    void clearAndEnable()
    {
        FixedClock fixed(SmallLandlord::now());
        BillLikePanel p;
        p.rent.setText(QStringLiteral("800"));
        p.total.setText(QStringLiteral("800.00"));
        p.from.setDateTime(QDateTime(QDate(2000, 1, 1), QTime(8, 15)));
        // Clearing with true empties the text, sets pickers to today with their time kept, leaves
        // the list unselected (-1) and puts every tag back to 3.
        ClearPanel(p.panel, true);
        QCOMPARE(p.rent.text(), QString());
        QCOMPARE(p.total.text(), QString());
        QVERIFY(!p.total.isReadOnly()); // clearing unlocks every control, silver too
        QCOMPARE(p.from.dateTime(), QDateTime(SmallLandlord::now().date(), QTime(8, 15)));
        QCOMPARE(p.rounding.currentIndex(), -1);
        QCOMPARE(controlTag(&p.rent), 3);

        // Locked again by hand, to check that enabling leaves a silver control read-only.
        p.total.setReadOnly(true);
        EnablePanel(p.panel, true);
        QVERIFY(!p.rent.isReadOnly());
        QVERIFY(p.total.isReadOnly()); // silver stays display-only
        QVERIFY(p.issuer.isEnabled());
        EnablePanel(p.panel, false);
        QVERIFY(p.rent.isReadOnly());
        // Lists and pickers lock read-only, still drawn enabled; a locked
        // list ignores the keys that would pick from it.
        QVERIFY(p.issuer.isEnabled() && p.issuer.lineEdit()->isReadOnly());
        QVERIFY(p.from.isEnabled() && p.from.isReadOnly());
        // A locked list ignores Down; once the panel is enabled, the same key picks the first
        // item.
        QTest::keyClick(&p.rounding, Qt::Key_Down);
        QCOMPARE(p.rounding.currentIndex(), -1);
        EnablePanel(p.panel, true);
        QVERIFY(!p.issuer.lineEdit()->isReadOnly() && !p.from.isReadOnly());
        QTest::keyClick(&p.rounding, Qt::Key_Down);
        QCOMPARE(p.rounding.currentIndex(), 0);

        // Check boxes have no read-only state: locked, they are disabled.
        PayeePanel payee;
        // ClearPanel with false also locks the panel: text boxes go read-only and check boxes are
        // disabled.
        ClearPanel(payee.panel, false);
        QVERIFY(payee.name.isReadOnly() && !payee.boxes[0].isEnabled());
        EnablePanel(payee.panel, true);
        QVERIFY(!payee.name.isReadOnly() && payee.boxes[0].isEnabled());
    }

    void billInsertWritesEveryBoundControl()
    {
        BillLikePanel p;
        p.rent.setText(QStringLiteral("800"));
        p.remark.setText(QStringLiteral("房东's 备注"));
        p.words.setText(QStringLiteral(" 捌 佰 元 整"));
        p.total.setText(QStringLiteral("800.00"));
        p.from.setDateTime(QDateTime(QDate(2011, 4, 1), QTime(9, 30)));
        p.issuer.setEditText(QStringLiteral("张'三"));
        p.rounding.setCurrentIndex(2);
        // Building the insert rewrites apostrophes to commas in the controls themselves, writes
        // the date with its time, and writes SRNUM unquoted.
        const BillStatement s = BillInsertSQL(p.panel);
        QVERIFY(s.anyControl);
        QCOMPARE(s.sql, QStringLiteral("INSERT INTO 单据明细 (房租,备注,合计大写,合计金额,租金日期,开票人,SRNUM) VALUES "
                                       "('800','房东,s 备注',' 捌 佰 元 整','800.00','2011-04-01 09:30:00','张,三',2)"));
        QCOMPARE(p.remark.text(), QStringLiteral("房东,s 备注"));
        QCOMPARE(p.issuer.currentText(), QStringLiteral("张,三"));

        // At midnight the date is written without a time, and no selection writes SRNUM as -1.
        p.from.setTime(QTime(0, 0));
        p.rounding.setCurrentIndex(-1);
        QVERIFY(BillInsertSQL(p.panel).sql.endsWith(QStringLiteral("'2011-04-01','张,三',-1)")));
    }

    void billUpdateWritesChangedControlsOnly()
    {
        BillLikePanel p;
        // Moving every tag from 3 to 2 leaves nothing to write, which anyControl reports as false.
        for (const BoundPanel::Control &c : p.panel.controls())
            if (controlTag(c.widget) == 3)
                setControlTag(c.widget, 2);
        BillStatement none = BillUpdateSQL(p.panel, 7);
        QVERIFY(!none.anyControl);

        p.rent.setText(QStringLiteral("900"));
        setControlTag(&p.rent, 3);
        p.from.setDateTime(QDateTime(QDate(2011, 5, 1), QTime(9, 30)));
        setControlTag(&p.from, 3);
        p.rounding.setCurrentIndex(1);
        setControlTag(&p.rounding, 3);
        const BillStatement s = BillUpdateSQL(p.panel, 7);
        QVERIFY(s.anyControl);
        // Only the three controls tagged 3 appear, in bind order. Unlike the insert, the update
        // writes 租金日期 as a date only, dropping the 09:30.
        QCOMPARE(s.sql, QStringLiteral("update 单据明细 Set 房租='900',租金日期='2011-05-01',SRNUM=1 where ids=7"));
    }

    void billLoad_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("loads");
        QTest::newRow("stored bill") << "stored" << true;
        QTest::newRow("page editing") << "editing" << false;
        QTest::newRow("pending new row") << "pending" << false;
        QTest::newRow("past the end") << "end" << false;
        QTest::newRow("closed list") << "closed" << false;
    }
    void billLoad()
    {
        QFETCH(QString, situation);
        QFETCH(bool, loads);
        TestDatabase d;
        provision::Bill bill = SmallLandlord::bill(42, QStringLiteral("A101"), QDate(2011, 4, 1));
        bill.periodStart = QDateTime(QDate(2011, 4, 1), QTime(9, 30));
        bill.rounding = 2;
        bill.remark = QStringLiteral("押一付三");
        d.add().add(bill);
        TDM1 dm(d.path());
        BillLikePanel p;
        dm.openBillsOf(QStringLiteral("A101"));
        // editing is passed to CDS1AfterScroll below; pending, end and closed leave the list on no
        // stored row.
        if (situation == "pending")
            dm.billList().insert();
        else if (situation == "end")
            dm.billList().next();
        else if (situation == "closed")
            dm.billList().close();
        // Tagged 3 before loading, so the test can see a load set them to 2; when nothing loads,
        // rent keeps its tag 3.
        setControlTag(&p.total, 3);
        setControlTag(&p.words, 3);
        CDS1AfterScroll(p.panel, dm.billList(), situation == "editing");
        QCOMPARE(p.remark.text(), loads ? QStringLiteral("押一付三") : QString());
        if (!loads) {
            QCOMPARE(controlTag(&p.rent), 3);
            return;
        }
        QCOMPARE(p.rent.text(), QStringLiteral("800"));
        QCOMPARE(p.total.text(), QStringLiteral("800")); // stored as a number
        QCOMPARE(p.rounding.currentIndex(), 2); // the third item
        QCOMPARE(p.issuer.currentText(), QStringLiteral("张三"));
        QCOMPARE(p.from.dateTime(), QDateTime(QDate(2011, 4, 1), QTime(9, 30)));
        for (QWidget *w : {static_cast<QWidget *>(&p.rent), static_cast<QWidget *>(&p.total),
                           static_cast<QWidget *>(&p.words), static_cast<QWidget *>(&p.rounding)})
            QCOMPARE(controlTag(w), 2);
        // The control bound to no field keeps tag 0.
        QCOMPARE(controlTag(&p.shownNumber), 0);
        // Written back, the rounding mode is the number again, unquoted.
        setControlTag(&p.rounding, 3);
        QCOMPARE(BillUpdateSQL(p.panel, 1).sql, QStringLiteral("update 单据明细 Set SRNUM=2 where ids=1"));
    }

    void billLoadStopsAtAMissingField()
    {
        TestDatabase d;
        d.add().add(SmallLandlord::bill(1, QStringLiteral("A101"), QDate(2011, 4, 1)));
        TDM1 dm(d.path());
        BoundPanel panel(QStringLiteral("单据明细"));
        QLineEdit rent, missing, remark;
        panel.bind(&rent, QStringLiteral("房租"), 3);
        panel.bind(&missing, QStringLiteral("Prn_Count"), 3); // not in the list
        panel.bind(&remark, QStringLiteral("备注"), 3);
        remark.setText(QStringLiteral("shown before"));
        dm.openBillsOf(QStringLiteral("A101"));
        // No exception is expected here: this load stops at the missing field, unlike LoadPanel,
        // which throws DbError.
        CDS1AfterScroll(panel, dm.billList(), false);
        QCOMPARE(rent.text(), QStringLiteral("800")); // reached before the missing field
        QCOMPARE(remark.text(), QStringLiteral("shown before")); // not reached
    }
};

QTEST_MAIN(TestPanelBinding)
#include "tst_panel_binding.moc"
