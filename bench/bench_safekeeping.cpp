// Times the copies of the file and the change log on a copy of the large
// file, beside a plain file copy and the engine's own C API:
//   bench_safekeeping [folder]
// A checked copy (online backup, quick check, row counts) against
// `cp` of the same file; then the change log with 500,000 rows, read
// under the window's filters.

#include "bench_support.h"
#include "c_api_reader.h"
#include "core/change_log_query.h"
#include "core/data_module.h"
#include "platform/db/connection.h"
#include "platform/db/date_text.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int logRows = 500000;

void printPlan(const QString &what, const QString &sql)
{
    const Snapshot plan = benchConnection().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (int row = 0; row < plan.rowCount(); ++row)
        std::printf("  plan of %s: %s\n", qPrintable(what), qPrintable(plan.value(row, plan.columnCount() - 1).toString()));
}

void removeCopies(const QString &folder)
{
    QDir(folder).removeRecursively();
}

// Two years of writes by five users, as the program logs them.
void fillTheLog(Connection &db, const QDateTime &now)
{
    const int have = db.query(QStringLiteral("SELECT count(*) FROM LOGS")).value(0, 0).toInt();
    const QStringList users = {QStringLiteral("管理员"), QStringLiteral("王会计"), QStringLiteral("李出纳"),
                               QStringLiteral("张三"), QStringLiteral("赵六")};
    const QStringList tables = {QStringLiteral("单据明细"), QStringLiteral("单据明细"), QStringLiteral("单据明细"),
                                QStringLiteral("房屋资料"), QStringLiteral("租户资料"), QStringLiteral("收款人")};
    const QStringList types = {QStringLiteral("添加"), QStringLiteral("修改"), QStringLiteral("删除")};
    Transaction unit(db);
    const qint64 span = qint64(730) * 24 * 3600;
    for (int i = have; i < logRows; ++i) {
        const QDateTime at = now.addSecs(-span + span * i / logRows);
        const QString message = QStringLiteral("UPDATE 单据明细 SET 电费本月读数=%1,电费实用=%2,电费金额=%3,合计金额=%4,"
                                               "备注='第%5号' WHERE IDS=%6")
                                    .arg(3000 + i % 997)
                                    .arg(i % 300)
                                    .arg(i % 300 * 0.62, 0, 'f', 2)
                                    .arg(1800 + i % 500)
                                    .arg(i)
                                    .arg(i % 240000);
        db.execute(QStringLiteral("INSERT INTO LOGS (Log_date,Log_username,Log_table,Log_msg,Log_type,Log_linkID) "
                                  "VALUES (?,?,?,?,?,?)"),
                   {dateText::dateTime(at), users[i % users.size()], tables[i % tables.size()], message,
                    types[i % types.size()], QString::number(i % 240000)});
    }
    unit.commit();
}

