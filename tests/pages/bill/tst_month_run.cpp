/*
 * Tests the month run, which loads the houses that fall due within a number of days into a
 * MonthRunModel, takes each house's new meter readings, and stores all ticked houses' new bills in
 * one batch through MonthRunWindow or TDM1::saveNewBills. Most tests build a fresh database with
 * the landlord fixture, open a RunDesk, and answer the dialogs in advance with MessageScript or
 * onNextModal. They then compare the stored bills and logs, either with counts taken before the
 * run or with a second desk that added the same bill on the bill page. Other tests change rows in
 * the database while a run is open, or kill a separate saver process during its save, to show a
 * run stores all of its bills or none. After every test, cleanup fails it if a dialog the test
 * scripted never opened.
 */
#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "dialogs/message_box.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "pages/bill/month_run_model.h"
#include "pages/bill/month_run_window.h"
#include "platform/db/date_text.h"
#include "platform/db/sql_text.h"
#include "main_desk.h"
#include "pages/format/print_progress_window.h"
#include "pdf_words.h"
#include "message_script.h"
#include "another_copy.h"
#include "busy_writer.h"
#include "modal_driver.h"

#include <QtTest>

#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTableView>

namespace {

// The small landlord, and D404 whose newest bill differs from the others in
// everything a new bill carries over (limits, rounding, fees, a remark with
// a quote, another payee and issuer); it is paid up to 2011-04-14.
void landlord(TestDatabase &d)
{
    using namespace provision;
    // SmallLandlord supplies the other houses and bills 1 to 8. D404 is added here with its own
    // newest bill, built from the bill-8 template and then overridden field by field.
    SmallLandlord::fill(d);
    d.add().add(House{QStringLiteral("D404"), QStringLiteral("孙八"), QDate(2011, 1, 1), QDate(2012, 1, 1), 500, {}});
    Bill b = SmallLandlord::bill(8, QStringLiteral("D404"), QDate(2011, 3, 15));
    // This end date puts D404 after B202 (paid to 03-31) and before A101 (paid to 04-30), which is
    // the order the housesDue cases rely on.
    b.periodEnd = QDateTime(QDate(2011, 4, 14), QTime(0, 0));
    b.rent = 750.5;
    b.sanitation = 10;
    b.internet = 35;
    // The single quote makes both the run and the page quote the remark as an SQL literal, so a
    // difference in quoting shows in prefillIsWhatAddShows.
    b.remark = QStringLiteral("押'一付三");
    // The first two figures are last and this month's readings, and the third is the price with a
    // limit of 100 (see typingGoesDownTheColumn). The current reading 1520.5 is what the next bill
    // carries over as last month's.
    b.electricity = {1200, 1520.5, 0.58, 100, 0.88, 200};
    b.water = {80, 88, 3.1, 10, 4, 24.8};
    b.gas = {20, 30, 2.28, 5, 3.05, 25};
    b.rounding = 2;
    b.issuer = QStringLiteral("李四");
    b.payee = QStringLiteral("李四");
    d.add().add(b);
    // The landlord's receipt, where the login looks for it.
    QFile::copy(QStringLiteral(ASSETS_DIR "/收据.fr3"), d.folder() + QStringLiteral("/收据.fr3"));
}

// A MainDesk built on the landlord database with the given rights, so that withoutRightToAdd can
// take one right away. page() and panel() reach the bill page's widgets, and bills() counts the
// rows of 单据明细.
struct RunDesk : MainDesk {
    explicit RunDesk(int rights = everyRight) : MainDesk(rights, landlord) {}
    BillPage *page() { return form->TabSheet1; }
    BillPanel *panel() { return page()->Panel5; }
    int bills() { return count(QStringLiteral("单据明细")); }

    // Every column of the newest bill, as stored.
    QStringList newestBill()
    {
        // The highest bill number is the newest bill. SELECT * makes the comparison cover every
        // column, including those no test names.
        const Snapshot s = database.db().query(QStringLiteral("SELECT * FROM 单据明细 ORDER BY 单号 DESC LIMIT 1"));
        QStringList fields;
        for (int c = 0; c < s.columnCount(); ++c)
            fields << s.columnNames().at(c) + QLatin1Char('=') + s.value(0, c).toString();
        return fields;
    }
    QString newestLog()
    {
        // The newest log by rowid, joined into one string so that user, table, type, linked key
        // and message are compared at once.
        return stored(QStringLiteral("SELECT Log_username||'|'||Log_table||'|'||Log_type||'|'||Log_linkID||'|'||Log_msg "
                                     "FROM LOGS ORDER BY rowid DESC LIMIT 1"));
    }
};

// Returns -1 when the address is not loaded. Some callers index rows with the result without
// checking it.
int rowOf(MonthRunModel &model, const QString &address)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.rows().at(r).address() == address)
            return r;
    return -1;
}

// Keeps the model's order, so housesDue checks order as well as membership.
QStringList addresses(MonthRunModel &model)
{
    QStringList list;
    for (const MonthRunRow &r : model.rows())
        list << r.address();
    return list;
}

// A new bill of row `row` of the run's houses, with its period and nothing
// more.
TDM1::NewBill bareNewBill(const Rows &houses, int row, const QString &from, const QString &to)
{
    // Builds a NewBill without a window. The values hold only the address, the period and a 单号
    // entry. The basis comes from the house's 房屋IDS and its row as read, so saveNewBills can
    // refuse a house that changed after the read.
    const QString address = houses.field(row, QStringLiteral("地址")).asString();
    RowValues values;
    values.add(QStringLiteral("住址"), sqlLiteral(address));
    values.add(QStringLiteral("租金日期"), sqlLiteral(from));
    values.add(QStringLiteral("至租金日期"), sqlLiteral(to));
    values.add(QStringLiteral("单号"), sqlLiteral(QString()));
    return {address, values, TDM1::newBillBasis(houses.field(row, QStringLiteral("房屋IDS")).asInteger(), address, houses, row)};
}

