/*
 * Drives the house register page through a MainDesk fixture filled with a small landlord's data:
 * three houses, seven bill rows and three tenants. It covers layout, adding, modifying, renaming,
 * deleting, deposit and date checks, row colours, sorting and user rights. Each test builds a
 * HouseDesk and acts on the page's widgets directly with clicks, setText and key events. It then
 * reads results back from the database through stored, count and logs, and from the page's state.
 * MessageScript records every message shown while it exists and answers questions with the codes
 * it was given, so an empty texts list means no dialog appeared. HouseKey reads -1 while adding,
 * the record's IDS while modifying, and 0 once the page is back to browsing.
 */
#include "pages/registers/house_page.h"
#include "binding/bound_panel.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "pages/registers/payee_page.h"
#include "pages/registers/tenant_page.h"
#include "message_script.h"
#include "modal_driver.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/color_value.h"
#include "main_desk.h"
#include "type_date.h"

#include <QtTest>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {

// Reference colours for listColour: the list's empty area is white while browsing and silver while
// the panel is open for adding or modifying.
const QColor white = colorFromValue(16777215), silver = colorFromValue(12632256);

// Fixture that points at the house page (TabSheet3) and switches the form to it with
// SetLVButton(1). The same call with 2 and 3 selects the tenant page and TabSheet4 in
// userWithoutMasterDataRight. It defaults to every right and the standard fill, and either can be
// replaced per test.
struct HouseDesk : MainDesk {
    HousePage *page;

    explicit HouseDesk(int userRights = everyRight,
                       const std::function<void(TestDatabase &)> &fill = SmallLandlord::fill)
        : MainDesk(userRights, fill), page(form->TabSheet3)
    {
        form->SetLVButton(1);
    }

    // The house register dataset; its current record is what current() reads and select() moves.
    Dataset &houses() { return dm->houseRegister(); }
    // Reads a field of the current house as text; field names are passed as UTF-8 literals such as
    // "地址" or "IDS".
    QString current(const char *field) { return houses().field(QString::fromUtf8(field)).asString(); }
    // Moves the register to the house whose 地址 equals the address and reports whether one was
    // found.
    bool select(const QString &address) { return houses().locate(QStringLiteral("地址"), address); }
    // Uses isVisibleTo(page) rather than isVisible so the check still holds in tests that never
    // show the form.
    bool saveShown() const { return page->BitBtn3->isVisibleTo(page); }
    // The address edit is writable only while adding or modifying, so a read-only edit means the
    // page is browsing.
    bool panelOpen() const { return !page->Edit22->isReadOnly(); }
    // The colour the list's empty area is painted in.
    QColor listColour()
    {
        // Grabs the viewport as an image and reads one pixel three in from the bottom-right
        // corner. With the few houses of the test data, that pixel lies below the last row.
        DataGrid *list = page->DBGridEh2;
        const QImage image = list->viewport()->grab().toImage();
        return image.pixelColor(image.width() - 3, image.height() - 3);
    }
    // Fills the two fields most tests vary, address (Edit22) and deposit (Edit46). setText fires
    // no key events, so the panel sees them as changed text only.
    void type(const QString &address, const QString &deposit)
    {
        page->Edit22->setText(address);
        page->Edit46->setText(deposit);
    }
};

// A house whose contract ends, and whose only bill runs up to, the given
// number of days from the fixed now (none: no such date, no bill).
void houseWithDates(TestDatabase &d, std::optional<int> contractEnd, std::optional<int> paidUntil)
{
    // The standard fill comes first, so Z999 becomes an extra house beside the usual three, with a
    // start date of 2011-01-01.
    SmallLandlord::fill(d);
    const QDate today = SmallLandlord::now().date();
    // An invalid QDate stands for a contract with no end date.
    d.add().add(provision::House{QStringLiteral("Z999"), {}, QDate(2011, 1, 1),
                                 contractEnd ? today.addDays(*contractEnd) : QDate(), 0, {}});
    // The bill is based on SmallLandlord::bill(99, ...) and dated a month back. Its periodEnd is
    // then overwritten with paidUntil days from today at midnight, because a stored date carries
    // no time of day.
    if (paidUntil) {
        provision::Bill bill = SmallLandlord::bill(99, QStringLiteral("Z999"), today.addMonths(-1));
        bill.periodEnd = QDateTime(today.addDays(*paidUntil), QTime());
        d.add().add(bill);
    }
}

} // namespace

// Qt Test runs each private slot as one test; a slot named X_data supplies the rows that X runs
// once per row.
class TstHousePage : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void addThenCancel_data();
    void addThenCancel();
    void addSaves();
    void addingAnExistingAddressLandsOnTheNewHouse();
    void editSurvivesOtherPagesSaves_data();
    void editSurvivesOtherPagesSaves();
    void saveKeepsTenantsMovedMeanwhile();
    void enterOnAButtonPressesThatButton();
    void addOnAListThatCannotBeRead();
    void deposit_data();
    void deposit();
    void contractEndsBeforeItStarts_data();
    void contractEndsBeforeItStarts();
    void impossibleDateTyped_data();
    void impossibleDateTyped();
    void modify();
    void refusedSaveKeepsThePanel();
    void modifyOfHouseDeletedMeanwhile();
    void rename_data();
    void rename();
    void deleteLanding_data();
    void deleteLanding();
    void deleteDeclinedOrRefused();
    void colours_data();
    void colours();
    void sortsByTitle();
    void userWithoutMasterDataRight();
};

