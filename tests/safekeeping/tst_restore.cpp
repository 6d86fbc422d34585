// A file is sound only when it is a whole data file; a copy is put in its
// place while every other program is held out, without losing the file it
// replaces, and what a restore cut short leaves is found again.
#include "busy_writer.h"
#include "core/schema.h"
#include "damage_file.h"
#include "layout_files.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "safekeeping/backup_copy.h"
#include "safekeeping/copy_restore.h"
#include "test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <random>
#include <thread>

class TstRestore : public QObject {
    Q_OBJECT

private slots:
    void soundness_data();
    void soundness();
    void newestSoundCopyIsOffered();
    void copyTakesTheFilesPlace();
    void aFileReplacedMeanwhileIsNotReplacedAgain();
    void aCopyThatIsNotSoundChangesNothing_data();
    void aCopyThatIsNotSoundChangesNothing();
    void anotherCopysSaveIsRefusedWhileHeld_data();
    void anotherCopysSaveIsRefusedWhileHeld();
    void aSaveUnderWayIsWaitedFor();
    void killedWhileRestoringBesideAWriter();
    void whatACutShortRestoreLeftIsFound_data();
    void whatACutShortRestoreLeftIsFound();
    void layoutsComeBackWithTheCopy_data();
    void layoutsComeBackWithTheCopy();
    void aLayoutThatCannotGoBackLeavesTheFileRestored();
};

namespace {

const QDateTime morning(QDate(2026, 12, 13), QTime(8, 0));
const QString restoreWords = QStringLiteral("正在用备份恢复");

// Another copy of the program on the same file, answering line by line.
class OtherCopy {
public:
    OtherCopy(const QString &file, const QByteArray &key, const QString &mode = QStringLiteral("saves"))
    {
        process_.start(fileWorkerPath(), {mode, file, QString::fromUtf8(key)});
    }
    ~OtherCopy()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(60000))
            process_.kill();
    }
    QString ask(const char *command)
    {
        process_.write(QByteArray(command) + '\n');
        return nextLine();
    }
    QString nextLine()
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(60000))
                return QStringLiteral("(no answer: ") + process_.errorString() + QStringLiteral(")");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QProcess &process() { return process_; }

private:
    QProcess process_;
};

int countOf(const QString &path, const QByteArray &key, const QString &sql)
{
    Connection file(path, key);
    return file.query(sql).value(0, 0).toInt();
}

QString integrityOf(const QString &path, const QByteArray &key)
{
    Connection file(path, key);
    return file.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString();
}

// A copy of the file written this morning into `folder`, with the layouts
// beside the file ("backed up <name>") beside it; empty when they could
// not be written.
QString copyWithLayouts(TestDatabase &database, const QString &folder, const Companions &layouts)
{
    const QDir beside(database.folder());
    for (const QString &name : layouts.names)
        if (!writeBytes(beside.filePath(name), layoutText(QStringLiteral("backed up ") + name)))
            return QString();
    return writeCheckedCopy(database.db(), folder, morning, schema::fileShape(), layouts);
}

const auto recordRestore = [](Connection &file, const QString &) {
    file.execute(QStringLiteral("INSERT INTO LOGS (Log_date, Log_username, Log_type) VALUES ('2026-12-13 08:00:00', '管理员', '恢复')"));
};

// Rows enough that a copy takes a moment to read and check.
void addLogRows(Connection &db, int rows)
{
    db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<")
               + QString::number(rows)
               + QStringLiteral(") INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_msg,Log_type) "
                                "SELECT '2011-04-01 08:00:00','张三','单据明细',printf('%0200d', i),'修改' FROM n"));
}

// A landlord's small file and a checked copy of it, made this morning.
struct FileAndCopy {
    TestDatabase database;
    QTemporaryDir folder;
    QString copy;
    FileAndCopy()
    {
        SmallLandlord::fill(database);
        copy = writeCheckedCopy(database.db(), folder.path(), morning, schema::fileShape());
    }
};

} // namespace

