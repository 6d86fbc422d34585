#include "billing/bill_money.h"
#include "binding/panel_binding.h"
#include "core/data_module.h"
#include "dialogs/message_box.h"
#include "pages/bill/bill_page.h"
#include "pages/format/batch_print_frame.h"
#include "platform/report/report_engine.h"
#include "dialogs/message_box.h"
#include "pages/bill/bill_panel.h"
#include "pages/common/due_colour.h"
#include "window/main_form.h"
#include "message_script.h"
#include "another_copy.h"
#include "modal_driver.h"
#include "platform/grid/data_grid.h"
#include "core/rights.h"
#include "main_desk.h"
#include "type_date.h"

#include <QtTest>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

#include <functional>
#include <memory>

namespace {

const QString newest = QStringLiteral("押一付三");

// A house whose two bills differ in everything that carries over; the
// newer one (number 21) ends 2011-04-14.
void addHouseWithHistory(TestDatabase &d, const QString &address)
{
    using namespace provision;
    d.add().add(House{address, QStringLiteral("孙八"), QDate(2011, 1, 1), QDate(2012, 1, 1), 500, {}});
    Bill older = SmallLandlord::bill(20, address, QDate(2011, 2, 15));
    older.rent = 500;
    older.remark = QStringLiteral("旧");
    older.electricity = {1000, 1200, 0.5, 50, 0.7, 100};
    older.payee = QStringLiteral("张三");
    d.add().add(older);
    Bill latest = SmallLandlord::bill(21, address, QDate(2011, 3, 15));
    latest.periodEnd = QDateTime(QDate(2011, 4, 14), QTime(0, 0));
    latest.rent = 800;
    latest.remark = newest;
    latest.electricity = {1200, 1520.5, 0.58, 100, 0.88, 200};
    latest.water = {80, 88, 3.1, 10, 4, 24.8};
    latest.gas = {20, 30, 2.28, 5, 3.05, 25};
    latest.rounding = 2;
    latest.payee = QStringLiteral("李四");
    d.add().add(latest);
}

void smallLandlordWithHistory(TestDatabase &d)
{
    SmallLandlord::fill(d);
    addHouseWithHistory(d, QStringLiteral("D404"));
}

// The main window, logged in, with the receipt and report hooks recording
// what they were asked.
struct BillDesk : MainDesk {
    BillPage *page = nullptr;
    BillPanel *panel = nullptr;
    QList<qint64> printed;
    int reportsOpened = 0;

    explicit BillDesk(int userRights = everyRight,
                      const std::function<void(TestDatabase &)> &fill = smallLandlordWithHistory)
        : MainDesk(userRights, fill), page(form->TabSheet1), panel(page->Panel5)
    {
        // What the main window would do is recorded instead.
        QObject::disconnect(page, &BillPage::receiptRequested, nullptr, nullptr);
        QObject::connect(page, &BillPage::receiptRequested, [this](qint64 billKey) { printed << billKey; });
        QObject::connect(page, &BillPage::reportsRequested, [this] { ++reportsOpened; });
    }

    bool selectHouse(const QString &address)
    {
        return dm->houseList().locate(QStringLiteral("地址"), address);
    }
    QString bill(const QString &field) const { return dm->billList().field(field).asString(); }
    int bills() { return database.count(QStringLiteral("单据明细")); }
    bool editing() const { return panel->isEditing(); }
    // The panel's colour names its mode.
    QColor panelColour() const { return panel->palette().color(QPalette::Window); }
};

} // namespace

class TstBillPage : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    void layout();
    void selectingHouseShowsItsBills();

    void addCarriesOverNewestBill();
    void addForHouseWithoutBills();
    void refusals_data();
    void refusals();
    void addWithoutAnyHouse();
    void billsThatCannotBeReadAreToldInTheProgramsBox();

    void saveNewBill();
    void saveWithQuotes();
    void modifyWritesChangedFieldsOnly();
    void saveAndPrint_data();
    void saveAndPrint();
    void saveAndPrintStoresCorrectedTotal();
    void failingSaveStoresNothing_data();
    void failingSaveStoresNothing();
    void pastedNonNumbersAreNamedNotFatal_data();
    void pastedNonNumbersAreNamedNotFatal();
    void changesWhileAFigureCannotBeComputedAreSaved_data();
    void changesWhileAFigureCannotBeComputedAreSaved();
    void modifyOfBillDeletedMeanwhile();
    void addFromWhatChangedMeanwhileIsRefused_data();
    void addFromWhatChangedMeanwhileIsRefused();
    void twoBillsSharingTheNewestNumber();
    void modifyAfterChangesMeanwhile_data();
    void modifyAfterChangesMeanwhile();
    void doubtfulReadingsAsk_data();
    void doubtfulReadingsAsk();
    void modifyAsksAboutChangedReadingsOnly();
    void numberTakenMeanwhileByAnotherCopy();
    void printedNumberIsNeverIssuedAgain();
    void periodEndsBeforeItStarts_data();
    void periodEndsBeforeItStarts();
    void impossibleDateTyped_data();
    void impossibleDateTyped();
    void addFailingPartWay();
    void cancelKeepsTypedValues_data();
    void cancelKeepsTypedValues();

    void deleteLanding_data();
    void deleteLanding();
    void deleteDeclined();
    void deleteRefused();

    void paidUntilColour_data();
    void paidUntilColour();
    void houseListColours();
    void houseListSortsByTitle();
    void contextMenu();
};

void TstBillPage::layout()
{
    BillDesk desk;
    desk.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk.form.get()));
    QCOMPARE(desk.page->DBGridEh5->width(), 225);
    QCOMPARE(desk.page->Splitter1->handleWidth(), 2);
    QCOMPARE(desk.panel->height(), 255);
    const QRect bills = desk.page->DBGridEh1->geometry();
    QCOMPARE(desk.page->DBGridEh1->mapTo(desk.page, QPoint()).y(), 255);
    QCOMPARE(bills.bottom(), desk.page->height() - 1);
    QCOMPARE(desk.page->DBGridEh1->columns().size(), size_t(15));
    QCOMPARE(desk.page->DBGridEh5->toolTip(), QStringLiteral("双击添加单据"));
    QCOMPARE(desk.page->DBGridEh1->toolTip(), QStringLiteral("双击修改"));
    QCOMPARE(desk.page->DBGridEh1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TstBillPage::selectingHouseShowsItsBills()
{
    BillDesk desk;
    DataGrid *houses = desk.page->DBGridEh5;
    houses->setFocus();
    // The houses by address: A101, B202, C303, D404.
    QTest::keyClick(houses, Qt::Key_Down);
    QCOMPARE(desk.panel->Edit30->text(), QStringLiteral("B202"));
    QCOMPARE(desk.dm->billList().recordCount(), 3);
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("7")); // newest first
    QCOMPARE(desk.panel->Edit28->text(), QStringLiteral("7"));
    QCOMPARE(desk.page->DBGridEh1->footerText(2), QStringLiteral("3"));
    QCOMPARE(desk.page->DBGridEh1->footerText(6), QStringLiteral("2400"));

    // The bill list follows a click, and the panel with it.
    DataGrid *list = desk.page->DBGridEh1;
    const QRect third = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("5"));
    QCOMPARE(desk.panel->Edit28->text(), QStringLiteral("5"));
}

