/*
 * Drives the payee page of the main form through a MainDesk fixture and checks its layout, the
 * rights bit field it saves, the rule tying automatic login to a remembered password, duplicate
 * and last-account handling, and a login after the database is reopened. PayeeDesk opens the page,
 * selects rows in the payee dataset and fills new accounts through the page's own buttons, so each
 * test runs the same handlers a user would. MessageScript collects the message texts shown while
 * it lives. Saved values are read back with SQL, so the checks cover the file as well as the grid.
 */
#include "pages/registers/payee_page.h"
#include "pages/bill/bill_page.h"
#include "pages/bill/bill_panel.h"
#include "message_script.h"
#include "modal_driver.h"
#include "platform/grid/data_grid.h"
#include "main_desk.h"
#include "signin/login.h"
#include "dialogs/login_panel.h"
#include "dialogs/msg_form.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Desk with every right, filled by SmallLandlord::fill unless a test passes its own fill; page is
// TabSheet4 of the form.
struct PayeeDesk : MainDesk {
    PayeePage *page;

    explicit PayeeDesk(const std::function<void(TestDatabase &)> &fill = SmallLandlord::fill)
        : MainDesk(everyRight, fill), page(form->TabSheet4)
    {
        form->SetLVButton(3);
    }

    Dataset &payees() { return dm->payeeRegister(); }
    // Returns whether a row with that payee name was found; tests wrap it in QVERIFY so a missing
    // name stops the test there.
    bool select(const QString &name) { return payees().locate(QStringLiteral("收款人"), name); }
    QString current(const char *field) { return payees().field(QString::fromUtf8(field)).asString(); }
    QList<QCheckBox *> boxes() const
    {
        return {page->CheckBox1, page->CheckBox2, page->CheckBox3, page->CheckBox4,
                page->CheckBox5, page->CheckBox6, page->CheckBox7, page->CheckBox8};
    }
    // Keeps the CheckBox1..CheckBox8 order of boxes(), which loadingRights relies on when it
    // compares object names.
    QList<QCheckBox *> ticked() const
    {
        QList<QCheckBox *> result;
        for (QCheckBox *box : boxes())
            if (box->isChecked())
                result << box;
        return result;
    }
    // BitBtn7 opens a new record and BitBtn9 saves it; boxes are only ever ticked here, so any box
    // not listed keeps whatever state BitBtn7 left.
    void addAccount(const QString &name, const QString &password, const QList<QCheckBox *> &tick)
    {
        page->BitBtn7->click();
        page->Edit21->setText(name);
        page->Edit48->setText(password);
        for (QCheckBox *box : tick)
            box->setChecked(true);
        page->BitBtn9->click();
    }
    // Reads the payee combo on the bill panel, so tests can see whether a change on this page
    // reaches the bill page.
    QStringList offeredPayees() const
    {
        QStringList names;
        for (int i = 0; i < form->TabSheet1->Panel5->ComboBox2->count(); ++i)
            names << form->TabSheet1->Panel5->ComboBox2->itemText(i);
        return names;
    }
};

} // namespace

class TstPayeePage : public QObject {
    Q_OBJECT
private slots:
    // Fails the test if a dialog handler queued with onNextModal was never used.
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    void layout();
    void rightsSpelledOut();
    void rememberPasswordGoesWithAutomaticLogin();
    void loadingRights_data();
    void loadingRights();
    void modifyKeepsItsPlace();
    void duplicateName();
    void keepsOneAccount();
    void keepsOneAccountInTheFile();
    void newAccountLogsInAfterRestart();
};

