#include "core/startup.h"

#include "core/data_module.h"
#include "core/wd_run_once.h"

#include "platform/ui/wait_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <memory>

namespace {

// The program closed a moment ago finishes a copy of the file: this start
// waits for it, saying so, and goes on once it has ended. False when the
// user gave up waiting or the other program came back to work. A program
// that does not answer in time is ending: it is waited for.
bool startAfterFinishingCopy(RunOnceGuard &guard)
{
    if (!guard.otherIsFinishing())
        return false;
    bool otherWorks = false;
    const bool ended = waitInWindow(
        QStringLiteral("Tenvora"), QStringLiteral("刚关闭的程序正在完成数据备份，完成后本程序就打开……"),
        [&] {
            if (!guard.AlreadyRunning())
                return true; // this copy holds the name now
            otherWorks = guard.otherCameForward();
            return otherWorks;
        },
        [] { return -1; });
    return ended && !otherWorks;
}

} // namespace

int runTenvora(int &argc, char **argv, const MainWindowFactory &makeMainWindow)
{
    QApplication app(argc, argv);
    RunOnceGuard guard;
    if (guard.AlreadyRunning() && !startAfterFinishingCopy(guard))
        return 0;

    QApplication::setApplicationName(QStringLiteral("Tenvora v1.0"));
    // Qt's own dialogs (saving a PDF) speak Chinese like the rest.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QObject::connect(&guard, &RunOnceGuard::raiseRequested, &app, &bringApplicationForward);

    auto dataModule = std::make_unique<TDM1>();
    // Nothing is written before the check of the file at the login.
    dataModule->holdUpgrades();
    dataModule->openBeside();
    std::unique_ptr<QWidget> mainWindow(makeMainWindow(*dataModule));
    mainWindow->show();
    const int result = app.exec();
    // The window is gone at once; a copy of the file it asked for is
    // finished behind it, and a new start meanwhile waits for it.
    QApplication::setQuitOnLastWindowClosed(false);
    CopiesBehind &copies = dataModule->copiesBehind();
    if (copies.underWay()) {
        guard.setFinishing(true);
        QEventLoop finishing;
        QObject::connect(&copies, &CopiesBehind::allDone, &finishing, &QEventLoop::quit);
        // A message about the copy may end a loop on its own.
        while (copies.underWay())
            finishing.exec();
    }
    mainWindow.reset();
    return result;
}