// Checks geometry and captions after the window is exposed, since widget positions settle only
// once the form is shown.
void TstHousePage::layout()
{
    HouseDesk desk;
    desk.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk.form.get()));
    HousePage *page = desk.page;
    // Both panels keep fixed heights when the page is laid out.
    QCOMPARE(page->Panel10->height(), 62);
    QCOMPARE(page->Panel2->height(), 41);
    // QRect::bottom() is y + height - 1, so a bottom equal to height - 1 puts Panel2 flush with
    // the page's lower edge. The next two checks stack Panel10 directly above it and the grid
    // directly above Panel10.
    QCOMPARE(page->Panel2->geometry().bottom(), page->height() - 1);
    QCOMPARE(page->Panel10->geometry().bottom() + 1, page->Panel2->y());
    QCOMPARE(page->DBGridEh2->geometry().bottom() + 1, page->Panel10->y());

    QStringList titles;
    // A column with no title is listed by its field name, so the expected list mixes both.
    for (const GridColumn &c : page->DBGridEh2->columns())
        titles << (c.title.isEmpty() ? c.field : c.title);
    QCOMPARE(titles, QStringList({"地址", "目前租户", "本月已交租", "租金交至", "押金", "起租日期", "合同结束日期", "备注"}));
    // Row 0, column 3 is "租金交至" of the first house, shown as a plain ISO date.
    QCOMPARE(page->DBGridEh2->displayText(0, 3), QStringLiteral("2011-04-30"));
    QCOMPARE(page->DBGridEh2->toolTip(), QStringLiteral("双击列表修改资料"));

    // Browsing: the panel empty and locked, the bar's buttons where the
    // landlord knows them.
    const struct {
        QPushButton *button;
        const char *caption;
        int x;
        bool shown;
    } buttons[] = {{page->BitBtn3, "保存", 75, false},        {page->BitBtn1, "添加", 185, true},
                   {page->BitBtn14, "取消", 187, false},      {page->BitBtn2, "删除", 295, true},
                   {page->BitBtn17, "修改", 405, true},       {page->BitBtn25, "打印押金收据", 664, true},
                   {page->BitBtn26, "", 769, true},           {page->BitBtn24, "打印...", 800, true},
                   {page->BitBtn23, "导出Excel", 884, true}};
    for (const auto &b : buttons) {
        QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));
        QCOMPARE(b.button->x(), b.x);
        QCOMPARE(b.button->isVisible(), b.shown);
    }
    // BitBtn26 has an empty caption, so its width and tooltip are what identify it.
    QCOMPARE(page->BitBtn26->width(), 20);
    QCOMPARE(page->BitBtn26->toolTip(), QStringLiteral("修改押金单据格式"));
    QVERIFY(page->Edit22->text().isEmpty() && page->Edit22->isReadOnly());
    // While browsing, the list is painted white and accepts input.
    QCOMPARE(desk.listColour(), white);
    QVERIFY(page->DBGridEh2->isEnabled());
}

void TstHousePage::addThenCancel_data()
{
    // The row decides whether the add is abandoned with Escape in the address edit or with the
    // "取消" button.
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("取消") << false;
    QTest::newRow("Escape") << true;
}
void TstHousePage::addThenCancel()
{
    QFETCH(bool, byEscape);
    HouseDesk desk;
    desk.form->show();
    QVERIFY(desk.select(QStringLiteral("B202")));
    desk.page->BitBtn1->click();
    // Clicking "添加" sets HouseKey to -1, marking an insert in progress.
    QCOMPARE(desk.state().HouseKey, -1);
    QVERIFY(desk.panelOpen());
    QVERIFY(!desk.saveShown());
    // While the panel is open, the list is greyed silver and disabled so the current row cannot
    // move under the edit.
    QCOMPARE(desk.listColour(), silver);
    QVERIFY(!desk.page->DBGridEh2->isEnabled());
    QCOMPARE(desk.form->focusWidget(), desk.page->Edit22);
    // The blank row has no dates to warn about.
    CellColors blank;
    // Draws column 3 of the current row with empty text; a blank row must leave the background
    // unset instead of colouring it by an absent date.
    desk.page->DBGridEh2DrawColumnCell({desk.houses().recNo(), 3, {}}, blank);
    QVERIFY(!blank.background.isValid());

    if (byEscape)
        QTest::keyClick(desk.page->Edit22, Qt::Key_Escape);
    else
        desk.page->BitBtn14->click();
    // Cancelling writes nothing: still three houses, no log rows, and the list back on B202 where
    // it was before "添加".
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 3);
    QCOMPARE(desk.logs(), 0);
    QVERIFY(!desk.panelOpen() && !desk.saveShown());
    QVERIFY(desk.page->BitBtn1->isVisible() && !desk.page->BitBtn14->isVisible());
    QCOMPARE(desk.listColour(), white);
    QVERIFY(desk.page->DBGridEh2->isEnabled());
    QCOMPARE(desk.houses().recordCount(), 3);
    QCOMPARE(desk.current("地址"), QStringLiteral("B202"));
}

