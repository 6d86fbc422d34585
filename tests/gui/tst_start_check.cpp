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
    void anEmptyFileIsReplacedByAWholeCopy();
    void aNewerProgramsFileIsLeftAlone();
    void aRestoreCutShortIsFoundAtStart_data();
    void aRestoreCutShortIsFoundAtStart();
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
        // Nobody has logged in yet: the start check restored it.
        QCOMPARE(database.value(QStringLiteral("SELECT Log_username FROM LOGS WHERE Log_type='恢复'")).toString(),
                 QStringLiteral("启动检查"));
        QCOMPARE(fileBytes(database.path() + QStringLiteral(".损坏-20110415-100000")), before);
        QCOMPARE(dm.damage(), QString());
    }
}

// A file of 0 bytes reads without a fault, yet holds nothing: it is
// replaced by the newest whole copy, never by a newer copy of nothing.
void TstStartCheck::anEmptyFileIsReplacedByAWholeCopy()
{
    FixedClock clock(SmallLandlord::now().addSecs(-3600));
    TestDatabase database;
    SmallLandlord::fill(database);
    const int houses = database.count(QStringLiteral("房屋资料"));
    QString folder;
    {
        TDM1 earlier(database.path());
        earlier.backUp();
        folder = earlier.backupFolder();
    }
    QFile emptyCopy(QDir(folder).filePath(QStringLiteral("Data_2011-04-15_093000.dx")));
    QVERIFY(emptyCopy.open(QIODevice::WriteOnly));
    emptyCopy.close();
    database.db().close();
    QVERIFY(QFile::resize(database.path(), 0));

    AppClock::setFixed(SmallLandlord::now());
    TDM1 dm(database.path());
    MessageScript messages({MsgYes});
    QVERIFY(fileSoundAtStart(dm));
    QCOMPARE(messages.texts.size(), 2);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("是空的（0字节）"))
                 && messages.texts[0].contains(QStringLiteral("最新的完好备份是2011-04-15 09:00做的")),
             qPrintable(messages.texts[0]));
    QCOMPARE(database.count(QStringLiteral("房屋资料")), houses);
    QCOMPARE(QFileInfo(database.path() + QStringLiteral(".损坏-20110415-100000")).size(), 0);
}

// A file a newer program made is not damaged: no copy is offered over it,
// and it is left as it is.
void TstStartCheck::aNewerProgramsFileIsLeftAlone()
{
    FixedClock clock(SmallLandlord::now());
    TestDatabase database;
    SmallLandlord::fill(database);
    {
        TDM1 earlier(database.path());
        earlier.backUp();
    }
    database.db().execute(QStringLiteral("PRAGMA user_version = 99"));
    database.db().close();
    const QByteArray before = fileBytes(database.path());
    TDM1 dm(database.path());
    MessageScript messages;
    QVERIFY(!fileSoundAtStart(dm));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].contains(QStringLiteral("版本号是99")) && messages.texts[0].contains(QStringLiteral("较新版本")),
             qPrintable(messages.texts[0]));
    QCOMPARE(fileBytes(database.path()), before);
}

void TstStartCheck::aRestoreCutShortIsFoundAtStart_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("taken") << QList<int>{MsgYes} << true;
    QTest::newRow("declined") << QList<int>{MsgNo} << false;
}

// The data file is missing: a restore was cut short between its renames.
// The copy it had read is found, named, and given the file's name again.
void TstStartCheck::aRestoreCutShortIsFoundAtStart()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, goesOn);
    FixedClock clock(SmallLandlord::now());
    TestDatabase database;
    SmallLandlord::fill(database);
    const int houses = database.count(QStringLiteral("房屋资料"));
    database.db().close();
    const QString part = database.path() + QStringLiteral(".part-pc-1");
    QVERIFY(QFile::copy(database.path(), part));
    QVERIFY(QFile::rename(database.path(), database.path() + QStringLiteral(".恢复前-20110415-095900")));

    TDM1 dm(database.path());
    MessageScript messages(answers);
    QCOMPARE(fileSoundAtStart(dm), goesOn);
    QVERIFY2(messages.texts.value(0).contains(QStringLiteral("不在了，可能是上次用备份恢复数据时程序被中断了"))
                 && messages.texts.value(0).contains(QStringLiteral("Data.dx.part-pc-1")),
             qPrintable(messages.texts.value(0)));
    QCOMPARE(QFile::exists(database.path()), goesOn);
    QCOMPARE(QFile::exists(part), !goesOn);
    if (goesOn)
        QCOMPARE(database.count(QStringLiteral("房屋资料")), houses);
    else
        QVERIFY2(messages.texts.value(1).contains(QStringLiteral("数据文件没有改变")), qPrintable(messages.texts.value(1)));
}

QTEST_MAIN(TstStartCheck)
#include "tst_start_check.moc"
