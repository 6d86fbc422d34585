// The window that stands while the program waits for work beside it: it
// goes by itself once the work is done, tells how far it has come, and
// lets the user give up.
#include "platform/ui/close_area.h"
#include "platform/ui/wait_window.h"
#include "platform/work/background_work.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QSemaphore>
#include <QTimer>
#include <QtTest>

class TstWaitWindow : public QObject {
    Q_OBJECT
private slots:
    void waitsForWorkBesideIt_data();
    void waitsForWorkBesideIt();
};

void TstWaitWindow::waitsForWorkBesideIt_data()
{
    QTest::addColumn<bool>("userGivesUp");
    QTest::newRow("the work ends") << false;
    QTest::newRow("the user closes the window") << true;
}

void TstWaitWindow::waitsForWorkBesideIt()
{
    QFETCH(bool, userGivesUp);
    QSemaphore mayEnd;
    BackgroundWork work;
    work.start([&] { mayEnd.acquire(); });
    QString line;
    int barValue = -2;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(window);
        line = window->findChild<QLabel *>(QStringLiteral("waitLine"))->text();
        QTRY_COMPARE(window->findChild<QProgressBar *>(QStringLiteral("waitBar"))->value(), 40);
        barValue = 40;
        if (userGivesUp)
            emit window->findChild<CloseArea *>()->closeRequested();
        mayEnd.release();
    });
    const bool ended = waitInWindow(QStringLiteral("恢复数据"), QStringLiteral("正在备份数据……"),
                                    [&] { return !work.running(); }, [] { return 40; });
    QCOMPARE(ended, !userGivesUp);
    QCOMPARE(line, QStringLiteral("正在备份数据……"));
    QCOMPARE(barValue, 40);
    work.wait();
    // Work already done shows no window at all.
    QVERIFY(waitInWindow(QStringLiteral("恢复数据"), QString(), [] { return true; }, {}));
}

QTEST_MAIN(TstWaitWindow)
#include "tst_wait_window.moc"