// Readings by column: electricity, water, gas.
void typeReadings(MonthRunModel &model, int row, const QStringList &readings)
{
    // Readings map by position to these three columns. An empty entry skips its column and leaves
    // the reading carried over.
    const int columns[] = {MonthRunModel::ElectricityCurrent, MonthRunModel::WaterCurrent, MonthRunModel::GasCurrent};
    for (int i = 0; i < readings.size(); ++i)
        if (!readings[i].isEmpty())
            QVERIFY(model.setData(model.index(row, columns[i]), readings[i], Qt::EditRole));
}

// What the panel shows in a bill field's control.
QString panelValue(BillPanel &panel, const QString &field)
{
    // Walks the controls bound to bill fields and returns the first one matching the field, in the
    // form the run's prefilled value takes. Line edits give their text and date edits give their
    // date through dateText::date.
    for (const BoundPanel::Control &c : panel.controls()) {
        if (c.field != field)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(c.widget))
            return e->text();
        if (auto *p = qobject_cast<QDateTimeEdit *>(c.widget))
            return dateText::date(p->date());
        // ComboBox5 is compared by its index, not its text. It must be tested before the generic
        // QComboBox cast below, which would return its text.
        if (c.widget == panel.ComboBox5)
            return QString::number(panel.ComboBox5->currentIndex());
        if (auto *combo = qobject_cast<QComboBox *>(c.widget))
            return combo->currentText();
    }
    // A field the panel has no control for returns a marker that never equals a real value, so the
    // comparison fails and names the field.
    return QStringLiteral("<no control>");
}

} // namespace

// Qt Test runs these private slots in the order they are declared, and each slot named with _data
// supplies the rows of the slot of the same name.
class TstMonthRun : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls cleanup after every test function, including each data row.
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    void housesDue_data();
    void housesDue();
    void prefillIsWhatAddShows_data();
    void prefillIsWhatAddShows();
    void storedBillsAreThoseOfTheBillPage_data();
    void storedBillsAreThoseOfTheBillPage();
    void refusedRowStoresNothing_data();
    void refusedRowStoresNothing();
    void periodOutOfOrderStoresNothing();
    void untickedHousesAreSkipped();
    void aHouseOrBillChangedMeanwhileRefusesTheRun_data();
    void aHouseOrBillChangedMeanwhileRefusesTheRun();
    void everyHouseOfALargeRunIsChecked();
    void aHouseNeverBilledIsNotIssuedHere();
    void tickAllPassesOverHousesNeverBilled();
    void doubtsAreAskedOnceForAll();
    void typingGoesDownTheColumn();
    void figuresShowWhole();
    void hostileReadingsNeverEndTheRun_data();
    void hostileReadingsNeverEndTheRun();
    void closingWithTypedReadingsAsks();
    void readingStillInItsBoxIsKept();
    void withoutRightToAdd();
    void receiptsPrintAsOneBatch_data();
    void receiptsPrintAsOneBatch();
    void killDuringSaveLeavesAllOrNothing();
};

void TstMonthRun::housesDue_data()
{
    // days is how far ahead the run looks for houses falling due, and houses is the expected list
    // in model order.
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("houses");
    // B202 is paid to 2011-03-31, D404 to 04-14, A101 to 04-30; C303 is not let.
    QTest::newRow("overdue only") << 0 << QStringList{QStringLiteral("B202"), QStringLiteral("D404")};
    QTest::newRow("a week") << 7 << QStringList{QStringLiteral("B202"), QStringLiteral("D404")};
    // A101, paid to 04-30, enters only at 15 days, not at 7. C303 never appears because it is not
    // let.
    QTest::newRow("ends on the last day") << 15
                                           << QStringList{QStringLiteral("A101"), QStringLiteral("B202"), QStringLiteral("D404")};
}

void TstMonthRun::housesDue()
{
    QFETCH(int, days);
    QFETCH(QStringList, houses);
    RunDesk desk;
    MonthRunModel model;
    // The run is dated by the fixture's fixed clock, so which houses are due does not depend on
    // the day the test runs.
    model.load(desk.dm->monthRunHouses(days), SmallLandlord::now().date(), QStringLiteral("张三"));
    QCOMPARE(addresses(model), houses);
}

void TstMonthRun::prefillIsWhatAddShows_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("plain bills") << QStringLiteral("A101");
    QTest::newRow("limits, rounding, fees, quote") << QStringLiteral("D404");
}

void TstMonthRun::prefillIsWhatAddShows()
{
    QFETCH(QString, address);
    RunDesk desk;
    MonthRunModel model;
    // Thirty days loads both A101 and D404.
    model.load(desk.dm->monthRunHouses(30), SmallLandlord::now().date(), desk.state().LoginName);
    const int row = rowOf(model, address);
    QVERIFY(row >= 0);

    // Selecting the house in the page's list makes the panel's add button start a bill for that
    // house.
    QVERIFY(desk.dm->houseList().locate(QStringLiteral("地址"), address));
    desk.panel()->BitBtn12->click();
    QVERIFY(desk.panel()->isEditing());

    const BillFields &fields = model.rows().at(row).fields;
    // Every field the run prefilled must equal what the panel shows after add. On a mismatch the
    // message gives both values.
    for (auto f = fields.begin(); f != fields.end(); ++f)
        QVERIFY2(panelValue(*desk.panel(), f.key()) == f.value(),
                 qPrintable(f.key() + QStringLiteral(": panel ") + panelValue(*desk.panel(), f.key())
                            + QStringLiteral(", run ") + f.value()));
    const MonthRunFigures &figures = model.figures(row);
    // The run's total and its capitals text must match the panel's Edit19 and Edit18.
    QCOMPARE(model.data(model.index(row, MonthRunModel::Total), Qt::DisplayRole).toString(),
             desk.panel()->Edit19->text());
    QCOMPARE(figures.capitals, desk.panel()->Edit18->text());
    // Everything the page would store for this bill, but the number it draws.
    RowValues run = monthRunBillValues(model.rows().at(row), figures);
    RowValues page = billInsertValues(*desk.panel());
    // The bill number is drawn when the bill is stored, so both sides get the same value before
    // their field and value lists are compared.
    run.set(QStringLiteral("单号"), sqlLiteral(QString()));
    page.set(QStringLiteral("单号"), sqlLiteral(QString()));
    // Comparing the joined SQL text checks order and quoting as well as the values.
    QCOMPARE(QString(run.valueList()), QString(page.valueList()));
    QCOMPARE(QString(run.fieldList()), QString(page.fieldList()));
}

