// Copies of the data file: whole and checked whatever happens around them,
// and thinned out by age the way a landlord can count on.
#include "core/schema.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "safekeeping/backup_copy.h"
#include "safekeeping/backup_rotation.h"
#include "safekeeping/part_file.h"
#include "busy_writer.h"
#include "damage_file.h"
#include "layout_files.h"
#include "small_disk.h"
#include "test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QSet>
#include <QtTest>

#include <QProcess>

#include <atomic>
#include <random>
#include <map>
#include <memory>
#include <thread>

#include <unistd.h>

class TstBackup : public QObject {
    Q_OBJECT

private slots:
    void fileNames_data();
    void fileNames();
    void rotationOverManyDays();
    void copyIsOneMomentWhileAnotherConnectionWrites_data();
    void copyIsOneMomentWhileAnotherConnectionWrites();
    void failedCopyLeavesNoFile();
    void killedWhileCopyingBesideAWriter();
    void twoProgramsCopyInTheSameSecond();
    void aFullDiskIsToldAndLeavesNoFile();
    void unwritableFolderIsNamed_data();
    void unwritableFolderIsNamed();
    void layoutsGoWithTheCopy_data();
    void layoutsGoWithTheCopy();
    void rotationTakesACopysLayoutsWithIt();
};

void TstBackup::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDateTime>("made");
    QTest::newRow("a copy") << "Data_2026-12-13_104500.dx" << QDateTime(QDate(2026, 12, 13), QTime(10, 45));
    QTest::newRow("not yet checked") << "Data_2026-12-13_104500.dx.part-pc-4711" << QDateTime();
    QTest::newRow("another file") << "Data.dx" << QDateTime();
    QTest::newRow("no such day") << "Data_2026-02-30_104500.dx" << QDateTime();
}

void TstBackup::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QDateTime, made);
    QCOMPARE(backupMadeAt(name), made);
    if (made.isValid())
        QCOMPARE(backupFileName(made), name);
}

// Copies come at the end of sessions, several on some days and none on
// others, for 400 days; after each the old ones are thinned out as the
// program does. What is left must be what the rule keeps when applied to
// every copy ever made: thinning out as they come loses nothing the rule
// would keep later.
void TstBackup::rotationOverManyDays()
{
    const BackupRotation rotation;
    const QDateTime start(QDate(2025, 11, 10), QTime(8, 0));
    QList<QDateTime> everMade, onDisk;
    QDateTime now;
    for (int day = 0; day < 400; ++day) {
        const int sessions = (day * 7) % 4; // 0 to 3 a day
        for (int s = 0; s < sessions; ++s) {
            now = start.addDays(day).addSecs(3600 * 3 * s);
            everMade << now;
            onDisk << now;
            onDisk = rotation.keep(onDisk, now);
        }
    }
    QList<QDateTime> byTheRule = rotation.keep(everMade, now);
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(byTheRule.begin(), byTheRule.end());
    QCOMPARE(onDisk, byTheRule);

    // What the landlord is promised, counted from the copies themselves.
    std::sort(everMade.begin(), everMade.end(), std::greater<>());
    for (int i = 0; i < 10; ++i)
        QVERIFY2(onDisk.contains(everMade[i]), "one of the last ten sessions' copies is gone");
    std::map<QDate, QDateTime> newestOfDay;
    std::map<int, QDateTime> newestOfMonth;
    for (const QDateTime &made : everMade) {
        newestOfDay.try_emplace(made.date(), made);
        newestOfMonth.try_emplace(made.date().year() * 12 + made.date().month(), made);
    }
    for (const auto &[day, made] : newestOfDay)
        if (day.daysTo(now.date()) < 30)
            QVERIFY2(onDisk.contains(made), qPrintable(day.toString(Qt::ISODate)));
    int months = 0;
    for (auto month = newestOfMonth.rbegin(); month != newestOfMonth.rend() && months < 24; ++month, ++months)
        QVERIFY2(onDisk.contains(month->second), qPrintable(month->second.toString(Qt::ISODate)));
    const QDate oldestMonthKept = now.date().addMonths(-23);
    for (const QDateTime &made : onDisk)
        QVERIFY2(made.date() >= QDate(oldestMonthKept.year(), oldestMonthKept.month(), 1),
                 qPrintable(made.toString(Qt::ISODate)));
    QVERIFY(onDisk.size() <= 10 + 30 + 24);
}