void TstPayeePage::layout()
{
    PayeeDesk desk;
    // The page is shown so that the geometry checks below see laid-out widgets.
    desk.form->show();
    PayeePage *page = desk.page;
    QCOMPARE(page->Panel9->height(), 106);
    QCOMPARE(page->rightsFrame->geometry(), QRect(74, 33, 695, 65));
    const struct {
        QCheckBox *box;
        const char *caption;
        QPoint at;
    } expected[] = {{page->CheckBox3, "登录权限", {80, 41}},
                    {page->CheckBox4, "添加租金单据权限", {201, 41}},
                    {page->CheckBox5, "修改租金单据权限", {336, 41}},
                    {page->CheckBox6, "删除租金单据权限", {471, 41}},
                    {page->CheckBox7, "管理基础资料权限", {608, 41}},
                    {page->CheckBox8, "查询报表权限", {80, 60}},
                    {page->CheckBox1, "记住密码(登录时不用输入密码)", {80, 80}},
                    {page->CheckBox2, "自动登录", {336, 80}}};
    // Boxes sit in rows at y 41, 60 and 80; while browsing each is disabled and unticked.
    for (const auto &e : expected) {
        QCOMPARE(e.box->text(), QString::fromUtf8(e.caption));
        QCOMPARE(e.box->pos(), e.at);
        QVERIFY(!e.box->isEnabled() && !e.box->isChecked()); // browsing
        // Each caption is whole, inside the frame.
        QVERIFY(e.box->geometry().right() <= page->rightsFrame->geometry().right());
    }
    QCOMPARE(page->Edit48->echoMode(), QLineEdit::Password);
    QStringList titles;
    for (const GridColumn &c : page->DBGridEh4->columns())
        titles << (c.title.isEmpty() ? c.field : c.title);
    QCOMPARE(titles, QStringList({"姓名", "权限", "备注"}));
    // The first row's rights column spells out all six rights in box order.
    QCOMPARE(page->DBGridEh4->displayText(0, 1),
             QStringLiteral(" [登录] [添加租金单据] [修改租金单据] [删除租金单据] [管理基础资料] [查询报表]"));
}

void TstPayeePage::rightsSpelledOut()
{
    PayeeDesk desk;
    MessageScript messages;
    desk.addAccount(QStringLiteral("王会计"), QStringLiteral("8888"), {desk.page->CheckBox3, desk.page->CheckBox7});
    QCOMPARE(messages.texts, QStringList());
    // Ticking login (CheckBox3, bit 1) and managing base data (CheckBox7, bit 16) stores 1 | 16 =
    // 17, next to the password.
    QCOMPARE(desk.stored(QStringLiteral("SELECT QXII||'|'||PASS FROM 收款人 WHERE 收款人='王会计'")),
             QStringLiteral("17|8888"));
    // The list is on its last row, the new account, with its rights in words.
    QCOMPARE(desk.payees().recNo(), desk.payees().recordCount() - 1);
    QCOMPARE(desk.current("收款人"), QStringLiteral("王会计"));
    QCOMPARE(desk.current("权限"), QStringLiteral(" [登录] [管理基础资料]"));
    // Browsing again: every box unticked and locked.
    QVERIFY(desk.ticked().isEmpty());
    for (QCheckBox *box : desk.boxes())
        QVERIFY(!box->isEnabled());
    // The bill page offers the new payee.
    QCOMPARE(desk.offeredPayees(), QStringList({"张三", "李四", "王会计"}));
}

void TstPayeePage::rememberPasswordGoesWithAutomaticLogin()
{
    PayeeDesk desk;
    PayeePage *page = desk.page;
    // A new account: every box open until one is clicked. Automatic login
    // without a remembered password does not stay ticked.
    page->BitBtn7->click();
    QVERIFY(page->CheckBox2->isEnabled());
    page->CheckBox2->click();
    QVERIFY(!page->CheckBox2->isChecked() && !page->CheckBox2->isEnabled());
    page->BitBtn20->click();

    // Loading 李四's rights ticks a box, which applies the rule at once.
    QVERIFY(desk.select(QStringLiteral("李四")));
    // BitBtn18 edits the selected row and loads its rights into the boxes, which locks automatic
    // login until a password is remembered.
    page->BitBtn18->click();
    QVERIFY(!page->CheckBox2->isEnabled());
    page->CheckBox1->click();
    QVERIFY(page->CheckBox2->isEnabled());
    page->CheckBox2->click();
    QVERIFY(page->BitBtn9->isVisibleTo(page));
    page->BitBtn9->click();
    // Login 1, reports 32, remembered password 65536 and automatic login 131072 add up to 196641.
    QCOMPARE(desk.stored(QStringLiteral("SELECT QXII FROM 收款人 WHERE 收款人='李四'")),
             QString::number(1 | 32 | 65536 | 131072));
    QCOMPARE(desk.current("权限"), QStringLiteral(" [登录] [查询报表] [记住密码] [自动登录]"));

    // Unticking the remembered password unticks and locks automatic login.
    page->BitBtn18->click();
    QVERIFY(page->CheckBox1->isChecked() && page->CheckBox2->isChecked() && page->CheckBox2->isEnabled());
    page->CheckBox1->click();
    QVERIFY(!page->CheckBox2->isChecked() && !page->CheckBox2->isEnabled());
    page->BitBtn9->click();
    // Unticking the remembered password drops both the 65536 and 131072 bits, leaving 1 | 32 = 33.
    QCOMPARE(desk.stored(QStringLiteral("SELECT QXII FROM 收款人 WHERE 收款人='李四'")), QStringLiteral("33"));
}