void TstMonthRun::storedBillsAreThoseOfTheBillPage_data()
{
    QTest::addColumn<QStringList>("readings"); // electricity, water, gas
    // doubts is how many questions the save should ask. For example, "a meter replaced" types 12,
    // below the 1520.5 carried over, which raises one doubt.
    QTest::addColumn<int>("doubts");
    QTest::newRow("within the limits") << QStringList{QStringLiteral("1560"), QStringLiteral("90"), QStringLiteral("33")} << 0;
    QTest::newRow("over the limits") << QStringList{QStringLiteral("1720.75"), QStringLiteral("101.5"), QStringLiteral("41")} << 0;
    // Empty readings leave the readings carried over untouched on both sides.
    QTest::newRow("unchanged readings") << QStringList{QString(), QString(), QString()} << 0;
    QTest::newRow("a meter replaced") << QStringList{QStringLiteral("12"), QStringLiteral("90"), QStringLiteral("33")} << 1;
}

void TstMonthRun::storedBillsAreThoseOfTheBillPage()
{
    QFETCH(QStringList, readings);
    QFETCH(int, doubts);
    const QString address = QStringLiteral("D404");

    // Two desks, each on its own fresh database: `single` adds D404's bill on the bill page and
    // `run` issues it through the month run. Their stored rows and logs are then compared.
    RunDesk single;
    QVERIFY(single.dm->houseList().locate(QStringLiteral("地址"), address));
    single.panel()->BitBtn12->click();
    // The panel's electricity, water and gas reading boxes, in the same order as the readings
    // column.
    QLineEdit *edits[] = {single.panel()->Edit7, single.panel()->Edit2, single.panel()->Edit39};
    for (int i = 0; i < 3; ++i)
        if (!readings[i].isEmpty())
            edits[i]->setText(readings[i]);
    {
        // The braces end this script before the run's own script starts, so its answers cannot go
        // to the other desk.
        MessageScript yes({MsgYes});
        single.panel()->BitBtn11->click();
        QCOMPARE(yes.texts.size(), doubts);
    }
    QVERIFY(!single.panel()->isEditing());

    RunDesk run;
    MonthRunWindow window(*run.dm, run.state());
    QVERIFY(window.loadHouses());
    // Unticking all and ticking only D404 makes the run store exactly one bill, as the page did.
    window.model().tickAll(false);
    const int row = rowOf(window.model(), address);
    QVERIFY(window.model().setData(window.model().index(row, MonthRunModel::Tick), Qt::Checked, Qt::CheckStateRole));
    typeReadings(window.model(), row, readings);
    {
        MessageScript answers({MsgYes, MsgNone});
        QVERIFY(window.saveAll());
        // texts counts every message shown: the expected doubts, plus the offer to print after the
        // save.
        QCOMPARE(answers.texts.size(), doubts + 1); // then the offer to print
    }

    // Equal counts, newest bill, newest log and log count mean the run stored exactly what the
    // page stores.
    QCOMPARE(run.bills(), single.bills());
    QCOMPARE(run.newestBill(), single.newestBill());
    QCOMPARE(run.newestLog(), single.newestLog());
    QCOMPARE(run.logs(), single.logs());
}

void TstMonthRun::refusedRowStoresNothing_data()
{
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("reason");
    // The first reading is too large to keep to the cent and is refused with 数值过大. The second
    // cannot be parsed, and the refusal names the field 电费本月读数.
    QTest::newRow("too large to keep to the cent") << QStringLiteral("99999999999999") << QStringLiteral("数值过大");
    QTest::newRow("refused by the file") << QStringLiteral("15..2") << QStringLiteral("电费本月读数");
}

void TstMonthRun::refusedRowStoresNothing()
{
    QFETCH(QString, reading);
    QFETCH(QString, reason);
    RunDesk desk;
    // Counts taken before the run. B202's bill is valid, but it must not be stored either, because
    // one refused row stops the whole batch.
    const int bills = desk.bills(), logs = desk.logs();
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    // B202 comes first and is fine; D404 is refused.
    typeReadings(window.model(), rowOf(window.model(), QStringLiteral("B202")), {QStringLiteral("10")});
    const int refused = rowOf(window.model(), QStringLiteral("D404"));
    typeReadings(window.model(), refused, {reading});

    // A reading the file cannot take reads as 0, below last month's: that
    // doubt is answered first.
    MessageScript messages({MsgYes});
    QVERIFY(!window.saveAll());
    // The refusal is the last message shown. value() gives an empty string when nothing was shown,
    // so the check below then fails.
    const QString refusal = messages.texts.value(messages.texts.size() - 1);
    QVERIFY2(refusal.contains(QStringLiteral("D404")) && refusal.contains(reason), qPrintable(refusal));
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.logs(), logs);
    QVERIFY(window.savedBills().isEmpty());
    // The user is taken to the house to put it right.
    QCOMPARE(window.RunGrid->currentIndex().row(), refused);
}