// Another connection writes bills the whole time; every copy is of one
// moment (its check compares the counts of that moment) and opens with
// the data file's key.
// A file of a few pages is copied in one step; a larger one a thousand
// pages at a time, the writer's saves getting in between and starting the
// copy again. Either way no save is refused, and every copy is of one
// moment.
void TstBackup::copyIsOneMomentWhileAnotherConnectionWrites_data()
{
    QTest::addColumn<int>("extraPages");
    QTest::newRow("a few pages, one step") << 0;
    QTest::newRow("several steps") << 4000;
}

void TstBackup::copyIsOneMomentWhileAnotherConnectionWrites()
{
    QFETCH(int, extraPages);
    TestDatabase database;
    SmallLandlord::fill(database);
    database.db().execute(QStringLiteral("BEGIN"));
    for (int i = 0; i < extraPages; ++i)
        database.db().execute(QStringLiteral("INSERT INTO LOGS (Log_msg) VALUES (?)"), {QString(300, QChar(u'页'))});
    database.db().execute(QStringLiteral("COMMIT"));
    const int before = database.count(QStringLiteral("单据明细"));
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0;
    std::atomic<int> refused = 0;
    std::thread writer([&] {
        Connection other(database.path(), database.db().key());
        // Saves as fast as a busy office could, not back to back: a writer
        // that never pauses starves every reader of the file.
        while (!stop) {
            try {
                other.execute(QStringLiteral("INSERT INTO 单据明细 (单号, 住址) VALUES (900, 'W')"));
                ++written;
            } catch (const DbError &) {
                ++refused;
            }
            QThread::msleep(1);
        }
    });
    QTemporaryDir folder;
    QStringList copies;
    for (int i = 0; i < 5; ++i) {
        try {
            copies << writeCheckedCopy(database.db(), folder.path(), QDateTime(QDate(2026, 1, 1), QTime(9, 0, i)), schema::fileShape());
        } catch (const DbError &error) {
            stop = true;
            writer.join();
            QFAIL(qPrintable(error.message()));
        }
        QTest::qWait(20);
    }
    stop = true;
    writer.join();
    QVERIFY(written > 0);
    QCOMPARE(refused.load(), 0);
    int last = before;
    for (const QString &path : copies) {
        Connection copy(path, database.db().key());
        const int bills = copy.query(QStringLiteral("SELECT count(*) FROM 单据明细")).value(0, 0).toInt();
        QVERIFY(bills >= last && bills <= before + written);
        last = bills;
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), copies.size());
}

// A copy that cannot be written leaves nothing behind, under a copy's
// name or a temporary one, and says where it failed.
void TstBackup::failedCopyLeavesNoFile()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir place;
    // A file where the folder should be.
    const QString blocked = place.filePath(QStringLiteral("备份"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QString message;
    try {
        writeCheckedCopy(database.db(), blocked, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), schema::fileShape());
    } catch (const DbError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("不能建立备份文件夹")), qPrintable(message));
    QCOMPARE(QDir(place.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{QStringLiteral("备份")});
}

