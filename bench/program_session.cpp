/*
 * Starts the real program through runTenvora and hands the new main window to a callback. It can
 * then log in as a user would. logInWhenAsked reacts to the first time the login dialog shows: it
 * defers typing the account and password to the event loop, polls until the main window's pages
 * appear, and then calls loggedIn.
 */
#include "program_session.h"

#include "core/startup.h"
#include "dialogs/login_panel.h"
#include "dialogs/msg_form.h"
#include "probe_output.h"
#include "provision/provisioner.h"
#include "window/main_form.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

int runProgram(int &argc, char **argv, const std::function<void(TMFormX12 &, TDM1 &)> &made)
{
    return runTenvora(argc, argv, [&](TDM1 &dm) {
        auto *window = new TMFormX12(dm);
        // made runs before the window is returned to runTenvora.
        made(*window, dm);
        return window;
    });
}

bool isLoginDialog(const QObject *object)
{
    const auto *form = qobject_cast<const TMsgForm1 *>(object);
    // Messages shown in the same form hide Panel2, so only a visible Panel2 marks the login.
    return form && !form->Panel2->isHidden();
}

namespace {

void typeLogin(TMsgForm1 &form)
{
    LoginPanel &login = *form.Panel2;
    const int account = login.ComboBox1->findText(provision::firstAccount.name);
    // failProbe ends the process, so setCurrentIndex never receives -1.
    if (account < 0)
        failProbe(QStringLiteral("the login offers no account %1").arg(provision::firstAccount.name));
    login.ComboBox1->setCurrentIndex(account);
    login.Edit2->setText(provision::firstAccount.password);
    login.BitBtn4->click();
}

// Looks every few milliseconds until the pages show: they appear only
// once the session has begun.
void whenPagesShow(TMFormX12 &window, const std::function<void()> &then)
{
    auto *poll = new QTimer(&window);
    poll->setInterval(5);
    // then is captured by copy, so it still exists when the pages show later.
    QObject::connect(poll, &QTimer::timeout, &window, [poll, &window, then] {
        if (!window.Panel1->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        then();
    });
    poll->start();
}

} // namespace

void logInWhenAsked(TMFormX12 &window, std::function<void()> loggedIn)
{
    // Static, so across all calls only the first login dialog is answered.
    static bool asked = false;
    watchEvents([&window, loggedIn](QObject *receiver, QEvent *event) {
        if (asked || event->type() != QEvent::Show || !isLoginDialog(receiver))
            return;
        asked = true;
        // Once the dialog is on screen and waiting, as the user finds it.
        QPointer<TMsgForm1> form = static_cast<TMsgForm1 *>(receiver);
        // Posted to the event loop so the dialog finishes showing first. The QPointer context
        // drops the call if the form is deleted before then.
        QTimer::singleShot(0, form, [form] { typeLogin(*form); });
        whenPagesShow(window, loggedIn);
    });
}
