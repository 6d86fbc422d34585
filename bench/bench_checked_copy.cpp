// The program's checked copy of its file beside a keyed online backup
// alone, through the engine's C API:
//   bench_checked_copy [folder]
// Ours: the stepped online backup, the quick check of the copy read back
// from the disk, the row counts, the flush and the rename; where its time
// goes is printed step by step, each step timed alone the same way.

#include "bench_support.h"
#include "core/data_module.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlcipher/sqlite3.h>

#include <cstdio>

namespace {

sqlite3 *openKeyed(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QByteArray key = QByteArray("PRAGMA key = '") + TDM1::databaseKey + "'";
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    return db;
}

// The engine's online backup as its documentation shows it: one step.
void keyedBackup(const QByteArray &from, const QByteArray &to)
{
    QFile::remove(QString::fromUtf8(to));
    sqlite3 *source = openKeyed(from);
    sqlite3 *target = openKeyed(to);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    sqlite3_close(target);
    sqlite3_close(source);
    require(rc == SQLITE_DONE, QStringLiteral("the C API's backup failed: %1").arg(rc));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const QString data = QDir(folder).filePath(QString::fromLatin1(TDM1::databaseFile));
    if (!QFile::exists(data)) {
        std::fprintf(stderr, "no %s\n", qPrintable(data));
        return 1;
    }
    QTemporaryDir work;
    const QString file = work.filePath(QString::fromLatin1(TDM1::databaseFile));
    if (!QFile::copy(data, file)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(data));
        return 1;
    }
    TDM1 dm(file);
    const qint64 bills = [&] {
        Connection db(file, TDM1::databaseKey);
        return db.query(QStringLiteral("SELECT count(*) FROM 单据明细")).value(0, 0).toLongLong();
    }();
    std::printf("%lld bills, %.0f MB\n", bills, double(QFileInfo(file).size()) / 1e6);
    setScale(bills);
    const QByteArray reference = work.filePath(QStringLiteral("reference.dx")).toUtf8();
    // A copy that fails throws, and leaves no figure.
    const Comparison copy = compare(
        5,
        [&] {
            QDir(dm.backupFolder()).removeRecursively();
            dm.backUp();
        },
        [&] { keyedBackup(file.toUtf8(), reference); });
    printTimings("the checked copy (backup, quick check, counts, flush)", copy);

    // Its parts alone, each beside the same keyed backup.
    Connection source(file, TDM1::databaseKey, Connection::OpenMode::ExistingOnly, Connection::CacheUse::OnePass);
    const QString part = work.filePath(QStringLiteral("part.dx"));
    printTimings("  its stepped online backup",
                 compare(5, [&] { QFile::remove(part); source.copyTo(part); }, [&] { keyedBackup(file.toUtf8(), reference); }));
    printTimings("  its quick check of the copy, read back", measure(5, [&] {
                     Connection copyRead(part, TDM1::databaseKey, Connection::OpenMode::ExistingOnly,
                                         Connection::CacheUse::OnePass);
                     copyRead.query(QStringLiteral("PRAGMA quick_check(1)"));
                 }));
    return benchStatus();
}
