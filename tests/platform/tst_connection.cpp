/*
 * Tests Connection against real encrypted SQLite files in a temporary folder. It covers opening
 * and its failures, exact round trips of quoted text and typed values, registered functions,
 * waiting on another process's lock, the messages for unwritable places and full disks, and nested
 * transactions. init recreates Data.dx with table t (a TEXT, b REAL) before each slot, so each
 * test starts from an empty table. Failures arrive as DbError, and engineMessageOf turns one into
 * a string, or "(no error)", so outcomes compare in one line. StandInFileSystem swaps SQLite's
 * default VFS to refuse journals or force read-only opens until putRight is called.
 */
#include "platform/db/app_clock.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_quote.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include <unistd.h>

namespace {
// Every Connection in these tests opens with this key; the wrong-key case replaces it with
// another.
const QByteArray key("Kv7mQp2Lw9Tz");

// Stand-ins for a file system that holds back writes, as folder and file
// permissions do for every user but the superuser (whom they do not hold
// back, so a test run as root needs these):
//   NoJournal: the database file can be read and written, but nothing can
//   be created beside it, as in a folder without write permission;
//   ReadOnlyFile: the database file opens for reading only.
class StandInFileSystem {
public:
    enum Kind { NoJournal, ReadOnlyFile };

    // Copies the default VFS, renames the copy and points its xOpen at open, then registers it as
    // the new default. Every connection opened afterwards therefore goes through open, which
    // forwards to the kept real VFS.
    explicit StandInFileSystem(Kind kind)
    {
        // kind_, real_ and fixed_ are static because xOpen is a plain function pointer with no
        // object behind it, so a second live instance would overwrite the first one's settings.
        kind_ = kind;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "stand-in";
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // The user has put the problem right: files open as asked from now on.
    static void putRight() { fixed_ = true; }
    // Makes the real VFS the default again before unregistering the copy, and clears fixed_ so the
    // next instance starts out refusing again.
    ~StandInFileSystem()
    {
        fixed_ = false;
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
    }

private:
    // Forwarding with the same sqlite3_file works because the copy keeps the real VFS's szOsFile.
    // NoJournal refuses only a main database's rollback journal. ReadOnlyFile strips write and
    // create from the main database's flags and asks for read-only, leaving journals and other
    // files alone.
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        if (fixed_)
            return real_->xOpen(real_, name, file, flags, outFlags);
        if (kind_ == NoJournal && (flags & SQLITE_OPEN_MAIN_JOURNAL))
            return SQLITE_CANTOPEN;
        if (kind_ == ReadOnlyFile && (flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        return real_->xOpen(real_, name, file, flags, outFlags);
    }
    static inline sqlite3_vfs *real_ = nullptr;
    static inline Kind kind_ = NoJournal;
    static inline bool fixed_ = false;
    sqlite3_vfs vfs_{};
};

// Returns the message of a DbError thrown by action, or "(no error)" when action returns normally;
// any other exception passes through.
QString engineMessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const DbError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}
} // namespace

class TestConnection : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Each test's database file lives in the fixture's QTemporaryDir and is removed with it.
    QString path() const { return dir.filePath(QStringLiteral("Data.dx")); }

    void makeFile()
    {
        // Removes any earlier file so CreateIfMissing makes a fresh one, which has only the empty
        // table t.
        QFile::remove(path());
        Connection db(path(), key, Connection::OpenMode::CreateIfMissing);
        db.execute(QStringLiteral("CREATE TABLE t (a TEXT, b REAL)"));
    }

private slots:
    // QtTest runs init before every slot, so no rows or triggers carry over between tests.
    void init() { makeFile(); }

