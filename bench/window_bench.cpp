#include "window_bench.h"

#include "bench_support.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {

// Chooses the platform before the application object reads the choice.
int &offscreen(int &argc)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return argc;
}

// Copies the file from the folder named on the command line (the current
// folder without one) into `work`, which becomes the current folder.
bool workOnCopy(int argc, char **argv, const QString &fileName, const QTemporaryDir &work)
{
    const QString source = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).filePath(fileName);
    if (!QFile::copy(source, work.filePath(fileName))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return false;
    }
    QDir::setCurrent(work.path());
    return true;
}

} // namespace

OffscreenApplication::OffscreenApplication(int &argc, char **argv) : QApplication(offscreen(argc), argv)
{
}

WindowBench::WindowBench(int &argc, char **argv, int userRights, const std::function<void(TDM1 &)> &beforeLogin)
    : app(argc, argv), copied(workOnCopy(argc, argv, QString::fromLatin1(TDM1::databaseFile), work)), form(dm)
{
    if (!copied)
        return;
    scaleFromFile();
    if (beforeLogin)
        beforeLogin(dm);
    form.Timer2->stop();
    form.state().LoginName = QStringLiteral("张三");
    form.state().UserRights = userRights;
    form.EnterSession();
    const int cacheSize = benchConnection().query(QStringLiteral("PRAGMA cache_size")).value(0, 0).toInt();
    capi = std::make_unique<CApiReader>(QByteArray(TDM1::databaseFile), QByteArray(TDM1::databaseKey), cacheSize);
}
