/*
 * Drives the tenant register page through the main desk as a user would, by selecting a tenant,
 * clicking the page's buttons and typing into its edits. It then checks what lands in the
 * database, on the house page, on the bill page and in the log. TenantDesk wraps a MainDesk opened
 * with everyRight on SmallLandlord data, in which 王五 rents A101, 赵六 and 钱七 rent B202 and C303 is
 * empty. A test may pass its own fill that changes that data. tenantsOf cross-checks a house's
 * stored current-tenant text against the house register and the bill page's house list, so each
 * comparison also proves all three agree. Each slot builds its own desk.
 */
#include "pages/registers/tenant_page.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "pages/registers/house_page.h"
#include "message_script.h"
#include "platform/grid/data_grid.h"
#include "main_desk.h"

#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct TenantDesk : MainDesk {
    // The tenant page of the desk's form; every button and edit the helpers use is on it.
    TenantPage *page;

    // fill seeds the test database before the desk opens; tests that need a changed house row pass
    // a lambda that calls SmallLandlord::fill and then edits the data.
    explicit TenantDesk(const std::function<void(TestDatabase &)> &fill = SmallLandlord::fill)
        : MainDesk(everyRight, fill), page(form->TabSheet2)
    {
        form->SetLVButton(2);
    }

    Dataset &tenants() { return dm->tenantRegister(); }
    // Moves the tenant register's cursor to the row locate finds for this 租户名称; a false result is
    // turned into a test failure by the callers' QVERIFY.
    bool select(const QString &name) { return tenants().locate(QStringLiteral("租户名称"), name); }
    // Reads a field of the register's current row; the name is taken as UTF-8 so the Chinese field
    // names can be passed as plain literals.
    QString current(const char *field) { return tenants().field(QString::fromUtf8(field)).asString(); }
    // A house's current tenants as a list shows them.
    static QString shown(Dataset &houses, const QString &address)
    {
        // Scans the rows one by one and returns the 目前租户 text of the first row with this address;
        // an address that is not there gives a marker text that none of these tests store, so
        // tenantsOf then reports a mismatch.
        const int column = houses.fieldIndex(QStringLiteral("地址"));
        for (int row = 0; row < houses.recordCount(); ++row)
            if (houses.fieldAt(row, column).asString() == address)
                return houses.fieldAt(row, houses.fieldIndex(QStringLiteral("目前租户"))).asString();
        return QStringLiteral("(no such house)");
    }
    // Stored, on the house page and on the bill page: all three agree.
    QString tenantsOf(const QString &address)
    {
        // If either list disagrees with the stored text, a marker string is returned instead, so a
        // stale list fails the caller's QCOMPARE with a readable value. Example: after 王五 moves to
        // C303, the file, the house register and the bill page's list must all read 王五 for C303.
        const QString stored = currentTenants(address);
        if (shown(dm->houseRegister(), address) != stored || shown(dm->houseList(), address) != stored)
            return QStringLiteral("lists differ from the file");
        return stored;
    }
    // The tenant is selected first because the modify opens the row under the cursor. The house is
    // set as edit text rather than picked from the list, so an address absent from ComboBox3's
    // items also reaches the save.
    void modify(const QString &name, const QString &house)
    {
        // A failing QVERIFY returns from modify only; the calling test goes on and the failure is
        // still recorded.
        QVERIFY(select(name));
        page->BitBtn19->click();
        page->ComboBox3->setEditText(house);
        page->BitBtn6->click();
    }
    // No selection is needed: the add starts a record with no tenant key (-1, as addThenCancel
    // checks), and only the name and house are filled before the save.
    void add(const QString &name, const QString &house)
    {
        page->BitBtn4->click();
        page->Edit20->setText(name);
        page->ComboBox3->setEditText(house);
        page->BitBtn6->click();
    }
};

} // namespace

class TstTenantPage : public QObject {
    Q_OBJECT
private slots:
    void layoutAndPanel();
    void addThenCancel();
    void moveToAnotherHouse();
    void secondTenantOfAHouse();
    void clearingTheHouseTouchesOnlyTheHouseLeft();
    void houseThatDoesNotExist();
    void deleteTheOnlyTenantOfAHouse();
    void addingANameThatBeginsAnotherLandsOnTheNewTenant();
    void refusedHouseUpdateKeepsTheTenantUnsaved_data();
    void refusedHouseUpdateKeepsTheTenantUnsaved();
    void quotedAddressFromHouseToTenantToBill();
    void aNewTenantLeavesOtherHousesAlone();
    void movedMeanwhileByAnotherCopy_data();
    void movedMeanwhileByAnotherCopy();
    void deletesRefreshTheOtherRegistersChoices();
    void billBeingWrittenKeepsItsHouse();
};