void TstHousePage::addSaves()
{
    HouseDesk desk;
    desk.form->show();
    // Created before the save so any message the save raises lands in messages.texts.
    MessageScript messages;
    desk.page->BitBtn1->click();
    // The quote characters in the address and "%1" in the remark check that text is stored
    // literally, not spliced into SQL or treated as a format string.
    desk.type(QStringLiteral("幸福里3栋101 'A'"), QStringLiteral("2400"));
    QVERIFY(desk.saveShown());
    desk.page->Edit23->setText(QStringLiteral("押一付三 %1"));
    desk.page->ComboBox4->setEditText(QStringLiteral("孙八"));
    desk.page->DateTimePicker3->setDate(QDate(2011, 5, 1));
    desk.page->DateTimePicker4->setDate(QDate(2012, 4, 30));
    // Enter saves, as "保存" does.
    QTest::keyClick(desk.page->Edit46, Qt::Key_Return);

    QCOMPARE(messages.texts, QStringList());
    // IDS=4 because the fill holds three houses, so the new row gets the next key.
    QCOMPARE(desk.stored(QStringLiteral("SELECT 地址||'|'||备注||'|'||目前租户||'|'||起租日期||'|'||结束日期||'|'||押金 "
                                        "FROM 房屋资料 WHERE IDS=4")),
             QStringLiteral("幸福里3栋101 'A'|押一付三 %1|孙八|2011-05-01|2012-04-30|2400"));
    // Exactly one log row, of type insert, on the house table.
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table||'|'||Log_type FROM LOGS")), QStringLiteral("房屋资料|插入"));

    // The list is back, on the new house; the panel is empty and locked.
    QCOMPARE(desk.current("地址"), QStringLiteral("幸福里3栋101 'A'"));
    // HouseKey returns to 0 after a successful save, leaving add mode.
    QCOMPARE(desk.state().HouseKey, 0);
    QVERIFY(!desk.panelOpen() && !desk.saveShown() && desk.page->Edit22->text().isEmpty());
    QCOMPARE(desk.listColour(), white);

    // The tenant page offers the new address; the bill page lists the
    // house and stays where it was.
    QVERIFY(desk.form->TabSheet2->ComboBox3->findText(QStringLiteral("幸福里3栋101 'A'")) >= 0);
    // The bill page's house list grows to four but keeps its current row on A101 instead of
    // jumping to the new house.
    QCOMPARE(desk.dm->houseList().recordCount(), 4);
    QCOMPARE(desk.dm->houseList().field(QStringLiteral("地址")).asString(), QStringLiteral("A101"));
}

// Two houses of one address: the list shows the one just added, where the
// old rule (the first address beginning with the text) showed the other.
void TstHousePage::addingAnExistingAddressLandsOnTheNewHouse()
{
    // Two adds of the same address "A1" give IDS 4 and 5; the list must end on IDS 5, the one just
    // saved.
    HouseDesk desk;
    QVERIFY(desk.select(QStringLiteral("C303")));
    desk.page->BitBtn1->click();
    desk.type(QStringLiteral("A1"), QStringLiteral("0"));
    desk.page->BitBtn3->click();
    desk.page->BitBtn1->click();
    desk.type(QStringLiteral("A1"), QStringLiteral("0"));
    desk.page->BitBtn3->click();
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 5);
    QCOMPARE(desk.current("IDS"), QStringLiteral("5"));
}

void TstHousePage::editSurvivesOtherPagesSaves_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("adding") << true;
    QTest::newRow("modifying") << false;
}
// While a house is open, a save on another page reopens the house list
// under it; the house page still knows what it is adding or modifying.
void TstHousePage::editSurvivesOtherPagesSaves()
{
    // Adding types a new house D404; modifying only changes the remark of C303, so the expected
    // table differs only in that one entry.
    QFETCH(bool, adding);
    HouseDesk desk;
    QVERIFY(desk.select(QStringLiteral("C303")));
    if (adding) {
        desk.page->BitBtn1->click();
        desk.type(QStringLiteral("D404"), QStringLiteral("100"));
    } else {
        desk.page->BitBtn17->click();
        desk.page->Edit23->setText(QStringLiteral("朝北"));
    }
    // A tenant is modified and saved on the tenant page while the house panel stays open
    // underneath.
    TenantPage *tenants = desk.form->TabSheet2;
    QVERIFY(desk.dm->tenantRegister().locate(QStringLiteral("租户名称"), QStringLiteral("钱七")));
    tenants->BitBtn19->click();
    tenants->Edit45->setText(QStringLiteral("湖南"));
    tenants->BitBtn6->click();
    BillPage *bills = desk.form->TabSheet1;
    // This pair of bill page actions adds one bill row: the seven rows of the fill become eight,
    // as the next check shows.
    bills->BitBtn12Click();
    bills->BitBtn11Click();
    QCOMPARE(desk.count(QStringLiteral("单据明细")), 8);

    MessageScript messages;
    desk.page->BitBtn3->click();
    QCOMPARE(messages.texts, QStringList());
    // IFNULL turns a NULL remark into an empty string, so each house yields "address@remark",
    // joined by '|'.
    QCOMPARE(desk.stored(QStringLiteral("SELECT group_concat(地址||'@'||IFNULL(备注,''), '|') FROM 房屋资料")),
             adding ? QStringLiteral("A101@|B202@|C303@|D404@") : QStringLiteral("A101@|B202@|C303@朝北"));
}

// A house open for changing its remark while the tenant page moves one of
// its tenants away: the save writes the remark, not the tenants the panel
// showed when it opened.
void TstHousePage::saveKeepsTenantsMovedMeanwhile()
{
    HouseDesk desk;
    QVERIFY(desk.select(QStringLiteral("B202")));
    desk.page->BitBtn17->click();
    // When modify opens, the panel shows B202's two tenants as "赵六,钱七".
    QCOMPARE(desk.page->ComboBox4->currentText(), QStringLiteral("赵六,钱七"));
    TenantPage *tenants = desk.form->TabSheet2;
    QVERIFY(desk.dm->tenantRegister().locate(QStringLiteral("租户名称"), QStringLiteral("钱七")));
    // 钱七 is moved to A101 on the tenant page, so B202's tenants in the file become "赵六" alone.
    tenants->BitBtn19->click();
    tenants->ComboBox3->setEditText(QStringLiteral("A101"));
    tenants->BitBtn6->click();
    QCOMPARE(desk.currentTenants(QStringLiteral("B202")), QStringLiteral("赵六"));

    desk.page->Edit23->setText(QStringLiteral("朝南"));
    MessageScript messages;
    desk.page->BitBtn3->click();
    QCOMPARE(messages.texts, QStringList());
    // The save stores the remark "朝南" but keeps the file's tenants "赵六", not the "赵六,钱七" the combo
    // still held.
    QCOMPARE(desk.stored(QStringLiteral("SELECT 目前租户||'|'||备注 FROM 房屋资料 WHERE 地址='B202'")),
             QStringLiteral("赵六|朝南"));
}

