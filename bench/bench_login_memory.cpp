// The real program's memory after a login on an existing Data.dx:
//   bench_login_memory [folder]
// Builds the main window as the program does, enters the session without
// the login dialog (the pages open and fill), shows each page offscreen
// and prints the process's VmRSS before and after.

#include "bench_support.h"
#include "core/data_module.h"
#include "window/main_form.h"
#include "core/rights.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    const double atStart = residentMb();

    TDM1 dm;
    TMFormX12 window(dm);
    window.Timer2->stop(); // no login dialog
    window.show();
    QCoreApplication::processEvents();
    const double beforeLogin = residentMb();

    QElapsedTimer timer;
    timer.start();
    window.state().LoginName = QStringLiteral("管理员");
    window.state().UserRights = rights::Login | rights::ManageMasterData | rights::Reports;
    window.EnterSession();
    QCoreApplication::processEvents();
    const double sessionMs = double(timer.nsecsElapsed()) / 1e6;
    // Every page shown once, as a user looking around would.
    for (int page = TMFormX12::pageCount - 1; page >= 0; --page) {
        window.SetLVButton(page);
        window.repaint();
        QCoreApplication::processEvents();
    }

    std::printf("VmRSS at start %.1f MB, window shown %.1f MB, after login %.1f MB (login %.0f ms)\n",
                atStart, beforeLogin, residentMb(), sessionMs);
    return 0;
}