void TstTenantPage::layoutAndPanel()
{
    TenantDesk desk;
    desk.form->show();
    TenantPage *page = desk.page;
    // Panel3's bottom equals height() - 1 because QRect::bottom() is top + height - 1, so the
    // panel reaches the page's last pixel row.
    QCOMPARE(page->Panel8->height(), 60);
    QCOMPARE(page->Panel3->geometry().bottom(), page->height() - 1);
    QStringList fields;
    // Collects the grid's bound field names in column order.
    for (const GridColumn &c : page->DBGridEh3->columns())
        fields << c.field;
    QCOMPARE(fields, QStringList({"租户名称", "身份证号", "籍贯", "电话", "QQEmail", "工作单位", "已租房号", "备注"}));
    // By house: A101's tenant first.
    QCOMPARE(page->DBGridEh3->displayText(0, 0), QStringLiteral("王五"));
    // The sample data holds three houses and three tenants, so the tenant page's house choice and
    // the house page's tenant choice both have three items.
    QCOMPARE(page->ComboBox3->count(), 3);
    QCOMPARE(desk.form->TabSheet3->ComboBox4->count(), 3);

    // Every field of a tenant is loaded and written back.
    QVERIFY(desk.select(QStringLiteral("赵六")));
    page->BitBtn19->click();
    // Each edit is paired with the field it must reach. Typing into all six, saving and reading
    // the register's current row shows that each one is written back.
    const struct {
        QLineEdit *edit;
        const char *field;
        const char *typed;
    } fields8[] = {{page->Edit24, "身份证号", "110101199001011234"}, {page->Edit25, "电话", "13800000000"},
                   {page->Edit26, "QQEmail", "zl@example.com"},     {page->Edit27, "工作单位", "五金店"},
                   {page->Edit29, "备注", "押一付三"},              {page->Edit45, "籍贯", "湖南"}};
    for (const auto &f : fields8)
        f.edit->setText(QString::fromUtf8(f.typed));
    // The name changes in the same save, so B202's house text must follow the rename.
    page->Edit20->setText(QStringLiteral("赵六六"));
    page->BitBtn6->click();
    for (const auto &f : fields8)
        QCOMPARE(desk.current(f.field), QString::fromUtf8(f.typed));
    QCOMPARE(desk.current("租户名称"), QStringLiteral("赵六六"));
    // The house lists the new name; the house page offers it.
    QCOMPARE(desk.tenantsOf(QStringLiteral("B202")), QStringLiteral("赵六六,钱七"));
    QVERIFY(desk.form->TabSheet3->ComboBox4->findText(QStringLiteral("赵六六")) >= 0);
}

void TstTenantPage::addThenCancel()
{
    TenantDesk desk;
    desk.page->BitBtn4->click();
    // While an add is open the state holds no tenant key (-1), BitBtn6 is hidden and the grid is
    // disabled.
    QCOMPARE(desk.state().TenantKey, -1);
    QVERIFY(!desk.page->BitBtn6->isVisibleTo(desk.page));
    QVERIFY(!desk.page->DBGridEh3->isEnabled());
    // Cancelling stores nothing: there are still three tenants and no log row, and the page goes
    // back to browsing with Edit20 read-only.
    desk.page->BitBtn21->click();
    QCOMPARE(desk.count(QStringLiteral("租户资料")), 3);
    QCOMPARE(desk.logs(), 0);
    QVERIFY(desk.page->DBGridEh3->isEnabled());
    QVERIFY(desk.page->Edit20->isReadOnly());
}