void TstPayeePage::loadingRights_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("automaticLoginOpen");
    QTest::addColumn<int>("savedAgain");
    // Saving rebuilds the value from the boxes alone, so bit 64, which no box shows, is saved as
    // 0.
    QTest::newRow("a bit without a box") << 64 << QStringList() << true << 0;
    // Automatic login without a remembered password ticks nothing, stays locked, and is saved as
    // 0.
    QTest::newRow("automatic login alone") << 131072 << QStringList() << false << 0;
    QTest::newRow("remembered, automatic, login")
        << (65536 | 131072 | 1) << QStringList({"CheckBox1", "CheckBox2", "CheckBox3"}) << true
        << (65536 | 131072 | 1);
    // 63 is the six rights 1 to 32; with no remembered password, automatic login stays locked.
    QTest::newRow("every right") << 63
                                 << QStringList({"CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
                                                 "CheckBox8"})
                                 << false << 63;
}
void TstPayeePage::loadingRights()
{
    QFETCH(int, stored);
    QFETCH(QStringList, ticked);
    QFETCH(bool, automaticLoginOpen);
    QFETCH(int, savedAgain);
    // Adds a payee with password "1" and the row's stored rights to the usual test data.
    PayeeDesk desk([stored](TestDatabase &d) {
        SmallLandlord::fill(d);
        d.add().add(provision::Payee{QStringLiteral("王会计"), QStringLiteral("1"), stored, {}});
    });
    QVERIFY(desk.select(QStringLiteral("王会计")));
    // Emitting rowActivated loads the selected row's rights as activating it in the grid would.
    emit desk.page->DBGridEh4->rowActivated();
    QStringList names;
    for (QCheckBox *box : desk.ticked())
        names << box->objectName();
    QCOMPARE(names, ticked);
    QCOMPARE(desk.page->CheckBox2->isEnabled(), automaticLoginOpen);
    desk.page->Edit47->setText(QStringLiteral("改"));
    desk.page->BitBtn9->click();
    QCOMPARE(desk.stored(QStringLiteral("SELECT QXII FROM 收款人 WHERE 收款人='王会计'")), QString::number(savedAgain));
}

void TstPayeePage::modifyKeepsItsPlace()
{
    PayeeDesk desk;
    desk.form->show();
    QVERIFY(desk.select(QStringLiteral("张三")));
    // While editing, the grid is locked and the stored password is loaded into Edit48.
    desk.page->BitBtn18->click();
    QCOMPARE(desk.page->Edit48->text(), QStringLiteral("123"));
    QVERIFY(!desk.page->DBGridEh4->isEnabled());
    desk.page->Edit21->setText(QStringLiteral("张三丰"));
    // Return in the name field saves, just as BitBtn9 does.
    QTest::keyClick(desk.page->Edit21, Qt::Key_Return);
    QCOMPARE(desk.current("收款人"), QStringLiteral("张三丰"));
    // The renamed row stays at row 0 after saving.
    QCOMPARE(desk.payees().recNo(), 0);
    // Exactly one log row is written, naming the table and the kind of change.
    QCOMPARE(desk.stored(QStringLiteral("SELECT Log_table||'|'||Log_type FROM LOGS")), QStringLiteral("收款人|修改"));
    QCOMPARE(desk.offeredPayees(), QStringList({"张三丰", "李四"}));
    // The user logged in keeps the rights he logged in with.
    QCOMPARE(desk.state().UserRights, everyRight);
}