// 恢复 as the user runs it: the chosen copy read beside the file, the file
// as it is copied into 备份, then, with every other program held out, the
// log row, the integrity check and the rename. Beside it, what it cannot
// do without: a plain copy of the file and the engine's integrity check
// of it through the C API. How long other programs are held out is
// printed on its own.
void timeARestore(TDM1 &dm)
{
    const QString chosen = dm.backUp();
    // The page cache our connections size from the file, for both.
    const int cacheSize = benchConnection().query(QStringLiteral("PRAGMA cache_size")).value(0, 0).toInt();
    // Held open, it would keep the file each restore replaces.
    benchConnection().close();
    const QString kept = QFileInfo(chosen).fileName();
    std::vector<double> held;
    QElapsedTimer clock;
    dm.setRestoreSteps([&](Replacement::Step step) {
        if (step == Replacement::Step::Held)
            clock.start();
        if (step == Replacement::Step::InPlace)
            held.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
    const auto tidy = [&] {
        for (const QFileInfo &aside : QDir().entryInfoList({QStringLiteral("Data.dx.恢复前-*")}, QDir::Files))
            QFile::remove(aside.absoluteFilePath());
        for (const QFileInfo &copy : QDir(dm.backupFolder()).entryInfoList(QDir::Files))
            if (copy.fileName() != kept)
                QFile::remove(copy.absoluteFilePath());
    };
    const Comparison restore = compare(
        3,
        [&] {
            dm.restoreFrom(chosen, QStringLiteral("恢复前"), TDM1::KeepCurrent::CopyFirst, dm.fileIdentity());
            tidy();
        },
        [&] {
            QProcess::execute(QStringLiteral("cp"), {chosen, QStringLiteral("plain.dx")});
            {
                CApiReader plain(QByteArrayLiteral("plain.dx"), QByteArray(TDM1::databaseKey), cacheSize);
                plain.readAll(QByteArrayLiteral("PRAGMA integrity_check"));
            }
            QFile::remove(QStringLiteral("plain.dx"));
        });
    printTimings("a restore (the copy read, the file copied first, held, logged, checked, renamed), beside cp and the "
                 "engine's integrity check",
                 restore);
    std::sort(held.begin(), held.end());
    std::printf("  of which other programs were held out: median %.0f ms [%.0f – %.0f]\n", held[held.size() / 2],
                held.front(), held.back());
    dm.setRestoreSteps({});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString source = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath()).filePath(QStringLiteral("Data.dx"));
    QTemporaryDir work;
    if (!QFile::copy(source, work.filePath(QStringLiteral("Data.dx")))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    QDir::setCurrent(work.path());
    scaleFromFile();
    const qint64 bytes = QFileInfo(QStringLiteral("Data.dx")).size();
    std::printf("file: %.1f MB\n", double(bytes) / (1024.0 * 1024.0));

    TDM1 dm;
    const QString copies = dm.backupFolder();
    printTimings("a checked copy (online backup, quick check, row counts), beside cp", compare(
                     3, [&] { dm.backUp(); removeCopies(copies); },
                     [&] {
                         QProcess::execute(QStringLiteral("cp"), {QStringLiteral("Data.dx"), QStringLiteral("plain.dx")});
                         QFile::remove(QStringLiteral("plain.dx"));
                     }));

    timeARestore(dm);

    const QDateTime now = QDateTime(QDate(2026, 12, 13), QTime(18, 0));
    fillTheLog(benchConnection(), now);
    std::printf("log rows: %d\n", benchConnection().query(QStringLiteral("SELECT count(*) FROM LOGS")).value(0, 0).toInt());
    const int cacheSize = benchConnection().query(QStringLiteral("PRAGMA cache_size")).value(0, 0).toInt();
    CApiReader capi(QByteArray(TDM1::databaseFile), QByteArray(TDM1::databaseKey), cacheSize);

    const QDate today = now.date();
    const struct {
        const char *what;
        ChangeLogFilter filter;
    } filters[] = {
        {"the last 30 days (the window's default)", {today.addDays(-30), today, {}, {}, {}}},
        {"30 days, one user and one table", {today.addDays(-30), today, QStringLiteral("王会计"), QStringLiteral("单据明细"), {}}},
        {"30 days, a bill's number in the values", {today.addDays(-30), today, {}, {}, QStringLiteral("IDS=1234")}},
        {"two years, no condition", {today.addDays(-730), today, {}, {}, {}}},
        {"two years, a text found once", {today.addDays(-730), today, {}, {}, QStringLiteral("第499999号")}},
    };
    for (const auto &f : filters) {
        const QString sql = changeLogQuery::statement(f.filter, 1000);
        printPlan(QString::fromUtf8(f.what), sql);
        dm.openChangeLog(f.filter, 1000);
        std::printf("%s: %d rows\n", f.what, dm.changeLog().recordCount());
        printTimings(f.what, compare(11, [&] { dm.openChangeLog(f.filter, 1000); }, [&] { capi.readAll(sql.toUtf8()); }));
    }
    return benchStatus();
}
