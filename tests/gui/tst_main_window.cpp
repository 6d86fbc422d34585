#include "core/data_module.h"
#include "main_desk.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "pages/format/format_page.h"
#include "pages/registers/house_page.h"
#include "window/main_backdrop.h"
#include "window/main_form.h"
#include "window/nav_tab.h"
#include "platform/report/report_engine.h"
#include "pages/registers/payee_page.h"
#include "pages/registers/tenant_page.h"
#include "modal_driver.h"
#include "dialogs/login_panel.h"
#include "message_script.h"
#include "dialogs/msg_form.h"
#include "core/rights.h"
#include "test_database.h"

#include <QAccessible>
#include <QProgressBar>
#include <QtTest>

#include <QComboBox>
#include <QPushButton>
#include <QDateTimeEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>

#include <memory>

namespace {

// The main window with the small landlord's rows, its start-up login held
// back so the test logs in itself.
struct MainWindow : MainDesk {
    MainWindow() : MainDesk(everyRight, SmallLandlord::fill, false) {}
};

// Opens a record for changing on a page (in the main window's order) and
// gives the field to type a change into: a remark each time.
QLineEdit *openForChange(MainDesk &desk, int page)
{
    TMFormX12 &f = *desk.form;
    const auto found = [](Dataset &rows, const char *field, const char *value) {
        return rows.locate(QString::fromUtf8(field), QString::fromUtf8(value));
    };
    switch (page) {
    case 0:
        if (!found(desk.dm->houseList(), "地址", "A101"))
            return nullptr;
        f.TabSheet1->DBGridEh1DblClick();
        return f.TabSheet1->Panel5->Edit17;
    case 1:
        if (!found(desk.dm->houseRegister(), "地址", "B202"))
            return nullptr;
        f.TabSheet3->BitBtn17->click();
        return f.TabSheet3->Edit23;
    case 2:
        if (!found(desk.dm->tenantRegister(), "租户名称", "钱七"))
            return nullptr;
        f.TabSheet2->BitBtn19->click();
        return f.TabSheet2->Edit29;
    default:
        if (!found(desk.dm->payeeRegister(), "收款人", "李四"))
            return nullptr;
        f.TabSheet4->BitBtn18->click();
        return f.TabSheet4->Edit47;
    }
}

QStringList items(const QComboBox *combo)
{
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    return names;
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }
    void beforeLogin();
    void startUp_data();
    void startUp();
    void pressInNavigationStrip_data();
    void pressInNavigationStrip();
    void pressSkipsHiddenPages();
    void navigationTabs_data();
    void navigationTabs();
    void noTabForAPageNotOffered();
    void clock();
    void initOpensListsAndFillsPayees();
    void formatPagePreviewsSelectedBill();
    void buttonBarsFollowRights_data();
    void buttonBarsFollowRights();
    void checkXGQX_data();
    void checkXGQX();
    void leavingAnOpenEdit_data();
    void leavingAnOpenEdit();
    void screenshot();
};

void TstMainWindow::beforeLogin()
{
    MainWindow w;
    // The navigation strip shows the bare background: no button is
    // painted until the pages are there.
    const QRect strip(28, 43, 750, 60);
    const auto shownStrip = [&] { return w.form->grab(strip).toImage().convertToFormat(QImage::Format_RGB32); };
    QImage bare(w.form->size(), QImage::Format_RGB32);
    {
        QPainter painter(&bare);
        mainskin::paintBackdrop(painter, bare.rect());
    }
    QCOMPARE(shownStrip(), bare.copy(strip));
    QVERIFY(w.form->Panel1->isHidden());
    QCOMPARE(w.form->Label44->text(), QStringLiteral("★Tenvora  未登录......"));
    QCOMPARE(w.form->Label36->text(), QStringLiteral("★"));
    QVERIFY(w.form->Timer1->isActive());
    QCOMPARE(w.form->Timer1->interval(), 60000);

    // No button is there to press: every slot leaves page 0 selected.
    for (int x : {100, 250, 400, 550, 700}) {
        w.form->FormMouseDown(Qt::LeftButton, QPoint(x, 70));
        QCOMPARE(w.form->CurPage, 0);
    }
    QCOMPARE(w.form->PageControl1->currentIndex(), 0);

    w.logIn(rights::Login);
    QVERIFY(shownStrip() != bare.copy(strip));
}

void TstMainWindow::startUp_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("houseTableGone");
    QTest::addColumn<bool>("session");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("login") << "123" << false << true << QStringList();
    QTest::newRow("login left") << QString() << false << false << QStringList();
    QTest::newRow("lists unreadable after login")
        << "123" << true << false << QStringList{QStringLiteral("no such column: 备注")};
}

