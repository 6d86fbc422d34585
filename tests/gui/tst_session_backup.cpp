// The copies the program makes by itself, behind the user's work: the
// day's first after the login, one after a session that changed data,
// none after one that did not; a copy that cannot be made is told once
// (on the status line while the window is open, in a message after it has
// closed) and keeps nothing from closing.
#include "core/data_module.h"
#include "message_script.h"
#include "platform/db/app_clock.h"
#include "platform/db/connection.h"
#include "window/session_backup.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

class TstSessionBackup : public QObject {
    Q_OBJECT

private slots:
    void copiesOfTheDayAndOfSessions();
    void aCopyThatFailsIsToldOnce_data();
    void aCopyThatFailsIsToldOnce();
};

namespace {

struct Office {
    FixedClock clock{SmallLandlord::now()};
    TestDatabase database;
    TDM1 dm{database.path()};
    Office() { SmallLandlord::fill(database); }
    int copies() { return int(dm.backups().size()); }
    void changeSomething() { dm.AddLog(QStringLiteral("房屋资料"), QStringLiteral("1"), QStringLiteral("备注"), QStringLiteral("修改")); }
    // The copy asked for is written behind: the caller never waits for it.
    void copyEnds()
    {
        QVERIFY(dm.copiesBehind().underWay());
        dm.copiesBehind().waitForEnd();
    }
};

} // namespace

void TstSessionBackup::copiesOfTheDayAndOfSessions()
{
    Office office;
    MessageScript messages;
    SessionBackup backup(office.dm);
    QSignalSpy told(&backup, &SessionBackup::told);

    backup.backUpForTheDay();
    office.copyEnds();
    QCOMPARE(office.copies(), 1);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told[0][0].toString(), QStringLiteral("数据已备份（") + SmallLandlord::now().toString(QStringLiteral("HH:mm")) + QStringLiteral("）"));
    QCOMPARE(told[0][1].toBool(), false);
    backup.sessionStarted();
    backup.backUpIfChanged(); // nothing written in the session
    QCOMPARE(office.copies(), 1);

    // The second start of the day makes no copy; a session that writes does.
    AppClock::setFixed(SmallLandlord::now().addSecs(3600));
    backup.backUpForTheDay();
    QCOMPARE(office.copies(), 1);
    backup.sessionStarted();
    office.changeSomething();
    backup.backUpIfChanged();
    office.copyEnds();
    QCOMPARE(office.copies(), 2);

    // The next day's first start makes the day's copy.
    AppClock::setFixed(SmallLandlord::now().addDays(1));
    backup.backUpForTheDay();
    office.copyEnds();
    QCOMPARE(office.copies(), 3);
    QCOMPARE(messages.texts, QStringList());

    // A copy holds what the file held, under the file's key.
    const QString newest = QDir(office.dm.backupFolder())
                               .filePath(QStringLiteral("Data_") + SmallLandlord::now().addDays(1).toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".dx"));
    Connection copy(newest, office.database.db().key());
    QCOMPARE(copy.query(QStringLiteral("SELECT count(*) FROM LOGS")).value(0, 0).toInt(), office.database.count(QStringLiteral("LOGS")));
}

void TstSessionBackup::aCopyThatFailsIsToldOnce_data()
{
    QTest::addColumn<bool>("atTheClose");
    QTest::newRow("the day's copy, on the status line") << false;
    QTest::newRow("after the window closed, in a message") << true;
}

void TstSessionBackup::aCopyThatFailsIsToldOnce()
{
    QFETCH(bool, atTheClose);
    Office office;
    // A file where the folder of copies should be.
    QFile blocker(office.dm.backupFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SessionBackup backup(office.dm);
    QSignalSpy told(&backup, &SessionBackup::told);
    backup.sessionStarted();
    office.changeSomething();
    MessageScript messages;
    if (atTheClose)
        backup.backUpIfChanged();
    else
        backup.backUpForTheDay();
    office.copyEnds();
    const QString words = atTheClose ? messages.texts.value(0) : told.value(0).value(0).toString();
    QCOMPARE(messages.texts.size() + told.size(), 1);
    QVERIFY2(words.startsWith(atTheClose ? QStringLiteral("这次没有备份数据：\r不能建立备份文件夹")
                                         : QStringLiteral("这次没有备份数据：不能建立备份文件夹")),
             qPrintable(words));
    if (!atTheClose)
        QCOMPARE(told[0][1].toBool(), true);
}

QTEST_MAIN(TstSessionBackup)
#include "tst_session_backup.moc"