void TstBillPage::addCarriesOverNewestBill()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    desk.dm->billList().moveTo(1); // the older bill is selected
    QCOMPARE(desk.panel->Edit17->text(), QStringLiteral("旧"));

    desk.panel->BitBtn12->click();

    const struct {
        QLineEdit *edit;
        const char *text;
    } expected[] = {
        {desk.panel->Edit6, "1520.5"}, {desk.panel->Edit7, "1520.5"}, {desk.panel->Edit8, "0"},
        {desk.panel->Edit1, "88"},     {desk.panel->Edit2, "88"},     {desk.panel->Edit3, "0"},
        {desk.panel->Edit38, "30"},    {desk.panel->Edit39, "30"},    {desk.panel->Edit40, "0"},
        {desk.panel->Edit9, "0.58"},   {desk.panel->Edit4, "3.1"},    {desk.panel->Edit41, "2.28"},
        {desk.panel->Edit35, "0.88"},  {desk.panel->Edit34, "4"},     {desk.panel->Edit43, "3.05"},
        {desk.panel->Edit37, "100"},   {desk.panel->Edit36, "10"},    {desk.panel->Edit44, "5"},
        {desk.panel->Edit11, "800"},   {desk.panel->Edit17, "押一付三"},
        {desk.panel->Edit28, "22"},    {desk.panel->Edit32, "000022"}, {desk.panel->Edit33, "2011-04-15"},
        {desk.panel->Edit30, "D404"},  {desk.panel->Edit31, "孙八"},
    };
    for (const auto &e : expected)
        QVERIFY2(e.edit->text() == QString::fromUtf8(e.text),
                 qPrintable(e.edit->objectName() + QStringLiteral(": ") + e.edit->text()));
    QCOMPARE(desk.panel->DateTimePicker1->date(), QDate(2011, 4, 15));
    QCOMPARE(desk.panel->DateTimePicker2->date(), QDate(2011, 5, 14));
    QCOMPARE(desk.panel->DateTimePicker1->time(), QTime(0, 0));
    QCOMPARE(desk.panel->ComboBox5->currentIndex(), 2);
    QCOMPARE(desk.panel->ComboBox1->currentText(), QStringLiteral("张三"));
    QCOMPARE(desk.panel->ComboBox2->currentText(), QStringLiteral("李四"));
    // Nothing used yet: the total is the rent, rounded down by mode 2.
    QCOMPARE(desk.panel->Edit19->text(), QStringLiteral("800.00"));

    // Add mode: a pending row on top, everything but the panel locked.
    QCOMPARE(desk.form->state().BillIDS, -1);
    QCOMPARE(desk.dm->billList().state(), Dataset::State::Insert);
    QVERIFY(desk.dm->billList().isPendingRow(0));
    QCOMPARE(desk.page->DBGridEh1->currentIndex().row(), 0);
    QVERIFY(desk.editing());
    QVERIFY(!desk.panel->Edit7->isReadOnly());
    QVERIFY(!desk.page->DBGridEh1->isEnabled());
    QVERIFY(!desk.page->DBGridEh5->isEnabled());
    QVERIFY(!desk.panel->BitBtn12->isEnabled());
    QVERIFY(desk.panel->BitBtn11->isHidden());
    QVERIFY(desk.panel->BitBtn10->isHidden());
    QCOMPARE(desk.panelColour(), QColor(0xFF, 0xE6, 0xE6));
    QCOMPARE(desk.page->DBGridEh1->backgroundColor(), QColor(0xE6, 0xE6, 0xE6));
    QCOMPARE(controlTag(desk.panel->Edit33), 3);

    // The first typed reading offers both saves.
    desk.panel->Edit7->setText(QStringLiteral("1600"));
    QVERIFY(!desk.panel->BitBtn11->isHidden());
    QVERIFY(!desk.panel->BitBtn10->isHidden());
}

void TstBillPage::addForHouseWithoutBills()
{
    BillDesk desk;
    // A101's newest bill is on show, then a house without bills is chosen.
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    desk.panel->Edit17->setText(QStringLiteral("前一张的备注"));
    QVERIFY(desk.selectHouse(QStringLiteral("C303")));
    QVERIFY(desk.dm->billList().isEmpty());

    desk.panel->BitBtn12->click();

    for (QLineEdit *e : {desk.panel->Edit6, desk.panel->Edit7, desk.panel->Edit1, desk.panel->Edit2,
                         desk.panel->Edit38, desk.panel->Edit39, desk.panel->Edit9, desk.panel->Edit35,
                         desk.panel->Edit37, desk.panel->Edit44})
        QCOMPARE(e->text(), QStringLiteral("0"));
    QCOMPARE(desk.panel->ComboBox5->currentIndex(), 0);
    QCOMPARE(desk.panel->DateTimePicker1->date(), QDate(2011, 4, 15));
    QCOMPARE(desk.panel->DateTimePicker2->date(), QDate(2011, 5, 16));
    // Rent, fees and remark keep what the panel showed.
    QCOMPARE(desk.panel->Edit11->text(), QStringLiteral("800"));
    QCOMPARE(desk.panel->Edit17->text(), QStringLiteral("前一张的备注"));
    QCOMPARE(desk.panel->Edit30->text(), QStringLiteral("C303"));
    QCOMPARE(desk.panel->Edit28->text(), QStringLiteral("22"));
}

enum class Action { Add, Modify, Delete, Reports };

void TstBillPage::refusals_data()
{
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << int(rights::AddBill) << int(Action::Add) << QStringLiteral("您没有【添加租金单据】的权限！");
    QTest::newRow("add by double-click") << int(rights::AddBill) << -1 << QStringLiteral("您没有【添加租金单据】的权限！");
    QTest::newRow("modify") << int(rights::ModifyBill) << int(Action::Modify)
                            << QStringLiteral("您没有【修改租金单据】的权限！");
    QTest::newRow("delete") << int(rights::DeleteBill) << int(Action::Delete)
                            << QStringLiteral("您没有【删除租金单据】的权限！");
    QTest::newRow("reports") << int(rights::Reports) << int(Action::Reports) << QStringLiteral("您没有【查询报表】的权限！");
}

void TstBillPage::refusals()
{
    QFETCH(int, missing);
    QFETCH(int, action);
    QFETCH(QString, message);

    BillDesk desk(everyRight & ~missing);
    const int bills = desk.bills();
    const QString shown = desk.panel->Edit28->text();
    MessageScript messages;
    switch (action) {
    case int(Action::Add): desk.panel->BitBtn12->click(); break;
    case int(Action::Modify): desk.page->DBGridEh1DblClick(); break;
    case int(Action::Delete): desk.page->BitBtn22Click(); break;
    case int(Action::Reports): desk.panel->BitBtn16->click(); break;
    default: emit desk.page->DBGridEh5->rowActivated(); break;
    }
    QCOMPARE(messages.texts, QStringList{message});
    QVERIFY(!desk.editing());
    QCOMPARE(desk.dm->billList().state(), Dataset::State::Browse);
    QCOMPARE(desk.panel->Edit28->text(), shown);
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.reportsOpened, 0);
}