void TstHousePage::enterOnAButtonPressesThatButton()
{
    HouseDesk desk;
    desk.form->show();
    desk.page->BitBtn1->click();
    // Nothing changed yet: Enter has nothing to save.
    QTest::keyClick(desk.page->Edit22, Qt::Key_Return);
    QVERIFY(desk.panelOpen());
    desk.type(QStringLiteral("D404"), QStringLiteral("100"));
    // With focus on "取消", Return presses that button: the panel closes and no fourth house is
    // written, although address and deposit were typed.
    desk.page->BitBtn14->setFocus();
    QTest::keyClick(desk.page->BitBtn14, Qt::Key_Return);
    QVERIFY(!desk.panelOpen());
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 3);
}

// A list left closed (its file held by another program as it reopened)
// says why "添加" cannot start, instead of ending the program.
void TstHousePage::addOnAListThatCannotBeRead()
{
    HouseDesk desk;
    // The dataset is closed and its table renamed, so any attempt to reopen the house register
    // fails.
    desk.houses().close();
    desk.database.db().execute(QStringLiteral("ALTER TABLE 房屋资料 RENAME TO 别处的房屋"));
    MessageScript messages;
    desk.page->BitBtn1->click();
    // Exactly one message explains the failure; the panel stays locked and "添加" remains available.
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(!desk.panelOpen());
    QVERIFY(desk.page->BitBtn1->isVisibleTo(desk.page));
}

void TstHousePage::deposit_data()
{
    QTest::addColumn<QString>("typed");
    // Every refused row expects its message to start with one of the two texts below.
    QTest::addColumn<QString>("refusal"); // what the message says; empty: accepted
    const QString notWhole = QStringLiteral("押金填写有误!\r押金须填整数（元）");
    const QString tooLarge = QStringLiteral("【押金】数值过大!\r最大只能填 2147483647");
    QTest::newRow("12.5") << QStringLiteral("12.5") << notWhole;
    QTest::newRow("a blank") << QStringLiteral(" ") << notWhole;
    QTest::newRow("empty") << QString() << notWhole;
    QTest::newRow("letters") << QStringLiteral("abc") << notWhole;
    QTest::newRow("full-width digits") << QStringLiteral("１２") << notWhole;
    // One above 2147483647, the largest 32-bit signed int.
    QTest::newRow("beyond 32 bits") << QStringLiteral("2147483648") << tooLarge;
    // 2^53 + 1, the first integer a double cannot hold exactly, so a parse through double could
    // round it into range.
    QTest::newRow("beyond what a double keeps") << QStringLiteral("9007199254740993") << tooLarge;
    // A sign is accepted, and toInt gives the stored value: "-3" is stored as -3, "+5" as 5.
    QTest::newRow("-3") << QStringLiteral("-3") << QString();
    QTest::newRow("0") << QStringLiteral("0") << QString();
    QTest::newRow("+5") << QStringLiteral("+5") << QString();
    QTest::newRow("largest") << QStringLiteral("2147483647") << QString();
}
void TstHousePage::deposit()
{
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    HouseDesk desk;
    MessageScript messages;
    desk.page->BitBtn1->click();
    desk.type(QStringLiteral("D404"), typed);
    desk.page->BitBtn3->click();
    if (refusal.isEmpty()) {
        QCOMPARE(messages.texts, QStringList());
        // Compares against typed.toInt() rendered back to text, so "+5" is expected as "5".
        QCOMPARE(desk.stored(QStringLiteral("SELECT 押金 FROM 房屋资料 WHERE 地址='D404'")),
                 QString::number(typed.toInt()));
        return;
    }
    QCOMPARE(messages.texts.size(), 1);
    // startsWith allows extra text after the fixed part; QVERIFY2 prints the actual message if it
    // differs.
    QVERIFY2(messages.texts.first().startsWith(refusal), qPrintable(messages.texts.first()));
    // A refused deposit writes nothing and logs nothing, and the panel keeps the typed address so
    // the user can correct it.
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 3);
    QCOMPARE(desk.logs(), 0);
    QVERIFY(desk.panelOpen() && desk.saveShown());
    QCOMPARE(desk.page->Edit22->text(), QStringLiteral("D404"));
}