void TstRestore::soundness_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("told");
    QTest::newRow("whole") << "" << "";
    QTest::newRow("header overwritten") << "header" << "已损坏";
    QTest::newRow("a page overwritten") << "page" << "已损坏";
    QTest::newRow("empty, 0 bytes") << "empty" << "是空的（0字节）";
    QTest::newRow("another database") << "other" << "缺少表“房屋资料”、“租户资料”、“单据明细”、“收款人”、“LOGS”";
    QTest::newRow("a table gone") << "DROP TABLE 收款人" << "缺少表“收款人”";
    QTest::newRow("no version mark") << "PRAGMA user_version = 0" << "版本号是0";
    QTest::newRow("a newer program's") << "PRAGMA user_version = 99" << "版本号是99";
}

// The check at start, the copies offered and the copy of the day all ask
// this; a file the engine reads without a fault is not sound for that alone.
void TstRestore::soundness()
{
    QFETCH(QString, spoil);
    QFETCH(QString, told);
    TestDatabase database;
    SmallLandlord::fill(database);
    if (spoil.startsWith(QStringLiteral("DROP")) || spoil.startsWith(QStringLiteral("PRAGMA")))
        database.db().execute(spoil);
    database.db().close();
    if (spoil == QStringLiteral("header") || spoil == QStringLiteral("page"))
        QVERIFY(damageFile(database.path(), spoil == QStringLiteral("header") ? Damage::Header : Damage::MiddlePage));
    if (spoil == QStringLiteral("empty"))
        QVERIFY(QFile::resize(database.path(), 0));
    if (spoil == QStringLiteral("other")) {
        QVERIFY(QFile::remove(database.path()));
        Connection other(database.path(), database.db().key(), Connection::OpenMode::CreateIfMissing);
        other.execute(QStringLiteral("CREATE TABLE 账本 (x)"));
    }
    Connection db(database.path(), database.db().key());
    const QString found = damageOf(db, schema::fileShape());
    QVERIFY2(told.isEmpty() ? found.isEmpty() : found.contains(told) && found.contains(QStringLiteral("Data.dx")),
             qPrintable(found));
    // No copy is made of a file that is not sound.
    QTemporaryDir folder;
    QString refused;
    try {
        Connection source(database.path(), database.db().key());
        writeCheckedCopy(source, folder.path(), morning, schema::fileShape());
    } catch (const DbError &error) {
        refused = error.message();
    }
    QCOMPARE(refused.isEmpty(), told.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), told.isEmpty() ? QStringList{QStringLiteral("Data_2026-12-13_080000.dx")} : QStringList());
}

// Copies go bad too: the newest one that is still a whole data file is
// offered, not a newer empty one.
void TstRestore::newestSoundCopyIsOffered()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    QTemporaryDir folder;
    QStringList copies;
    for (int hour = 0; hour < 4; ++hour)
        copies << writeCheckedCopy(database.db(), folder.path(), morning.addSecs(3600 * hour), schema::fileShape());
    const auto key = database.db().key();
    const auto shape = schema::fileShape();
    QVERIFY(QFile::resize(copies[3], 0));
    QVERIFY(damageFile(copies[2], Damage::MiddlePage));
    QCOMPARE(newestSoundCopy(folder.path(), key, shape), copies[1]);
    QVERIFY(damageFile(copies[1], Damage::Header));
    QVERIFY(damageFile(copies[0], Damage::Header));
    QCOMPARE(newestSoundCopy(folder.path(), key, shape), QString());
    QCOMPARE(newestSoundCopy(folder.filePath(QStringLiteral("none")), key, shape), QString());
}

