#include "core/startup.h"

#include "core/data_module.h"
#include "core/wd_run_once.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWidget>

#include <memory>

int runTenvora(int &argc, char **argv, const MainWindowFactory &makeMainWindow)
{
    QApplication app(argc, argv);
    RunOnceGuard guard;
    if (guard.AlreadyRunning())
        return 0;

    QApplication::setApplicationName(QStringLiteral("Tenvora v1.0"));
    // Qt's own dialogs (saving a PDF) speak Chinese like the rest.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QObject::connect(&guard, &RunOnceGuard::raiseRequested, &app, &bringApplicationForward);

    auto dataModule = std::make_unique<TDM1>();
    std::unique_ptr<QWidget> mainWindow(makeMainWindow(*dataModule));
    mainWindow->show();
    const int result = app.exec();
    mainWindow.reset();
    return result;
}