// A contract that ends before it starts is refused with both dates named,
// and nothing is written; equal dates pass. A modify is checked when it
// sets a date, against the other date as the file has it (another copy of
// the program may have changed it); a house stored so earlier can still be
// saved for its other fields.
void TstHousePage::contractEndsBeforeItStarts_data()
{
    // An empty house means the test adds D404; a named house is opened for modify.
    QTest::addColumn<QString>("house"); // empty: a new one
    QTest::addColumn<QDate>("start");   // invalid: left as it is
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("startMeanwhile"); // set in the file after opening
    QTest::addColumn<QString>("refusal");
    // The message names the end date first, then the start, each in the same ISO form as the rows
    // below.
    const auto refusal = [](const char *end, const char *start) {
        return QStringLiteral("“合同结束日期”（") + QLatin1String(end) + QStringLiteral("）\r早于“起租日期”（")
               + QLatin1String(start) + QStringLiteral("），\r没有保存，请改正日期。");
    };
    // New house: an end on 2026-11-01 before a start on 2026-12-15 is refused; the next row shows
    // that equal dates pass.
    QTest::newRow("new, ends before") << QString() << QDate(2026, 12, 15) << QDate(2026, 11, 1) << QString()
                                      << refusal("2026-11-01", "2026-12-15");
    QTest::newRow("new, one day") << QString() << QDate(2026, 11, 1) << QDate(2026, 11, 1) << QString() << QString();
    // Only the end is set, so it is checked against B202's stored start of 2011-01-01.
    QTest::newRow("end before the start") << "B202" << QDate() << QDate(2010, 6, 1) << QString()
                                          << refusal("2010-06-01", "2011-01-01");
    // The file's start is moved to 2011-09-01 after the panel opened; an end on 2011-06-01 is
    // refused against that file value, not the start the panel loaded.
    QTest::newRow("start moved meanwhile") << "B202" << QDate() << QDate(2011, 6, 1) << "2011-09-01"
                                           << refusal("2011-06-01", "2011-09-01");
    // No date is set, and the start is moved to 2013-01-01, after B202's stored end of 2012-01-01.
    // The remark still saves because no date was touched.
    QTest::newRow("remark of one stored so") << "B202" << QDate() << QDate() << "2013-01-01" << QString();
}
void TstHousePage::contractEndsBeforeItStarts()
{
    QFETCH(QString, house);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, startMeanwhile);
    QFETCH(QString, refusal);
    HouseDesk desk;
    // A new house gets a valid address and deposit so only the dates can refuse the save; a modify
    // sets the remark "改" so there is something to save.
    if (house.isEmpty()) {
        desk.page->BitBtn1->click();
        desk.type(QStringLiteral("D404"), QStringLiteral("100"));
        house = QStringLiteral("D404");
    } else {
        QVERIFY(desk.select(house));
        desk.page->BitBtn17->click();
        desk.page->Edit23->setText(QStringLiteral("改"));
    }
    // Writes straight to the file to stand for a change made by another copy of the program.
    if (!startMeanwhile.isEmpty())
        desk.database.db().execute(QStringLiteral("UPDATE 房屋资料 SET 起租日期='") + startMeanwhile
                                   + QStringLiteral("' WHERE 地址='") + house + QStringLiteral("'"));
    if (start.isValid())
        desk.page->DateTimePicker3->setDate(start);
    if (end.isValid())
        desk.page->DateTimePicker4->setDate(end);
    // Snapshot taken before the save; for a new house the query finds no row.
    const QString before = desk.stored(QStringLiteral("SELECT 起租日期||'|'||结束日期||'|'||备注 FROM 房屋资料 WHERE 地址='")
                                       + house + QStringLiteral("'"));
    const int logs = desk.logs();
    MessageScript messages;
    desk.page->BitBtn3->click();
    const QString after = desk.stored(QStringLiteral("SELECT 起租日期||'|'||结束日期||'|'||备注 FROM 房屋资料 WHERE 地址='")
                                      + house + QStringLiteral("'"));
    if (refusal.isEmpty()) {
        QCOMPARE(messages.texts, QStringList());
        // An accepted save adds one log row and closes the panel.
        QCOMPARE(desk.logs(), logs + 1);
        QVERIFY(!desk.panelOpen());
        return;
    }
    // A refused save shows only the refusal, leaves the row exactly as before, logs nothing, and
    // keeps the panel open.
    QCOMPARE(messages.texts, QStringList{refusal});
    QCOMPARE(after, before);
    QCOMPARE(desk.logs(), logs);
    QVERIFY(desk.panelOpen() && desk.saveShown());
}

// A date typed that does not exist is refused by the save, named as typed,
// and nothing is written; it is never stored as another date.
void TstHousePage::impossibleDateTyped_data()
{
    // The rows come from impossibleDateRows and supply the typed and exists columns fetched below.
    impossibleDateRows();
}
void TstHousePage::impossibleDateTyped()
{
    QFETCH(QString, typed);
    QFETCH(bool, exists);
    HouseDesk desk;
    desk.page->BitBtn1->click();
    desk.type(QStringLiteral("D404"), QStringLiteral("100"));
    // The end is set far ahead so a real start date cannot be refused as coming after it.
    desk.page->DateTimePicker4->setDate(QDate(2030, 1, 1));
    // typeDate types the text into the start picker and returns whether it could.
    QVERIFY(typeDate(desk.page->DateTimePicker3, typed));
    // Tab moves focus out so the picker finishes editing before the save reads it.
    QTest::keyClick(desk.page->DateTimePicker3, Qt::Key_Tab);
    if (!exists)
        saveScreenshot(*desk.form, QStringLiteral("house-impossible-date.png"));
    MessageScript messages;
    desk.page->BitBtn3->click();
    if (exists) {
        QCOMPARE(messages.texts, QStringList());
        // A date that exists is stored as exactly the typed text.
        QCOMPARE(desk.stored(QStringLiteral("SELECT 起租日期 FROM 房屋资料 WHERE 地址='D404'")), typed);
        return;
    }
    QCOMPARE(messages.texts, QStringList{QStringLiteral("错误信息:\r“起租日期”填写有误：\r没有 ") + typed
                                         + QStringLiteral(" 这一天。")});
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 3);
    QCOMPARE(desk.logs(), 0);
    QVERIFY(desk.panelOpen());
    // The picker keeps the text as typed instead of correcting it to some nearby date.
    QCOMPARE(desk.page->DateTimePicker3->text(), typed);
}