    void creatingOpensNothing()
    {
        // Building a Connection from a path and key alone neither opens nor creates the file.
        Connection db(dir.filePath(QStringLiteral("absent.dx")), key);
        QVERIFY(!db.isOpen());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("absent.dx"))));
    }

    void openFailuresCarryTheEngineMessage_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong key") << "key" << "file is encrypted or is not a database";
        QTest::newRow("missing file") << "missing" << "unable to open database file";
        QTest::newRow("damaged file") << "damaged" << "file is encrypted or is not a database";
        QTest::newRow("empty file name") << "folder" << "unable to open database file";
    }
    void openFailuresCarryTheEngineMessage()
    {
        QFETCH(QString, problem);
        QFETCH(QString, message);
        QString file = path();
        QByteArray useKey = key;
        if (problem == "key") {
            useKey = "wrong";
        } else if (problem == "missing") {
            file = dir.filePath(QStringLiteral("none.dx"));
        } else if (problem == "damaged") {
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            // Overwrites 2000 bytes from offset 100 with one repeated byte, so the engine can no
            // longer read the file.
            f.seek(100);
            f.write(QByteArray(2000, '\x5a'));
            f.close();
        } else {
            file = dir.path(); // a folder, not a file
        }
        // Building the Connection raises nothing; the failure shows on the first query, which is
        // where the file is opened.
        Connection db(file, useKey);
        // A file the engine cannot read is named as damaged around its words.
        const QString got = engineMessageOf([&] { db.query(QStringLiteral("SELECT * FROM t")); });
        QVERIFY2(got == message || got.endsWith(QStringLiteral("已损坏，读不出来（") + message + QStringLiteral("）。")),
                 qPrintable(got));
        // After a failed open the connection is not open, and nothing has been created under the
        // missing name.
        QVERIFY(!db.isOpen());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.dx"))));
    }

    void textIsStoredExactlyAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("quotes") << QStringLiteral("O'Brien's \"room\" ''");
        QTest::newRow("backslashes") << QStringLiteral("C:\\租户\\资料\\");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _x_ %%");
        QTest::newRow("statement look-alike") << QStringLiteral("'); DROP TABLE t; --");
        QTest::newRow("ten thousand characters") << QString(10000, QChar(0x623F)) + QStringLiteral("'end");
        QTest::newRow("line breaks") << QStringLiteral("第一行\r第二行\n");
        QTest::newRow("place markers") << QStringLiteral("x%4y %1 %L1 %% % 涨10%1起");
        QTest::newRow("emoji") << QStringLiteral("房\U0001F3E0租😀");
    }
    void textIsStoredExactlyAsGiven()
    {
        QFETCH(QString, text);
        Connection db(path(), key);
        // Each text goes through sqlQuote both in the INSERT and in the WHERE, so a quoting slip
        // shows as a missing row, a wrong value or an extra statement.
        db.execute(QStringLiteral("INSERT INTO t (a) VALUES (%1)").arg(sqlQuote(text)));
        const Snapshot back = db.query(QStringLiteral("SELECT a FROM t WHERE a = %1").arg(sqlQuote(text)));
        QCOMPARE(back.rowCount(), 1);
        QCOMPARE(back.value(0, 0).toString(), text);
        // A count of one shows that the statement look-alike did not run as a second statement.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 1);
    }

    // No statement can carry a NUL character; it is left out of a value,
    // and the rest of the value is stored.
    void nulCharacterIsLeftOut()
    {
        Connection db(path(), key);
        const QString pasted = QStringLiteral("a") + QChar(0) + QStringLiteral("b'c");
        // SqlText is built by streaming fixed parts and sqlLiteral values instead of through
        // arg().
        db.execute(SqlText(u"INSERT INTO t (a) VALUES (") << sqlLiteral(pasted) << u")");
        QCOMPARE(db.query(QStringLiteral("SELECT a FROM t")).value(0, 0).toString(), QStringLiteral("ab'c"));
    }

    void statementErrorsCarryTheEngineMessage()
    {
        Connection db(path(), key);
        QCOMPARE(engineMessageOf([&] { db.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)")); }),
                 QStringLiteral("no such table: nowhere"));
        QVERIFY(engineMessageOf([&] { db.query(QStringLiteral("SELEC 1")); }).contains("syntax error"));
        // The connection stays usable after a refused statement.
        QCOMPARE(db.query(QStringLiteral("SELECT 1")).value(0, 0).toInt(), 1);
    }

    // A repeated unique value says, in words, which field repeats.
    void duplicatesNameTheirFields()
    {
        Connection db(path(), key);
        // One single-column UNIQUE and one two-column UNIQUE: the message names every column of
        // the violated constraint in declared order, joining two with 、.
        db.execute(QStringLiteral("CREATE TABLE 人 (姓名 TEXT UNIQUE, 房 TEXT, 号 TEXT, UNIQUE (房, 号))"));
        db.execute(QStringLiteral("INSERT INTO 人 VALUES ('甲', 'A', '1')"));
        QCOMPARE(engineMessageOf([&] { db.execute(QStringLiteral("INSERT INTO 人 VALUES ('甲', 'B', '1')")); }),
                 QStringLiteral("“姓名”已有相同的记录，不能重复。"));
        QCOMPARE(engineMessageOf([&] { db.execute(QStringLiteral("INSERT INTO 人 VALUES ('乙', 'A', '1')")); }),
                 QStringLiteral("“房”、“号”已有相同的记录，不能重复。"));
    }

    void snapshotIsStatic()
    {
        Connection db(path(), key);
        db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES ('x', 1.5)"));
        // NULL AS c gives a column with no declared type and only a NULL value.
        const Snapshot before = db.query(QStringLiteral("SELECT a, b, NULL AS c FROM t"));
        // The later insert must not reach a snapshot that has already been taken.
        db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('y')"));
        QCOMPARE(before.rowCount(), 1);
        QCOMPARE(before.columnNames(), QStringList({"a", "b", "c"}));
        QCOMPARE(before.declaredType(1), QByteArray("REAL"));
        QCOMPARE(before.value(0, 1).toDouble(), 1.5);
        QVERIFY(before.value(0, 2).isNull());
    }

    // Each column is held by the type its values came in; what is read
    // back must be exactly what the engine gave, whatever the mix.
    void valuesComeBackAsTheEngineGaveThem_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("kind");
        const QVariant null;
        // Wraps integers as qlonglong so their QVariant type matches what an Integer column gives
        // back.
        const auto integer = [](qint64 v) { return QVariant(qlonglong(v)); };
        // 9007199254740993 is 2^53 + 1, which a double cannot hold, so reading it through a real
        // would give 2^53. The minimum int64 is written as an expression because SQLite reads the
        // bare literal 9223372036854775808 as a real.
        QTest::newRow("integers beyond 2^53, NULL")
            << "(9007199254740993), (-9223372036854775807 - 1), (NULL), (9007199254740992)"
            << QVariantList({integer(9007199254740993), integer(std::numeric_limits<qint64>::min()), null,
                             integer(9007199254740992)})
            << int(SnapshotColumn::Kind::Integer);
        QTest::newRow("reals") << "(0.1), (1e308), (NULL), (-2.5)"
                               << QVariantList({0.1, 1e308, null, -2.5}) << int(SnapshotColumn::Kind::Real);
        const QString longText = QString(10000, QChar(0x623F));
        // The long text is built in SQL: hex of a 5000-byte zeroblob is 10000 zeros, and replacing
        // each 0 with 房 gives exactly longText.
        QTest::newRow("texts: empty, NUL, emoji, long, repeated")
            << "(''), (NULL), ('a' || char(0) || 'b'), ('住😀'), (substr(replace(hex(zeroblob(5000)), '0', '房'), 1, 10000)), (''), ('住😀')"
            << QVariantList({QString::fromUtf8(""), null, QString::fromUtf8("a\0b", 3), QString("住😀"), longText, QString(""), QString("住😀")})
            << int(SnapshotColumn::Kind::Text);
        QTest::newRow("only empty texts") << "(''), (NULL), ('')"
                                          << QVariantList({QString::fromUtf8(""), null, QString::fromUtf8("")})
                                          << int(SnapshotColumn::Kind::Text);
        // The kind comes from the values, not the first row: leading NULLs still give Integer.
        QTest::newRow("NULLs before the first value") << "(NULL), (NULL), (7)"
                                                     << QVariantList({null, null, integer(7)})
                                                     << int(SnapshotColumn::Kind::Integer);
        QTest::newRow("only NULL") << "(NULL)" << QVariantList({null}) << int(SnapshotColumn::Kind::Empty);
        // A type change after several texts makes the column Mixed, while each value keeps its own
        // type.
        QTest::newRow("types mixed after many texts")
            << "('x'), ('y'), ('x'), (3), (2.5), (NULL), ('y')"
            << QVariantList({QString("x"), QString("y"), QString("x"), integer(3), 2.5, null, QString("y")})
            << int(SnapshotColumn::Kind::Mixed);
        // The BLOB comes back as a QByteArray holding the same three bytes.
        QTest::newRow("BLOBs") << "(x'00ff10'), (NULL), ('t')"
                               << QVariantList({QByteArray("\x00\xff\x10", 3), null, QString("t")})
                               << int(SnapshotColumn::Kind::Mixed);
    }
    void valuesComeBackAsTheEngineGaveThem()
    {
        QFETCH(QString, rows);
        QFETCH(QVariantList, values);
        QFETCH(int, kind);
        Connection db(path(), key);
        // A bare VALUES statement yields a single column, so kind(0) is the one under test.
        const Snapshot snapshot = db.query("VALUES " + rows);
        QCOMPARE(snapshot.rowCount(), values.size());
        QCOMPARE(int(snapshot.kind(0)), kind);
        for (int row = 0; row < values.size(); ++row) {
            const QVariant value = snapshot.value(row, 0);
            const QVariant &expected = values.at(row);
            // A NULL comes back as an invalid QVariant, and isNull must agree with that.
            QCOMPARE(value.isValid(), expected.isValid());
            QCOMPARE(snapshot.isNull(row, 0), !expected.isValid());
            if (!expected.isValid())
                continue;
            // Types are compared before values, so an integer 3 and a text 3 cannot pass as equal.
            QCOMPARE(value.typeId(), expected.typeId());
            QCOMPARE(value, expected);
            // An empty text is empty, not absent.
            if (expected.typeId() == QMetaType::QString)
                QCOMPARE(value.toString().isNull(), false);
        }
    }

    // NOW() is stamped when a statement starts, also for a statement
    // prepared once and run again.
    void nowFollowsTheClockFromStatementToStatement()
    {
        Connection db(path(), key);
        const QString insert = QStringLiteral("INSERT INTO t (a, b) VALUES (NOW(), ?)");
        {
            // FixedClock fixes the application clock for its scope; the prepared insert runs in
            // both scopes and must take each scope's time.
            FixedClock clock(QDateTime(QDate(2011, 4, 1), QTime(9, 5)));
            db.execute(insert, {1});
            db.execute(QStringLiteral("INSERT INTO t (a, b) VALUES (NOW(), 2)"));
        }
        {
            FixedClock clock(QDateTime(QDate(2012, 5, 6), QTime(7, 8, 9)));
            db.execute(insert, {3});
            QCOMPARE(db.query(QStringLiteral("SELECT NOW()")).value(0, 0).toString(),
                     QStringLiteral("2012-05-06 07:08:09"));
        }
        // Ordering by b (1, 2, 3) lines the rows up with the order they were inserted.
        const Snapshot stored = db.query(QStringLiteral("SELECT a FROM t ORDER BY b"));
        QCOMPARE(stored.value(0, 0).toString(), QStringLiteral("2011-04-01 09:05:00"));
        QCOMPARE(stored.value(1, 0).toString(), QStringLiteral("2011-04-01 09:05:00"));
        QCOMPARE(stored.value(2, 0).toString(), QStringLiteral("2012-05-06 07:08:09"));
    }

    void registeredFunctions_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        QTest::newRow("IIF true") << "IIF(1 <> 0, 'a', 'b')" << "a";
        // 6 & 1 is 0, so the condition is false and IIF gives b.
        QTest::newRow("IIF false") << "IIF((6 & 1) <> 0, 'a', 'b')" << "b";
        QTest::newRow("IIF NULL is false") << "IIF(NULL, 'a', 'b')" << "b";
        QTest::newRow("NOW reads the application clock") << "NOW()" << "2011-04-01 09:05:00";
        // date(NOW(), '+1 day') is 2011-04-02, one Julian day after 2011-04-01, so the comparison
        // yields 1.
        QTest::newRow("date arithmetic in days")
            << "julianday('2011-04-01') + 1 = julianday(date(NOW(), '+1 day'))" << "1";
        QTest::newRow("Now() in any case") << "Now()" << "2011-04-01 09:05:00";
    }
    void registeredFunctions()
    {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        // The clock is fixed before the Connection opens and set back to the system clock after
        // the query.
        AppClock::setFixed(QDateTime(QDate(2011, 4, 1), QTime(9, 5)));
        Connection db(path(), key);
        QCOMPARE(db.query("SELECT " + expression).value(0, 0).toString(), result);
        AppClock::useSystemClock();
    }

    // Another program holds the write lock (it is in the middle of a write)
    // while this connection opens or writes: the connection waits for it
    // and goes on, or says in words why it could not.
    void waitsOutAnotherProgramsLock_data()
    {
        QTest::addColumn<bool>("openedBefore");
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("reading");
        QTest::newRow("lock taken after the open, released after a second") << true << 1000 << false;
        QTest::newRow("lock held while the file opens, released after a second") << false << 1000 << false;
        QTest::newRow("lock held while the file opens, never released") << false << -1 << false;
        QTest::newRow("lock taken after the open, never released, a list read") << true << -1 << true;
    }
    void waitsOutAnotherProgramsLock()
    {
        QFETCH(bool, openedBefore);
        QFETCH(int, holdMs);
        QFETCH(bool, reading);
        Connection db(path(), key);
        // openedBefore decides whether this connection has the file open before the other process
        // takes its lock.
        if (openedBefore)
            db.open();
        QProcess holder;
        // The holder program is started from the TENVORA_BIN_DIR folder with the path, key and
        // hold time. The test waits up to ten seconds for its locked line before going on.
        holder.start(qEnvironmentVariable("TENVORA_BIN_DIR") + QStringLiteral("/tv_lock_holder"),
                     {path(), QString::fromLatin1(key), QString::number(holdMs)});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        // Times only the statement that meets the lock.
        QElapsedTimer waited;
        waited.start();
        const QString message = engineMessageOf([&] {
            if (reading)
                db.query(QStringLiteral("SELECT count(*) FROM t"));
            else
                db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('after the lock')"));
        });
        const qint64 elapsed = waited.elapsed();
        // The holder is killed in every case, so a lock that is never released does not outlive
        // the test.
        holder.kill();
        holder.waitForFinished();
        // holdMs of -1 is the row whose lock is never released.
        if (holdMs >= 0) {
            QCOMPARE(message, QStringLiteral("(no error)"));
            // elapsed must be at least half the hold, 500 ms for a 1000 ms hold, which shows the
            // call waited instead of failing at once.
            QVERIFY2(elapsed >= holdMs / 2, qPrintable(QString::number(elapsed)));
            QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 1);
        } else {
            QVERIFY2(message.contains(QStringLiteral("正被另一个程序使用")), qPrintable(message));
            QVERIFY(message.contains(QFileInfo(path()).absoluteFilePath()));
            // It waited before it gave up (how much longer is the machine's).
            QVERIFY2(elapsed >= Connection::busyTimeoutMs - 500, qPrintable(QString::number(elapsed)));
        }
    }

    // A file that can be read but not written says what stands in the way,
    // where the engine would only say it cannot open a file.
    void unwritableSurroundingsAreNamed_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("words");
        QTest::newRow("journal cannot be made beside the file") << "journal" << "这个文件夹不允许写入";
        QTest::newRow("file opens for reading only") << "read-only open" << "是只读的";
        QTest::newRow("folder without write permission") << "folder" << "这个文件夹不允许写入";
        QTest::newRow("read-only file") << "file" << "是只读的";
    }
    void unwritableSurroundingsAreNamed()
    {
        QFETCH(QString, problem);
        QFETCH(QString, words);
        // geteuid is 0 for the superuser, whom permissions do not hold back.
        if ((problem == "folder" || problem == "file") && ::geteuid() == 0)
            QSKIP("permissions do not hold back the superuser; the stand-in rows cover this");
        const QString folder = dir.path();
        // The optional keeps the VFS swap in force until the end of the slot and undoes it on
        // return.
        std::optional<StandInFileSystem> standIn;
        if (problem == "journal")
            standIn.emplace(StandInFileSystem::NoJournal);
        else if (problem == "read-only open")
            standIn.emplace(StandInFileSystem::ReadOnlyFile);
        else if (problem == "folder")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        else
            QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner));
        Connection db(path(), key);
        const QString read = engineMessageOf([&] { db.query(QStringLiteral("SELECT count(*) FROM t")); });
        const QString write = engineMessageOf([&] { db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")); });
        // Permissions are restored before the checks, so a failing check still leaves the
        // temporary folder removable.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
        // Reading works in every row; only the write is refused.
        QCOMPARE(read, QStringLiteral("(no error)"));
        QVERIFY2(write.contains(words), qPrintable(write));
        // The message names the file when the file is read-only and the folder otherwise.
        QVERIFY2(write.contains(QDir::toNativeSeparators(words == "是只读的" ? QFileInfo(path()).absoluteFilePath() : folder)),
                 qPrintable(write));
    }

    // Once the user has put right what kept the file from being written,
    // the next save works, without a restart of the program.
    void aWriteWorksAgainOnceThePlaceIsPutRight_data()
    {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("words");
        QTest::newRow("file write-protected") << "read-only" << "是只读的";
        QTest::newRow("folder renamed") << "folder renamed" << "被移走、改名或删除";
        QTest::newRow("file deleted, then put back") << "file deleted" << "被移走、改名或删除";
    }
    void aWriteWorksAgainOnceThePlaceIsPutRight()
    {
        QFETCH(QString, problem);
        QFETCH(QString, words);
        // A second temporary folder with an office subfolder, so the folder holding the file can
        // itself be renamed.
        QTemporaryDir place;
        QDir parent(place.path());
        QVERIFY(parent.mkdir(QStringLiteral("office")));
        const QString file = place.filePath(QStringLiteral("office/Data.dx"));
        const QString aside = place.filePath(QStringLiteral("Data.dx.aside"));
        // Copies the fixture's fresh file, so table t exists and is empty.
        QVERIFY(QFile::copy(path(), file));
        std::optional<StandInFileSystem> standIn;
        if (problem == "read-only")
            standIn.emplace(StandInFileSystem::ReadOnlyFile);
        Connection db(file, key);
        // The first query opens the file while everything is still in place.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 0);
        if (problem == "folder renamed")
            QVERIFY(parent.rename(QStringLiteral("office"), QStringLiteral("office-old")));
        if (problem == "file deleted")
            QVERIFY(QFile::copy(file, aside) && QFile::remove(file));

        const auto insert = [&] { db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('x')")); };
        const QString refused = engineMessageOf(insert);
        QVERIFY2(refused.contains(words), qPrintable(refused));
        QVERIFY2(refused.contains(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())), qPrintable(refused));

        if (problem == "read-only")
            StandInFileSystem::putRight();
        if (problem == "folder renamed")
            QVERIFY(parent.rename(QStringLiteral("office-old"), QStringLiteral("office")));
        if (problem == "file deleted")
            QVERIFY(QFile::rename(aside, file));
        // The same Connection, not a new one, must now insert without error.
        QCOMPARE(engineMessageOf(insert), QStringLiteral("(no error)"));
        // Closing and then reading with a second Connection shows that the row reached the file.
        db.close();
        Connection reader(file, key);
        QCOMPARE(reader.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 1);
    }

    // A full disk is told in words with what to do, and the save stores
    // nothing. The page limit stands in for the disk.
    void aFullDiskIsNamed()
    {
        Connection db(path(), key);
        // Setting max_page_count to the current page count leaves no room for new pages. The 200
        // rows of 4000 hex characters each need new pages at once.
        const int pages = db.query(QStringLiteral("PRAGMA page_count")).value(0, 0).toInt();
        db.query(QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
        const QString refused = engineMessageOf([&] {
            Transaction unit(db);
            for (int i = 0; i < 200; ++i)
                db.execute(QStringLiteral("INSERT INTO t (a) VALUES (hex(randomblob(2000)))"));
            unit.commit();
        });
        QVERIFY2(refused.contains(QStringLiteral("磁盘已满")), qPrintable(refused));
        QVERIFY2(refused.contains(QStringLiteral("腾出空间")), qPrintable(refused));
        // None of the unit's rows stays, so the count is still 0.
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 0);
    }

    // When the engine rolls the whole transaction back inside an inner
    // unit, the outer unit's later statements must not land one by one: they
    // fail, and so does its commit, and nothing is stored.
    void aUnitRolledBackByTheEngineStoresNothing()
    {
        Connection db(path(), key);
        // RAISE(ROLLBACK) in the trigger ends the whole transaction, not only the inner unit.
        db.execute(QStringLiteral("CREATE TRIGGER give_up AFTER INSERT ON t WHEN NEW.a = 'fatal' "
                                  "BEGIN SELECT RAISE(ROLLBACK, '整体撤销'); END"));
        QString failure;
        try {
            Transaction outer(db);
            db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('first half')"));
            try {
                Transaction inner(db);
                db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('fatal')"));
                inner.commit();
            } catch (const DbError &) {
            }
            db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('second half')"));
            outer.commit();
        } catch (const DbError &error) {
            failure = error.message();
        }
        // The failure caught is the outer unit's, raised by its later statement or its commit.
        QVERIFY2(failure.contains(QStringLiteral("撤销")), qPrintable(failure));
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 0);
        // The connection is usable again once the unit has ended.
        db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('later')"));
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 1);
    }

    // Units of work combine: a unit inside a running transaction lands or
    // goes with its own statements, and the outer one decides for all.
    void transactionsNest()
    {
        Connection db(path(), key);
        {
            Transaction outer(db);
            db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('outer')"));
            try {
                Transaction inner(db);
                db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('inner, undone')"));
                // The failing statement throws before inner.commit, so this inner unit ends
                // uncommitted and its insert is undone while 'outer' stays.
                db.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)"));
                inner.commit();
            } catch (const DbError &) {
            }
            {
                Transaction inner(db);
                db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('inner, kept')"));
                inner.commit();
            }
            // Both inner units have ended, yet the outer transaction is still open.
            QVERIFY(db.inTransaction());
            outer.commit();
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.query(QStringLiteral("SELECT group_concat(a, '|') FROM t")).value(0, 0).toString(),
                 QStringLiteral("outer|inner, kept"));
    }

    void uncommittedTransactionLeavesNothing()
    {
        Connection db(path(), key);
        try {
            Transaction transaction(db);
            db.execute(QStringLiteral("INSERT INTO t (a) VALUES ('half')"));
            // The missing table throws before commit, so the unit ends uncommitted and the 'half'
            // row is dropped.
            db.execute(QStringLiteral("INSERT INTO nowhere VALUES (1)"));
            transaction.commit();
        } catch (const DbError &) {
        }
        QCOMPARE(db.query(QStringLiteral("SELECT count(*) FROM t")).value(0, 0).toInt(), 0);
    }
};

// QTEST_APPLESS_MAIN makes no application object; these tests use no widgets.
QTEST_APPLESS_MAIN(TestConnection)
#include "tst_connection.moc"
