// The file checked at start: a damaged one is named, never used, and the
// newest whole copy offered in its place.
#include "core/data_module.h"
#include "damage_file.h"
#include "dialogs/message_box.h"
#include "message_script.h"
#include "window/start_check.h"
#include "test_database.h"

#include <QDir>
#include <QtTest>

class TstStartCheck : public QObject {
    Q_OBJECT

private slots:
    void damagedFileAtStart_data();
    void damagedFileAtStart();
};

void TstStartCheck::damagedFileAtStart_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<bool>("withCopy");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("whole file") << false << true << QList<int>{} << true << QStringList{};
    QTest::newRow("copy put in place") << true << true << QList<int>{MsgYes} << true
                                       << QStringList{QStringLiteral("最新的完好备份是2011-04-15 09:00做的"),
                                                      QStringLiteral("已用备份恢复数据")};
    QTest::newRow("copy declined") << true << true << QList<int>{MsgNo} << false
                                   << QStringList{QStringLiteral("是否用它恢复数据")};
    QTest::newRow("no copy") << true << false << QList<int>{} << false
                             << QStringList{QStringLiteral("里没有完好的备份")};
}

void TstStartCheck::damagedFileAtStart()
{
    QFETCH(bool, damaged);
    QFETCH(bool, withCopy);
    QFETCH(QList<int>, answers);
    QFETCH(bool, goesOn);
    QFETCH(QStringList, told);

    FixedClock clock(SmallLandlord::now().addSecs(-3600));
    TestDatabase database;
    SmallLandlord::fill(database);
    const int houses = database.count(QStringLiteral("房屋资料"));
    {
        TDM1 earlier(database.path());
        if (withCopy)
            earlier.backUp();
    }
    // Work done after the copy, then the disk fails.
    database.db().execute(QStringLiteral("DELETE FROM 房屋资料"));
    database.db().close();
    if (damaged)
        QVERIFY(damageFile(database.path(), Damage::MiddlePage));
    const QByteArray before = fileBytes(database.path());

    AppClock::setFixed(SmallLandlord::now());
    TDM1 dm(database.path());
    MessageScript messages(answers);
    QCOMPARE(fileSoundAtStart(dm), goesOn);

    QCOMPARE(messages.texts.size(), told.size());
    for (int i = 0; i < told.size(); ++i)
        QVERIFY2(messages.texts[i].contains(told[i]), qPrintable(messages.texts[i]));
    if (damaged && !goesOn) {
        QCOMPARE(fileBytes(database.path()), before); // nothing touched
        QVERIFY(messages.texts[0].contains(QStringLiteral("已损坏")));
    }
    if (damaged && goesOn) {
        // The copy's houses are back, the restore is in its log, and the
        // damaged file is kept.
        QCOMPARE(database.count(QStringLiteral("房屋资料")), houses);
        QCOMPARE(database.value(QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_type='恢复'")).toInt(), 1);
        QCOMPARE(fileBytes(database.path() + QStringLiteral(".损坏-20110415-100000")), before);
        QCOMPARE(dm.damage(), QString());
    }
}

QTEST_MAIN(TstStartCheck)
#include "tst_start_check.moc"