void TstHousePage::modify()
{
    HouseDesk desk;
    QVERIFY(desk.select(QStringLiteral("B202")));
    const QString key = desk.current("IDS");
    // Emitting rowActivated stands in for a double-click, which opens the current house for modify
    // with HouseKey set to its IDS.
    emit desk.page->DBGridEh2->rowActivated();
    QCOMPARE(QString::number(desk.state().HouseKey), key);
    QCOMPARE(desk.page->Edit22->text(), QStringLiteral("B202"));
    QCOMPARE(desk.page->ComboBox4->currentText(), QStringLiteral("赵六,钱七"));
    QCOMPARE(desk.page->Edit46->text(), QStringLiteral("1500"));
    QCOMPARE(desk.page->DateTimePicker4->date(), QDate(2012, 1, 1));
    // "保存" stays hidden until a field changes.
    QVERIFY(!desk.saveShown());

    desk.page->Edit23->setText(QStringLiteral("朝南"));
    desk.page->BitBtn3->click();
    // Changing only the remark keeps the deposit and contract end at their stored values.
    QCOMPARE(desk.stored(QStringLiteral("SELECT 备注||'|'||押金||'|'||结束日期 FROM 房屋资料 WHERE IDS=") + key),
             QStringLiteral("朝南|1500|2012-01-01"));
    // The log row is of type modify and links to the house's IDS.
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_type||'|'||Log_linkID FROM LOGS")), QStringLiteral("修改|") + key);
    QCOMPARE(desk.current("地址"), QStringLiteral("B202"));
    QCOMPARE(desk.current("备注"), QStringLiteral("朝南"));
    QVERIFY(!desk.panelOpen());
}

void TstHousePage::refusedSaveKeepsThePanel()
{
    HouseDesk desk;
    // The trigger aborts every insert into the house table, so the save fails inside the database.
    desk.database.db().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON 房屋资料 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
    MessageScript messages;
    desk.page->BitBtn1->click();
    desk.type(QStringLiteral("D404"), QStringLiteral("100"));
    desk.page->BitBtn3->click();
    // The database's error text is shown after a "错误信息" prefix.
    QCOMPARE(messages.texts, QStringList{QStringLiteral("错误信息:\r磁盘已满")});
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 3);
    QCOMPARE(desk.logs(), 0);
    QVERIFY(desk.panelOpen() && desk.saveShown());
    // HouseKey stays -1, so a second "保存" would still try an insert.
    QCOMPARE(desk.state().HouseKey, -1);
}

// Another copy of the program deleted the house while it was open here:
// the save says so instead of reporting a change that went nowhere.
void TstHousePage::modifyOfHouseDeletedMeanwhile()
{
    HouseDesk desk;
    QVERIFY(desk.select(QStringLiteral("C303")));
    desk.page->BitBtn17->click();
    // The row is deleted directly in the file after the panel opened, standing for another copy of
    // the program.
    desk.database.db().execute(QStringLiteral("DELETE FROM 房屋资料 WHERE 地址='C303'"));
    desk.page->Edit23->setText(QStringLiteral("改"));
    MessageScript messages;
    desk.page->BitBtn3->click();
    QCOMPARE(messages.texts.size(), 1);
    // The message reports that the house is gone; nothing is logged and the panel stays open.
    QVERIFY(messages.texts.first().contains(QStringLiteral("已不在数据文件中")));
    QCOMPARE(desk.logs(), 0);
    QVERIFY(desk.panelOpen());
}

void TstHousePage::rename_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // The code MessageScript returns for the rename question; the rows pair 6 with "是", 7 with "否"
    // and 0 with "取消".
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("meanwhile"); // what another copy does while the question is open
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("houseIs");
    QTest::addColumn<int>("billsMoved");
    QTest::addColumn<int>("tenantsMoved");
    QTest::addColumn<QString>("logged"); // tables of the log rows
    // B202 has three bills and two tenants naming it, and the question quotes both counts.
    const QString asked = QStringLiteral("地址“B202”\r改为“B203”。\r它的3张单据和2位租户\r是否随之改为新地址?");
    // Answering "是" renames the house and moves its 3 bills and 2 tenants, and logs a row for each
    // of the three tables.
    QTest::newRow("是: bills and tenants follow")
        << "B202" << "B203" << 6 << "" << QStringList{asked} << "B203" << 3 << 2 << "房屋资料|单据明细|租户资料";
    // "否" renames only the house; bills and tenants keep the old address.
    QTest::newRow("否: the house alone") << "B202" << "B203" << 7 << "" << QStringList{asked} << "B203" << 0 << 0
                                        << "房屋资料";
    // "取消" leaves everything, writes no log, and keeps the panel open with the new address typed.
    QTest::newRow("取消: nothing changes") << "B202" << "B203" << 0 << "" << QStringList{asked} << "B202" << 0 << 0 << "";
    // Counted in the file as the save runs, not when the question was put.
    QTest::newRow("是: a bill moved in meanwhile follows too")
        << "B202" << "B203" << 6 << "UPDATE 单据明细 SET 住址='B202' WHERE 单号=4" << QStringList{asked} << "B203" << 4
        << 2 << "房屋资料|单据明细|租户资料";
    // The trigger aborts the tenant update. The house rename and the bill moves are undone as
    // well: the house stays B202, nothing moves and nothing is logged.
    QTest::newRow("是: a refused move undoes the rename")
        << "B202" << "B203" << 6
        << "CREATE TRIGGER refuse BEFORE UPDATE ON 租户资料 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"
        << QStringList{asked, QStringLiteral("错误信息:\r磁盘已满")} << "B202" << 0 << 0 << "";
    // A101 already names another house, so moving bills and tenants onto it is refused with a
    // second message.
    QTest::newRow("是: onto another house's address")
        << "B202" << "A101" << 6 << ""
        << QStringList{QStringLiteral("地址“B202”\r改为“A101”。\r它的3张单据和2位租户\r是否随之改为新地址?"),
                       QStringLiteral("错误信息:\r另一套房屋也用地址“A101”，\r单据和租户过去会与它的混在一起。"
                                      "\r请换一个地址，或答“否”只改房屋。")}
        << "B202" << 0 << 0 << "";
    // No bill or tenant names C303, so it is renamed without a question; the answer code goes
    // unused.
    QTest::newRow("a house nothing names: no question")
        << "C303" << "C304" << 6 << "" << QStringList() << "C304" << 0 << 0 << "房屋资料";
}
// Bills and tenants name their house by its address: renamed, the house
// asks whether they go along.
void TstHousePage::rename()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, answer);
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, messages);
    QFETCH(QString, houseIs);
    QFETCH(int, billsMoved);
    QFETCH(int, tenantsMoved);
    QFETCH(QString, logged);
    HouseDesk desk;
    // The bill page stands on the house, showing its bills.
    QVERIFY(desk.dm->houseList().locate(QStringLiteral("地址"), from));
    QVERIFY(desk.select(from));
    const QString key = desk.current("IDS");
    // Counts rows already at the target address, so moves are measured as the difference. This
    // matters for A101, which has bills and tenants of its own.
    const auto countAt = [&](const char *table, const char *field) {
        return desk.stored(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table) + QStringLiteral(" WHERE ")
                           + QString::fromUtf8(field) + QStringLiteral("='") + to + QStringLiteral("'"))
            .toInt();
    };
    const int billsThere = countAt("单据明细", "住址"), tenantsThere = countAt("租户资料", "已租房号");
    desk.page->BitBtn17->click();
    desk.page->Edit22->setText(to);
    // whileShown runs while a message is on screen; std::exchange empties meanwhile after the
    // first run, so a second message, such as an error, does not run it again.
    MessageScript shown({answer});
    shown.whileShown = [&](const QString &) {
        if (!meanwhile.isEmpty())
            desk.database.db().execute(std::exchange(meanwhile, QString()));
    };
    desk.page->BitBtn3->click();

    QCOMPARE(shown.texts, messages);
    QCOMPARE(desk.stored(QStringLiteral("SELECT 地址 FROM 房屋资料 WHERE IDS=") + key), houseIs);
    QCOMPARE(countAt("单据明细", "住址") - billsThere, billsMoved);
    QCOMPARE(countAt("租户资料", "已租房号") - tenantsThere, tenantsMoved);
    QCOMPARE(desk.stored(QStringLiteral("SELECT IFNULL(group_concat(Log_table, '|'), '') FROM LOGS")), logged);
    // A save counts as done exactly when it wrote log rows; only then must the panel close.
    const bool saved = !logged.isEmpty();
    QCOMPARE(desk.panelOpen(), !saved);
    if (!saved) {
        QCOMPARE(desk.page->Edit22->text(), to);
        return;
    }
    // The bill page's lists and the tenant list show the house as it is now.
    QCOMPARE(desk.dm->houseList().field(QStringLiteral("地址")).asString(), to);
    // The bill list follows the renamed house: it holds the bills that moved, and after "否" it
    // holds none.
    QCOMPARE(desk.dm->billList().recordCount(), billsMoved);
    if (tenantsMoved > 0) {
        // 赵六 is one of B202's tenants; after "是" the tenant list shows the new address.
        QVERIFY(desk.dm->tenantRegister().locate(QStringLiteral("租户名称"), QStringLiteral("赵六")));
        QCOMPARE(desk.dm->tenantRegister().field(QStringLiteral("已租房号")).asString(), to);
    }
}