void TstBillPage::billsThatCannotBeReadAreToldInTheProgramsBox()
{
    BillDesk desk;
    desk.database.db().execute(QStringLiteral("DROP TABLE 单据明细"));
    MessageScript messages;
    QVERIFY(desk.selectHouse(QStringLiteral("B202")));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("单据明细")), qPrintable(messages.texts[0]));
}

void TstBillPage::addWithoutAnyHouse()
{
    BillDesk desk(everyRight, [](TestDatabase &d) {
        d.add().add(provision::Payee{QStringLiteral("张三"), QStringLiteral("123"), everyRight, {}});
    });
    MessageScript messages;
    desk.panel->BitBtn12->click();
    desk.page->DBGridEh1DblClick(); // nothing to modify: silent
    desk.page->BitBtn22Click();     // nothing to delete: silent
    QCOMPARE(messages.texts, QStringList{QStringLiteral("请先在【房屋管理】中添加房屋信息！\r然后再点击【添加】按钮")});
    QVERIFY(!desk.editing());
    QCOMPARE(desk.bills(), 0);
}

void TstBillPage::saveNewBill()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("B202"))); // paid up to 2011-03-31
    const QString sumBefore = desk.page->DBGridEh1->footerText(10);
    QCOMPARE(sumBefore, QStringLiteral("2400"));
    const int logs = desk.logs();

    desk.panel->BitBtn12->click();
    desk.panel->Edit9->setText(QStringLiteral("0.5"));
    desk.panel->Edit7->setText(QStringLiteral("1600"));
    QCOMPARE(desk.panel->Edit19->text(), QStringLiteral("1600.00"));
    MessageScript messages;
    desk.panel->BitBtn11->click();
    QCOMPARE(messages.texts, QStringList());

    // Stored, with its log row.
    QCOMPARE(desk.stored(QStringLiteral("SELECT 住址||'|'||电费本月读数||'|'||合计金额||'|'||合计大写||'|'||租金日期||'|'||"
                                        "至租金日期 FROM 单据明细 WHERE 单号=22")),
             QStringLiteral("B202|1600.0|1600.0|") + MoneyToDX(1600) + QStringLiteral("|2011-04-01|2011-05-01"));
    QCOMPARE(desk.logs(), logs + 1);
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table||'|'||Log_type||'|'||Log_linkID||'|'||Log_username FROM LOGS "
                                        "ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("单据明细|添加|-1|张三"));
    const QString logged = desk.stored(QStringLiteral("SELECT Log_msg FROM LOGS ORDER BY rowid DESC LIMIT 1"));
    QVERIFY2(!logged.contains(QStringLiteral("INSERT")) && logged.contains(QStringLiteral("B202")), qPrintable(logged));

    // Back in view mode, the lists show the change.
    QVERIFY(!desk.editing());
    QVERIFY(desk.panel->Edit7->isReadOnly());
    QVERIFY(desk.page->DBGridEh1->isEnabled());
    QCOMPARE(desk.panelColour(), QColor(Qt::white));
    QCOMPARE(desk.dm->houseList().field(QStringLiteral("地址")).asString(), QStringLiteral("B202"));
    QCOMPARE(desk.dm->houseList().field(QStringLiteral("已交")).asString(), QStringLiteral("是"));
    QVERIFY(desk.dm->houseList().field(QStringLiteral("租金交至")).asString().startsWith(QStringLiteral("2011-05-01")));
    // The house page's list too.
    Dataset &housePage = desk.dm->houseRegister();
    const int b202 = 1; // A101, B202, C303, D404
    QCOMPARE(housePage.fieldAt(b202, housePage.fieldIndex(QStringLiteral("地址"))).asString(), QStringLiteral("B202"));
    QVERIFY(housePage.fieldAt(b202, housePage.fieldIndex(QStringLiteral("租金交至"))).asString().startsWith(
        QStringLiteral("2011-05-01")));
    QCOMPARE(desk.dm->billList().recNo(), 0);
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("22"));
    QCOMPARE(desk.page->DBGridEh1->currentIndex().row(), 0);
    QCOMPARE(desk.page->DBGridEh1->footerText(2), QStringLiteral("4"));
    QCOMPARE(desk.page->DBGridEh1->footerText(10), QStringLiteral("4000"));
    QCOMPARE(desk.panel->Edit7->text(), QStringLiteral("1600"));
}

void TstBillPage::saveWithQuotes()
{
    const QString address = QStringLiteral("O'Neil 1");
    BillDesk desk(everyRight, [&](TestDatabase &d) {
        SmallLandlord::fill(d);
        addHouseWithHistory(d, address);
    });
    // The house with a quote finds its bills, and Add its previous bill.
    QVERIFY(desk.selectHouse(address));
    QCOMPARE(desk.dm->billList().recordCount(), 2);
    desk.panel->BitBtn12->click();
    QCOMPARE(desk.panel->Edit7->text(), QStringLiteral("1520.5"));
    QCOMPARE(desk.panel->DateTimePicker1->date(), QDate(2011, 4, 15));

    // Typed quotes become commas, in the panel too; the address stays as
    // the house has it, so the bill stays with its house.
    desk.panel->Edit17->setText(QStringLiteral("it's %1 \\ 'x'"));
    desk.panel->ComboBox2->setEditText(QStringLiteral("O'Brien"));
    MessageScript messages;
    desk.panel->BitBtn11->click();
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(desk.stored(QStringLiteral("SELECT 备注||'|'||收款人||'|'||住址 FROM 单据明细 WHERE 单号=22")),
             QStringLiteral("it,s %1 \\ ,x,|O,Brien|O'Neil 1"));
    QCOMPARE(desk.panel->Edit17->text(), QStringLiteral("it,s %1 \\ ,x,"));
    QCOMPARE(desk.dm->billList().recordCount(), 3);
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("22"));
}

void TstBillPage::modifyWritesChangedFieldsOnly()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    const qint64 key = desk.dm->billList().field(QStringLiteral("IDS")).asInteger();
    desk.page->DBGridEh1DblClick();
    QCOMPARE(desk.form->state().BillIDS, int(key));
    QCOMPARE(desk.dm->billList().state(), Dataset::State::Edit);
    QCOMPARE(desk.panelColour(), QColor(0xE6, 0xFF, 0xE6));
    QVERIFY(!desk.panel->BitBtn10->isHidden());
    QVERIFY(desk.panel->BitBtn11->isHidden());

    desk.panel->Edit11->setText(QStringLiteral("900"));
    desk.panel->BitBtn11->click();

    const QString update = desk.stored(QStringLiteral("SELECT Log_msg FROM LOGS ORDER BY rowid DESC LIMIT 1"));
    for (const char *written : {"房租", "合计金额", "合计大写"})
        QVERIFY2(update.contains(QString::fromUtf8(written)), qPrintable(update));
    for (const char *untouched : {"电费本月读数", "水费本月读数", "备注", "添加日期", "住址"})
        QVERIFY2(!update.contains(QString::fromUtf8(untouched)), qPrintable(update));
    QVERIFY(update.startsWith(QStringLiteral("update 单据明细 Set ")));
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_type||'|'||Log_linkID FROM LOGS ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("修改|") + QString::number(key));
    QCOMPARE(desk.stored(QStringLiteral("SELECT 房租||'|'||备注 FROM 单据明细 WHERE 单号=21")),
             QStringLiteral("900.0|") + newest);
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("21"));
    QVERIFY(!desk.editing());
}

