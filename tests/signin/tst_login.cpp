/*
 * Exercises the login dialog opened by ShowLogin against a real database file, with its message
 * boxes recorded rather than shown. Each test fills a LoginRun with payees, queues a handler
 * through onNextModal that drives the dialog once it opens, and then checks what ShowLogin
 * returned, the name and rights left in AppState, and the option bits written back for the payee.
 * The handler has to be queued before ShowLogin is called, because ShowLogin blocks until the
 * dialog closes. cleanup fails any test whose queued handler never ran.
 */
#include "core/app_state.h"
#include "core/data_module.h"
#include "core/file_check.h"
#include "modal_driver.h"
#include "platform/db/sql_quote.h"
#include "platform/ui/close_area.h"
#include "signin/login.h"
#include "dialogs/login_panel.h"
#include "message_script.h"
#include "dialogs/msg_form.h"
#include "core/rights.h"
#include "test_database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

using namespace rights;

namespace {

// A login against a real file, its messages recorded instead of shown.
struct LoginRun {
    TestDatabase d;
    // Members are built in declaration order, so d has to stay above dm: dm is built from d.path()
    // and would otherwise read an unbuilt database.
    TDM1 dm{d.path()};
    AppState state;
    // Holding it as a member keeps message boxes recorded for the whole run; texts and titles
    // gather them in the order they were shown.
    MessageScript messages;