void TstHousePage::deleteLanding_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<int>("houses");
    QTest::addColumn<QString>("landing");
    // The register lands on the next house after a middle row is deleted, on the previous one
    // after the last, and on nothing when the only house goes.
    QTest::newRow("middle") << QStringLiteral("B202") << 3 << QStringLiteral("C303");
    QTest::newRow("last") << QStringLiteral("C303") << 3 << QStringLiteral("B202");
    QTest::newRow("only") << QStringLiteral("A101") << 1 << QString();
}
void TstHousePage::deleteLanding()
{
    QFETCH(QString, deleted);
    QFETCH(int, houses);
    QFETCH(QString, landing);
    // The "only" row deletes every house but A101 straight after the standard fill.
    HouseDesk desk(everyRight, [houses](TestDatabase &d) {
        SmallLandlord::fill(d);
        if (houses == 1)
            d.db().execute(QStringLiteral("DELETE FROM 房屋资料 WHERE 地址<>'A101'"));
    });
    QVERIFY(desk.select(deleted));
    const QString key = desk.current("IDS");
    // Answers the delete question with the code used for "是" elsewhere in these tests.
    MessageScript messages({6});
    desk.page->BitBtn2->click();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("是否删除?")});
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), houses - 1);
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_type||'|'||Log_linkID FROM LOGS")), QStringLiteral("删除|") + key);
    QCOMPARE(desk.houses().recordCount(), houses - 1);
    // With the register empty, current() reads an empty address.
    QCOMPARE(desk.current("地址"), landing);
    QCOMPARE(desk.state().HouseKey, 0);
    // The bill page's house list has lost it too; its bills and tenants stay.
    QCOMPARE(desk.dm->houseList().recordCount(), houses - 1);
    // Deleting a house leaves the seven bill rows and three tenants of the fill in place.
    QCOMPARE(desk.count(QStringLiteral("单据明细")), 7);
    QCOMPARE(desk.count(QStringLiteral("租户资料")), 3);
}

void TstHousePage::deleteDeclinedOrRefused()
{
    HouseDesk desk;
    QVERIFY(desk.select(QStringLiteral("B202")));
    {
        // Each MessageScript lives in its own block, so the first is gone before the second starts
        // recording. The first answer declines and nothing is deleted.
        MessageScript messages({7});
        desk.page->BitBtn2->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("是否删除?")});
    }
    // The trigger aborts every delete, so the second, accepted delete fails in the database.
    desk.database.db().execute(QStringLiteral(
        "CREATE TRIGGER keep BEFORE DELETE ON 房屋资料 BEGIN SELECT RAISE(ABORT, '这套房屋不能删除'); END"));
    {
        MessageScript messages({6});
        desk.page->BitBtn2->click();
        // The refusal text is shown bare after the question, without the "错误信息" prefix an insert
        // failure gets.
        QCOMPARE(messages.texts, QStringList({QStringLiteral("是否删除?"), QStringLiteral("这套房屋不能删除")}));
    }
    QCOMPARE(desk.count(QStringLiteral("房屋资料")), 3);
    QCOMPARE(desk.logs(), 0);
    QCOMPARE(desk.current("地址"), QStringLiteral("B202"));
}