// The start-up timer's work through the real login dialog: a session
// opens only when the login succeeds and the lists can be read; otherwise
// the window closes, after saying why.
void TstMainWindow::startUp()
{
    QFETCH(QString, password);
    QFETCH(bool, houseTableGone);
    QFETCH(bool, session);
    QFETCH(QStringList, messages);

    MainWindow w;
    if (houseTableGone)
        // Still a data file for the check at start, but not for the lists.
        w.database.db().execute(QStringLiteral("DROP TABLE 房屋资料; CREATE TABLE 房屋资料 (IDS INTEGER PRIMARY KEY)"));
    w.form->show();
    MessageScript shown;
    onNextModal([&](QDialog &dialog) {
        LoginPanel &login = *static_cast<TMsgForm1 &>(dialog).Panel2;
        if (password.isNull()) {
            login.BitBtn5->click();
            return;
        }
        login.ComboBox1->setCurrentIndex(login.ComboBox1->findText(QStringLiteral("张三")));
        login.Edit2->setText(password);
        login.BitBtn4->click();
        // A login pressed before the check of the file ends waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!login.checkProgress->isVisible(), 30000);
    });
    w.form->Timer2Timer();

    QCOMPARE(w.form->isVisible(), session);
    QCOMPARE(shown.texts, messages);
    if (session) {
        QVERIFY(!w.form->Panel1->isHidden());
        QCOMPARE(w.form->Label44->text(), QStringLiteral("★Tenvora v1.003   --【张三】"));
    }
}

void TstMainWindow::pressInNavigationStrip_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("expectedPage");

    // Heights: only 51..99 is the strip.
    QTest::newRow("y 50 is above the strip") << 2 << QPoint(100, 50) << 2;
    QTest::newRow("y 51 is the strip") << 2 << QPoint(100, 51) << 0;
    QTest::newRow("y 99 is the strip") << 0 << QPoint(600, 99) << 4;
    QTest::newRow("y 100 is below the strip") << 2 << QPoint(100, 100) << 2;
    QTest::newRow("y 35 under the title") << 2 << QPoint(100, 35) << 2;
    // Columns: six slots of 125 from x 30; each slot's edges are dead.
    QTest::newRow("x 30 left of the first slot") << 2 << QPoint(30, 60) << 2;
    QTest::newRow("x 31 first slot") << 2 << QPoint(31, 60) << 0;
    QTest::newRow("x 154 first slot") << 2 << QPoint(154, 60) << 0;
    QTest::newRow("x 155 between slots") << 2 << QPoint(155, 60) << 2;
    QTest::newRow("x 156 second slot") << 0 << QPoint(156, 60) << 1;
    QTest::newRow("x 280 between slots") << 0 << QPoint(280, 60) << 0;
    QTest::newRow("x 281 third slot") << 0 << QPoint(281, 60) << 2;
    QTest::newRow("x 405 between slots") << 0 << QPoint(405, 60) << 0;
    QTest::newRow("x 406 fourth slot") << 0 << QPoint(406, 60) << 3;
    QTest::newRow("x 530 between slots") << 0 << QPoint(530, 60) << 0;
    QTest::newRow("x 531 fifth slot") << 0 << QPoint(531, 60) << 4;
    QTest::newRow("x 655 between slots") << 0 << QPoint(655, 60) << 0;
    QTest::newRow("x 656 sixth slot") << 0 << QPoint(656, 60) << 5;
    QTest::newRow("x 779 sixth slot") << 0 << QPoint(779, 60) << 5;
    QTest::newRow("x 780 right of the last slot") << 1 << QPoint(780, 60) << 1;
    QTest::newRow("x 800 right of the last slot") << 1 << QPoint(800, 60) << 1;
}

void TstMainWindow::pressInNavigationStrip()
{
    QFETCH(int, startPage);
    QFETCH(QPoint, press);
    QFETCH(int, expectedPage);

    MainWindow w;
    w.logIn(rights::Login | rights::ManageMasterData | rights::Reports);
    // Any button selects in the strip.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        w.form->CurPage = startPage;
        w.form->SetLVButton(startPage);
        w.form->FormMouseDown(button, press);
        QCOMPARE(w.form->CurPage, expectedPage);
        QCOMPARE(w.form->PageControl1->currentIndex(), expectedPage);
    }
}