void TstMonthRun::periodOutOfOrderStoresNothing()
{
    RunDesk desk;
    const int bills = desk.bills(), logs = desk.logs();
    // 365 days loads every let house, so both B202 and D404 are found.
    const Rows houses = desk.dm->monthRunHouses(365);
    // Finds the house's row by address and builds its bare bill. A missing address yields a
    // default NewBill.
    const auto bill = [&](const QString &address, const QString &from, const QString &to) {
        for (int i = 0; i < houses.count(); ++i)
            if (houses.field(i, QStringLiteral("地址")).asString() == address)
                return bareNewBill(houses, i, from, to);
        return TDM1::NewBill{};
    };
    try {
        // D404's period ends before it starts, while B202's period is valid and comes first. The
        // whole call must throw MonthRunRefused for D404 and store nothing.
        desk.dm->saveNewBills({bill(QStringLiteral("B202"), QStringLiteral("2011-04-01"), QStringLiteral("2011-04-30")),
                               bill(QStringLiteral("D404"), QStringLiteral("2011-04-15"), QStringLiteral("2011-04-01"))});
        QFAIL("saved");
    } catch (const MonthRunRefused &refused) {
        QCOMPARE(refused.address(), QStringLiteral("D404"));
        QVERIFY2(refused.message().contains(QStringLiteral("至租金日期")), qPrintable(refused.message()));
    }
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.logs(), logs);
}

void TstMonthRun::untickedHousesAreSkipped()
{
    RunDesk desk;
    const int bills = desk.bills(), logs = desk.logs();
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    // Changing the days reloads the houses. At 30 days, A101, B202 and D404 are due.
    window.DaysBox->setValue(30);
    QCOMPARE(window.model().rowCount(), 3);
    const int skipped = rowOf(window.model(), QStringLiteral("B202"));
    QVERIFY(window.model().setData(window.model().index(skipped, MonthRunModel::Tick), Qt::Unchecked,
                                   Qt::CheckStateRole));
    QList<qint64> printRequest;
    // Records the keys the window asks to print, for comparison with the bills it saved.
    connect(&window, &MonthRunWindow::receiptsRequested, [&](const QList<qint64> &keys) { printRequest = keys; });
    {
        MessageScript answers({MsgYes});
        QVERIFY(window.saveAll());
        // The first message gives the number of bills, 2 张, because B202 was left out.
        QVERIFY2(answers.texts.value(0).contains(QStringLiteral("2 张")), qPrintable(answers.texts.value(0)));
    }
    // One log is written per stored bill.
    QCOMPARE(desk.bills(), bills + 2);
    QCOMPARE(desk.logs(), logs + 2);
    // Numbers in order, one per house, by address.
    QCOMPARE(desk.stored(QStringLiteral("SELECT group_concat(住址||':'||单号) FROM (SELECT 住址, 单号 FROM 单据明细 "
                                        "WHERE 单号>8 ORDER BY 单号)")),
             QStringLiteral("A101:9,D404:10"));
    QCOMPARE(printRequest, window.savedBills());
    QCOMPARE(printRequest.size(), 2);
    // The page's lists show the new bills at once.
    QVERIFY(desk.dm->houseList().locate(QStringLiteral("地址"), QStringLiteral("D404")));
    // The page's house list is refreshed at once. D404's paid-to date moves from 2011-04-14 a
    // month on, to 2011-05-14.
    QVERIFY(desk.dm->houseList().field(QStringLiteral("租金交至")).asString().startsWith(QStringLiteral("2011-05-14")));
}

// Another copy of the program renames or deletes a house, or adds, deletes
// or changes its newest bill while the run is open: the run's address,
// readings and period were taken from what it read, so it is refused,
// naming the house and the change, and stores nothing.
void TstMonthRun::aHouseOrBillChangedMeanwhileRefusesTheRun_data()
{
    // The rows come from a shared helper that fills the columns `meanwhile` (what the other copy
    // does) and `named` (what the refusal must say).
    staleNewBillCases();
}

void TstMonthRun::aHouseOrBillChangedMeanwhileRefusesTheRun()
{
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, named);
    RunDesk desk;
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    const int row = rowOf(window.model(), QStringLiteral("D404"));
    typeReadings(window.model(), row, {QStringLiteral("1600"), QStringLiteral("90"), QStringLiteral("32")});
    // The other copy's changes are written to the database after the window has read it. The bills
    // stored after those changes are the baseline the failed run must leave as they are.
    const StoredBills before = anotherCopyRuns(desk.database, meanwhile);
    MessageScript messages({MsgYes, MsgYes});
    QVERIFY(!window.saveAll());
    const QString refusal = messages.texts.value(messages.texts.size() - 1);
    // The refusal quotes the address, names the change, and tells the user to close the window and
    // open the month run again. The \r is a line break inside the message.
    QVERIFY2(refusal.contains(QStringLiteral("“D404”")) && refusal.contains(named)
                 && refusal.contains(QStringLiteral("关闭本窗口，\r重新打开本月开单")),
             qPrintable(refusal));
    QCOMPARE(storedBills(desk.database), before);
    QVERIFY(window.savedBills().isEmpty());
    // The readings typed stay, and the grid stands on the house.
    QCOMPARE(window.model().rows()[row].fields.value(QStringLiteral("电费本月读数")), QStringLiteral("1600"));
    QCOMPARE(window.RunGrid->currentIndex().row(), row);
}