// Copies written one after another by another process, killed at random
// moments until 100 copies were begun, while a third program saves without
// end: the data file stays sound, every file under a copy's name is a
// whole copy of one moment; what a kill cuts short lies only under a
// temporary name, and a later copy clears it away once its writer is gone.
void TstBackup::killedWhileCopyingBesideAWriter()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    // Enough rows that a copy takes a while to write and check.
    database.db().execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4000) "
        "INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_msg,Log_type) "
        "SELECT '2011-04-01 08:00:00','张三','单据明细',printf('%0200d', i),'修改' FROM n"));
    const int rows = database.count(QStringLiteral("LOGS"));
    database.db().close();
    const QString key = QString::fromUtf8(database.db().key());
    QTemporaryDir folder;
    BusyWriter writer(database.path(), database.db().key());
    QVERIFY(writer.started());
    const auto startRunner = [&](QProcess &runner, int run) {
        runner.start(fileWorkerPath(), {QStringLiteral("copies"), database.path(), key, folder.path(),
                                    QString::number(1900000000 + run * 1000)});
        return runner.waitForStarted();
    };
    // The runner copies over and over once it has started; a kill at a
    // random moment within one copy's time after its first copy lands
    // anywhere in a copy: while writing, checking, renaming or printing.
    const auto waitForCopy = [](QProcess &runner) {
        while (!runner.canReadLine())
            if (!runner.waitForReadyRead(120000))
                return false;
        return runner.readLine().startsWith("made ");
    };
    QElapsedTimer clock;
    int oneCopy = 0;
    {
        QProcess first;
        QVERIFY(startRunner(first, 0));
        QVERIFY(waitForCopy(first));
        clock.start();
        QVERIFY(waitForCopy(first));
        oneCopy = int(clock.elapsed());
        first.kill();
        QVERIFY(first.waitForFinished());
    }
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> moment(0, oneCopy);
    int begun = 2, cut = 0;
    for (int run = 1; begun < 100; ++run) {
        QProcess runner;
        QVERIFY(startRunner(runner, run));
        const qint64 runnerId = runner.processId();
        QVERIFY(waitForCopy(runner));
        QThread::msleep(moment(random));
        runner.kill();
        QVERIFY(runner.waitForFinished());
        const QString said = QString::fromUtf8(runner.readAllStandardOutput());
        QVERIFY2(!said.contains(QStringLiteral("failed")), qPrintable(said));
        begun += 2 + int(said.count(QStringLiteral("made ")));
        // The next runner clears what this one left: count it now.
        const QString ofThisRunner = QStringLiteral("*.part-*-") + QString::number(runnerId);
        if (!QDir(folder.path()).entryList({ofThisRunner, ofThisRunner + QStringLiteral("-journal")}, QDir::Files).isEmpty())
            ++cut;
    }
    const QString written = writer.stop();
    QVERIFY2(written.contains(QStringLiteral("saved")), qPrintable(writer.kindsOfLines()));
    QVERIFY2(!written.contains(QStringLiteral("已损坏")), qPrintable(written.left(2000)));
    QVERIFY2(cut > 0, "no kill fell within a copy");
    {
        Connection data(database.path(), database.db().key());
        QCOMPARE(data.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString(), QStringLiteral("ok"));
    }
    for (const QString &name : QDir(folder.path()).entryList(QDir::Files)) {
        if (name.contains(QStringLiteral(".part")))
            continue;
        QVERIFY2(backupMadeAt(name).isValid(), qPrintable(name));
        Connection copy(QDir(folder.path()).filePath(name), database.db().key());
        QCOMPARE(copy.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString(), QStringLiteral("ok"));
        QVERIFY(copy.query(QStringLiteral("SELECT count(*) FROM LOGS")).value(0, 0).toInt() >= rows);
    }
    // Their writers are gone: the next copy clears what they left.
    Connection source(database.path(), database.db().key());
    writeCheckedCopy(source, folder.path(), QDateTime::currentDateTime(), schema::fileShape());
    QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.part*")}, QDir::Files), QStringList());
}