void TstMainWindow::pressSkipsHiddenPages()
{
    MainWindow w;
    w.logIn(rights::Login);
    w.form->PageVisible = {true, false, true, false, true, false};
    // The visible buttons close ranks: slot 1 is page 2, slot 2 page 4.
    w.form->FormMouseDown(Qt::LeftButton, QPoint(200, 60));
    QCOMPARE(w.form->CurPage, 2);
    w.form->FormMouseDown(Qt::LeftButton, QPoint(340, 60));
    QCOMPARE(w.form->CurPage, 4);
    // A slot without a visible page keeps the selection.
    w.form->FormMouseDown(Qt::LeftButton, QPoint(450, 60));
    QCOMPARE(w.form->CurPage, 4);
    QCOMPARE(w.form->PageControl1->currentIndex(), 4);
}

void TstMainWindow::navigationTabs_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    const char *captions[] = {"单据打印", "房屋管理", "租户管理", "收银管理", "单据格式", "概况"};
    for (int page = 0; page < TMFormX12::pageCount; ++page)
        QTest::newRow(captions[page]) << page << QString::fromUtf8(captions[page]);
}

// Each tab of the strip is named for assistive tools and in its tooltip,
// lies over its picture, chooses its page when pressed (by the mouse or an
// assistive tool), and Ctrl+1 to Ctrl+6 choose the pages from the keyboard
// and hand it the keyboard.
void TstMainWindow::navigationTabs()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    MainWindow w;
    w.logIn(everyRight);
    w.form->show();
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    const int other = page == 0 ? 1 : 0;

    NavTab *tab = w.form->NavTabs[size_t(page)];
    QVERIFY(tab->isVisible());
    QCOMPARE(tab->toolTip(), caption);
    QAccessibleInterface *named = QAccessible::queryAccessibleInterface(tab);
    QVERIFY(named);
    QCOMPARE(named->text(QAccessible::Name), caption);
    // Over its picture: its whole area is where a press chooses the page.
    QCOMPARE(tab->geometry(), nav::slotArea(page));

    w.form->SetLVButton(other);
    w.form->CurPage = other;
    QTest::mousePress(tab, Qt::RightButton, {}, QPoint(1, 1));
    QCOMPARE(w.form->CurPage, page);

    w.form->SetLVButton(other);
    w.form->CurPage = other;
    named->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A button pressed that way clicks a moment later, as if by hand.
    QTRY_COMPARE(w.form->CurPage, page);

    w.form->SetLVButton(other);
    w.form->CurPage = other;
    QTest::keyClick(w.form.get(), Qt::Key(Qt::Key_1 + page), Qt::ControlModifier);
    QCOMPARE(w.form->CurPage, page);
    QCOMPARE(w.form->PageControl1->currentIndex(), page);
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused && w.form->PageControl1->widget(page)->isAncestorOf(focused),
             qPrintable(focused ? focused->objectName() : QStringLiteral("none")));
}

// Without the right to reports the overview has no tab, and Ctrl+6 finds
// none to choose.
void TstMainWindow::noTabForAPageNotOffered()
{
    MainWindow w;
    w.logIn(rights::Login);
    w.form->show();
    w.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QVERIFY(w.form->NavTabs[4]->isVisible());
    QVERIFY(!w.form->NavTabs[5]->isVisible());
    QTest::keyClick(w.form.get(), Qt::Key_6, Qt::ControlModifier);
    QCOMPARE(w.form->CurPage, 0);
    QTest::keyClick(w.form.get(), Qt::Key_5, Qt::ControlModifier);
    QCOMPARE(w.form->CurPage, 4);
}

void TstMainWindow::clock()
{
    MainWindow w; // at the small landlord's moment
    QCOMPARE(w.form->Label36->text(), QStringLiteral("★"));
    w.form->Timer1Timer();
    QCOMPARE(w.form->Label36->text(), QStringLiteral("当前时间: 2011年04月15 10:00"));

    // Init shows the time at once, without waiting for the first tick.
    MainWindow other;
    other.form->state().UserRights = rights::Login;
    other.form->Init();
    QCOMPARE(other.form->Label36->text(), QStringLiteral("当前时间: 2011年04月15 10:00"));
}