// The houses of a run are read again some hundreds to a statement: a
// house changed in the last of them is found too, and a run of fresh
// houses that fills several is stored whole.
void TstMonthRun::everyHouseOfALargeRunIsChecked()
{
    // housesPerBasisRead is how many houses one statement reads. 2 × that + 100 forces three
    // reads, the last holding 100 houses.
    constexpr int houses = 2 * TDM1::housesPerBasisRead + 100;
    TestDatabase database;
    // One transaction around the inserts makes them commit once, not once per house.
    database.db().execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < houses; ++i)
        database.add().add(provision::House{QStringLiteral("K") + QString::number(10000 + i), QStringLiteral("租户"),
                                            QDate(2011, 1, 1), QDate(2012, 1, 1), 0, {}});
    database.db().execute(QStringLiteral("COMMIT"));
    TDM1 dm(database.path());
    // Reads all houses fresh and builds a bare May bill for each. Every call reflects the database
    // as it is at that moment.
    const auto run = [&] {
        const Rows read = dm.monthRunHouses(365);
        QList<TDM1::NewBill> bills;
        for (int i = 0; i < read.count(); ++i)
            bills.append(bareNewBill(read, i, QStringLiteral("2011-05-01"), QStringLiteral("2011-05-31")));
        return bills;
    };
    const QList<TDM1::NewBill> stale = run();
    QCOMPARE(stale.size(), houses);
    // A house near the end of the list is renamed directly in the table, as another copy would,
    // after the bills were built.
    const QString last = QStringLiteral("K") + QString::number(10000 + houses - 2);
    database.db().execute(QStringLiteral("UPDATE 房屋资料 SET 地址='K0' WHERE 地址='") + last + QStringLiteral("'"));
    try {
        dm.saveNewBills(stale);
        QFAIL("saved");
    } catch (const MonthRunRefused &refused) {
        QCOMPARE(refused.address(), last);
        // The message names the house's new address.
        QVERIFY2(refused.message().contains(QStringLiteral("已改名为“K0”")), qPrintable(refused.message()));
    }
    QCOMPARE(database.count(QStringLiteral("单据明细")), 0);

    // Bills built from a fresh read pass every read and are all stored, one per house.
    QCOMPARE(dm.saveNewBills(run()).size(), houses);
    QCOMPARE(database.count(QStringLiteral("单据明细")), houses);
}

// A house never billed has no rent, fees or prices to carry over: its
// first bill is made on the bill page, and the run does not issue it.
void TstMonthRun::aHouseNeverBilledIsNotIssuedHere()
{
    RunDesk desk;
    // E505 is let but has no bill, so there is nothing to carry over.
    desk.database.add().add(provision::House{QStringLiteral("E505"), QStringLiteral("新租户"), QDate(2011, 4, 1),
                                              QDate(2012, 4, 1), 500, {}});
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    const int row = rowOf(window.model(), QStringLiteral("E505"));
    QVERIFY(row >= 0);
    // The run loads it unticked and explains why in its problem text.
    QVERIFY(!window.model().rows()[row].ticked);
    QVERIFY(window.model().figures(row).problem.contains(QStringLiteral("还没有开过单据")));
    // Ticked by hand, it makes the whole save fail. The first message names E505 and no bill is
    // added.
    QVERIFY(window.model().setData(window.model().index(row, MonthRunModel::Tick), Qt::Checked, Qt::CheckStateRole));
    const int bills = desk.bills();
    MessageScript messages({MsgYes});
    QVERIFY(!window.saveAll());
    QVERIFY2(messages.texts.value(0).contains(QStringLiteral("E505")), qPrintable(messages.texts.value(0)));
    QCOMPARE(desk.bills(), bills);
}

// 全选 ticks the houses the run can issue and leaves a house never billed
// unticked, so that 保存全部 then stores the others; ticked by hand, the
// status line names it for what it is, not as a wrong figure.
void TstMonthRun::tickAllPassesOverHousesNeverBilled()
{
    using namespace provision;
    // Without a RunDesk, this test builds its own database and pins the clock to the same moment
    // the other tests use.
    FixedClock clock(SmallLandlord::now());
    TestDatabase database;
    database.add().add(Payee{QStringLiteral("张三"), QStringLiteral("123"), everyRight, {}});
    database.add().add(House{QStringLiteral("A101"), QStringLiteral("王五"), QDate(2011, 1, 1), QDate(2012, 1, 1), 0, {}});
    database.add().add(SmallLandlord::bill(1, QStringLiteral("A101"), QDate(2011, 3, 15)));
    database.add().add(House{QStringLiteral("E505"), QStringLiteral("新租户"), QDate(2011, 4, 1), QDate(2012, 4, 1), 0, {}});
    TDM1 dm(database.path());
    // The window and the data module share this login state.
    AppState state{QStringLiteral("张三"), everyRight};
    dm.setState(&state);
    MonthRunWindow window(dm, state);
    QVERIFY(window.loadHouses());
    QCOMPARE(addresses(window.model()), QStringList({QStringLiteral("A101"), QStringLiteral("E505")}));
    const auto ticks = [&] { return window.model().tickedRows(); };

    // Tick none clears every row. Tick all then ticks only A101 (row 0) and leaves E505 out.
    window.TickNoneButton->click();
    QVERIFY(ticks().isEmpty());
    window.TickAllButton->click();
    QCOMPARE(ticks(), QList<int>{0});
    // With only issuable houses ticked, the status line raises no red warning.
    QVERIFY2(!window.SummaryLabel->text().contains(QStringLiteral("红色")), qPrintable(window.SummaryLabel->text()));

    // Ticking E505 by hand makes the status line count it as never billed, not as a wrong amount.
    QVERIFY(window.model().setData(window.model().index(1, MonthRunModel::Tick), Qt::Checked, Qt::CheckStateRole));
    const QString summary = window.SummaryLabel->text();
    QVERIFY2(summary.contains(QStringLiteral("1 户从未开单")) && !summary.contains(QStringLiteral("金额有误")),
             qPrintable(summary));

    // Tick all again leaves E505 unticked, even after it was ticked by hand, so the save below
    // stores A101 alone.
    window.TickAllButton->click();
    MessageScript answers({MsgNo});
    QVERIFY(window.saveAll());
    // Bill 1 plus the new one gives 2 rows, and the newest belongs to A101.
    QCOMPARE(database.count(QStringLiteral("单据明细")), 2);
    QCOMPARE(database.value(QStringLiteral("SELECT 住址 FROM 单据明细 ORDER BY 单号 DESC LIMIT 1")).toString(),
             QStringLiteral("A101"));
}