void TstTenantPage::moveToAnotherHouse()
{
    TenantDesk desk;
    // MessageScript records every message box shown while it lives; an empty list means the save
    // raised no prompt.
    MessageScript messages;
    desk.modify(QStringLiteral("王五"), QStringLiteral("C303"));
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(desk.stored(QStringLiteral("SELECT 已租房号 FROM 租户资料 WHERE 租户名称='王五'")), QStringLiteral("C303"));
    // A101 loses its only tenant and its text becomes empty, C303 gains 王五, and B202 keeps its two
    // tenants unchanged.
    QCOMPARE(desk.tenantsOf(QStringLiteral("A101")), QString());
    QCOMPARE(desk.tenantsOf(QStringLiteral("C303")), QStringLiteral("王五"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("B202")), QStringLiteral("赵六,钱七"));
    // One log row: the tenant's; the house texts follow from it.
    QCOMPARE(desk.logs(), 1);
    QCOMPARE(desk.current("租户名称"), QStringLiteral("王五"));
}

void TstTenantPage::secondTenantOfAHouse()
{
    TenantDesk desk;
    // A second tenant is appended after the existing one with a comma, giving 王五,孙八.
    desk.add(QStringLiteral("孙八"), QStringLiteral("A101"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("A101")), QStringLiteral("王五,孙八"));
    QCOMPARE(desk.current("租户名称"), QStringLiteral("孙八"));
}

void TstTenantPage::clearingTheHouseTouchesOnlyTheHouseLeft()
{
    TenantDesk desk([](TestDatabase &d) {
        SmallLandlord::fill(d);
        // A101's text is set by hand beforehand, so any rewrite of A101 during the save would
        // show.
        d.db().execute(QStringLiteral("UPDATE 房屋资料 SET 目前租户='手写' WHERE 地址='A101'"));
    });
    // Saving 赵六 with an empty house removes him from B202, while A101's hand-written text and the
    // empty C303 stay as they were.
    desk.modify(QStringLiteral("赵六"), QString());
    QCOMPARE(desk.tenantsOf(QStringLiteral("B202")), QStringLiteral("钱七"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("A101")), QStringLiteral("手写"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("C303")), QString());
}

void TstTenantPage::houseThatDoesNotExist()
{
    TenantDesk desk;
    MessageScript messages;
    // Z999 matches no house. The tenant is still stored (four rows) without any message, and the
    // house texts are unchanged: A101, B202 and an empty C303.
    desk.add(QStringLiteral("孙八"), QStringLiteral("Z999"));
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(desk.count(QStringLiteral("租户资料")), 4);
    QCOMPARE(desk.stored(QStringLiteral("SELECT group_concat(目前租户, '|') FROM 房屋资料")),
             QStringLiteral("王五|赵六,钱七|"));
}

void TstTenantPage::deleteTheOnlyTenantOfAHouse()
{
    TenantDesk desk;
    QVERIFY(desk.select(QStringLiteral("王五")));
    // The scripted reply to the 是否删除? prompt lets the delete go on, as the drop to two rows shows.
    MessageScript messages({6});
    desk.page->BitBtn5->click();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("是否删除?")});
    QCOMPARE(desk.count(QStringLiteral("租户资料")), 2);
    QCOMPARE(desk.tenantsOf(QStringLiteral("A101")), QString());
    // OldRentedHouse keeps the house the deleted tenant left.
    QCOMPARE(desk.page->OldRentedHouse, QStringLiteral("A101"));
    // After the delete, the cursor rests on 赵六 and the state's TenantKey reads 0.
    QCOMPARE(desk.current("租户名称"), QStringLiteral("赵六"));
    QCOMPARE(desk.state().TenantKey, 0);
}

// The old rule landed on the first tenant whose name begins with the
// typed one, so the next "修改" would have opened 王五.
void TstTenantPage::addingANameThatBeginsAnotherLandsOnTheNewTenant()
{
    TenantDesk desk;
    // 王 is a prefix of 王五; after the save the cursor must be on the new row, and C303 must list
    // exactly 王.
    desk.add(QStringLiteral("王"), QStringLiteral("C303"));
    QCOMPARE(desk.current("租户名称"), QStringLiteral("王"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("C303")), QStringLiteral("王"));
}