void TstMainWindow::initOpensListsAndFillsPayees()
{
    MainWindow w;
    w.form->CurPage = 3;
    w.form->SetLVButton(3);
    w.form->state().HouseKey = w.form->state().TenantKey = w.form->state().PayeeKey = 7;
    w.form->state().UserRights = rights::Login;
    w.form->Init();

    // Every page but the overview, which needs the right to reports.
    for (int page = 0; page < TMFormX12::pageCount; ++page)
        QCOMPARE(w.form->PageVisible[size_t(page)], page != 5);
    QCOMPARE(w.form->CurPage, 0);
    QCOMPARE(w.form->PageControl1->currentIndex(), 0);
    QCOMPARE(w.form->state().HouseKey, 0);
    QCOMPARE(w.form->state().TenantKey, 0);
    QCOMPARE(w.form->state().PayeeKey, 0);

    QVERIFY(w.dm->houseList().isOpen());
    QVERIFY(w.dm->tenantRegister().isOpen());
    QVERIFY(w.dm->houseRegister().isOpen());
    QVERIFY(w.dm->payeeRegister().isOpen());
    QCOMPARE(w.dm->payeeRegister().commandText(), TDM1::payeeRightsQuery());
    // The rights query's own column proves the switch took effect.
    QVERIFY(w.dm->payeeRegister().fieldIndex(QStringLiteral("权限")) >= 0);

    const QStringList payees{QStringLiteral("张三"), QStringLiteral("李四")};
    BillPanel *bill = w.form->TabSheet1->Panel5;
    for (QComboBox *combo : {bill->ComboBox1, bill->ComboBox2})
        for (const QString &name : payees)
            QVERIFY2(items(combo).contains(name), qPrintable(items(combo).join(u',')));
    QCOMPARE(items(bill->ComboBox1).size(), w.database.count(QStringLiteral("收款人")));
    // Opening the house list selects its first house; the data module
    // hands it to the bill panel, which shows that house's bill.
    QVERIFY(!w.dm->houseList().isEmpty());
    QCOMPARE(bill->Edit30->text(), w.dm->houseList().field(QStringLiteral("地址")).asString());
    QVERIFY(!bill->Edit28->text().isEmpty());
    // The bill is shown, not edited, until the user adds or modifies one.
    QVERIFY(bill->Edit11->isReadOnly());
}

void TstMainWindow::formatPagePreviewsSelectedBill()
{
    MainWindow w;
    w.logIn(rights::Login);
    const auto selectedBill = [&] { return w.dm->billList().field(QStringLiteral("IDS")).asInteger(); };
    // The receipt on show: the bills of the print dataset.
    const auto onShow = [&] {
        QList<qint64> keys;
        for (int row = 0; row < w.dm->receipts().recordCount(); ++row)
            keys << w.dm->receipts().fieldAt(row, w.dm->receipts().fieldIndex(QStringLiteral("IDS"))).asInteger();
        return keys;
    };
    QVERIFY(!w.dm->billList().isEmpty());
    w.form->FormMouseDown(Qt::LeftButton, QPoint(600, 60));
    QCOMPARE(w.form->CurPage, 4);
    QCOMPARE(onShow(), QList<qint64>{selectedBill()});
    QCOMPARE(w.form->frxReport1->pageCount(), 1);

    // Another bill chosen meanwhile: a press beside the buttons keeps the
    // page but still shows the bill now selected.
    w.dm->billList().moveTo(w.dm->billList().recordCount() - 1);
    QVERIFY(onShow() != QList<qint64>{selectedBill()});
    w.form->FormMouseDown(Qt::LeftButton, QPoint(800, 60));
    QCOMPARE(w.form->CurPage, 4);
    QCOMPARE(onShow(), QList<qint64>{selectedBill()});

    // A house without bills leaves nothing to preview.
    QVERIFY(w.dm->houseList().locate(QStringLiteral("地址"), QStringLiteral("C303")));
    QVERIFY(w.dm->billList().isEmpty());
    w.form->SetLVButton(4);
    QVERIFY(onShow().isEmpty());
}

void TstMainWindow::buttonBarsFollowRights_data()
{
    QTest::addColumn<int>("userRights");
    QTest::addColumn<bool>("barsShown");
    QTest::newRow("viewer") << (rights::Login | rights::Reports) << false;
    QTest::newRow("master data") << (rights::Login | rights::ManageMasterData) << true;
    QTest::newRow("every right") << int(rights::LockOutRescue) << true;
}

void TstMainWindow::buttonBarsFollowRights()
{
    QFETCH(int, userRights);
    QFETCH(bool, barsShown);

    MainWindow w;
    w.logIn(userRights);
    QVERIFY(!w.form->Panel1->isHidden());
    QCOMPARE(w.form->Label44->text(), QStringLiteral("★Tenvora v1.003   --【张三】"));
    for (QFrame *bar : {w.form->TabSheet3->Panel2, w.form->TabSheet2->Panel3, w.form->TabSheet4->Panel6})
        QCOMPARE(!bar->isHidden(), barsShown);
}