void TstMonthRun::doubtsAreAskedOnceForAll()
{
    RunDesk desk;
    const int bills = desk.bills();
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    const int d404 = rowOf(window.model(), QStringLiteral("D404"));
    // Lower than last month's, and far above what the last bill used (8).
    typeReadings(window.model(), d404, {QStringLiteral("1500"), QStringLiteral("200")});
    const QString note = window.model().data(window.model().index(d404, MonthRunModel::Note), Qt::DisplayRole).toString();
    QVERIFY2(note.contains(QStringLiteral("电费本月比上月少")) && note.contains(QStringLiteral("水费超过上张十倍")),
             qPrintable(note));
    {
        // Both doubts come in one message naming D404. Declining it stores nothing and leaves the
        // grid on D404.
        MessageScript no({MsgNone});
        QVERIFY(!window.saveAll());
        QCOMPARE(no.texts.size(), 1);
        QVERIFY(no.texts[0].contains(QStringLiteral("D404")));
    }
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(window.RunGrid->currentIndex().row(), d404);
}

// A reading of 10,000 or a total of millions stands whole in its column,
// never cut to "100…", also once typed; so do the titles.
void TstMonthRun::figuresShowWhole()
{
    RunDesk desk;
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    const int row = rowOf(window.model(), QStringLiteral("D404"));
    // These readings raise no problem, so any cut text would come from the column width alone.
    typeReadings(window.model(), row, {QStringLiteral("123456789.25"), QStringLiteral("10000"), QStringLiteral("99999")});
    QVERIFY(window.model().figures(row).problem.isEmpty());
    QHeaderView *titles = window.RunGrid->horizontalHeader();
    // For every column before Note, the title's and every cell's size hint must fit the column's
    // width.
    for (int c = MonthRunModel::Address; c < MonthRunModel::Note; ++c) {
        const int width = window.RunGrid->columnWidth(c);
        QVERIFY2(titles->sectionSizeHint(c) <= width, qPrintable(QStringLiteral("title of column %1").arg(c)));
        for (int r = 0; r < window.model().rowCount(); ++r) {
            const QModelIndex cell = window.model().index(r, c);
            QVERIFY2(window.RunGrid->sizeHintForIndex(cell).width() <= width,
                     qPrintable(cell.data().toString() + QStringLiteral(" in ") + QString::number(width)));
        }
    }
}

void TstMonthRun::typingGoesDownTheColumn()
{
    RunDesk desk;
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableView *grid = window.RunGrid;
    // The grid opens on the first house's current electricity reading.
    QCOMPARE(grid->currentIndex(), window.model().index(0, MonthRunModel::ElectricityCurrent));
    // Typing replaces the reading carried over; Enter takes it and opens the next house's.
    QTest::keyClick(grid, Qt::Key_2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("080"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // QTRY_COMPARE waits, because the move to the next row can come after the key event returns.
    QTRY_COMPARE(grid->currentIndex(), window.model().index(1, MonthRunModel::ElectricityCurrent));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1600"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(window.model().rows().at(1).fields.value(QStringLiteral("电费本月读数")), QStringLiteral("1600"));
    QCOMPARE(window.model().rows().at(0).fields.value(QStringLiteral("电费本月读数")), QStringLiteral("2080"));
    // D404: 1600 - 1520.5 within its limit of 100, at 0.58.
    QCOMPARE(window.model().data(window.model().index(1, MonthRunModel::ElectricityUsed), Qt::DisplayRole).toString(),
             QStringLiteral("79.5"));
    QCOMPARE(window.model().data(window.model().index(1, MonthRunModel::ElectricityAmount), Qt::DisplayRole).toString(),
             QStringLiteral("46.11"));
    // At the default days, B202 and D404 are due and both are ticked.
    QVERIFY(window.SummaryLabel->text().contains(QStringLiteral("开单 2 户")));
    saveScreenshot(window, QStringLiteral("month-run.png"));
    // Closing with typed readings asks first. No gives the readings up, so nothing is stored.
    MessageScript giveUp({MsgNo});
    window.close();
}

// Whatever is typed or pasted as a reading, the run goes on and keeps what
// was typed elsewhere: a reading the grid does not take leaves the one
// before, and a figure too large turns its row red with the field's name,
// as the bill page names it.
void TstMonthRun::hostileReadingsNeverEndTheRun_data()
{
    // hugeCarried overwrites D404's newest readings in the database before the window loads.
    QTest::addColumn<bool>("hugeCarried"); // D404's newest bill read -2e300 and -1e300
    QTest::addColumn<bool>("pasted");      // else typed, key by key
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("taken"); // the reading the grid holds then
    QTest::addColumn<QString>("note");  // part of the row's note
    const QString tooLarge = QStringLiteral("【电费本月读数】数值过大"), below = QStringLiteral("电费本月比上月少");
    const QString carried = QStringLiteral("1520.5");
    // Typed, the editor keeps the first 16 digits, which is too large for the field. Pasted, the
    // whole text is refused and the 1520.5 carried over stays.
    QTest::newRow("20 digits typed") << false << false << QStringLiteral("12345678901234567890")
                                     << QStringLiteral("1234567890123456") << tooLarge;
    QTest::newRow("20 digits pasted") << false << true << QStringLiteral("12345678901234567890") << carried << QString();
    // The editor drops the 'e', so the keys give 1308, which is below 1520.5.
    QTest::newRow("1e308 typed") << false << false << QStringLiteral("1e308") << QStringLiteral("1308") << below;
    QTest::newRow("1e308 pasted") << false << true << QStringLiteral("1e308") << carried << QString();
    QTest::newRow("-0 typed") << false << false << QStringLiteral("-0") << QStringLiteral("-0") << below;
    QTest::newRow("huge negative typed") << false << false << QStringLiteral("-99999999999999999999")
                                         << QStringLiteral("-999999999999999") << tooLarge;
    QTest::newRow("huge negative pasted") << false << true << QStringLiteral("-99999999999999999999") << carried
                                          << QString();
    QTest::newRow("letters typed") << false << false << QStringLiteral("abc") << carried << QString();
    QTest::newRow("letters pasted") << false << true << QStringLiteral("inf") << carried << QString();
    // An emptied box is taken as an empty reading and treated as below last month's.
    QTest::newRow("emptied") << false << false << QString() << QString() << below;
    QTest::newRow("beside huge readings carried over")
        << true << false << QStringLiteral("5") << QStringLiteral("5") << QStringLiteral("【电费上月读数】数值过大");
}

void TstMonthRun::hostileReadingsNeverEndTheRun()
{
    QFETCH(bool, hugeCarried);
    QFETCH(bool, pasted);
    QFETCH(QString, text);
    QFETCH(QString, taken);
    QFETCH(QString, note);
    RunDesk desk;
    // Readings of this size make last month's reading itself too large for D404's new bill.
    if (hugeCarried)
        desk.database.db().execute(QStringLiteral("UPDATE 单据明细 SET 电费上月读数=-2e300, 电费本月读数=-1e300 "
                                                  "WHERE 住址='D404'"));
    const int bills = desk.bills();
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    MonthRunModel &model = window.model();
    const int b202 = rowOf(model, QStringLiteral("B202")), d404 = rowOf(model, QStringLiteral("D404"));
    // B202's reading, typed before the editing below, must still be there at the end.
    typeReadings(model, b202, {QStringLiteral("2100")});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QModelIndex reading = model.index(d404, MonthRunModel::ElectricityCurrent);
    window.RunGrid->setCurrentIndex(reading);
    // F2 opens the editor on the current reading, and Ctrl+A selects it, so the next input
    // replaces it.
    QTest::keyClick(window.RunGrid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Backspace);
    } else if (pasted) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor, text);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(model.rows().at(d404).fields.value(QStringLiteral("电费本月读数")), taken);
    // Past the editor too (an input method, a script): the model takes no
    // text the editor would not.
    QCOMPARE(model.setData(reading, text, Qt::EditRole), MonthRunModel::readingPattern().match(text).hasMatch());

    const QString shown = model.data(model.index(d404, MonthRunModel::Note), Qt::DisplayRole).toString();
    // An empty expected note means the row shows no 数值过大 anywhere.
    QVERIFY2(note.isEmpty() ? !shown.contains(QStringLiteral("数值过大")) : shown.contains(note), qPrintable(shown));
    QVERIFY(window.isVisible());
    QCOMPARE(model.rows().at(b202).fields.value(QStringLiteral("电费本月读数")), QStringLiteral("2100"));
    if (note.contains(QStringLiteral("数值过大"))) {
        // A script with no answers: the save must fail at the refusal, which names D404 and the
        // field.
        MessageScript refused;
        QVERIFY(!window.saveAll());
        QVERIFY2(refused.texts.value(0).contains(QStringLiteral("D404")) && refused.texts.value(0).contains(note),
                 qPrintable(refused.texts.value(0)));
        QCOMPARE(desk.bills(), bills);
    }
    MessageScript giveUp({MsgNo});
    window.close();
}