void TstBillPage::saveAndPrint_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("change");
    QTest::addColumn<int>("newLogs");
    QTest::newRow("modify without changes") << false << false << 0;
    QTest::newRow("modify with a change") << false << true << 1;
    QTest::newRow("add") << true << true << 1;
}

void TstBillPage::saveAndPrint()
{
    QFETCH(bool, adding);
    QFETCH(bool, change);
    QFETCH(int, newLogs);

    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    const int logs = desk.logs();
    QString key;
    if (adding) {
        desk.panel->BitBtn12->click();
    } else {
        desk.dm->billList().moveTo(2); // bill 2, not the newest
        key = desk.bill(QStringLiteral("IDS"));
        desk.page->DBGridEh1DblClick();
    }
    if (change)
        desk.panel->Edit16->setText(QStringLiteral("12"));
    desk.panel->BitBtn10->click();

    QCOMPARE(desk.logs(), logs + newLogs);
    QVERIFY(!desk.editing());
    QVERIFY(desk.page->DBGridEh1->isEnabled());
    if (adding)
        key = desk.stored(QStringLiteral("SELECT IDS FROM 单据明细 WHERE 单号=22"));
    // The receipt is the bill just saved, and the list stands on it.
    QCOMPARE(desk.printed, QList<qint64>{key.toLongLong()});
    QCOMPARE(desk.bill(QStringLiteral("IDS")), key);
    if (change)
        QCOMPARE(desk.stored(QStringLiteral("SELECT 其他费用 FROM 单据明细 WHERE IDS=") + key), QStringLiteral("12"));
}

void TstBillPage::saveAndPrintStoresCorrectedTotal()
{
    BillDesk desk(everyRight, [](TestDatabase &d) {
        SmallLandlord::fill(d);
        d.add().add(provision::House{QStringLiteral("F606"), {}, {}, {}, 0, {}});
        provision::Bill wrong = SmallLandlord::bill(40, QStringLiteral("F606"), QDate(2011, 4, 1));
        wrong.total = 700; // the rent alone is 800
        wrong.totalInWords = QStringLiteral(" 柒 佰 元 整");
        d.add().add(wrong);
    });
    QVERIFY(desk.selectHouse(QStringLiteral("F606")));
    QCOMPARE(desk.panel->Edit19->text(), QStringLiteral("700"));
    desk.page->DBGridEh1DblClick();
    QCOMPARE(desk.panel->Edit19->text(), QStringLiteral("800.00"));
    desk.panel->BitBtn10->click(); // nothing typed

    QCOMPARE(desk.stored(QStringLiteral("SELECT 合计金额||'|'||合计大写 FROM 单据明细 WHERE 单号=40")),
             QStringLiteral("800.0|") + MoneyToDX(800));
    QCOMPARE(desk.printed.size(), 1);
}

void TstBillPage::failingSaveStoresNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The key filter lets these characters through; the database refuses them.
    QTest::newRow("refused reading") << QStringLiteral("Edit7") << QStringLiteral("16-00")
                                     << QStringLiteral("“电费本月读数”必须是数字");
    // Beyond what a bill keeps to the cent: named, not stored.
    QTest::newRow("rent beyond computing") << QStringLiteral("Edit11") << QStringLiteral("99999999999999999999")
                                           << QStringLiteral("【房租】数值过大!");
    QTest::newRow("rent that would lose its last digit")
        << QStringLiteral("Edit11") << QStringLiteral("9007199254740993") << QStringLiteral("【房租】数值过大!");
    QTest::newRow("reading") << QStringLiteral("Edit7") << QStringLiteral("1e12")
                             << QStringLiteral("【电费本月读数】数值过大!");
}

void TstBillPage::failingSaveStoresNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    const int bills = desk.bills(), logs = desk.logs();
    desk.panel->BitBtn12->click();
    auto *edit = desk.panel->findChild<QLineEdit *>(field);
    {
        MessageScript whileTyping;
        edit->setText(typed);
        QCOMPARE(whileTyping.texts, QStringList());
    }
    MessageScript messages;
    desk.panel->BitBtn11->click();

    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(message), qPrintable(messages.texts.first()));
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.logs(), logs);
    // Still adding, the input as typed, ready for another try.
    QVERIFY(desk.editing());
    QCOMPARE(desk.form->state().BillIDS, -1);
    QCOMPARE(edit->text(), typed);
    QVERIFY(!edit->isReadOnly());
    QVERIFY(desk.dm->billList().isPendingRow(0));
}

// Pasted past the key filter: the reading counts as 0 while it is checked,
// as the panel counts it, and the file names it when the save reaches it.
void TstBillPage::pastedNonNumbersAreNamedNotFatal_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("infinity") << QStringLiteral("inf");
    QTest::newRow("minus infinity") << QStringLiteral("-inf");
    QTest::newRow("not a number") << QStringLiteral("nan");
    QTest::newRow("beyond a double") << QStringLiteral("1e400");
}

void TstBillPage::pastedNonNumbersAreNamedNotFatal()
{
    QFETCH(QString, pasted);
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    const int bills = desk.bills(), logs = desk.logs();
    desk.panel->BitBtn12->click();
    desk.panel->Edit7->setText(pasted);
    MessageScript messages; // "是" to the doubt about a reading of 0
    desk.panel->BitBtn11->click();

    QVERIFY(!messages.texts.isEmpty());
    QVERIFY2(messages.texts.last().contains(QStringLiteral("电费本月读数")), qPrintable(messages.texts.join(u'|')));
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.logs(), logs);
    QVERIFY(desk.editing());
    QCOMPARE(desk.panel->Edit7->text(), pasted);
}

// While a figure cannot be computed (a fee or a reading out of range),
// what the user changes still counts: once the figure is put right, by the
// same field or another, the save writes every change.
void TstBillPage::changesWhileAFigureCannotBeComputedAreSaved_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("outOfRange");
    QTest::addColumn<QString>("mend");
    QTest::addColumn<QString>("mendedTo");
    QTest::addColumn<QString>("stored");
    QTest::newRow("fee, mended itself") << "Edit12" << "1e17" << "Edit12" << "10"
                                        << "SELECT 卫生费=10 AND 备注='水表换新' AND 租金日期='2011-03-02'";
    // The rent of 800 takes the total past what is kept to the cent.
    QTest::newRow("total, mended by another fee") << "Edit16" << "999999999999" << "Edit11" << "0"
                                                  << "SELECT 其他费用=999999999999 AND 房租=0 AND "
                                                     "备注='水表换新' AND 租金日期='2011-03-02'";
}

void TstBillPage::changesWhileAFigureCannotBeComputedAreSaved()
{
    QFETCH(QString, broken);
    QFETCH(QString, outOfRange);
    QFETCH(QString, mend);
    QFETCH(QString, mendedTo);
    QFETCH(QString, stored);
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    desk.page->DBGridEh1DblClick();
    const QString key = desk.bill(QStringLiteral("IDS"));
    {
        MessageScript whileTyping;
        desk.panel->findChild<QLineEdit *>(broken)->setText(outOfRange);
        QVERIFY(!desk.panel->figureProblem().isEmpty());
        desk.panel->Edit17->setText(QStringLiteral("水表换新"));
        desk.panel->DateTimePicker1->setDate(QDate(2011, 3, 2));
        desk.panel->findChild<QLineEdit *>(mend)->setText(mendedTo);
        // Nothing interrupts the typing; the save would name the figure.
        QCOMPARE(whileTyping.texts, QStringList());
    }
    MessageScript messages;
    QVERIFY(desk.page->saveBill());
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(desk.stored(stored + QStringLiteral(" FROM 单据明细 WHERE IDS=") + key), QStringLiteral("1"));
}