// Two programs copying in the same second: neither deletes the other's
// copy while it is written, and both copies keep a name of their own.
// A part whose writer is gone, or that is older than any copy takes, goes.
void TstBackup::twoProgramsCopyInTheSameSecond()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir folder;
    const QDateTime made(QDate(2026, 1, 1), QTime(9, 0));
    const QString name = QDir(folder.path()).filePath(backupFileName(made));
    // Another program on this computer is writing the same second's copy.
    QProcess alive;
    alive.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(alive.waitForStarted());
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    const qint64 endedId = ended.processId();
    QVERIFY(endedId > 0);
    QVERIFY(ended.waitForFinished());
    const QString own = partName(name);
    const auto partOf = [&](qint64 process) { return own.left(own.lastIndexOf(u'-') + 1) + QString::number(process); };
    const QString beingWritten = partOf(alive.processId());
    const QString writerGone = partOf(endedId);
    const QString otherComputersOld = name + QStringLiteral(".part-otherpc-7");
    for (const QString &part : {beingWritten, writerGone, otherComputersOld}) {
        QFile file(part);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a copy");
    }
    {
        QFile old(otherComputersOld);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }
    const QString first = writeCheckedCopy(database.db(), folder.path(), made, schema::fileShape());
    const QString second = writeCheckedCopy(database.db(), folder.path(), made, schema::fileShape());
    alive.kill();
    alive.waitForFinished();
    QCOMPARE(first, name);
    QCOMPARE(second, QDir(folder.path()).filePath(backupFileName(made.addSecs(1))));
    QVERIFY(QFile::exists(beingWritten));
    QVERIFY(!QFile::exists(writerGone));
    QVERIFY(!QFile::exists(otherComputersOld));

    // The same, by real programs started together, again and again.
    QTemporaryDir together;
    for (int round = 0; round < 8; ++round) {
        QProcess a, b;
        for (QProcess *runner : {&a, &b})
            runner->start(fileWorkerPath(), {QStringLiteral("copies"), database.path(), QString::fromUtf8(database.db().key()),
                                         together.path(), QString::number(1900000000 + round * 1000)});
        QStringList copies;
        for (QProcess *runner : {&a, &b}) {
            while (!runner->canReadLine())
                QVERIFY(runner->waitForReadyRead(120000));
            const QString said = QString::fromUtf8(runner->readLine()).trimmed();
            runner->kill();
            runner->waitForFinished();
            QVERIFY2(said.startsWith(QStringLiteral("made ")), qPrintable(said));
            copies << said.mid(5);
        }
        // Each made a copy of its own: neither took the other's name.
        QVERIFY2(copies[0] != copies[1], qPrintable(copies[0]));
    }
}

// A copy the disk cannot hold is refused in words that name the folder and
// the room it needs; no file is left, under any name.
void TstBackup::aFullDiskIsToldAndLeavesNoFile()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir place;
    const QString small = place.filePath(QStringLiteral("U盘"));
    QVERIFY(QDir().mkpath(small));
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=16k"), QStringLiteral("tmpfs"), small})
        != 0)
        QSKIP("needs a small file system of its own: mounting one is not allowed here");
    QString message;
    try {
        writeCheckedCopy(database.db(), small, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), schema::fileShape());
    } catch (const DbError &error) {
        message = error.message();
    }
    const QStringList left = QDir(small).entryList(QDir::Files);
    QProcess::execute(QStringLiteral("umount"), {small});
    QVERIFY2(message.contains(QStringLiteral("所在的磁盘空间不够")) && message.contains(QStringLiteral("U盘")),
             qPrintable(message));
    QCOMPARE(left, QStringList());
}

// A folder the copy cannot be written into is named with the cause in
// words, not the engine's "unable to open database file"; nothing is left.
void TstBackup::unwritableFolderIsNamed_data()
{
    QTest::addColumn<bool>("readOnlyDisk");
    QTest::addColumn<QString>("cause");
    QTest::newRow("read-only file system") << true << "文件系统是只读的";
    QTest::newRow("folder without write permission") << false << "没有权限";
}