void TstMonthRun::closingWithTypedReadingsAsks()
{
    RunDesk desk;
    const int bills = desk.bills();
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    window.show();
    // Row 0 gets a typed reading, so leaving would lose it.
    typeReadings(window.model(), 0, {QStringLiteral("2000")});
    {
        MessageScript stay({MsgNone});
        // Escape asks. Declining it keeps the window open.
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(stay.texts.size(), 1);
        QVERIFY(window.isVisible());
    }
    {
        // Another number of days reads the houses again: asked first too.
        MessageScript stay({MsgNone});
        // Changing the days asks too. Declining puts the box back to 7 and keeps the reading
        // typed.
        window.DaysBox->setValue(30);
        QCOMPARE(stay.texts.size(), 1);
        QCOMPARE(window.DaysBox->value(), 7);
        QCOMPARE(window.model().rows().at(0).fields.value(QStringLiteral("电费本月读数")), QStringLiteral("2000"));
    }
    {
        // No closes the window without saving anything.
        MessageScript giveUp({MsgNo});
        window.CloseButton->click();
        QCOMPARE(giveUp.texts.size(), 1);
        QVERIFY(!window.isVisible());
    }
    QCOMPARE(desk.bills(), bills);
}

void TstMonthRun::readingStillInItsBoxIsKept()
{
    RunDesk desk;
    const int bills = desk.bills();
    MonthRunWindow window(*desk.dm, desk.state());
    QVERIFY(window.loadHouses());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Typed, not yet taken by Enter, when the window is closed.
    QTest::keyClick(window.RunGrid, Qt::Key_2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("100"));
    MessageScript save({MsgYes, MsgNone});
    window.CloseButton->click();
    // The close finds the open text, asks, and Yes saves it with the other due house. The second
    // answer covers the print offer.
    QVERIFY2(save.texts.value(0).contains(QStringLiteral("读数还没有保存")), qPrintable(save.texts.value(0)));
    QCOMPARE(desk.bills(), bills + 2);
    QCOMPARE(desk.stored(QStringLiteral("SELECT 电费本月读数 FROM 单据明细 WHERE 住址='B202' ORDER BY 单号 DESC LIMIT 1")),
             QStringLiteral("2100"));
}

void TstMonthRun::withoutRightToAdd()
{
    // Every right but adding bills. The button shows one refusal and never opens the run window.
    RunDesk desk(everyRight & ~rights::AddBill);
    ModalWatch watch;
    MessageScript messages;
    desk.panel()->MonthRunButton->click();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("您没有【添加租金单据】的权限！")});
    QCOMPARE(watch.seen(), 0);
}

void TstMonthRun::receiptsPrintAsOneBatch_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("to the end") << false;
    QTest::newRow("cancelled") << true;
}

