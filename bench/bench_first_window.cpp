// The program's own start with one addition: when its first window is
// painted, it prints the time since the process was launched and ends.
//   bench_first_window [main|login]
// "main" waits for the main window, "login" for the login dialog. run.sh
// passes the launch moment (`date +%s%N`) in TENVORA_BENCH_T0, taken just
// before the process is launched.

#include "probe_output.h"
#include "program_session.h"
#include "window/main_form.h"

#include <QEvent>

#include <cstring>

int main(int argc, char **argv)
{
    const bool login = argc > 1 && std::strcmp(argv[1], "login") == 0;
    const int status = runProgram(argc, argv, [login](TMFormX12 &window, TDM1 &) {
        const QObject *main = &window;
        watchEvents([login, main](QObject *receiver, QEvent *event) {
            if (event->type() != QEvent::Paint)
                return;
            if (login ? isLoginDialog(receiver) : receiver == main) {
                printProbe(login ? "login painted ms" : "main window painted ms", msSinceLaunch());
                endProbe();
            }
        });
    });
    failProbe(QStringLiteral("the program ended (status %1) before the window was painted").arg(status));
}