void TstMainWindow::checkXGQX_data()
{
    QTest::addColumn<int>("userRights");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("without bit 16") << (rights::LockOutRescue & ~rights::ManageMasterData) << false;
    QTest::newRow("with bit 16") << int(rights::ManageMasterData) << true;
}

void TstMainWindow::checkXGQX()
{
    QFETCH(int, userRights);
    QFETCH(bool, allowed);

    MainWindow w;
    w.form->state().UserRights = userRights;
    MessageScript messages;
    QCOMPARE(w.form->CheckXGQX(), allowed);
    QCOMPARE(messages.texts, allowed ? QStringList() : QStringList{QStringLiteral("您没有修改权限！")});
}

void TstMainWindow::leavingAnOpenEdit_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("byClosing"); // else Escape on the page
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveRefused");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("stillOpen"); // the edit, and the window after closing
    const int save = MsgYes, discard = MsgNo, back = MsgNone;
    const char *pages[] = {"bill", "house", "tenant", "payee"};
    for (int page = 0; page < 4; ++page) {
        QTest::addRow("%s: close, 保存", pages[page]) << page << true << true << save << false << true << false;
        QTest::addRow("%s: Escape, 取消", pages[page]) << page << false << true << back << false << false << true;
    }
    QTest::newRow("house: close, 不保存") << 1 << true << true << discard << false << false << false;
    QTest::newRow("house: close, 取消") << 1 << true << true << back << false << false << true;
    QTest::newRow("house: close, 保存 refused") << 1 << true << true << save << true << false << true;
    QTest::newRow("house: Escape, 保存") << 1 << false << true << save << false << true << false;
    QTest::newRow("house: Escape, 不保存") << 1 << false << true << discard << false << false << false;
    QTest::newRow("house: close, nothing typed") << 1 << true << false << save << false << false << false;
    QTest::newRow("house: Escape, nothing typed") << 1 << false << false << save << false << false << false;
    QTest::newRow("bill: close, nothing typed") << 0 << true << false << save << false << false << false;
}
// Typed changes are not thrown away by closing the window or by Escape:
// the user says whether to save them, drop them or go back to them.
void TstMainWindow::leavingAnOpenEdit()
{
    QFETCH(int, page);
    QFETCH(bool, byClosing);
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, saveRefused);
    QFETCH(bool, saved);
    QFETCH(bool, stillOpen);
    MainDesk desk;
    desk.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(desk.form.get()));
    if (!byClosing)
        desk.form->SetLVButton(page);
    QLineEdit *field = openForChange(desk, page);
    QVERIFY(field);
    auto *edited = qobject_cast<MainPage *>(desk.form->PageControl1->widget(page));
    QVERIFY(edited->isEditingRecord());
    if (typed)
        field->setText(field->text() + QStringLiteral("改"));
    const QString onShow = field->text();
    if (saveRefused)
        desk.database.db().execute(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON 房屋资料 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));

    MessageScript messages({answer});
    bool closed = false;
    if (byClosing)
        closed = desk.form->close();
    else
        QTest::keyClick(field, Qt::Key_Escape);

    const char *subjects[] = {"租金单据", "房屋资料", "租户资料", "收款人资料"};
    const QString question = QStringLiteral("【") + QString::fromUtf8(subjects[page]) + QStringLiteral("】已修改，尚未保存。\r是否保存?");
    QCOMPARE(messages.texts.value(0), typed ? question : QString());
    QCOMPARE(messages.texts.size(), !typed ? 0 : saveRefused ? 2 : 1);
    QCOMPARE(desk.logs() > 0, saved);
    // A window closed with nothing typed leaves the edit as it was.
    if (typed || !byClosing)
        QCOMPARE(edited->isEditingRecord(), stillOpen);
    if (stillOpen)
        QCOMPARE(field->text(), onShow);
    if (byClosing) {
        QCOMPARE(closed, !stillOpen);
        QCOMPARE(desk.form->isVisible(), stillOpen);
        // The page asked about is the one on show.
        if (typed)
            QCOMPARE(desk.form->CurPage, page);
    }
}

void TstMainWindow::screenshot()
{
    const QString dir = qEnvironmentVariable("SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("SCREENSHOT_DIR is not set");
    MainWindow w;
    w.logIn(rights::LockOutRescue);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    QVERIFY(w.form->grab().save(QDir(dir).filePath(QStringLiteral("main-window.png"))));
}

QTEST_MAIN(TstMainWindow)
#include "tst_main_window.moc"
