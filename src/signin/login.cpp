#include "signin/login.h"

#include "core/app_state.h"
#include "core/data_module.h"
#include "core/file_check.h"
#include "platform/db/db_error.h"
#include "platform/ui/combo_fill.h"
#include "dialogs/login_panel.h"
#include "dialogs/message_box.h"
#include "dialogs/msg_form.h"
#include "core/rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace {

// Fills the three parallel lists and applies the lock-out rescue and the
// automatic login; throws DbError when the payees cannot be read.
void prepare(LoginPanel &login, TDM1 &dm)
{
    const Rows accounts = dm.loginAccounts();
    const struct {
        const char *field;
        QComboBox *list;
    } lists[] = {{"收款人", login.ComboBox1}, {"QXII", login.ComboBox2}, {"PASS", login.ComboBox3}};
    for (const auto &l : lists) {
        QStringList values;
        for (int row = 0; row < accounts.count(); ++row)
            values << accounts.field(row, QString::fromUtf8(l.field)).asString();
        replaceComboItems(l.list, values);
    }

    // Without a payee nobody could ever log in: say so rather than open a
    // dialog with nothing to choose.
    const int payees = login.ComboBox1->count();
    if (payees == 0)
        throw DbError(QStringLiteral("收款人资料中没有任何帐号，无法登录！"));

    bool someoneManages = false;
    for (int i = 0; i < payees; ++i) {
        const int r = login.rightsAt(i);
        if ((r & rights::Login) && (r & rights::ManageMasterData))
            someoneManages = true;
    }
    if (!someoneManages)
        login.ComboBox2->setItemText(0, QString::number(rights::LockOutRescue));

    constexpr int automatic = rights::Login | rights::RememberPassword | rights::AutomaticLogin;
    for (int i = 0; i < payees; ++i) {
        if ((login.rightsAt(i) & automatic) == automatic) {
            login.selectPayee(i);
            login.startCountdown();
            break;
        }
    }
}

} // namespace

int ShowLogin(TDM1 &dm, AppState &state, FileCheck *check)
{
    TMsgForm1 form(TMsgForm1::defaultParent());
    form.Panel1->hide();
    form.setTitle(QStringLiteral("登录"));
    LoginPanel &login = *form.Panel2;
    // 登录 before the check of the file has ended waits for it: nothing is
    // written to a file that may be damaged.
    bool loginWaits = false;
    QTimer progress;
    progress.setInterval(100);
    QObject::connect(&progress, &QTimer::timeout, &form, [&] { login.showWaiting(check->percent()); });
    QObject::connect(&login, &LoginPanel::loginRequested, &form, [&] {
        if (check && !check->done()) {
            loginWaits = true;
            login.showWaiting(check->percent());
            progress.start();
            return;
        }
        BitBtn4Click(form, dm, state);
    });
    if (check)
        QObject::connect(check, &FileCheck::finished, &form, [&] {
            progress.stop();
            login.hideWaiting();
            if (!check->damage().isEmpty()) {
                form.Tag = loginFoundDamage;
                form.reject();
            } else if (std::exchange(loginWaits, false)) {
                BitBtn4Click(form, dm, state);
            }
        });
    try {
        prepare(login, dm);
    } catch (const FileDamaged &error) {
        // The check says what is damaged and offers a copy; it is waited
        // for, with the pointer saying so.
        if (check) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            check->wait();
            QApplication::restoreOverrideCursor();
            if (!check->damage().isEmpty())
                return loginFoundDamage;
        }
        MsgInfo(error.message());
        return MsgNone;
    } catch (const DbError &error) {
        MsgInfo(error.message());
        return MsgNone;
    }
    if (check && check->done() && !check->damage().isEmpty())
        return loginFoundDamage;
    login.focusNextInput();
    form.exec();
    return form.Tag;
}

void BitBtn4Click(TMsgForm1 &form, TDM1 &dm, AppState &state)
{
    LoginPanel &login = *form.Panel2;
    const int index = login.ComboBox1->currentIndex();
    if (index < 0) {
        MsgInfo(QStringLiteral("请选择登录用户名!"));
        login.focusNextInput();
        return;
    }
    login.BitBtn4->setEnabled(false);
    try {
        const Rows account = dm.account(login.ComboBox1->currentText(), login.Edit2->text());
        if (account.isEmpty()) {
            MsgInfo(QStringLiteral("用户名或密码错误!"));
            login.focusNextInput();
        } else {
            const int loginRights = (login.rightsAt(index) & rights::Lendable)
                                    | int(account.field(QStringLiteral("QXII")).asInteger());
            if (!(loginRights & rights::Login)) {
                MsgInfo(QStringLiteral("您没有登录权限！"));
            } else {
                const int userRights = loginRights & ~rights::Options;
                int stored = userRights;
                if (login.CheckBox1->isChecked()) {
                    stored |= rights::RememberPassword;
                    if (login.CheckBox2->isChecked())
                        stored |= rights::AutomaticLogin;
                }
                dm.rememberLogin(account.field(QStringLiteral("IDS")).asInteger(), stored);
                // The user counts as logged in only once his options are
                // stored; a failed update leaves the state untouched.
                state.LoginName = account.field(QStringLiteral("收款人")).asString();
                state.UserRights = userRights;
                form.Tag = TMsgForm1::yes;
                form.accept();
            }
        }
    } catch (const DbError &error) {
        MsgInfo(error.message());
    }
    login.BitBtn4->setEnabled(true);
}