void TstBillPage::doubtfulReadingsAsk_data()
{
    QTest::addColumn<QStringList>("typed"); // "Edit7=1500"
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("questions"); // a piece of each question, in turn
    QTest::addColumn<QString>("focused");       // empty: saved

    // D404's newest bill used 320.5 度 of electricity, 8 吨 of water and
    // 10 立 of gas; its readings carry over as last month's.
    QTest::newRow("lower reading, 否") << QStringList{"Edit7=1500"} << QList<int>{MsgNone}
                                       << QStringList{"电费本月读数 1500，上月读数 1520.5，\r本月比上月少，实用 -20.5度"}
                                       << "Edit7";
    QTest::newRow("lower reading, 是: a new meter") << QStringList{"Edit7=15"} << QList<int>{MsgYes}
                                                    << QStringList{"电费本月读数 15，上月读数 1520.5"} << "";
    QTest::newRow("more than ten times the month before")
        << QStringList{"Edit2=200"} << QList<int>{MsgNone}
        << QStringList{"水费本月读数 200，上月读数 88，\r实用 112吨，超过上一张单据\r实用 8吨的十倍"} << "Edit2";
    QTest::newRow("ten times, not asked") << QStringList{"Edit2=168"} << QList<int>{} << QStringList{} << "";
    QTest::newRow("an ordinary month") << QStringList{"Edit7=1800", "Edit2=95", "Edit39=41"} << QList<int>{}
                                       << QStringList{} << "";
    QTest::newRow("two doubts, asked in turn")
        << QStringList{"Edit7=1500", "Edit39=500"} << QList<int>{MsgYes, MsgNone}
        << QStringList{"电费本月读数 1500", "燃气本月读数 500，上月读数 30，\r实用 470立"} << "Edit39";
}

// A slip in a reading is asked about before the bill is stored; the safe
// answer keeps the page editing, on the reading.
void TstBillPage::doubtfulReadingsAsk()
{
    QFETCH(QStringList, typed);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, questions);
    QFETCH(QString, focused);

    BillDesk desk;
    desk.form->show();
    desk.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk.form.get()));
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    const int bills = desk.bills();
    desk.panel->BitBtn12->click();
    for (const QString &entry : typed)
        desk.panel->findChild<QLineEdit *>(entry.section(u'=', 0, 0))->setText(entry.section(u'=', 1));
    MessageScript messages(answers);
    desk.panel->BitBtn10->click(); // save and print

    QCOMPARE(messages.texts.size(), questions.size());
    for (int i = 0; i < questions.size(); ++i) {
        QVERIFY2(messages.texts.at(i).contains(questions.at(i)), qPrintable(messages.texts.at(i)));
        QCOMPARE(messages.titles.at(i), QStringLiteral("提示"));
    }
    if (focused.isEmpty()) {
        QCOMPARE(desk.bills(), bills + 1);
        QCOMPARE(desk.printed.size(), 1);
        const QString first = typed.first();
        QCOMPARE(desk.panel->findChild<QLineEdit *>(first.section(u'=', 0, 0))->text(), first.section(u'=', 1));
        return;
    }
    QCOMPARE(desk.bills(), bills);
    QVERIFY(desk.printed.isEmpty());
    QVERIFY(desk.editing());
    QCOMPARE(QApplication::focusWidget(), desk.panel->findChild<QLineEdit *>(focused));
}

// A bill stored after a meter was replaced is not asked about again when
// something else of it changes; a reading changed is weighed against the
// bill before it, as the file has it at the save.
void TstBillPage::modifyAsksAboutChangedReadingsOnly()
{
    BillDesk desk(everyRight, [](TestDatabase &d) {
        smallLandlordWithHistory(d);
        provision::Bill replaced = SmallLandlord::bill(22, QStringLiteral("D404"), QDate(2011, 4, 15));
        replaced.electricity = {1520.5, 30, 0.58, 100, 0.88, -865.39};
        d.add().add(replaced);
    });
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("22"));
    desk.page->DBGridEh1DblClick();
    desk.panel->Edit17->setText(QStringLiteral("换新电表"));
    {
        MessageScript messages;
        QVERIFY(desk.page->saveBill());
        QCOMPARE(messages.texts, QStringList());
    }
    QCOMPARE(desk.stored(QStringLiteral("SELECT 备注 FROM 单据明细 WHERE 单号=22")), QStringLiteral("换新电表"));

    // Bill 21 is weighed against bill 20 (200 度), whatever bill 22 used,
    // and against what bill 20 holds now.
    QVERIFY(desk.dm->billList().locate(QStringLiteral("单号"), QStringLiteral("21")));
    desk.page->DBGridEh1DblClick();
    desk.database.db().execute(QStringLiteral("UPDATE 单据明细 SET 电费本月读数=1010 WHERE 单号=20"));
    desk.panel->Edit7->setText(QStringLiteral("1400"));
    MessageScript messages({MsgNone});
    QVERIFY(!desk.page->saveBill());
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(QStringLiteral("实用 200度，超过上一张单据\r实用 10度的十倍")),
             qPrintable(messages.texts.first()));
    QCOMPARE(desk.stored(QStringLiteral("SELECT 电费本月读数 FROM 单据明细 WHERE 单号=21")), QStringLiteral("1520.5"));
}

void TstBillPage::modifyOfBillDeletedMeanwhile()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    desk.page->DBGridEh1DblClick();
    const QString key = desk.bill(QStringLiteral("IDS"));
    // Another program on the same file deletes the bill.
    desk.database.db().execute(QStringLiteral("DELETE FROM 单据明细 WHERE IDS=") + key);
    const int logs = desk.logs();
    desk.panel->Edit11->setText(QStringLiteral("900"));
    MessageScript messages;
    desk.panel->BitBtn10->click();

    QCOMPARE(messages.texts, QStringList{QStringLiteral("这张单据已不在数据文件中（可能已被删除），没有保存。")});
    QCOMPARE(desk.logs(), logs);
    QVERIFY(desk.printed.isEmpty());
    QVERIFY(desk.editing());
}

