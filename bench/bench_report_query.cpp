// Times the report window's query on the large file, beside the engine's
// own C API:
//   bench_report_query [folder]
// A one-month report (statement, result table, footer sums), the same
// month through a julianday() comparison that no index answers, and a
// re-sort of a twelve-month result by a title click.

#include "bench_support.h"
#include "c_api_reader.h"
#include "core/data_module.h"
#include "core/report_query.h"
#include "lists/report/report_columns.h"
#include "platform/db/date_text.h"
#include "platform/grid/footer_totals.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The date range as a julianday() comparison, which no index answers.
QString scanningStatement(const ReportConditions &c)
{
    // The dateRange clause is rebuilt as text and replaced in the statement. If that exact text
    // does not appear, QString::replace changes nothing and the statement stays indexed.
    QString sql = reportQuery::statement(c).str();
    const QString range = reportQuery::dateRange(QStringLiteral("租金日期"), c.start, c.end).str();
    sql.replace(range, QStringLiteral("julianday(租金日期) BETWEEN julianday('") + dateText::date(c.start)
                           + QStringLiteral("') AND julianday('") + dateText::date(c.end) + QStringLiteral("')"));
    return sql;
}

// EXPLAIN QUERY PLAN returns one row for each step; its last column holds the readable detail,
// which is printed.
void printPlan(const QString &what, const QString &sql)
{
    const Snapshot plan = benchConnection().query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (int row = 0; row < plan.rowCount(); ++row)
        std::printf("  plan of %s: %s\n", qPrintable(what), qPrintable(plan.value(row, plan.columnCount() - 1).toString()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    scaleFromFile();
    TDM1 dm;
    // The C API reader gets the same page cache size as the benchmark's connection, so both sides
    // read with equal caching.
    const int cacheSize = benchConnection().query(QStringLiteral("PRAGMA cache_size")).value(0, 0).toInt();
    CApiReader capi(QByteArray(TDM1::databaseFile), QByteArray(TDM1::databaseKey), cacheSize);

    // The last whole month of rental dates in the file.
    const QDate newest = dateText::parse(benchConnection()
                                             .query(QStringLiteral("SELECT MAX(租金日期) FROM 单据明细"))
                                             .value(0, 0)
                                             .toString())
                             .date();
    const QDate monthStart = QDate(newest.year(), newest.month(), 1).addMonths(-1);
    const ReportConditions month{monthStart, monthStart.addMonths(1).addDays(-1), false, {}, {}, {}, {}, {}};
    // From eleven months before monthStart up to the same end, which makes twelve whole months.
    const ReportConditions year{monthStart.addMonths(-11), month.end, false, {}, {}, {}, {}, {}};
    const std::vector<GridColumn> columns = reportColumns();
    Dataset &report = dm.reportList();

    const QString monthSql = reportQuery::statement(month);
    printPlan(QStringLiteral("one month"), monthSql);
    dm.openReport(month);
    std::printf("one month (%s to %s): %d bills\n", qPrintable(dateText::date(month.start)),
                qPrintable(dateText::date(month.end)), report.recordCount());
    // Each of the 21 rounds times our statement, result table and footer sums, then the C API
    // reading the very same SQL.
    printTimings("one-month report: statement, result table, footer sums", compare(21, [&] {
                     dm.openReport(month);
                     footerTotals(&report.snapshot(), columns);
                 }, [&] { capi.readAll(monthSql.toUtf8()); }));

    // Only five runs here, because without an index every run reads the whole table.
    const QString scanning = scanningStatement(month);
    printPlan(QStringLiteral("julianday() form"), scanning);
    printTimings("the same month through julianday(租金日期) BETWEEN, C API only",
                 measure(5, [&] { capi.readAll(scanning.toUtf8()); }));

    // Opened once before the sorts so that both of them re-sort the same twelve-month result.
    dm.openReport(year);
    std::printf("twelve months: %d bills\n", report.recordCount());
    // The second lambda is measure's before hook: it clears the sort untimed before each run, so
    // every timed run sorts from the unsorted result.
    printTimings("re-sort of the twelve-month result by 住址 (title click)", measure(11, [&] {
                     report.setLocalIndex({QStringLiteral("住址"), true, true});
                 }, [&] { report.clearLocalIndex(); }));
    printTimings("re-sort of the twelve-month result by 合计金额", measure(11, [&] {
                     report.setLocalIndex({QStringLiteral("合计金额"), true, true});
                 }, [&] { report.clearLocalIndex(); }));
    return benchStatus();
}