void TstTenantPage::refusedHouseUpdateKeepsTheTenantUnsaved_data()
{
    // Runs the body once for a save and once for a delete.
    QTest::addColumn<bool>("deleting");
    QTest::newRow("save") << false;
    QTest::newRow("delete") << true;
}
// The tenant row and the house texts change together or not at all: a
// house text the engine refuses leaves the tenant as he was.
void TstTenantPage::refusedHouseUpdateKeepsTheTenantUnsaved()
{
    QFETCH(bool, deleting);
    TenantDesk desk;
    // The trigger aborts every UPDATE of 房屋资料 with its own message, so the step that rewrites a
    // house text fails after the tenant change has been issued.
    desk.database.db().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 房屋资料 BEGIN SELECT RAISE(ABORT, '房屋资料被锁定'); END"));
    MessageScript messages({6});
    if (deleting) {
        QVERIFY(desk.select(QStringLiteral("王五")));
        desk.page->BitBtn5->click();
        // The delete is confirmed first; the engine's refusal then shows as a second message box.
        QCOMPARE(messages.texts, QStringList({QStringLiteral("是否删除?"), QStringLiteral("房屋资料被锁定")}));
    } else {
        desk.modify(QStringLiteral("王五"), QStringLiteral("C303"));
        QCOMPARE(messages.texts, QStringList{QStringLiteral("房屋资料被锁定")});
        // The failed save leaves the page in edit, with BitBtn6 visible and the name editable.
        QVERIFY(desk.page->BitBtn6->isVisibleTo(desk.page));
        QVERIFY(!desk.page->Edit20->isReadOnly());
    }
    // All three tenant rows are as seeded and no log row was written.
    QCOMPARE(desk.stored(QStringLiteral("SELECT group_concat(租户名称||'@'||已租房号, '|') FROM 租户资料")),
             QStringLiteral("王五@A101|赵六@B202|钱七@B202"));
    QCOMPARE(desk.logs(), 0);
    QCOMPARE(desk.tenantsOf(QStringLiteral("A101")), QStringLiteral("王五"));
}

// A quote in an address goes from the house register to the tenant's
// house, the house's current tenants and a new bill, exactly as typed.
void TstTenantPage::quotedAddressFromHouseToTenantToBill()
{
    TenantDesk desk;
    // The single quote is what this test is about: the address must come through every SQL
    // statement on its way unchanged.
    const QString address = QStringLiteral("O'Neil 1");
    HousePage *houses = desk.form->TabSheet3;
    // Adds the house on the house page, after which the tenant page's house choice must already
    // offer it.
    houses->BitBtn1->click();
    houses->Edit22->setText(address);
    houses->Edit46->setText(QStringLiteral("500"));
    houses->BitBtn3->click();
    QVERIFY(desk.page->ComboBox3->findText(address) >= 0);

    desk.modify(QStringLiteral("王五"), address);
    QCOMPARE(desk.tenantsOf(address), QStringLiteral("王五"));

    // Locating the house in the bill page's list fills the bill panel with its tenants.
    // BitBtn12Click starts a bill, and BitBtn11Click saves it with Edit14 set to 800.
    BillPage *bills = desk.form->TabSheet1;
    QVERIFY(desk.dm->houseList().locate(QStringLiteral("地址"), address));
    QCOMPARE(bills->Panel5->Edit31->text(), QStringLiteral("王五"));
    MessageScript messages;
    bills->BitBtn12Click();
    bills->Panel5->Edit14->setText(QStringLiteral("800"));
    bills->BitBtn11Click();
    QCOMPARE(messages.texts, QStringList());
    // The newest bill row, the one with the highest IDS, must hold the address and the tenant
    // exactly as typed.
    QCOMPARE(desk.stored(QStringLiteral("SELECT 住址||'|'||租户姓名 FROM 单据明细 WHERE IDS=(SELECT max(IDS) FROM 单据明细)")),
             address + QStringLiteral("|王五"));
}

// Another copy of the program moved 王五 from A101 to B202 while his
// panel was open here: the move or delete made here starts from B202, the
// house the file gives him, so B202 does not list him for good.
void TstTenantPage::movedMeanwhileByAnotherCopy_data()
{
    QTest::addColumn<bool>("deleting");
    QTest::newRow("moved on to C303") << false;
    QTest::newRow("deleted") << true;
}
void TstTenantPage::movedMeanwhileByAnotherCopy()
{
    QFETCH(bool, deleting);
    TenantDesk desk;
    QVERIFY(desk.select(QStringLiteral("王五")));
    // Only the move opens the edit panel before the outside change; the delete acts on the
    // selected row as it stands.
    if (!deleting)
        desk.page->BitBtn19->click();
    // Plays the other copy: moves 王五 to B202 directly in the file, rewriting both house texts,
    // while this page still shows him in A101.
    desk.database.db().execute(QStringLiteral("UPDATE 租户资料 SET 已租房号='B202' WHERE 租户名称='王五';"
                                              "UPDATE 房屋资料 SET 目前租户='' WHERE 地址='A101';"
                                              "UPDATE 房屋资料 SET 目前租户='赵六,钱七,王五' WHERE 地址='B202';"));
    if (deleting) {
        MessageScript yes({6});
        desk.page->BitBtn5->click();
    } else {
        desk.page->ComboBox3->setEditText(QStringLiteral("C303"));
        desk.page->BitBtn6->click();
    }
    // In both cases B202 ends without 王五 and A101 stays empty; C303 lists him only when he was
    // moved.
    QCOMPARE(desk.tenantsOf(QStringLiteral("B202")), QStringLiteral("赵六,钱七"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("A101")), QString());
    QCOMPARE(desk.tenantsOf(QStringLiteral("C303")), deleting ? QString() : QStringLiteral("王五"));
}