void TstPayeePage::duplicateName()
{
    PayeeDesk desk;
    MessageScript messages;
    desk.addAccount(QStringLiteral("李四"), QStringLiteral("x"), {});
    QCOMPARE(messages.texts.size(), 1);
    // The message starts with this fixed text; the database's error text follows it.
    QVERIFY(messages.texts.first().startsWith(QStringLiteral("请检查您填写的信息是否有重复！\r\r错误信息:\r")));
    // Nothing is added or logged, and the page stays in edit mode with the name kept so it can be
    // corrected.
    QCOMPARE(desk.count(QStringLiteral("收款人")), 2);
    QCOMPARE(desk.logs(), 0);
    QVERIFY(desk.page->BitBtn9->isVisibleTo(desk.page));
    QCOMPARE(desk.page->Edit21->text(), QStringLiteral("李四"));
}

void TstPayeePage::keepsOneAccount()
{
    PayeeDesk desk;
    QVERIFY(desk.select(QStringLiteral("张三")));
    {
        // Scoped so that these message texts are checked and released before the second deletion.
        MessageScript messages({6});
        desk.page->BitBtn8->click();
        QCOMPARE(messages.texts, QStringList{QStringLiteral("是否删除?")});
    }
    QCOMPARE(desk.current("收款人"), QStringLiteral("李四"));
    QCOMPARE(desk.offeredPayees(), QStringList{"李四"});
    {
        MessageScript messages({6});
        desk.page->BitBtn8->click();
        // The last account still asks first, then refuses with a notice.
        QCOMPARE(messages.texts, QStringList({QStringLiteral("是否删除?"), QStringLiteral("提示：\r系统至少要保留一个帐号！")}));
    }
    QCOMPARE(desk.count(QStringLiteral("收款人")), 1);
    // The one log entry comes from the first deletion.
    QCOMPARE(desk.logs(), 1);
}

// An account made on the page is one the login accepts, with its rights,
// once the program starts again.
// Another copy of the program deleted the other account meanwhile: the
// list on show still has two, the file has one, and that one stays.
void TstPayeePage::keepsOneAccountInTheFile()
{
    PayeeDesk desk;
    QVERIFY(desk.select(QStringLiteral("张三")));
    // Deletes the other row straight in the database, so the dataset on the page still lists two
    // payees.
    desk.database.db().execute(QStringLiteral("DELETE FROM 收款人 WHERE 收款人='李四'"));
    {
        MessageScript messages({6});
        desk.page->BitBtn8->click();
        // Deletion is refused because the file holds only one account, even though the list shows
        // two.
        QCOMPARE(messages.texts, QStringList({QStringLiteral("是否删除?"), QStringLiteral("提示：\r系统至少要保留一个帐号！")}));
    }
    QCOMPARE(desk.count(QStringLiteral("收款人")), 1);
    QCOMPARE(desk.stored(QStringLiteral("SELECT 收款人 FROM 收款人")), QStringLiteral("张三"));
    // No log entry is written, since nothing was deleted.
    QCOMPARE(desk.logs(), 0);
}

void TstPayeePage::newAccountLogsInAfterRestart()
{
    PayeeDesk desk;
    desk.addAccount(QStringLiteral("王会计"), QStringLiteral("8888"), {desk.page->CheckBox3, desk.page->CheckBox4});
    // Dropping the form and reopening the database at the same path stands for a restart.
    desk.form.reset();
    desk.dm = std::make_unique<TDM1>(desk.database.path());
    AppState state;
    // The handler must be queued before ShowLogin opens its dialog; it picks the new account,
    // types its password and confirms.
    onNextModal([](QDialog &dialog) {
        LoginPanel &panel = *static_cast<TMsgForm1 &>(dialog).Panel2;
        panel.ComboBox1->setCurrentIndex(panel.ComboBox1->findText(QStringLiteral("王会计")));
        panel.Edit2->setText(QStringLiteral("8888"));
        panel.BitBtn4->click();
    });
    // ShowLogin returns 6 here.
    QCOMPARE(ShowLogin(*desk.dm, state), 6);
    QCOMPARE(state.LoginName, QStringLiteral("王会计"));
    // CheckBox3 and CheckBox4 were ticked when the account was made, which gives rights 1 | 2.
    QCOMPARE(state.UserRights, 1 | 2);
}

QTEST_MAIN(TstPayeePage)
#include "tst_payee_page.moc"
