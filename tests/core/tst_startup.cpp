// The program's entry as it runs: its own application object, its guard,
// its main window. A later copy's request must bring that window forward
// through the entry's own wiring.

#include "core/startup.h"
#include "core/wd_run_once.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void aLaterCopyBringsTheRunningOneForward()
    {
        // The guard lives in the runtime folder: a private one keeps this
        // test away from a copy of the program the developer runs.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QTemporaryDir folder; // the program's working folder; nothing is opened in it
        QDir::setCurrent(folder.path());

        bool minimizedFirst = false, laterCopyTurnedAway = false, restored = false;
        bool activated = false;
        int argc = 1;
        char name[] = "tst_startup";
        char *argv[] = {name, nullptr};
        const int result = runTenvora(argc, argv, [&](TDM1 &) {
            auto *window = new QWidget;
            QTimer::singleShot(0, window, [&, window] {
                window->setWindowState(Qt::WindowMinimized);
                minimizedFirst = window->isMinimized();
                RunOnceGuard later;
                laterCopyTurnedAway = later.AlreadyRunning();
                auto *watch = new QTimer(window);
                // A deadline for a busy machine, not a measure: the window
                // normally comes forward at once.
                const QDeadlineTimer deadline(60000);
                QObject::connect(watch, &QTimer::timeout, window, [&, window, deadline] {
                    restored = !window->isMinimized();
                    activated = QApplication::activeWindow() == window;
                    if ((restored && activated) || deadline.hasExpired())
                        QApplication::quit();
                });
                watch->start(20);
            });
            return window;
        });
        QCOMPARE(result, 0);
        QVERIFY(minimizedFirst);
        QVERIFY(laterCopyTurnedAway);
        QVERIFY(restored);
        QVERIFY(activated);
    }
};

QTEST_APPLESS_MAIN(TestStartup)
#include "tst_startup.moc"