// Another copy of the program changes the house or its newest bill while a
// new bill of it is open: the bill's address, readings and period were
// taken from them, so the save is refused, naming the house and the
// change; nothing is stored, and the panel keeps what was typed.
// A file written elsewhere may hold two bills of a house under its newest
// number: the bill a new one follows is the same one when it is prepared
// and when its save checks it (the one stored last), so the save goes
// through instead of being refused as changed, every time.
void TstBillPage::twoBillsSharingTheNewestNumber()
{
    BillDesk desk;
    desk.database.db().execute(QStringLiteral(
        "INSERT INTO 单据明细 (单号,住址,租户姓名,租金日期,至租金日期,添加日期,电费上月读数,电费本月读数,水费上月读数,水费本月读数,"
        "燃气上月读数,燃气本月读数,房租,合计金额) SELECT 单号,住址,租户姓名,租金日期,至租金日期,添加日期,电费上月读数,"
        "电费本月读数+1,水费上月读数,水费本月读数,燃气上月读数,燃气本月读数,房租,合计金额 FROM 单据明细 WHERE IDS="
        "(SELECT IDS FROM 单据明细 WHERE 住址='D404' ORDER BY 单号 DESC LIMIT 1)"));
    const qint64 storedLast = desk.database.value(QStringLiteral("SELECT MAX(IDS) FROM 单据明细")).toLongLong();
    const QString followed = desk.stored(QStringLiteral("SELECT 电费本月读数 FROM 单据明细 WHERE IDS=") + QString::number(storedLast));
    desk.dm->reopenHouseLists();
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    const int bills = desk.count(QStringLiteral("单据明细"));
    desk.panel->BitBtn12->click();
    QCOMPARE(desk.panel->Edit6->text(), followed);
    desk.panel->Edit7->setText(QString::number(followed.toDouble() + 10));
    MessageScript messages;
    desk.panel->BitBtn11->click();
    QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(u'|')));
    QCOMPARE(desk.count(QStringLiteral("单据明细")), bills + 1);
}

void TstBillPage::addFromWhatChangedMeanwhileIsRefused_data()
{
    staleNewBillCases();
}

void TstBillPage::addFromWhatChangedMeanwhileIsRefused()
{
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, named);
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    desk.panel->BitBtn12->click();
    desk.panel->Edit7->setText(QStringLiteral("1700"));
    desk.panel->Edit17->setText(QStringLiteral("补交"));
    const StoredBills before = anotherCopyRuns(desk.database, meanwhile);
    MessageScript messages;
    desk.panel->BitBtn11->click();

    QCOMPARE(messages.texts.size(), 1);
    const QString &refusal = messages.texts.first();
    QVERIFY2(refusal.contains(QStringLiteral("房屋“D404”")) && refusal.contains(named)
                 && refusal.contains(QStringLiteral("没有保存")) && refusal.contains(QStringLiteral("重新添加")),
             qPrintable(refusal));
    QCOMPARE(storedBills(desk.database), before);
    QVERIFY(desk.editing());
    QCOMPARE(desk.panel->Edit7->text(), QStringLiteral("1700"));
    QCOMPARE(desk.panel->Edit17->text(), QStringLiteral("补交"));
}

// A change writes what was changed and its total, computed from the
// figures the panel read: when another copy changed those meanwhile, the
// change is refused (its total would not be the sum of what the file
// holds). Its house renamed or deleted meanwhile does not make a change
// wrong: it never writes the address.
void TstBillPage::modifyAfterChangesMeanwhile_data()
{
    QTest::addColumn<QStringList>("meanwhile");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: saved
    QTest::addColumn<QString>("stored");  // bill 4's address, rent, remark and total
    // A101's newest bill, number 4: rent 800, total 800.
    const QStringList rentRaised{QStringLiteral("UPDATE 单据明细 SET 房租=850, 合计金额=850 WHERE 单号=4")};
    const QString rentChanged = QStringLiteral("房屋“A101”\r的这张单据（单号 4）\r的“房租”“合计金额”刚在另一处改过");
    QTest::newRow("figures changed, a fee typed") << rentRaised << "Edit12" << "20" << rentChanged << QString();
    // The remark too makes the change write its total (800.00 over 800).
    QTest::newRow("figures changed, the remark typed") << rentRaised << "Edit17" << "改备注" << rentChanged << QString();
    QTest::newRow("house renamed with its history")
        << QStringList{QStringLiteral("UPDATE 房屋资料 SET 地址='A105' WHERE 地址='A101'"),
                       QStringLiteral("UPDATE 单据明细 SET 住址='A105' WHERE 住址='A101'")}
        << "Edit12" << "20" << QString() << QStringLiteral("A105|800.0||820.0");
    QTest::newRow("house deleted") << QStringList{QStringLiteral("DELETE FROM 房屋资料 WHERE 地址='A101'")} << "Edit12"
                                   << "20" << QString() << QStringLiteral("A101|800.0||820.0");
}

void TstBillPage::modifyAfterChangesMeanwhile()
{
    QFETCH(QStringList, meanwhile);
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, stored);
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("4"));
    desk.page->DBGridEh1DblClick();
    QLineEdit *edit = desk.panel->findChild<QLineEdit *>(control);
    edit->setText(typed);
    const StoredBills before = anotherCopyRuns(desk.database, meanwhile);
    MessageScript messages;
    desk.panel->BitBtn11->click();

    if (refusal.isEmpty()) {
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(desk.stored(QStringLiteral("SELECT 住址||'|'||房租||'|'||IFNULL(备注,'')||'|'||合计金额 FROM 单据明细 "
                                            "WHERE 单号=4")),
                 stored);
        QCOMPARE(desk.logs(), before.logs + 1);
        QVERIFY(!desk.editing());
        return;
    }
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(refusal) && messages.texts.first().contains(QStringLiteral("重新打开这张单据")),
             qPrintable(messages.texts.first()));
    QCOMPARE(storedBills(desk.database), before);
    QVERIFY(desk.editing());
    QCOMPARE(edit->text(), typed);
}

// Two copies of the program add a bill at once: both showed number 22;
// the one that saves second stores 23 and shows it.
void TstBillPage::numberTakenMeanwhileByAnotherCopy()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("B202")));
    desk.panel->BitBtn12->click();
    QCOMPARE(desk.panel->Edit28->text(), QStringLiteral("22"));
    desk.panel->Edit7->setText(QStringLiteral("1600"));
    {
        TDM1 otherCopy(desk.database.path());
        RowValues row;
        row.add(QStringLiteral("单号"), sqlLiteral(QStringLiteral("22")));
        row.add(QStringLiteral("住址"), sqlLiteral(QStringLiteral("A101")));
        otherCopy.saveBill(-1, row);
    }
    MessageScript messages;
    desk.panel->BitBtn11->click();

    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(desk.stored(QStringLiteral("SELECT group_concat(住址) FROM 单据明细 WHERE 单号=22")), QStringLiteral("A101"));
    QCOMPARE(desk.stored(QStringLiteral("SELECT group_concat(住址) FROM 单据明细 WHERE 单号=23")), QStringLiteral("B202"));
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("23"));
    QCOMPARE(desk.panel->Edit28->text(), QStringLiteral("23"));
    QCOMPARE(desk.panel->Edit32->text(), QStringLiteral("000023"));
}