void TstMonthRun::receiptsPrintAsOneBatch()
{
    QFETCH(bool, cancel);
    RunDesk desk;
    const QString paper = desk.database.folder() + QStringLiteral("/paper.pdf");
    // Printed pages go to paper.pdf in the test's folder.
    PdfPrinter printer(paper);
    // Print counts of the new bills only (numbers above 8), per address, with a missing count read
    // as 0.
    const auto printed = [&] {
        return desk.stored(QStringLiteral("SELECT group_concat(住址||':'||IFNULL(Prn_Count,0)) FROM "
                                          "(SELECT 住址, Prn_Count FROM 单据明细 WHERE 单号>8 ORDER BY 单号)"));
    };
    const QString before = desk.stored(QStringLiteral("SELECT sum(IFNULL(Prn_Count,0)) FROM 单据明细"));
    // "取消" as soon as the progress window takes clicks.
    QTimer canceller;
    // With interval 0, the timer checks on every pass of the event loop for a visible progress
    // window. It clicks Cancel and stops after the first hit.
    QObject::connect(&canceller, &QTimer::timeout, [&canceller] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<PrintProgressWindow *>(w); progress && progress->isVisible()) {
                saveScreenshot(*progress, QStringLiteral("print-progress.png"));
                progress->CancelButton->click();
                canceller.stop();
            }
    });
    if (cancel)
        canceller.start(0);
    // Drives the run window the button opens: the two due houses are saved with Yes, which also
    // lets the receipts print.
    onNextModal([&](QDialog &dialog) {
        auto &run = static_cast<MonthRunWindow &>(dialog);
        QCOMPARE(run.model().rowCount(), 2);
        MessageScript yes({MsgYes});
        QVERIFY(run.saveAll());
    });
    // The click returns only once the run window's handler and any printing have finished.
    desk.panel()->MonthRunButton->click();

    if (cancel) {
        // Nothing reached paper, so nothing is counted.
        QCOMPARE(printed(), QStringLiteral("B202:0,D404:0"));
        QCOMPARE(desk.stored(QStringLiteral("SELECT sum(IFNULL(Prn_Count,0)) FROM 单据明细 WHERE 单号<=8")), before);
        return;
    }
    // Printed to the end, each new receipt is counted once, and only the new batch is counted.
    QCOMPARE(printed(), QStringLiteral("B202:1,D404:1"));
    QCOMPARE(desk.stored(QStringLiteral("SELECT sum(IFNULL(Prn_Count,0)) FROM 单据明细 WHERE 单号<=8")), before);
    if (!hasPdfToText())
        QSKIP("pdftotext is missing");
    QStringList words;
    for (const PdfWord &w : pdfWords(paper))
        words << w.text;
    const QString text = words.join(u' ');
    // Both addresses in the PDF's words show the receipts were really drawn.
    QVERIFY2(text.contains(QStringLiteral("B202")) && text.contains(QStringLiteral("D404")), qPrintable(text));
}

void TstMonthRun::killDuringSaveLeavesAllOrNothing()
{
    // Many houses, so that a save takes long enough to be cut anywhere.
    constexpr int houses = 400;
    TestDatabase database;
    SmallLandlord::fill(database);
    for (int i = 0; i < houses; ++i)
        database.add().add(provision::House{QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("租户"),
                                            QDate(2011, 1, 1), QDate(2012, 1, 1), 0, {}});
    const int before = database.count(QStringLiteral("单据明细"));
    // The saver is a separate program, so the test can kill it at any moment during its save.
    const QString saver = qEnvironmentVariable("TENVORA_BIN_DIR") + QStringLiteral("/tv_month_run_saver");

    // Returns -1 when the saver did not start, -2 when it was killed or crashed, and its exit code
    // otherwise. A negative killAfterMs lets it run to the end.
    const auto runSaver = [&](int killAfterMs) {
        QProcess child;
        child.start(saver, {database.path()});
        if (!child.waitForStarted(10000))
            return -1;
        if (killAfterMs >= 0) {
            QThread::msleep(ulong(killAfterMs));
            child.kill();
        }
        child.waitForFinished(60000);
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
    };
    // Another copy of the program saves all the while.
    BusyWriter writer(database.path(), database.db().key());
    QVERIFY(writer.started());
    // A run cut at any moment stores all of its bills or none.
    auto *random = QRandomGenerator::global();
    int cut = 0;
    for (int attempt = 0; attempt < 12; ++attempt) {
        // The kill comes after 0 to 399 ms, so it lands at a different point each time.
        QVERIFY2(runSaver(int(random->bounded(400))) != -1, qPrintable(saver));
        const int stored = database.count(QStringLiteral("单据明细")) - before;
        const int logged = database.value(QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_type='添加'")).toInt();
        // Bills stored are either none or all 400, and each has its own 添加 log.
        QVERIFY2(stored == 0 || stored == houses, qPrintable(QString::number(stored)));
        QCOMPARE(logged, stored);
        if (stored == 0) {
            ++cut;
            continue;
        }
        // After a full save, the K bills and all logs are removed, so the next attempt starts from
        // the same state.
        database.db().execute(QStringLiteral("DELETE FROM 单据明细 WHERE 住址 LIKE 'K%'"));
        database.db().execute(QStringLiteral("DELETE FROM LOGS"));
    }
    // And one left alone stores them all.
    QCOMPARE(runSaver(-1), 0);
    QCOMPARE(database.count(QStringLiteral("单据明细")) - before, houses);
    // The writer's output must show it saved, and never 已损坏. SQLite's integrity check must report
    // the file sound.
    const QString written = writer.stop();
    QVERIFY2(written.contains(QStringLiteral("saved")), qPrintable(writer.kindsOfLines()));
    QVERIFY2(!written.contains(QStringLiteral("已损坏")), qPrintable(written.left(2000)));
    QCOMPARE(database.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    qInfo("%d of 12 runs were cut before they committed", cut);
}

// QTEST_MAIN creates the application and runs the test class. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstMonthRun)
#include "tst_month_run.moc"
