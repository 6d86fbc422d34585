// Times the overview on a copy of a large Data.dx (2,000 houses, 240,000
// bills), in the real main window (offscreen), beside the engine's C API
// running the same statements:
//   bench_overview [folder]
// Prints each list's query plan first: every list must find a house's
// bills and tenants through an index, never by reading all bills.

#include "bench_support.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "pages/overview/overview_page.h"
#include "platform/db/app_clock.h"
#include "platform/db/connection.h"
#include "window/main_form.h"
#include "window_bench.h"

#include <cstdio>
#include <string>

namespace {

constexpr int runs = 20;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

void printPlan(const char *what, const QString &sql)
{
    std::printf("plan of %s:\n", what);
    const Snapshot plan = benchConnection().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (int row = 0; row < plan.rowCount(); ++row)
        std::printf("    %s\n", qPrintable(plan.value(row, plan.columnCount() - 1).toString()));
}

} // namespace

int main(int argc, char **argv)
{
    // The C API's NOW() answers this moment: both sides read the same rows.
    AppClock::setFixed(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    WindowBench bench(argc, argv, rights::Login | rights::Reports);
    if (!bench.copied)
        return 1;
    TDM1 &dm = bench.dm;
    TMFormX12 &form = bench.form;
    CApiReader &capi = *bench.capi;
    OverviewPage &page = *form.TabSheet6;

    const QDate today = AppClock::now().date();
    const QDate thisMonth(today.year(), today.month(), 1);
    const struct {
        const char *name;
        QString sql;
    } statements[] = {
        {"欠租", TDM1::overdueQuery()},
        {"即将到期", TDM1::dueSoonQuery()},
        {"空置", TDM1::vacantQuery()},
        {"house counts", TDM1::houseCountQuery()},
        {"this and last month", TDM1::monthlyTotalsQuery(thisMonth.addMonths(-1), thisMonth.addMonths(1))},
        {"24 months", TDM1::monthlyTotalsQuery(thisMonth.addMonths(-23), thisMonth.addMonths(1))},
    };
    for (const auto &s : statements)
        printPlan(s.name, s.sql);
    const QString address = dm.houseRegister().field(QStringLiteral("地址")).asString();
    printPlan("a house's consumption", TDM1::consumptionQuery(address));

    const TDM1::OverviewFigures f = dm.openOverview();
    const qint64 owed = f.owedCents.value_or(0); // every total of the file is kept to the cent
    std::printf("%lld houses, %lld let, %lld vacant, %lld overdue owing %lld.%02lld, this month %lld.%02lld, "
                "last month %lld.%02lld; %d due soon\n",
                f.houses, f.let, f.vacant, f.overdue, owed / 100, owed % 100, f.thisMonthCents / 100,
                f.thisMonthCents % 100, f.lastMonthCents / 100, f.lastMonthCents % 100, dm.dueSoonList().recordCount());

    const auto sameStatements = [&](std::initializer_list<int> which) {
        return [&, which] {
            for (int i : which)
                capi.readAll(utf8(statements[i].sql));
        };
    };
    printTimings("lists and figures (openOverview)", compare(runs, [&] { dm.openOverview(); }, sameStatements({0, 1, 2, 3, 4})));
    for (int i = 0; i < 5; ++i)
        printTimings((std::string("  engine alone: ") + statements[i].name).c_str(), measure(runs, sameStatements({i})));
    printTimings("24 monthly totals", compare(runs, [&] { dm.monthlyTotals(today, 24); }, sameStatements({5})));
    const QByteArray consumption = utf8(TDM1::consumptionQuery(address));
    printTimings("a house's consumption", compare(runs, [&] { dm.consumptionOf(address); }, [&] { capi.readAll(consumption); }));
    form.show();
    form.SetLVButton(5);
    QApplication::processEvents();
    printTimings("page refresh: lists, figures, monthly chart",
                 compare(runs, [&] { page.refresh(); QApplication::processEvents(); },
                         sameStatements({0, 1, 2, 3, 4, 5})));
    printTimings("a house's chart on show", measure(runs, [&] { page.showUseOf(address); QApplication::processEvents(); }));
    return benchStatus();
}