    void payee(const QString &name, const QString &password, qint64 bits)
    {
        // bits is stored unchanged, so a test can set option bits such as RememberPassword
        // alongside the rights.
        d.add().add(provision::Payee{name, password, bits, {}});
    }
    qint64 stored(const QString &name)
    {
        // sqlQuote makes names that contain quotes, such as O'Neil, look up their own row; the
        // column read holds the payee's stored bits.
        return d.value(QStringLiteral("SELECT QXII FROM 收款人 WHERE 收款人=") + sqlQuote(name)).toLongLong();
    }
    // ShowLogin with `act` driving the dialog once it is open.
    int run(std::function<void(TMsgForm1 &, LoginPanel &)> act)
    {
        // The handler runs once the dialog is open and modal, while ShowLogin below is still
        // blocked inside it.
        onNextModal([act](QDialog &dialog) {
            // The cast assumes the first modal opened by ShowLogin is the TMsgForm1; Panel2
            // carries the login controls.
            auto &form = static_cast<TMsgForm1 &>(dialog);
            act(form, *form.Panel2);
        });
        // The handler must close the dialog, by logging in or by leaving, or ShowLogin never
        // returns.
        return ShowLogin(dm, state);
    }
};

void choose(LoginPanel &panel, const QString &name)
{
    // Only names present in the list can be chosen, because the tests keep the name box
    // non-editable.
    const int index = panel.ComboBox1->findText(name);
    // A missing name fails with the name as its message instead of silently leaving the selection
    // at -1.
    QVERIFY2(index >= 0, qPrintable(name));
    panel.ComboBox1->setCurrentIndex(index);
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private slots:
    // dropPendingModals is true when a handler was queued but no dialog opened to take it, so a
    // test cannot pass without its checks having run.
    void cleanup() { QVERIFY2(!dropPendingModals(), "a dialog the test drove never opened"); }

    // The three lists are parallel, in table order; nothing is chosen yet.
    void listsFollowTheTable()
    {
        LoginRun run;
        run.payee(QStringLiteral("管理员"), QStringLiteral("1234"), 63);
        run.payee(QStringLiteral("王会计"), QStringLiteral("1111"), 39);
        // Worked value: this payee's bits show up below as 65571 in the second list, and the empty
        // password as an empty entry in the third.
        run.payee(QStringLiteral("李出纳"), QString(), Login | AddBill | Reports | RememberPassword);
        run.run([](TMsgForm1 &form, LoginPanel &panel) {
            QCOMPARE(form.Label44->text(), QStringLiteral("登录"));
            QVERIFY(!form.Panel1->isVisible());
            const auto items = [](QComboBox *box) {
                QStringList all;
                for (int i = 0; i < box->count(); ++i)
                    all << box->itemText(i);
                return all;
            };
            QCOMPARE(items(panel.ComboBox1), QStringList({"管理员", "王会计", "李出纳"}));
            // The rights list holds the stored bits as decimal text, in the same rows as the
            // names.
            QCOMPARE(items(panel.ComboBox2), QStringList({"63", "39", "65571"}));
            QCOMPARE(items(panel.ComboBox3), QStringList({"1234", "1111", ""}));
            QVERIFY(!panel.ComboBox2->isVisible() && !panel.ComboBox3->isVisible());
            QVERIFY(!panel.ComboBox1->isEditable());
            // Nothing is preselected when no payee has automatic login, so the password box and
            // both checkboxes start empty.
            QCOMPARE(panel.ComboBox1->currentIndex(), -1);
            QCOMPARE(panel.Edit2->echoMode(), QLineEdit::Password);
            QVERIFY(!panel.CheckBox1->isChecked());
            QVERIFY(panel.CheckBox2->isEnabled() && !panel.CheckBox2->isChecked());
            QVERIFY(!panel.BitBtn6->isVisible());
            QVERIFY(!panel.Timer1->isActive());
            // Keyboard use starts with choosing the name.
            QCOMPARE(keyTarget(form), panel.ComboBox1);
        });
        QVERIFY(run.messages.texts.isEmpty());
    }

    // Refused attempts say why and leave the dialog waiting.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // With an empty name choose is skipped, so the attempt is made with the selection still at
        // -1.
        QTest::newRow("no name chosen") << "" << "123" << "请选择登录用户名!";
        QTest::newRow("wrong password") << "张三" << "999" << "用户名或密码错误!";
        // The password belongs to O'Neil: a password counts only for its own row, and the quote in
        // it must not break the query.
        QTest::newRow("another payee's password") << "张三" << "it's" << "用户名或密码错误!";
        QTest::newRow("empty password") << "张三" << "" << "用户名或密码错误!";
        // Both quote tricks must reach the database as plain text and match no row.
        QTest::newRow("quote trick in the password") << "张三" << "' OR '1'='1" << "用户名或密码错误!";
        QTest::newRow("quote trick closing the bracket") << "张三" << "x') OR (1=1" << "用户名或密码错误!";
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, message);
        LoginRun run;
        // A second payee, 张三 here, is what the refusals are tried against.
        run.payee(QStringLiteral("张三"), QStringLiteral("123"), 63);
        run.payee(QStringLiteral("O'Neil"), QStringLiteral("it's"), Login | AddBill);
        const int result = run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            if (!name.isEmpty())
                choose(panel, name);
            panel.Edit2->setText(password);
            click(panel.BitBtn4);
            // Exactly one message, titled 提示, is shown for each refused press.
            QCOMPARE(run.messages.texts, QStringList{message});
            QCOMPARE(run.messages.titles, QStringList{"提示"});
            QVERIFY(form.isVisible());
            QVERIFY(panel.BitBtn4->isEnabled());
            // The keyboard is back where the mistake is: typing replaces
            // the refused password.
            if (name.isEmpty()) {
                QCOMPARE(keyTarget(form), panel.ComboBox1);
            } else {
                QCOMPARE(keyTarget(form), panel.Edit2);
                // The whole refused password is selected, so the next keystroke replaces it.
                QCOMPARE(panel.Edit2->selectedText(), password);
            }
            // The dialog is still waiting after the refusal, so 退出 is needed to make ShowLogin
            // return.
            click(panel.BitBtn5);
        });
        QCOMPARE(result, 0);
        QCOMPARE(run.state.LoginName, QString());
        QCOMPARE(run.state.UserRights, 0);
        // A refused attempt writes nothing back: the stored bits are still 63.
        QCOMPARE(run.stored(QStringLiteral("张三")), 63);
    }

    // Quotes reach the database as typed: the text matches itself and only
    // itself, letter case aside.
    void quotedValues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("logsIn");
        QTest::newRow("as stored") << "it's" << "it's" << true;
        // Passwords are compared without regard to letter case: IT'S matches it's.
        QTest::newRow("other letter case") << "it's" << "IT'S" << true;
        QTest::newRow("quote left out") << "it's" << "its" << false;
        QTest::newRow("quote doubled") << "it's" << "it''s" << false;
        // Percent markers are stored and compared literally, so no text substitution may touch the
        // password on its way to the database.
        QTest::newRow("place markers as stored") << "%1%L1%%%'" << "%1%L1%%%'" << true;
        QTest::newRow("other place marker") << "%1x" << "%2x" << false;
    }
    void quotedValues()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        QFETCH(bool, logsIn);
        LoginRun run;
        run.payee(QStringLiteral("张三"), QStringLiteral("123"), 63);
        // O''Neil is a separate payee with other rights, so a name whose quotes were doubled one
        // time too many would land on the wrong row.
        run.payee(QStringLiteral("O''Neil"), stored, Login | Reports);
        run.payee(QStringLiteral("O'Neil"), stored, Login | AddBill);
        const int result = run.run([&](TMsgForm1 &, LoginPanel &panel) {
            choose(panel, QStringLiteral("O'Neil"));
            panel.Edit2->setText(password);
            click(panel.BitBtn4);
        });
        // Logging in returns 6; leaving, or a login that is refused and then abandoned, returns 0.
        QCOMPARE(result, logsIn ? 6 : 0);
        if (logsIn) {
            QVERIFY(run.messages.texts.isEmpty());
            QCOMPARE(run.state.LoginName, QStringLiteral("O'Neil"));
            QCOMPARE(run.state.UserRights, Login | AddBill);
            // Only the chosen row is rewritten; the look-alike keeps Login | Reports.
            QCOMPARE(run.stored(QStringLiteral("O''Neil")), Login | Reports);
        } else {
            QCOMPARE(run.messages.texts, QStringList{"用户名或密码错误!"});
        }
    }

    // A payee without the login bit can be chosen, but neither the button
    // nor Enter logs him in.
    void loginButtonFollowsTheLoginBit()
    {
        LoginRun run;
        run.payee(QStringLiteral("张三"), QStringLiteral("123"), 63);
        // 王五 has rights but lacks the Login bit, so the button is disabled and Enter does nothing.
        run.payee(QStringLiteral("王五"), QStringLiteral("555"), Reports | ManageMasterData);
        run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            choose(panel, QStringLiteral("王五"));
            QVERIFY(!panel.BitBtn4->isEnabled());
            panel.Edit2->setText(QStringLiteral("555"));
            QTest::keyClick(panel.Edit2, Qt::Key_Return);
            QVERIFY(form.isVisible());
            // No message is shown, so Enter is ignored outright rather than refused.
            QVERIFY(run.messages.texts.isEmpty());
            choose(panel, QStringLiteral("张三"));
            QVERIFY(panel.BitBtn4->isEnabled());
            // Choosing another name clears the typed password, since 张三 has no remembered one.
            QCOMPARE(panel.Edit2->text(), QString());
        });
        QCOMPARE(run.state.LoginName, QString());
    }

    // Each login rewrites the payee's options from the two boxes; the
    // rights the program keeps never hold them.
    void storedOptions_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<int>("userRights");
        QTest::addColumn<qint64>("storedAfter");
        QTest::newRow("plain") << qint64(Login | AddBill) << "pw" << QStringList() << false << 3 << qint64(3);
        // The password stays empty, so the remembered one filled in by the dialog is the one used;
        // the rights kept are 1 because the remember bit is an option, not a right.
        QTest::newRow("remembered password")
            << qint64(Login | RememberPassword) << "" << QStringList() << true << 1 << qint64(Login | RememberPassword);
        // Automatic login is dropped on save when remember is not ticked, leaving just Login.
        QTest::newRow("automatic without remember")
            << qint64(Login | AutomaticLogin) << "pw" << QStringList() << false << 1 << qint64(Login);
        // Worked value: Login | ModifyBill gives rights 5, and ticking CheckBox1 adds
        // RememberPassword only to the stored bits.
        QTest::newRow("user ticks remember")
            << qint64(Login | ModifyBill) << "pw" << QStringList{"CheckBox1"} << false << 5
            << qint64(Login | ModifyBill | RememberPassword);
        // CheckBox1 is clicked first, so CheckBox2 is enabled by the time it is clicked.
        QTest::newRow("user ticks both")
            << qint64(Login) << "pw" << QStringList{"CheckBox1", "CheckBox2"} << false << 1
            << qint64(Login | RememberPassword | AutomaticLogin);
        // Unticking remember removes RememberPassword from the stored bits, while the rights stay
        // 9 (Login | DeleteBill).
        QTest::newRow("user unticks remember")
            << qint64(Login | DeleteBill | RememberPassword) << "" << QStringList{"CheckBox1"} << true << 9
            << qint64(Login | DeleteBill);
    }
    void storedOptions()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, password);
        QFETCH(QStringList, ticks);
        QFETCH(bool, remembered);
        QFETCH(int, userRights);
        QFETCH(qint64, storedAfter);
        LoginRun run;
        // A manager who can log in means the lock-out rescue never applies here.
        run.payee(QStringLiteral("管理员"), QStringLiteral("0"), Login | ManageMasterData);
        run.payee(QStringLiteral("赵六"), QStringLiteral("pw"), stored);
        const int result = run.run([&](TMsgForm1 &, LoginPanel &panel) {
            choose(panel, QStringLiteral("赵六"));
            // Choosing the payee sets the remember box from the stored bit, and fills in the
            // password only when that bit is set.
            QCOMPARE(panel.CheckBox1->isChecked(), remembered);
            QCOMPARE(panel.Edit2->text(), remembered ? QStringLiteral("pw") : QString());
            if (!password.isEmpty())
                panel.Edit2->setText(password);
            // Each listed checkbox is found by object name and clicked once, which toggles it.
            for (const QString &box : ticks)
                click(panel.findChild<QCheckBox *>(box));
            click(panel.BitBtn4);
        });
        QCOMPARE(result, 6);
        QCOMPARE(run.state.LoginName, QStringLiteral("赵六"));
        QCOMPARE(run.state.UserRights, userRights);
        // The stored bits are rebuilt from both boxes on every login, so they can lose options as
        // well as gain them.
        QCOMPARE(run.stored(QStringLiteral("赵六")), storedAfter);
        QVERIFY(run.messages.texts.isEmpty());
    }

    void untickingRememberDisablesAutomaticLoginButKeepsItsMark()
    {
        LoginRun run;
        run.payee(QStringLiteral("管理员"), QStringLiteral("0"), Login | ManageMasterData);
        run.payee(QStringLiteral("赵六"), QStringLiteral("pw"), Login | RememberPassword);
        const int result = run.run([&](TMsgForm1 &, LoginPanel &panel) {
            choose(panel, QStringLiteral("赵六"));
            click(panel.CheckBox2);
            QVERIFY(panel.CheckBox2->isChecked());
            click(panel.CheckBox1);
            // Unticking remember disables automatic login but leaves its tick in place.
            QVERIFY(!panel.CheckBox2->isEnabled());
            QVERIFY(panel.CheckBox2->isChecked());
            click(panel.CheckBox1);
            QVERIFY(panel.CheckBox2->isEnabled());
            click(panel.CheckBox1);
            click(panel.BitBtn4);
        });
        QCOMPARE(result, 6);
        // A ticked but disabled automatic-login box is not saved, so only Login is stored.
        QCOMPARE(run.stored(QStringLiteral("赵六")), Login);
    }

    // With nobody able to log in and manage the accounts, the first payee
    // is offered every right and his stored password; the first login
    // makes the lent bits 1 and 16 his for good.
    void lockOutRescue_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("rescued");
        // Rows where no payee holds both Login and ManageMasterData get the rescue.
        QTest::newRow("nobody manages") << qint64(Login | AddBill) << qint64(Login | Reports) << true;
        QTest::newRow("first payee without any right") << qint64(0) << qint64(Login) << true;
        // 乙 manages but cannot log in, so a rescuing manager must hold both bits.
        QTest::newRow("a manager who cannot log in") << qint64(Login | AddBill) << qint64(ManageMasterData) << true;
        QTest::newRow("someone manages") << qint64(Login | AddBill) << qint64(Login | ManageMasterData) << false;
    }
    void lockOutRescue()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(bool, rescued);
        LoginRun run;
        run.payee(QStringLiteral("甲"), QStringLiteral("a1"), first);
        run.payee(QStringLiteral("乙"), QStringLiteral("b2"), second);
        const int result = run.run([&](TMsgForm1 &, LoginPanel &panel) {
            // All rescued rows show 65599 for the first payee whatever first holds, so the offer
            // replaces the stored bits instead of adding to them.
            QCOMPARE(panel.ComboBox2->itemText(0), QString::number(rescued ? 65599 : first));
            // Nothing is written while the dialog is open; the rescue only changes what is
            // offered.
            QCOMPARE(run.stored(QStringLiteral("甲")), first);
            choose(panel, QStringLiteral("甲"));
            QCOMPARE(panel.Edit2->text(), rescued ? QStringLiteral("a1") : QString());
            // The stored password is filled in but echoed masked, two characters for a1.
            QCOMPARE(panel.Edit2->displayText(), rescued ? QStringLiteral("**") : QString());
            QCOMPARE(panel.CheckBox1->isChecked(), rescued);
            // For the rescued payee the button is enabled even when first lacks Login, as in the
            // second row.
            QCOMPARE(panel.BitBtn4->isEnabled(), rescued || (first & Login));
            if (rescued)
                click(panel.BitBtn4);
        });
        QCOMPARE(result, rescued ? 6 : 0);
        if (!rescued)
            return;
        // Worked example: for the row "nobody manages", first is Login | AddBill, so the rights
        // kept are its own bits plus 1 and 16.
        const int lent = int(first | Login | ManageMasterData);
        QCOMPARE(run.state.UserRights, lent);
        // The rescue ticked the remember box, so RememberPassword is stored on top of the lent
        // bits.
        QCOMPARE(run.stored(QStringLiteral("甲")), lent | RememberPassword);
        // Only the payee who logged in is rewritten.
        QCOMPARE(run.stored(QStringLiteral("乙")), second);
    }

    // Only the first payee with automatic login counts down; the login
    // happens at the third tick of 300 ms. The ticks are counted, not
    // timed: a busy machine only makes them late.
    void automaticLogin()
    {
        LoginRun run;
        const qint64 automatic = Login | RememberPassword | AutomaticLogin;
        run.payee(QStringLiteral("管理员"), QStringLiteral("0"), Login | ManageMasterData);
        run.payee(QStringLiteral("王会计"), QStringLiteral("1111"), automatic | AddBill);
        // 李出纳 also has automatic login but comes later in the table, so it is ignored.
        run.payee(QStringLiteral("李出纳"), QStringLiteral("2222"), automatic | ManageMasterData);
        // What the button says at each tick, and whether the dialog was
        // still open after it.
        QStringList said;
        QList<bool> open;
        const int result = run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            // The countdown payee is chosen before the handler runs, with its remembered password
            // and both boxes ticked.
            QCOMPARE(panel.ComboBox1->currentText(), QStringLiteral("王会计"));
            QCOMPARE(panel.Edit2->text(), QStringLiteral("1111"));
            QVERIFY(panel.CheckBox1->isChecked() && panel.CheckBox2->isChecked());
            QVERIFY(panel.BitBtn6->isVisible());
            // The countdown starts at 3 and is shown on BitBtn6, which clicking cancels.
            QCOMPARE(panel.BitBtn6->text(), QStringLiteral("自动登录(3)...点击取消"));
            QCOMPARE(panel.Timer1->interval(), 300);
            QVERIFY(panel.Timer1->isActive());
            // Connected after the dialog's own handler, so this runs after it on each tick and
            // records the text that tick has just set.
            QObject::connect(panel.Timer1, &QTimer::timeout, &panel, [&said, &open, &form, &panel] {
                said << panel.BitBtn6->text();
                open << form.isVisible();
            });
            // The long timeout only bounds a hung run; what is checked is the number of ticks, not
            // the time taken.
            QTRY_VERIFY_WITH_TIMEOUT(!form.isVisible(), 60000);
        });
        QCOMPARE(result, 6);
        // Ticks one and two count down to 2 and 1; on the third the text stays at 1 and the login
        // happens.
        QCOMPARE(said, (QStringList{QStringLiteral("自动登录(2)...点击取消"), QStringLiteral("自动登录(1)...点击取消"),
                                    QStringLiteral("自动登录(1)...点击取消")}));
        // Only the first two ticks are checked for the dialog being open; the third is the one
        // that closes it.
        QCOMPARE(open.mid(0, 2), (QList<bool>{true, true}));
        QCOMPARE(run.state.LoginName, QStringLiteral("王会计"));
        QCOMPARE(run.state.UserRights, Login | AddBill);
        // Automatic login rewrites the same bits it read, so both payees keep their options.
        QCOMPARE(run.stored(QStringLiteral("王会计")), automatic | AddBill);
        QCOMPARE(run.stored(QStringLiteral("李出纳")), automatic | ManageMasterData);
    }

    void cancellingTheCountdown()
    {
        LoginRun run;
        run.payee(QStringLiteral("管理员"), QStringLiteral("0"), Login | ManageMasterData);
        run.payee(QStringLiteral("王会计"), QStringLiteral("1111"), Login | RememberPassword | AutomaticLogin);
        const int result = run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            // Cancelling stops the timer, hides the button and unticks automatic login, but keeps
            // the remembered password.
            click(panel.BitBtn6);
            QVERIFY(!panel.Timer1->isActive());
            QVERIFY(!panel.BitBtn6->isVisible());
            QVERIFY(!panel.CheckBox2->isChecked());
            QCOMPARE(panel.Edit2->text(), QStringLiteral("1111"));
            // 1100 ms outlasts three ticks of 300 ms, which shows that cancelling really stops the
            // countdown.
            QTest::qWait(1100);
            QVERIFY(form.isVisible());
            click(panel.BitBtn4);
        });
        QCOMPARE(result, 6);
        // Logging in after cancelling stores the unticked box, so AutomaticLogin is dropped.
        QCOMPARE(run.stored(QStringLiteral("王会计")), Login | RememberPassword);
        QVERIFY(run.messages.texts.isEmpty());
    }

    // A remembered password that no longer matches ends the countdown with
    // the refusal; the dialog then waits for the user.
    void failedAutomaticLoginWaits()
    {
        LoginRun run;
        run.payee(QStringLiteral("管理员"), QStringLiteral("0"), Login | ManageMasterData);
        run.payee(QStringLiteral("王会计"), QStringLiteral("1111"), Login | RememberPassword | AutomaticLogin);
        run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            // The password changes after the dialog has loaded its lists, so the remembered one it
            // holds no longer matches.
            run.d.db().execute(QStringLiteral("UPDATE 收款人 SET PASS='changed' WHERE 收款人='王会计'"));
            QTRY_COMPARE_WITH_TIMEOUT(run.messages.texts, QStringList{"用户名或密码错误!"}, 2000);
            QVERIFY(form.isVisible());
            // After the refusal the countdown is off and its button hidden, and the login button
            // is usable again.
            QVERIFY(!panel.Timer1->isActive());
            QVERIFY(!panel.BitBtn6->isVisible());
            QVERIFY(panel.BitBtn4->isEnabled());
        });
        QCOMPARE(run.state.LoginName, QString());
    }

    // The login stands in the middle of the main window, and a message it
    // shows covers it exactly, neither offset nor showing its edges.
    void placedOnTheMainWindow()
    {
        TestDatabase d;
        d.add().add(provision::Payee{QStringLiteral("张三"), QStringLiteral("123"), 63, {}});
        TDM1 dm(d.path());
        AppState state;
        MainWindowStandIn main;
        // Moving the window away from the screen corner means a login placed at the origin could
        // not pass as centred.
        main.move(40, 30);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QRect login, message;
        // The dialog is a modal run inside ShowLogin, so its geometry is captured from inside the
        // handler.
        onNextModal([&](QDialog &dialog) {
            auto &form = static_cast<TMsgForm1 &>(dialog);
            login = form.frameGeometry();
            choose(*form.Panel2, QStringLiteral("张三"));
            form.Panel2->Edit2->setText(QStringLiteral("999"));
            // Queued before the click, so this second handler takes the refusal message box that
            // the click opens.
            onNextModal([&](QDialog &box) { message = box.frameGeometry(); });
            click(form.Panel2->BitBtn4);
        });
        // The message box closes itself once its handler returns, and the login dialog then closes
        // on its own, since nothing else in this handler closes it.
        ShowLogin(dm, state);
        QVERIFY2(centredOver(login, main.frameGeometry()),
                 qPrintable(QStringLiteral("login at %1,%2").arg(login.x()).arg(login.y())));
        // The message box takes exactly the login dialog's frame, so it hides the dialog
        // completely.
        QCOMPARE(message, login);
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("退出") << "BitBtn5" << 0;
        QTest::newRow("Escape") << "escape" << 0;
        // Label37 is the area that closes the form when clicked.
        QTest::newRow("close area") << "close" << 0;
        // Only Enter logs in, and it returns 6 like the login button.
        QTest::newRow("Enter logs in") << "enter" << 6;
    }
    void leaving()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        LoginRun run;
        run.payee(QStringLiteral("张三"), QStringLiteral("123"), 63);
        const int got = run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            choose(panel, QStringLiteral("张三"));
            panel.Edit2->setText(QStringLiteral("123"));
            if (how == QLatin1String("escape"))
                QTest::keyClick(panel.Edit2, Qt::Key_Escape);
            else if (how == QLatin1String("enter"))
                QTest::keyClick(panel.Edit2, Qt::Key_Return);
            else if (how == QLatin1String("close"))
                click(form.Label37);
            else
                click(panel.BitBtn5);
            // Every way of leaving, and Enter's login, closes the dialog before the handler
            // returns.
            QVERIFY(!form.isVisible());
        });
        QCOMPARE(got, result);
        QCOMPARE(run.state.LoginName, result == 6 ? QStringLiteral("张三") : QString());
    }

    // When the payees cannot be read the reason is shown and the dialog
    // never opens.
    void unreadablePayees_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << "remove" << "unable to open database file";
        QTest::newRow("not a database") << "garbage" << "已损坏，读不出来（file is encrypted or is not a database）";
        QTest::newRow("no payee at all") << "empty" << "收款人资料中没有任何帐号，无法登录！";
    }
    void unreadablePayees()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        QTemporaryDir folder;
        // The file is only ever created by the garbage row, so the other rows start with no file
        // at this path.
        const QString path = folder.filePath(QStringLiteral("Data.dx"));
        std::unique_ptr<TestDatabase> database;
        if (setup == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' are not a database, and the engine says so when the file is
            // opened.
            file.write(QByteArray(4096, 'x'));
        }
        // An empty TestDatabase is a sound file with no payees; its own path is used instead of
        // the folder path.
        if (setup == QLatin1String("empty"))
            database = std::make_unique<TestDatabase>();
        TDM1 dm(database ? database->path() : path);
        AppState state;
        MessageScript messages;
        // watch counts modal dialogs so the test can show the login never opened; the failure
        // itself goes through messages.
        ModalWatch watch;
        QCOMPARE(ShowLogin(dm, state), 0);
        QCOMPARE(messages.texts.size(), 1);
        // A containment check, since the engine's text may be wrapped in more words.
        QVERIFY2(messages.texts[0].contains(message), qPrintable(messages.texts[0]));
        QCOMPARE(watch.seen(), 0);
        // Failing to open a missing file must not create one at that path.
        QVERIFY(!QFile::exists(path) || setup == QLatin1String("garbage"));
    }

    // A database failure during an attempt is shown with the engine's text;
    // the dialog stays and the user is not logged in.
    void databaseErrorWhileLoggingIn_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("message");
        // The table is dropped after the lists were read, so the attempt's own query fails.
        QTest::newRow("table gone") << "DROP TABLE 收款人" << "no such table: 收款人";
        // The trigger lets the password check pass but aborts the write of the options, so the
        // login fails at its last step.
        QTest::newRow("options cannot be stored")
            << "CREATE TRIGGER frozen BEFORE UPDATE ON 收款人 BEGIN SELECT RAISE(ABORT, '帐号已锁定'); END"
            << "帐号已锁定";
    }
    void databaseErrorWhileLoggingIn()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, message);
        LoginRun run;
        run.payee(QStringLiteral("张三"), QStringLiteral("123"), 63);
        const int result = run.run([&](TMsgForm1 &form, LoginPanel &panel) {
            // The sabotage runs through a second connection, after the dialog has already filled
            // its lists.
            run.d.db().execute(sabotage);
            choose(panel, QStringLiteral("张三"));
            panel.Edit2->setText(QStringLiteral("123"));
            click(panel.BitBtn4);
            QCOMPARE(run.messages.texts, QStringList{message});
            QVERIFY(form.isVisible());
            QVERIFY(panel.BitBtn4->isEnabled());
        });
        QCOMPARE(result, 0);
        QCOMPARE(run.state.LoginName, QString());
        // Neither failure leaves a name or rights behind, even when the password had already
        // matched.
        QCOMPARE(run.state.UserRights, 0);
    }

    void screenshots()
    {
        // The test is skipped unless a folder for the pictures is given.
        if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
            QSKIP("SCREENSHOT_DIR is not set");
        LoginRun run;
        run.payee(QStringLiteral("管理员"), QStringLiteral("1234"), 63 | RememberPassword);
        run.payee(QStringLiteral("王会计"), QStringLiteral("1111"), 39);
        run.run([](TMsgForm1 &form, LoginPanel &panel) {
            saveScreenshot(form, QStringLiteral("login_empty.png"));
            choose(panel, QStringLiteral("管理员"));
            saveScreenshot(form, QStringLiteral("login.png"));
        });
        LoginRun automatic;
        automatic.payee(QStringLiteral("管理员"), QStringLiteral("1234"), 63 | RememberPassword | AutomaticLogin);
        automatic.run([](TMsgForm1 &form, LoginPanel &panel) {
            // Stopping the timer keeps the countdown at its first text so the picture is steady.
            panel.Timer1->stop();
            saveScreenshot(form, QStringLiteral("login_countdown.png"));
        });
    }

    // The file is checked beside the login: 登录 before the check ends
    // waits, saying so, and goes on by itself once the file is found sound;
    // a damaged file ends the dialog, with nothing written.
    void theLoginWaitsForTheCheckOfTheFile_data()
    {
        QTest::addColumn<bool>("pressedFirst");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("result");
        const QString damaged = QStringLiteral("数据文件已损坏");
        // A sound file means 登录, having waited, goes on to log in and returns MsgYes.
        QTest::newRow("sound, 登录 waited") << true << QString() << int(MsgYes);
        QTest::newRow("damaged, 登录 waited") << true << damaged << loginFoundDamage;
        // In this row the check ends before anyone presses 登录, and the damage still closes the
        // dialog.
        QTest::newRow("damaged, found first") << false << damaged << loginFoundDamage;
    }
    void theLoginWaitsForTheCheckOfTheFile()
    {
        QFETCH(bool, pressedFirst);
        QFETCH(QString, damage);
        QFETCH(int, result);
        LoginRun run;
        const qint64 rights = Login | ManageMasterData;
        run.payee(QStringLiteral("张三"), QStringLiteral("1"), rights);
        // The file is read as raw bytes so that any write at all, not just one to the payee table,
        // shows up as a difference.
        const auto fileBytes = [&] {
            QFile file(run.d.path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray before = fileBytes();
        QSemaphore checkMayEnd;
        // The check's function blocks on the semaphore until the handler releases it, so the test
        // decides whether 登录 is pressed before or after the check ends; an empty string reports
        // the file as sound.
        FileCheck check(
            [&] {
                checkMayEnd.acquire();
                return damage;
            },
            1000);
        onNextModal([&](QDialog &dialog) {
            LoginPanel &panel = *static_cast<TMsgForm1 &>(dialog).Panel2;
            choose(panel, QStringLiteral("张三"));
            panel.Edit2->setText(QStringLiteral("1"));
            // Pressed while the check is still held, 登录 must wait without logging in: it shows the
            // hint and progress bar and disables itself.
            if (pressedFirst) {
                click(panel.BitBtn4);
                QVERIFY(dialog.isVisible());
                QVERIFY2(panel.hint->text().contains(QStringLiteral("正在检查数据文件")), qPrintable(panel.hint->text()));
                QVERIFY(panel.checkProgress->isVisible());
                QVERIFY(!panel.BitBtn4->isEnabled());
                QCOMPARE(run.state.LoginName, QString());
            }
            // Releasing lets the check return its result, which either completes the waiting login
            // or ends the dialog.
            checkMayEnd.release();
            // The dialog goes by itself: logged in, or the file damaged.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 30000);
        });
        // The check is handed to ShowLogin, which runs it alongside the dialog.
        QCOMPARE(ShowLogin(run.dm, run.state, &check), result);
        QCOMPARE(run.state.LoginName, result == MsgYes ? QStringLiteral("张三") : QString());
        // When damage is found, the file keeps exactly its earlier bytes.
        if (result != MsgYes)
            QVERIFY(fileBytes() == before); // nothing written to a damaged file
        // Neither waiting nor damage shows a message box; the result carries the outcome instead.
        QCOMPARE(run.messages.texts, QStringList());
    }
};

// Creates the application and runs every private slot above in turn, calling cleanup after each
// one.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