// A receipt printed and its bill deleted: its number is not issued again,
// to a bill of another house either.
void TstBillPage::printedNumberIsNeverIssuedAgain()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    QCOMPARE(desk.bill(QStringLiteral("单号")), QStringLiteral("21")); // the highest
    const qint64 printed = desk.bill(QStringLiteral("IDS")).toLongLong();
    desk.form->BatPrnFrame->ShowBill(printed);
    emit desk.form->frxReport1->afterPrint();
    QCOMPARE(desk.stored(QStringLiteral("SELECT Prn_Count FROM 单据明细 WHERE 单号=21")), QStringLiteral("1"));
    MessageScript messages({MsgYes});
    desk.page->BitBtn22Click();
    QCOMPARE(desk.stored(QStringLiteral("SELECT count(*) FROM 单据明细 WHERE 单号=21")), QStringLiteral("0"));

    QVERIFY(desk.selectHouse(QStringLiteral("B202")));
    desk.panel->BitBtn12->click();
    QCOMPARE(desk.panel->Edit28->text(), QStringLiteral("22"));
    desk.panel->Edit7->setText(QStringLiteral("1600"));
    desk.panel->BitBtn11->click();
    QCOMPARE(desk.stored(QStringLiteral("SELECT 单号 FROM 单据明细 WHERE 住址='B202' ORDER BY 单号 DESC LIMIT 1")),
             QStringLiteral("22"));
}

// A rental period that ends before it starts is refused with both dates
// named, and nothing is written; equal dates pass. A modify is checked when
// it sets a date, against the other date as the file has it; a bill stored
// so earlier can still be saved for its other fields.
void TstBillPage::periodEndsBeforeItStarts_data()
{
    QTest::addColumn<bool>("adding"); // else the newest bill of D404, 2011-03-15 to 2011-04-14
    QTest::addColumn<QDate>("start"); // invalid: left as it is
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("startMeanwhile"); // set in the file after opening
    QTest::addColumn<QString>("refusal");
    const auto refusal = [](const char *end, const char *start) {
        return QStringLiteral("“至租金日期”（") + QLatin1String(end) + QStringLiteral("）\r早于“租金日期”（")
               + QLatin1String(start) + QStringLiteral("），\r没有保存，请改正日期。");
    };
    QTest::newRow("new, ends before") << true << QDate(2026, 12, 15) << QDate(2026, 11, 1) << QString()
                                      << refusal("2026-11-01", "2026-12-15");
    QTest::newRow("new, one day") << true << QDate(2026, 11, 1) << QDate(2026, 11, 1) << QString() << QString();
    QTest::newRow("end before the start") << false << QDate() << QDate(2011, 3, 1) << QString()
                                          << refusal("2011-03-01", "2011-03-15");
    QTest::newRow("start moved meanwhile") << false << QDate() << QDate(2011, 4, 10) << "2011-04-12"
                                           << refusal("2011-04-10", "2011-04-12");
    QTest::newRow("rent of one stored so") << false << QDate() << QDate() << "2011-05-01" << QString();
}
void TstBillPage::periodEndsBeforeItStarts()
{
    QFETCH(bool, adding);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, startMeanwhile);
    QFETCH(QString, refusal);
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("D404")));
    if (adding)
        desk.panel->BitBtn12->click();
    else
        desk.page->DBGridEh1DblClick();
    desk.panel->Edit11->setText(QStringLiteral("900"));
    if (!startMeanwhile.isEmpty())
        desk.database.db().execute(QStringLiteral("UPDATE 单据明细 SET 租金日期='") + startMeanwhile
                                   + QStringLiteral("' WHERE 单号=21"));
    if (start.isValid())
        desk.panel->DateTimePicker1->setDate(start);
    if (end.isValid())
        desk.panel->DateTimePicker2->setDate(end);
    const QString bills = QStringLiteral("SELECT group_concat(单号||'|'||租金日期||'|'||至租金日期||'|'||房租) FROM 单据明细");
    const QString before = desk.stored(bills);
    const int logs = desk.logs();
    MessageScript messages;
    desk.panel->BitBtn11->click();
    if (refusal.isEmpty()) {
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(desk.logs(), logs + 1);
        QVERIFY(!desk.editing());
        return;
    }
    QCOMPARE(messages.texts, QStringList{refusal});
    QCOMPARE(desk.stored(bills), before);
    QCOMPARE(desk.logs(), logs);
    QVERIFY(desk.editing());
}

// A date typed that does not exist is refused by the save, named as typed,
// and nothing is written; it is never stored as another date.
void TstBillPage::impossibleDateTyped_data()
{
    impossibleDateRows();
}
void TstBillPage::impossibleDateTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("B202")));
    desk.panel->BitBtn12->click();
    const int bills = desk.bills();
    QVERIFY(typeDate(desk.panel->DateTimePicker2, typed));
    QTest::keyClick(desk.panel->DateTimePicker2, Qt::Key_Tab);
    saveScreenshot(*desk.form, QStringLiteral("bill-impossible-date.png"));
    MessageScript messages;
    desk.panel->BitBtn11->click();
    if (exists) {
        QCOMPARE(messages.texts, QStringList());
        QCOMPARE(desk.stored(QStringLiteral("SELECT 至租金日期 FROM 单据明细 WHERE 单号=22")), typed);
        return;
    }
    QCOMPARE(messages.texts, QStringList{QStringLiteral("“至租金日期”填写有误：\r没有 ") + typed
                                         + QStringLiteral(" 这一天。")});
    QCOMPARE(desk.bills(), bills);
    QVERIFY(desk.editing());
    QCOMPARE(desk.panel->DateTimePicker2->text(), typed);
}

void TstBillPage::addFailingPartWay()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    // The bill table is gone from under the page: the previous bill cannot be read.
    desk.database.db().execute(QStringLiteral("ALTER TABLE 单据明细 RENAME TO 旧单据"));
    MessageScript messages;
    desk.panel->BitBtn12->click();

    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts.first().contains(QStringLiteral("单据明细")), qPrintable(messages.texts.first()));
    QVERIFY(!desk.editing());
    QCOMPARE(desk.dm->billList().state(), Dataset::State::Browse);
    QVERIFY(!desk.dm->billList().isPendingRow(0));
    QVERIFY(desk.page->DBGridEh1->isEnabled());
}

void TstBillPage::cancelKeepsTypedValues_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("取消") << false;
    QTest::newRow("Escape") << true;
}

void TstBillPage::cancelKeepsTypedValues()
{
    QFETCH(bool, byEscape);
    BillDesk desk;
    desk.form->show();
    desk.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk.form.get()));
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    const int bills = desk.bills();
    const int rows = desk.dm->billList().recordCount();
    desk.panel->BitBtn12->click();
    QCOMPARE(QApplication::focusWidget(), desk.panel->Edit7);
    QCOMPARE(desk.panel->Edit7->selectedText(), desk.panel->Edit7->text());
    desk.panel->Edit7->setText(QStringLiteral("4321"));
    // Escape asks first what becomes of the typed reading: not saved.
    MessageScript messages({MsgNo});
    if (byEscape)
        QTest::keyClick(desk.panel->Edit7, Qt::Key_Escape);
    else
        desk.panel->BitBtn15->click();
    QCOMPARE(messages.texts, byEscape ? QStringList{QStringLiteral("【租金单据】已修改，尚未保存。\r是否保存?")}
                                      : QStringList());

    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.dm->billList().recordCount(), rows);
    QCOMPARE(desk.dm->billList().state(), Dataset::State::Browse);
    QVERIFY(!desk.editing());
    QCOMPARE(desk.panel->Edit7->text(), QStringLiteral("4321"));
    QVERIFY(desk.panel->Edit7->isReadOnly());
    QVERIFY(desk.panel->BitBtn11->isHidden());
    // The keys go on in the bill list.
    QCOMPARE(QApplication::focusWidget(), desk.page->DBGridEh1);

    // Another bill replaces what was typed.
    desk.dm->billList().next();
    QCOMPARE(desk.panel->Edit7->text(), QStringLiteral("0"));
}