void TstRestore::copyTakesTheFilesPlace()
{
    FileAndCopy made;
    TestDatabase &database = made.database;
    const QByteArray key = database.db().key();
    const QString &copy = made.copy;
    database.db().execute(QStringLiteral("DELETE FROM 房屋资料"));
    database.db().close();
    QVERIFY(damageFile(database.path(), Damage::MiddlePage));
    const QByteArray damagedBytes = fileBytes(database.path());
    // A journal left beside it.
    const QString journal = database.path() + QStringLiteral("-journal");
    QFile(journal).open(QIODevice::WriteOnly);

    QList<Replacement::Step> steps;
    Replacement replacement(copy, database.path(), identityOf(database.path()), key, schema::fileShape());
    replacement.reached = [&](Replacement::Step step) { steps << step; };
    QString recordedAside;
    const QString aside = replacement.putInPlace(morning.addSecs(7200), QStringLiteral("损坏"),
                                                 [&](Connection &file, const QString &keptAs) {
                                                     recordedAside = keptAs;
                                                     recordRestore(file, keptAs);
                                                 });

    QCOMPARE(QFileInfo(aside).fileName(), QStringLiteral("Data.dx.损坏-20261213-100000"));
    QCOMPARE(recordedAside, aside);
    QCOMPARE(fileBytes(aside), damagedBytes);
    QVERIFY(!QFile::exists(journal));
    QCOMPARE(steps, (QList<Replacement::Step>{Replacement::Step::Held, Replacement::Step::Recorded,
                                              Replacement::Step::Checked, Replacement::Step::InPlace}));
    QCOMPARE(QDir(database.folder()).entryList({QStringLiteral("Data.dx.part*"), QStringLiteral("*.正在恢复")}, QDir::Files),
             QStringList());
    QCOMPARE(integrityOf(database.path(), key), QStringLiteral("ok"));
    QVERIFY(countOf(database.path(), key, QStringLiteral("SELECT count(*) FROM 房屋资料")) > 0);
    QCOMPARE(countOf(database.path(), key, QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_type='恢复'")), 1);
}

// Two programs found the file damaged at the same start and both were
// offered the copy: the second to say yes finds the first's restored file,
// and what was saved to it since, under the name, and replaces nothing.
void TstRestore::aFileReplacedMeanwhileIsNotReplacedAgain()
{
    FileAndCopy made;
    TestDatabase &database = made.database;
    const QByteArray key = database.db().key();
    const QString &copy = made.copy;
    database.db().close();
    QVERIFY(damageFile(database.path(), Damage::MiddlePage));
    const FileIdentity damaged = identityOf(database.path());
    Replacement(copy, database.path(), damaged, key, schema::fileShape())
        .putInPlace(morning, QStringLiteral("损坏"), recordRestore);
    Connection(database.path(), key).execute(QStringLiteral("INSERT INTO LOGS (Log_username) VALUES ('恢复以后')"));
    const QStringList files = QDir(database.folder()).entryList(QDir::Files);
    const QByteArray restored = fileBytes(database.path());

    QString message;
    try {
        Replacement(copy, database.path(), damaged, key, schema::fileShape())
            .putInPlace(morning.addSecs(60), QStringLiteral("损坏"), recordRestore);
    } catch (const DbError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(QStringLiteral("已被另一个程序换成了别的文件")), qPrintable(message));
    QCOMPARE(fileBytes(database.path()), restored);
    QCOMPARE(QDir(database.folder()).entryList(QDir::Files), files);
}

void TstRestore::aCopyThatIsNotSoundChangesNothing_data()
{
    QTest::addColumn<QString>("spoil");
    QTest::addColumn<QString>("told");
    QTest::newRow("gone") << "gone" << "不能复制备份";
    QTest::newRow("empty, 0 bytes") << "empty" << "是空的（0字节）";
    QTest::newRow("a page overwritten") << "page" << "已损坏";
}

void TstRestore::aCopyThatIsNotSoundChangesNothing()
{
    QFETCH(QString, spoil);
    QFETCH(QString, told);
    FileAndCopy made;
    TestDatabase &database = made.database;
    const QString &copy = made.copy;
    if (spoil == QStringLiteral("gone"))
        QFile::remove(copy);
    if (spoil == QStringLiteral("empty"))
        QVERIFY(QFile::resize(copy, 0));
    if (spoil == QStringLiteral("page"))
        QVERIFY(damageFile(copy, Damage::MiddlePage));
    database.db().close();
    const QByteArray before = fileBytes(database.path());
    QString message;
    try {
        Replacement replacement(copy, database.path(), identityOf(database.path()), database.db().key(),
                                schema::fileShape());
        replacement.putInPlace(morning, QStringLiteral("恢复前"), recordRestore);
    } catch (const DbError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(told), qPrintable(message));
    QCOMPARE(fileBytes(database.path()), before);
    QCOMPARE(QDir(database.folder()).entryList(QDir::Files), QStringList{QStringLiteral("Data.dx")});
}

void TstRestore::anotherCopysSaveIsRefusedWhileHeld_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("openedBefore");
    QTest::newRow("held, a copy that had the file open") << int(Replacement::Step::Held) << true;
    QTest::newRow("recorded") << int(Replacement::Step::Recorded) << true;
    QTest::newRow("checked") << int(Replacement::Step::Checked) << true;
    QTest::newRow("in place, a copy started meanwhile") << int(Replacement::Step::InPlace) << false;
}

// Another copy of the program saves at each step of a restore: its save is
// refused whole, in words that say a restore is under way, lands in
// neither file, and never spoils the file put in place. Its saves after
// the restore go to the restored file.
void TstRestore::anotherCopysSaveIsRefusedWhileHeld()
{
    QFETCH(int, step);
    QFETCH(bool, openedBefore);
    FileAndCopy made;
    TestDatabase &database = made.database;
    const QByteArray key = database.db().key();
    const QString &copy = made.copy;
    database.db().close();
    const QString mine = QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_username='另一台'");

    OtherCopy other(database.path(), key);
    if (openedBefore)
        QVERIFY(other.ask("read").startsWith(QStringLiteral("read ")));
    QString answer;
    Replacement replacement(copy, database.path(), identityOf(database.path()), key, schema::fileShape());
    replacement.reached = [&](Replacement::Step reached) {
        if (int(reached) == step)
            answer = other.ask("save");
    };
    const QString aside = replacement.putInPlace(morning, QStringLiteral("恢复前"), recordRestore);

    QVERIFY2(answer.startsWith(QStringLiteral("refused")) && answer.contains(restoreWords), qPrintable(answer));
    QCOMPARE(integrityOf(database.path(), key), QStringLiteral("ok"));
    QCOMPARE(countOf(database.path(), key, QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_type='恢复'")), 1);
    QCOMPARE(countOf(database.path(), key, mine), 0);
    QCOMPARE(countOf(aside, key, mine), 0);
    // A copy that had the old file open is told, once, that it was
    // replaced; never to put it back, which would undo the restore.
    QString after = other.ask("save");
    if (openedBefore) {
        QVERIFY2(after.startsWith(QStringLiteral("refused")) && after.contains(QStringLiteral("已被换成了另一个文件"))
                     && !after.contains(QStringLiteral("放回原处")),
                 qPrintable(after));
        after = other.ask("save");
    }
    QCOMPARE(after, QStringLiteral("saved"));
    QCOMPARE(countOf(database.path(), key, mine), 1);
}

// A save another copy has begun when the restore starts is waited for: it
// lands whole in the file kept aside, and no journal of it comes near the
// file put in place.
void TstRestore::aSaveUnderWayIsWaitedFor()
{
    FileAndCopy made;
    TestDatabase &database = made.database;
    const QByteArray key = database.db().key();
    const QString &copy = made.copy;
    // Another connection in a thread of its own begins a save, then ends
    // it only once the restore has marked the file and goes for it.
    std::atomic<bool> begun = false;
    std::thread saver([&] {
        Connection other(database.path(), key);
        other.execute(QStringLiteral("BEGIN IMMEDIATE"));
        other.execute(QStringLiteral("INSERT INTO LOGS (Log_username) VALUES ('另一台')"));
        begun = true;
        while (!QFile::exists(database.path() + QStringLiteral(".正在恢复")))
            QThread::msleep(1);
        QThread::msleep(50);
        other.execute(QStringLiteral("COMMIT"));
    });
    while (!begun)
        QThread::msleep(1);
    database.db().close();
    QVERIFY(QFile::exists(database.path() + QStringLiteral("-journal")));
    Replacement replacement(copy, database.path(), identityOf(database.path()), key, schema::fileShape());
    const QString aside = replacement.putInPlace(morning, QStringLiteral("恢复前"), recordRestore);
    saver.join();
    QVERIFY(!QFile::exists(database.path() + QStringLiteral("-journal")));
    QCOMPARE(integrityOf(database.path(), key), QStringLiteral("ok"));
    QCOMPARE(countOf(aside, key, QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_username='另一台'")), 1);
    QCOMPARE(countOf(database.path(), key, QStringLiteral("SELECT count(*) FROM LOGS WHERE Log_username='另一台'")), 0);
}

// Restores killed at random moments while another program saves without
// end: the data file is there and sound after every kill, every file kept
// aside is sound, and the other program never meets a damaged file.
void TstRestore::killedWhileRestoringBesideAWriter()
{
    TestDatabase database;
    SmallLandlord::fill(database);
    addLogRows(database.db(), 4000);
    const QByteArray key = database.db().key();
    QTemporaryDir folder;
    const QString copy = writeCheckedCopy(database.db(), folder.path(), morning, schema::fileShape());
    database.db().close();

    BusyWriter writer(database.path(), key);
    QVERIFY(writer.started());
    const auto startRestorer = [&](QProcess &restorer, int run) {
        restorer.start(fileWorkerPath(), {QStringLiteral("restores"), database.path(), QString::fromUtf8(key), copy,
                                      QString::number(1900000000 + run * 1000)});
        return restorer.waitForStarted();
    };
    const auto waitForRestore = [](QProcess &restorer) {
        while (!restorer.canReadLine())
            if (!restorer.waitForReadyRead(120000))
                return QString();
        return QString::fromUtf8(restorer.readLine()).trimmed();
    };
    QElapsedTimer clock;
    int oneRestore = 0;
    {
        QProcess first;
        QVERIFY(startRestorer(first, 0));
        QString said = waitForRestore(first);
        QVERIFY2(said.startsWith(QStringLiteral("restored")), qPrintable(said));
        clock.start();
        said = waitForRestore(first);
        QVERIFY2(said.startsWith(QStringLiteral("restored")), qPrintable(said));
        oneRestore = int(clock.elapsed());
        first.kill();
        QVERIFY(first.waitForFinished());
    }
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> moment(0, oneRestore);
    for (int run = 1; run <= 30; ++run) {
        QProcess restorer;
        QVERIFY(startRestorer(restorer, run));
        const QString said = waitForRestore(restorer);
        QVERIFY2(said.startsWith(QStringLiteral("restored")), qPrintable(said));
        QThread::msleep(moment(random));
        restorer.kill();
        QVERIFY(restorer.waitForFinished());
        const QString rest = QString::fromUtf8(restorer.readAllStandardOutput());
        QVERIFY2(!rest.contains(QStringLiteral("failed")), qPrintable(rest));
        QVERIFY2(QFile::exists(database.path()), qPrintable(QString::number(run)));
        Connection check(database.path(), key);
        QCOMPARE(damageOf(check, schema::fileShape()), QString());
    }
    // The writer tried all along (saved, or was refused in words while a
    // restore held the file); on a slow machine the restores, back to
    // back, may leave it no moment to save, but once they are over it does.
    QVERIFY(!writer.said().isEmpty());
    QVERIFY2(writer.waitForASave(), qPrintable(writer.kindsOfLines()));
    const QString written = writer.stop();
    qInfo("the writer: %lld saved, %lld refused during a restore, %lld told the file was replaced",
          written.count(QStringLiteral("saved")), written.count(restoreWords), written.count(QStringLiteral("已被换成了另一个文件")));
    for (const QString &bad : {QStringLiteral("已损坏"), QStringLiteral("malformed"), QStringLiteral("I/O")})
        QVERIFY2(!written.contains(bad), qPrintable(bad));
    QCOMPARE(integrityOf(database.path(), key), QStringLiteral("ok"));
    // What a killed restore left beside the file refuses nobody.
    QCOMPARE(OtherCopy(database.path(), key).ask("save"), QStringLiteral("saved"));
    const QStringList kept = QDir(database.folder()).entryList({QStringLiteral("Data.dx.恢复前-*")}, QDir::Files);
    QVERIFY(kept.size() >= 30);
    for (const QString &name : kept)
        if (!name.endsWith(QStringLiteral("-journal")))
            QCOMPARE(integrityOf(QDir(database.folder()).filePath(name), key), QStringLiteral("ok"));
}

void TstRestore::whatACutShortRestoreLeftIsFound_data()
{
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("found");
    QTest::addColumn<bool>("takenBack");
    const QString part = QStringLiteral("Data.dx.part-pc-1");
    const QString kept = QStringLiteral("Data.dx.恢复前-20261213-080000");
    const QString older = QStringLiteral("Data.dx.恢复前-20261101-080000");
    QTest::newRow("the file is there") << QStringList{QStringLiteral("Data.dx"), part} << int(Leftover::Kind::None) << ""
                                       << false;
    QTest::newRow("the copy read, whole") << QStringList{part, kept} << int(Leftover::Kind::ReadCopy) << part << true;
    QTest::newRow("a copy cut short, the file kept") << QStringList{part + QStringLiteral(":cut"), kept, older}
                                                   << int(Leftover::Kind::SetAside) << kept << true;
    QTest::newRow("an older restore's part") << QStringList{QStringLiteral("Data.dx.part"), kept}
                                             << int(Leftover::Kind::ReadCopy) << "Data.dx.part" << true;
    // A journal under the data file's name belongs to no leftover: taking
    // one back beside it would play it back into it.
    QTest::newRow("a journal under the file's name") << QStringList{part, QStringLiteral("Data.dx-journal")}
                                                     << int(Leftover::Kind::ReadCopy) << part << false;
    QTest::newRow("a file kept by an old restore, no copy read") << QStringList{kept} << int(Leftover::Kind::None) << ""
                                                                 << false;
    QTest::newRow("nothing left") << QStringList{} << int(Leftover::Kind::None) << "" << false;
}

// A restore cut short on a file system that cannot give a file two names
// (or by an earlier version of the program) leaves no data file: what it
// left is found, the copy it read first, and given the file's name again.
void TstRestore::whatACutShortRestoreLeftIsFound()
{
    QFETCH(QStringList, beside);
    QFETCH(int, kind);
    QFETCH(QString, found);
    TestDatabase database;
    SmallLandlord::fill(database);
    const QByteArray key = database.db().key();
    database.db().close();
    const QString whole = database.folder() + QStringLiteral("/whole.dx");
    QVERIFY(QFile::rename(database.path(), whole));
    for (const QString &entry : beside) {
        const QString name = entry.section(u':', 0, 0);
        QVERIFY(QFile::copy(whole, database.folder() + u'/' + name));
        if (entry.endsWith(QStringLiteral(":cut")))
            QVERIFY(QFile::resize(database.folder() + u'/' + name, QFileInfo(whole).size() / 2));
    }
    const Leftover left = replacementLeftover(database.path(), key, schema::fileShape());
    QCOMPARE(int(left.kind), kind);
    QCOMPARE(QFileInfo(left.path).fileName(), found.isEmpty() ? QString() : found);
    QFETCH(bool, takenBack);
    if (left.kind == Leftover::Kind::None)
        return;
    if (!takenBack) {
        QVERIFY_THROWS_EXCEPTION(DbError, takeBackLeftover(left, database.path()));
        QVERIFY(QFile::exists(left.path));
        QVERIFY(!QFile::exists(database.path()));
        return;
    }
    takeBackLeftover(left, database.path());
    QVERIFY(!QFile::exists(left.path));
    QCOMPARE(integrityOf(database.path(), key), QStringLiteral("ok"));
}

void TstRestore::layoutsComeBackWithTheCopy_data()
{
    QTest::addColumn<QStringList>("inCopy");  // layouts beside the copy
    QTest::addColumn<QString>("damaged");     // the one of them gone bad
    QTest::addColumn<QStringList>("inUse");   // layouts beside the data file
    QTest::addColumn<bool>("refused");        // the file was replaced meanwhile
    const QStringList both{"收据.fr3", "押金.fr3"};
    QTest::newRow("both over both") << both << "" << both << false;
    QTest::newRow("an older copy without layouts") << QStringList{} << "" << both << false;
    QTest::newRow("one of the copy's damaged") << both << "收据.fr3" << both << false;
    QTest::newRow("none in use") << both << "" << QStringList{} << false;
    QTest::newRow("a restore refused") << both << "" << both << true;
}

// A copy's layouts come back with it; the ones they replace are kept
// under a second name. A layout the copy lacks, or has damaged, leaves
// the one in use as it is; a restore that is refused leaves them all.
void TstRestore::layoutsComeBackWithTheCopy()
{
    QFETCH(QStringList, inCopy);
    QFETCH(QString, damaged);
    QFETCH(QStringList, inUse);
    QFETCH(bool, refused);
    const Companions layouts = twoLayouts();
    TestDatabase database;
    SmallLandlord::fill(database);
    const QDir beside(database.folder());
    QTemporaryDir folder;
    const QString copy = copyWithLayouts(database, folder.path(), layouts);
    QVERIFY(!copy.isEmpty());
    for (const QString &name : layouts.names) {
        if (!inCopy.contains(name))
            QVERIFY(QFile::remove(companionOfCopy(copy, name)));
        if (name == damaged)
            QVERIFY(writeBytes(companionOfCopy(copy, name), "<?xml gone bad"));
        QFile::remove(beside.filePath(name));
        if (inUse.contains(name))
            QVERIFY(writeBytes(beside.filePath(name), layoutText(QStringLiteral("in use ") + name)));
    }
    database.db().close();
    const FileIdentity replacing = refused ? FileIdentity{1, 1} : identityOf(database.path());

    QStringList read = inCopy;
    read.removeAll(damaged);
    QStringList toldKeptAs;
    {
        Replacement replacement(copy, database.path(), replacing, database.db().key(), schema::fileShape(), layouts);
        QCOMPARE(replacement.companionsRead(), read);
        QCOMPARE(replacement.companionProblems().size(), damaged.isEmpty() ? 0 : 1);
        if (!damaged.isEmpty())
            QVERIFY2(replacement.companionProblems()[0].contains(companionOfCopy(QFileInfo(copy).fileName(), damaged))
                         && replacement.companionProblems()[0].contains(QStringLiteral("不是报表格式")),
                     qPrintable(replacement.companionProblems()[0]));
        try {
            replacement.putInPlace(morning.addSecs(7200), QStringLiteral("恢复前"), recordRestore);
            QVERIFY(!refused);
        } catch (const DbError &error) {
            QVERIFY2(refused, qPrintable(error.message()));
        }
        toldKeptAs = replacement.companionsKeptAs();
    }

    QStringList keptAs;
    for (const QString &name : layouts.names) {
        const bool back = !refused && read.contains(name);
        const QByteArray expected = back                   ? layoutText(QStringLiteral("backed up ") + name)
                                    : inUse.contains(name) ? layoutText(QStringLiteral("in use ") + name)
                                                           : QByteArray();
        QCOMPARE(fileBytes(beside.filePath(name)), expected);
        const QString aside = beside.filePath(name + QStringLiteral(".恢复前-20261213-100000"));
        QCOMPARE(QFile::exists(aside), back && inUse.contains(name));
        if (back && inUse.contains(name)) {
            QCOMPARE(fileBytes(aside), layoutText(QStringLiteral("in use ") + name));
            keptAs << aside;
        }
    }
    QCOMPARE(toldKeptAs, keptAs);
    // Nothing read is left lying about, once the restore is over.
    QCOMPARE(beside.entryList({QStringLiteral("*.part*")}, QDir::Files), QStringList());
}

// The layouts follow the file: one that cannot be put in its place (a
// folder stands under its name) leaves the file restored, the layouts in
// use as they were, and says why.
void TstRestore::aLayoutThatCannotGoBackLeavesTheFileRestored()
{
    const Companions layouts = twoLayouts();
    TestDatabase database;
    SmallLandlord::fill(database);
    const QDir beside(database.folder());
    QTemporaryDir folder;
    const QString copy = copyWithLayouts(database, folder.path(), layouts);
    QVERIFY(!copy.isEmpty());
    const int houses = database.count(QStringLiteral("房屋资料"));
    database.db().execute(QStringLiteral("DELETE FROM 房屋资料"));
    const QString receipt = beside.filePath(layouts.names.first());
    QVERIFY(writeBytes(receipt, layoutText(QStringLiteral("in use"))));
    const QString blocked = beside.filePath(layouts.names.last());
    QVERIFY(QFile::remove(blocked));
    QVERIFY(beside.mkpath(layouts.names.last() + QStringLiteral("/inside")));
    database.db().close();

    QStringList problems;
    {
        Replacement replacement(copy, database.path(), identityOf(database.path()), database.db().key(),
                                schema::fileShape(), layouts);
        replacement.putInPlace(morning.addSecs(7200), QStringLiteral("恢复前"), recordRestore);
        QCOMPARE(replacement.companionsRead(), QStringList());
        QCOMPARE(replacement.companionsKeptAs(), QStringList());
        problems = replacement.companionProblems();
    }

    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(QStringLiteral("没能放回原处")) && problems[0].contains(layouts.names.last()),
             qPrintable(problems[0]));
    QCOMPARE(countOf(database.path(), database.db().key(), QStringLiteral("SELECT count(*) FROM 房屋资料")), houses);
    QCOMPARE(fileBytes(receipt), layoutText(QStringLiteral("in use")));
    QVERIFY(QFileInfo(blocked).isDir());
    QCOMPARE(beside.entryList({QStringLiteral("*.part*"), QStringLiteral("*.fr3.恢复前-*")}, QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TstRestore)
#include "tst_restore.moc"