// A modify given up, then a new tenant: the new tenant
// touches only his own house.
void TstTenantPage::aNewTenantLeavesOtherHousesAlone()
{
    TenantDesk desk;
    QVERIFY(desk.select(QStringLiteral("王五")));
    desk.page->BitBtn19->click();
    // Opens and then cancels a modify of 王五, leaving the page browsing again.
    desk.page->BitBtn21->click();
    // A101 gets a hand-written text after the cancel; the add below must leave it alone.
    desk.database.db().execute(QStringLiteral("UPDATE 房屋资料 SET 目前租户='手写' WHERE 地址='A101'"));
    desk.add(QStringLiteral("孙八"), QStringLiteral("C303"));
    // Only the stored text of A101 is compared here.
    QCOMPARE(desk.currentTenants(QStringLiteral("A101")), QStringLiteral("手写"));
    QCOMPARE(desk.tenantsOf(QStringLiteral("C303")), QStringLiteral("孙八"));
}

// A deleted house or tenant is no longer offered as a choice.
void TstTenantPage::deletesRefreshTheOtherRegistersChoices()
{
    TenantDesk desk;
    HousePage *houses = desk.form->TabSheet3;
    // Puts the house register on C303, the house the house page's delete removes.
    QVERIFY(desk.dm->houseRegister().locate(QStringLiteral("地址"), QStringLiteral("C303")));
    // Two scripted replies, one for each confirmation prompt: the house delete and the tenant
    // delete.
    MessageScript messages({6, 6});
    houses->BitBtn2->click();
    // Once the house is deleted, the tenant page no longer offers C303.
    QCOMPARE(desk.page->ComboBox3->findText(QStringLiteral("C303")), -1);
    QVERIFY(desk.select(QStringLiteral("钱七")));
    desk.page->BitBtn5->click();
    QCOMPARE(houses->ComboBox4->findText(QStringLiteral("钱七")), -1);
    // Once 钱七 is deleted, two tenants remain in the house page's choice.
    QCOMPARE(houses->ComboBox4->count(), 2);
}

// A bill being added keeps the house it was started for while a tenant
// save reopens the bill page's house list under it.
void TstTenantPage::billBeingWrittenKeepsItsHouse()
{
    TenantDesk desk;
    BillPage *bills = desk.form->TabSheet1;
    // The bill is started for B202 before the tenant save changes B202's text.
    QVERIFY(desk.dm->houseList().locate(QStringLiteral("地址"), QStringLiteral("B202")));
    bills->BitBtn12Click();
    desk.modify(QStringLiteral("钱七"), QStringLiteral("A101"));
    // The panel keeps B202 and the tenants it had when the bill began, even though 钱七 has just
    // moved to A101.
    QCOMPARE(bills->Panel5->Edit30->text(), QStringLiteral("B202"));
    QCOMPARE(bills->Panel5->Edit31->text(), QStringLiteral("赵六,钱七"));
    MessageScript messages;
    bills->BitBtn11Click();
    QCOMPARE(messages.texts, QStringList());
    // The saved bill carries B202, the house it was started for.
    QCOMPARE(desk.stored(QStringLiteral("SELECT 住址 FROM 单据明细 WHERE IDS=(SELECT max(IDS) FROM 单据明细)")),
             QStringLiteral("B202"));
}

// QTEST_MAIN makes the application object that the page widgets need.
QTEST_MAIN(TstTenantPage)
#include "tst_tenant_page.moc"