void TstBillPage::deleteLanding_data()
{
    QTest::addColumn<QString>("house");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("landsOn"); // bill number; empty: the list is empty
    // A101's list: 4, 3, 2, 1.
    QTest::newRow("middle row") << QStringLiteral("A101") << 1 << QStringLiteral("2");
    QTest::newRow("last row") << QStringLiteral("A101") << 3 << QStringLiteral("2");
    QTest::newRow("first row") << QStringLiteral("A101") << 0 << QStringLiteral("3");
    QTest::newRow("only bill") << QStringLiteral("E505") << 0 << QString();
}

void TstBillPage::deleteLanding()
{
    QFETCH(QString, house);
    QFETCH(int, row);
    QFETCH(QString, landsOn);

    BillDesk desk(everyRight, [](TestDatabase &d) {
        SmallLandlord::fill(d);
        d.add().add(provision::House{QStringLiteral("E505"), {}, {}, {}, 0, {}});
        d.add().add(SmallLandlord::bill(30, QStringLiteral("E505"), QDate(2011, 4, 1)));
    });
    QVERIFY(desk.selectHouse(house));
    desk.dm->billList().moveTo(row);
    const QString doomed = desk.bill(QStringLiteral("IDS"));
    const int bills = desk.bills();

    MessageScript messages({6});
    desk.page->BitBtn22Click();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("是否删除此记录?")});
    QCOMPARE(desk.bills(), bills - 1);
    QCOMPARE(desk.stored(QStringLiteral("SELECT count(*) FROM 单据明细 WHERE IDS=") + doomed), QStringLiteral("0"));
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_type||'|'||Log_linkID FROM LOGS ORDER BY rowid DESC LIMIT 1")),
             QStringLiteral("删除|") + doomed);
    QCOMPARE(desk.dm->houseList().field(QStringLiteral("地址")).asString(), house);
    if (landsOn.isEmpty()) {
        QVERIFY(desk.dm->billList().isEmpty());
        QCOMPARE(desk.panel->Edit28->text(), QString());
        QCOMPARE(desk.panel->Edit11->text(), QString());
        QCOMPARE(desk.page->DBGridEh1->footerText(2), QStringLiteral("0"));
    } else {
        QCOMPARE(desk.bill(QStringLiteral("单号")), landsOn);
        QCOMPARE(desk.panel->Edit28->text(), landsOn);
        QCOMPARE(desk.page->DBGridEh1->currentIndex().row(), desk.dm->billList().recNo());
    }
}

void TstBillPage::deleteDeclined()
{
    BillDesk desk;
    const int bills = desk.bills();
    const QString shown = desk.panel->Edit28->text();
    MessageScript messages({0});
    desk.page->BitBtn22Click();
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.panel->Edit28->text(), shown);
}

void TstBillPage::deleteRefused()
{
    BillDesk desk;
    QVERIFY(desk.selectHouse(QStringLiteral("A101")));
    desk.database.db().execute(QStringLiteral(
        "CREATE TRIGGER keep_bills BEFORE DELETE ON 单据明细 BEGIN SELECT RAISE(ABORT, '单据已结账，不能删除'); END"));
    desk.dm->billList().moveTo(1);
    const QString shown = desk.panel->Edit28->text();
    const int bills = desk.bills(), logs = desk.logs();
    MessageScript messages({6});
    desk.page->BitBtn22Click();

    QCOMPARE(messages.texts.size(), 2);
    QVERIFY2(messages.texts.at(1).contains(QStringLiteral("单据已结账，不能删除")), qPrintable(messages.texts.at(1)));
    QCOMPARE(desk.bills(), bills);
    QCOMPARE(desk.logs(), logs);
    QCOMPARE(desk.panel->Edit28->text(), shown);
    QCOMPARE(desk.dm->billList().recNo(), 1);
}

void TstBillPage::paidUntilColour_data()
{
    QTest::addColumn<QDateTime>("paidUntil");
    QTest::addColumn<int>("colour");
    const QDateTime now = SmallLandlord::now(); // 2011-04-15 10:00
    const auto day = [](int m, int d) { return QDateTime(QDate(2011, m, d), QTime(0, 0)); };
    QTest::newRow("no bill") << QDateTime() << 255;
    QTest::newRow("yesterday") << day(4, 14) << 255;
    QTest::newRow("today") << day(4, 15) << 65535;
    QTest::newRow("in 10 days") << day(4, 25) << 65535;
    QTest::newRow("in 29 days") << day(5, 14) << 65535;
    QTest::newRow("30 days and a bit") << day(5, 16) << 16777215;
    QTest::newRow("in 40 days") << day(5, 25) << 16777215;
    QTest::newRow("exactly a day ago") << now.addDays(-1) << 255;
    QTest::newRow("less than a day ago") << now.addDays(-1).addSecs(1) << 65535;
}

void TstBillPage::paidUntilColour()
{
    QFETCH(QDateTime, paidUntil);
    QFETCH(int, colour);
    QCOMPARE(dueDateColour(paidUntil, SmallLandlord::now(), 30), colour);
}

void TstBillPage::houseListColours()
{
    BillDesk desk;
    // A101 paid to 2011-04-30, B202 to 03-31, C303 never, D404 to 04-14.
    const QColor expected[] = {Qt::yellow, Qt::red, Qt::red, Qt::red};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            CellColors colours;
            desk.page->DBGridEh5DrawColumnCell({row, column, {}}, colours);
            QCOMPARE(colours.background, column == 2 ? expected[row] : QColor());
        }
    }
    QCOMPARE(desk.page->DBGridEh5->displayText(0, 2), QStringLiteral("11-04-30"));
}

void TstBillPage::houseListSortsByTitle()
{
    BillDesk desk;
    const auto addresses = [&] {
        QStringList list;
        for (int row = 0; row < desk.dm->houseList().recordCount(); ++row)
            list << desk.page->DBGridEh5->displayText(row, 0);
        return list;
    };
    QVERIFY(desk.selectHouse(QStringLiteral("B202")));
    emit desk.page->DBGridEh5->titleClicked(0);
    QCOMPARE(addresses(), (QStringList{"D404", "C303", "B202", "A101"}));
    QCOMPARE(desk.page->DBGridEh5->sortMarker(0), SortMarker::Up);
    // The selected house stays selected, with its bills.
    QCOMPARE(desk.panel->Edit30->text(), QStringLiteral("B202"));
    emit desk.page->DBGridEh5->titleClicked(0);
    QCOMPARE(addresses(), (QStringList{"A101", "B202", "C303", "D404"}));
    QCOMPARE(desk.page->DBGridEh5->sortMarker(0), SortMarker::Down);
}

void TstBillPage::contextMenu()
{
    BillDesk desk;
    QStringList items;
    for (QAction *action : desk.page->PopupMenu1->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, (QStringList{"修改单据", "-", "删除单据"}));
    desk.page->PopupMenu1->actions().first()->trigger();
    QVERIFY(desk.editing());
    QCOMPARE(desk.panelColour(), QColor(0xE6, 0xFF, 0xE6));
}

QTEST_MAIN(TstBillPage)
#include "tst_bill_page.moc"
