// Times the data module's busiest statements and the generic layers at
// their largest on an existing Data.dx, beside the engine's own C API:
//   bench_data_module [folder]
// Each figure is the median of repeated runs after one warm-up run; the C
// API reads the same statement with the same page cache size, in turns
// with ours.

#include "bench_support.h"
#include "c_api_reader.h"
#include "core/data_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Closes before opening, so each timed run runs the dataset's statement and reads its rows again.
void reopen(Dataset &dataset)
{
    dataset.close();
    dataset.open();
}

// The dataset and the C API baseline read this same text, so the two figures cover one statement.
const QString allBills = QStringLiteral("SELECT * FROM 单据明细");

// Memory first, while only our connection has read the bill table: the
// page cache's growth, then what the rows themselves take.
void allBillsMemory(Connection &connection, Dataset &bills)
{
    const double before = residentMb();
    // Reads every page of the bill table and keeps no row.
    connection.query(QStringLiteral("SELECT sum(length(合计大写)) FROM 单据明细"));
    // The gap from before is what the page cache grew by, since that query keeps no rows.
    const double cached = residentMb();
    QElapsedTimer timer;
    timer.start();
    // The first load is timed once with a plain timer, because measure reports a median after a
    // warm-up and would hide this cold figure.
    bills.open();
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    const double loaded = residentMb();
    std::printf("all bills into a dataset: %d rows; VmRSS %.1f MB -> %.1f MB with the table's pages cached "
                "(+%.1f MB) -> %.1f MB with the rows (+%.1f MB; page cache not released); first load %.0f ms\n",
                bills.recordCount(), before, cached, cached - before, loaded, loaded - cached, firstMs);
}

void localSorts(Dataset &bills)
{
    const struct {
        const char *what;
        const char *field;
    } sorts[] = {{"local sort of all bills by 住址 (text)", "住址"},
                 {"local sort of all bills by 合计大写 (text)", "合计大写"},
                 {"local sort of all bills by 添加日期 (text, rarely repeats)", "添加日期"},
                 {"local sort of all bills by 合计金额 (number)", "合计金额"},
                 {"local sort of all bills by 单号 (integer)", "单号"}};
    for (const auto &sort : sorts) {
        const QString field = QString::fromUtf8(sort.field);
        // The second callable clears the index between runs, so every run sorts from the unsorted
        // order instead of finding the last sort in place.
        printTimings(sort.what, measure(7, [&] { bills.setLocalIndex({field, false, false}); },
                                  [&] { bills.clearLocalIndex(); }));
    }
    // The locates below then run on the dataset without a local index.
    bills.clearLocalIndex();
}

void locates(Dataset &bills)
{
    // The dataset needs at least one row here, or last is -1; the found cases look for the last
    // row's values while each run starts from first().
    const int last = bills.recordCount() - 1;
    const QString address = bills.fieldAt(last, bills.fieldIndex(QStringLiteral("住址"))).asString();
    const QString words = bills.fieldAt(last, bills.fieldIndex(QStringLiteral("合计大写"))).asString();
    const QString number = bills.fieldAt(last, bills.fieldIndex(QStringLiteral("单号"))).asString();
    const QString total = bills.fieldAt(last, bills.fieldIndex(QStringLiteral("合计金额"))).asString();
    const struct {
        const char *what;
        const char *field;
        QString value;
        Dataset::LocateOptions options;
    } cases[] = {
        {"locate 住址 (text, not found)", "住址", QStringLiteral("无此地址"), {}},
        {"locate 合计大写 (text, last row's, any case)", "合计大写", words, {false, true}},
        {"locate 住址 (text, partial key)", "住址", address.left(3), {true, false}},
        {"locate 单号 (integer, last row)", "单号", number, {}},
        {"locate 合计金额 (real, last row's)", "合计金额", total, {}},
    };
    for (const auto &c : cases) {
        const QString field = QString::fromUtf8(c.field);
        // Returning to the first record before each run gives every search the same starting
        // point.
        printTimings(c.what, measure(9, [&] { bills.locate(field, c.value, c.options); }, [&] { bills.first(); }));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The folder becomes the current directory, so TDM1 and the C API reader both open
    // TDM1::databaseFile by its bare name.
    if (argc > 1)
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    scaleFromFile();

    // Connection open and the payee register are timed once, not as a median.
    QElapsedTimer first;
    first.start();
    TDM1 dm;
    AppState state;
    dm.setState(&state);
    dm.payeeRegister().open();
    std::printf("%-46s %9.3f ms\n", "open connection (key check) + payees", double(first.nsecsElapsed()) / 1e6);
    // The size read here is passed to the C API reader, so both sides read with the same page
    // cache.
    const int cacheSize = benchConnection().query(QStringLiteral("PRAGMA cache_size")).value(0, 0).toInt();
    std::printf("page cache: PRAGMA cache_size = %d (KiB when negative); VmRSS %.1f MB\n", cacheSize, residentMb());

    QueryDataset bills(QStringLiteral("bills"));
    bills.setConnection(&benchConnection());
    bills.setCommandText(allBills);
    // Runs before the C API reader is created, which keeps the memory figures to our connection's
    // cache and rows.
    allBillsMemory(benchConnection(), bills);

    CApiReader capi(QByteArray(TDM1::databaseFile), QByteArray(TDM1::databaseKey), cacheSize);
    // Opened so its current house gives the address that the bill list statement filters on.
    dm.houseList().open();
    const QString address = dm.houseList().field(QStringLiteral("地址")).asString();
    const QByteArray houses = TDM1::houseListQuery(false).toUtf8();
    const QByteArray housesWithDeposit = TDM1::houseListQuery(true).toUtf8();
    // Built with the data module's own query builders, so the baseline reads exactly the text the
    // datasets run.
    const QByteArray billsOfHouse = TDM1::billsOfHouseQuery(address).toUtf8();

    // Reopening ADODS2 also moves to its first house, which loads that
    // house's bills (CDS1); the baseline reads both statements.
    printTimings("reopen ADODS2 (house list + first house's bills)", compare(20, [&] { reopen(dm.houseList()); }, [&] {
               capi.readAll(houses);
               capi.readAll(billsOfHouse);
           }));
    std::printf("  %d houses\n", dm.houseList().recordCount());
    printTimings("reopen ADOF (house list, house page)",
           compare(20, [&] { reopen(dm.houseRegister()); }, [&] { capi.readAll(housesWithDeposit); }));
    printTimings("CreateDH", measure(200, [&] { dm.CreateDH(); }));
    printTimings("one house's bill list (CDS1)", compare(100, [&] {
               // Closing first makes openBillsOf load the house's bills again rather than time an
               // already-open list.
               dm.billList().close();
               dm.openBillsOf(address);
           }, [&] { capi.readAll(billsOfHouse); }));
    std::printf("  %d bills of %s\n", dm.billList().recordCount(), address.toUtf8().constData());
    printTimings("choose a house (ADODS2 move + CDS1)", measure(100, [&] {
               // Alternating between rows 0 and 1 means every run changes the current house, which
               // reloads CDS1; this needs at least two houses.
               dm.houseList().moveTo(dm.houseList().recNo() == 0 ? 1 : 0);
           }));

    printTimings("all bills into a dataset (SELECT * FROM 单据明细)",
           compare(11, [&] { reopen(bills); }, [&] { capi.readAll(allBills.toUtf8()); }));
    localSorts(bills);
    locates(bills);
    return benchStatus();
}