void TstBackup::unwritableFolderIsNamed()
{
    QFETCH(bool, readOnlyDisk);
    QFETCH(QString, cause);
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir place;
    QString folder = place.filePath(QStringLiteral("备份"));
    std::unique_ptr<SmallDisk> disk;
    if (readOnlyDisk) {
        disk = std::make_unique<SmallDisk>(SmallDisk::Kind::ReadOnly);
        if (!disk->isMounted())
            QSKIP(SmallDisk::notAllowed);
        folder = disk->path();
    } else {
        if (::geteuid() == 0)
            QSKIP("the superuser writes into any folder");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    QString message;
    try {
        writeCheckedCopy(database.db(), folder, QDateTime(QDate(2026, 1, 1), QTime(9, 0)), schema::fileShape());
    } catch (const DbError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("不能在备份文件夹“") + QDir::toNativeSeparators(folder) + QStringLiteral("”中写入备份（"))
                 && message.contains(cause),
             qPrintable(message));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The layouts beside the data file lie beside each copy under its name;
// only a sound one goes, and a second copy of the same second has its own.
void TstBackup::layoutsGoWithTheCopy_data()
{
    QTest::addColumn<QStringList>("spoilt");  // layouts beside the file that are no template
    QTest::addColumn<QStringList>("missing"); // layouts not beside the file
    QTest::addColumn<QStringList>("going");   // layouts that go with the copy
    QTest::newRow("both") << QStringList{} << QStringList{} << QStringList{"收据.fr3", "押金.fr3"};
    QTest::newRow("none there") << QStringList{} << QStringList{"收据.fr3", "押金.fr3"} << QStringList{};
    QTest::newRow("one damaged stays behind") << QStringList{"收据.fr3"} << QStringList{} << QStringList{"押金.fr3"};
    QTest::newRow("one too large") << QStringList{"large:押金.fr3"} << QStringList{} << QStringList{"收据.fr3"};
}

void TstBackup::layoutsGoWithTheCopy()
{
    QFETCH(QStringList, spoilt);
    QFETCH(QStringList, missing);
    QFETCH(QStringList, going);
    TestDatabase database;
    SmallLandlord::fill(database);
    const Companions layouts = twoLayouts();
    const QDir beside(database.folder());
    for (const QString &name : layouts.names) {
        QByteArray bytes = layoutText(name);
        if (spoilt.contains(name))
            bytes = "<?xml garbage";
        if (spoilt.contains(QStringLiteral("large:") + name))
            bytes += QByteArray(int(layouts.largestBytes), ' ');
        if (!missing.contains(name))
            QVERIFY(writeBytes(beside.filePath(name), bytes));
    }
    QTemporaryDir folder;
    const QDateTime made(QDate(2026, 1, 1), QTime(9, 0));
    const QString first = writeCheckedCopy(database.db(), folder.path(), made, schema::fileShape(), layouts);
    const QString second = writeCheckedCopy(database.db(), folder.path(), made, schema::fileShape(), layouts);
    QCOMPARE(second, QDir(folder.path()).filePath(backupFileName(made.addSecs(1))));
    QStringList expected{QFileInfo(first).fileName(), QFileInfo(second).fileName()};
    for (const QString &copy : {first, second})
        for (const QString &name : going) {
            expected << QFileInfo(companionOfCopy(copy, name)).fileName();
            QCOMPARE(fileBytes(companionOfCopy(copy, name)), layoutText(name));
        }
    // Nothing else: no layout that is not sound, no temporary file.
    QStringList found = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

// Thinned out, a copy takes its layouts with it; layouts whose copy never
// took its name (a program stopped between the two) go once they are
// old, while a young one may be another program's copy under way.
void TstBackup::rotationTakesACopysLayoutsWithIt()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    const Companions layouts = twoLayouts();
    for (const QString &name : layouts.names)
        QVERIFY(writeBytes(QDir(database.folder()).filePath(name), layoutText(name)));
    QTemporaryDir folder;
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0));
    QDateTime now;
    for (int day = 0; day < 45; ++day) {
        now = start.addDays(day);
        const QString copy = writeCheckedCopy(database.db(), folder.path(), now, schema::fileShape(), layouts);
        thinOutCopies(folder.path(), now, {copy}, layouts.names);
    }
    const QMap<QDateTime, QString> copies = copiesIn(folder.path());
    QVERIFY(copies.size() < 45);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), copies.size() * 3);
    for (const QString &copy : copies)
        for (const QString &name : layouts.names)
            QVERIFY2(QFile::exists(companionOfCopy(copy, name)), qPrintable(companionOfCopy(copy, name)));

    const QString oldOrphan = companionOfCopy(QDir(folder.path()).filePath(backupFileName(start.addDays(-100))), layouts.names[0]);
    const QString youngOrphan = companionOfCopy(QDir(folder.path()).filePath(backupFileName(now.addDays(1))), layouts.names[1]);
    for (const QString &orphan : {oldOrphan, youngOrphan})
        QVERIFY(writeBytes(orphan, layoutText(orphan)));
    {
        QFile old(oldOrphan);
        QVERIFY(old.open(QIODevice::ReadWrite));
        QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime));
    }
    // The young one holds its second's name: the copy takes the next.
    const QString next = writeCheckedCopy(database.db(), folder.path(), now.addDays(1), schema::fileShape(), layouts);
    QCOMPARE(next, QDir(folder.path()).filePath(backupFileName(now.addDays(1).addSecs(1))));
    QVERIFY(!QFile::exists(oldOrphan));
    QVERIFY(QFile::exists(youngOrphan));
}

QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