void TstHousePage::colours_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<std::optional<int>>("daysAhead");
    QTest::addColumn<int>("colour");
    // Colour values in the form colorFromValue takes, named for reading the rows.
    const int red = 255, yellow = 65535, white = 16777215;
    // Column 6 is "合同结束日期" and column 3 is "租金交至", following the title order checked in layout.
    const int contractEnd = 6, paidUntil = 3;
    QTest::newRow("contract ends in 20 days") << contractEnd << std::optional<int>(20) << white;
    // "now" is 10:00, and a stored date has no time of day.
    QTest::newRow("contract ends in 16 days") << contractEnd << std::optional<int>(16) << white;
    // From 15 days down to today the contract end warns yellow, and once past it turns red; a
    // house with no end is red too.
    QTest::newRow("contract ends in 15 days") << contractEnd << std::optional<int>(15) << yellow;
    QTest::newRow("contract ends today") << contractEnd << std::optional<int>(0) << yellow;
    QTest::newRow("contract ended yesterday") << contractEnd << std::optional<int>(-1) << red;
    QTest::newRow("no contract end") << contractEnd << std::optional<int>() << red;
    // Paid 40 days ahead is white, 20 days down to today is yellow, and yesterday or no bill at
    // all is red.
    QTest::newRow("paid 40 days ahead") << paidUntil << std::optional<int>(40) << white;
    QTest::newRow("paid 20 days ahead") << paidUntil << std::optional<int>(20) << yellow;
    QTest::newRow("paid up to today") << paidUntil << std::optional<int>(0) << yellow;
    QTest::newRow("paid up to yesterday") << paidUntil << std::optional<int>(-1) << red;
    QTest::newRow("no bill") << paidUntil << std::optional<int>() << red;
}
void TstHousePage::colours()
{
    QFETCH(int, column);
    QFETCH(std::optional<int>, daysAhead);
    QFETCH(int, colour);
    const bool contract = column == 6;
    HouseDesk desk(everyRight, [&](TestDatabase &d) {
        // The date not under test is set 60 days ahead so that only the tested column's date
        // varies.
        houseWithDates(d, contract ? daysAhead : 60, contract ? 60 : daysAhead);
    });
    QVERIFY(desk.select(QStringLiteral("Z999")));
    const int row = desk.houses().recNo();
    CellColors colours;
    // The cell is drawn with the grid's own display text, as painting would pass it.
    desk.page->DBGridEh2DrawColumnCell({row, column, desk.page->DBGridEh2->displayText(row, column)}, colours);
    QCOMPARE(colours.background, colorFromValue(colour));
    // The text colour is always set to black alongside a warning background.
    QCOMPARE(colours.text, QColor(Qt::black));

    // No other column is coloured.
    CellColors untouched;
    // Column 5, "起租日期", gets neither colour set.
    desk.page->DBGridEh2DrawColumnCell({row, 5, {}}, untouched);
    QVERIFY(!untouched.background.isValid() && !untouched.text.isValid());
}

void TstHousePage::sortsByTitle()
{
    HouseDesk desk;
    // Column 4 is "押金". The first click sorts descending and shows an Up marker, putting B202
    // first and C303 last.
    emit desk.page->DBGridEh2->titleClicked(4); // 押金, descending first
    QCOMPARE(desk.page->DBGridEh2->sortMarker(4), SortMarker::Up);
    QCOMPARE(desk.page->DBGridEh2->displayText(0, 0), QStringLiteral("B202"));
    QCOMPARE(desk.page->DBGridEh2->displayText(2, 0), QStringLiteral("C303"));
    // A second click on the same title reverses the order, bringing C303 to the top.
    emit desk.page->DBGridEh2->titleClicked(4);
    QCOMPARE(desk.page->DBGridEh2->displayText(0, 0), QStringLiteral("C303"));
}

// A user who may not change master data sees the three registers without
// their bars, and a double-click on a list only tells him so.
void TstHousePage::userWithoutMasterDataRight()
{
    // Only login and bill-adding rights, so no register may be changed.
    HouseDesk desk(rights::Login | rights::AddBill);
    desk.form->show();
    // For each register: the SetLVButton number, its button bar, its list and its first edit
    // field.
    const struct {
        int page;
        QFrame *bar;
        DataGrid *list;
        QLineEdit *firstField;
    } registers[] = {
        {1, desk.page->Panel2, desk.page->DBGridEh2, desk.page->Edit22},
        {2, desk.form->TabSheet2->Panel3, desk.form->TabSheet2->DBGridEh3, desk.form->TabSheet2->Edit20},
        {3, desk.form->TabSheet4->Panel6, desk.form->TabSheet4->DBGridEh4, desk.form->TabSheet4->Edit21},
    };
    for (const auto &r : registers) {
        // Switches to that register before checking what it shows.
        desk.form->SetLVButton(r.page);
        QVERIFY(!r.bar->isVisible());
        QVERIFY(r.list->isVisible());
        MessageScript messages;
        // A double-click on the list shows only the no-rights message and leaves the first field
        // read-only and empty, so no panel opened.
        emit r.list->rowActivated();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("您没有修改权限！")});
        QVERIFY(r.firstField->isReadOnly());
        QVERIFY(r.firstField->text().isEmpty());
    }
}

// Generates main(), which creates a QApplication and runs every test slot of TstHousePage.
QTEST_MAIN(TstHousePage)
#include "tst_house_page.moc"
