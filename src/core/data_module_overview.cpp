#include "core/bill_basis.h"
#include "core/data_module.h"

#include "platform/db/app_clock.h"
#include "platform/db/date_text.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"

#include <QHash>

#include <cmath>

namespace {

// Each house once, with what the three lists ask of it. Tenants, their
// telephones and the paid-up date are read per house (the indexes on
// 租户资料.已租房号 and 单据明细 (住址, 至租金日期) answer them), so a
// house with two tenants stays one row.
SqlText houseFacts()
{
    return SqlText(u"房屋 AS (SELECT H.IDS AS IDS, H.地址 AS 地址, H.备注 AS 备注, date(H.结束日期) AS 结束日期,"
                   u" IFNULL(NULLIF(H.目前租户,''),"
                   u" (SELECT group_concat(租户名称, ',') FROM 租户资料 WHERE 已租房号=H.地址)) AS 租户,"
                   u" (SELECT group_concat(电话, ',') FROM 租户资料 WHERE 已租房号=H.地址 AND IFNULL(电话,'')<>'') AS 电话,"
                   u" (SELECT date(MAX(至租金日期)) FROM 单据明细 WHERE 住址=H.地址) AS 租金交至,"
                   u" (IFNULL(H.目前租户,'')<>'' OR EXISTS (SELECT 1 FROM 租户资料 WHERE 已租房号=H.地址)) AS 有租户"
                   u" FROM 房屋资料 H)");
}

// Whole days from today to a date column, negative when it is past.
SqlText daysFromToday(const char16_t *column)
{
    return SqlText(u"CAST(julianday(") << SqlText().name(QString::fromUtf16(column))
           << u") - julianday(date(NOW())) AS INTEGER)";
}

// Opens one of the overview's lists on its statement.
void openOn(QueryDataset &list, Connection &connection, const QString &sql)
{
    list.close();
    list.setConnection(&connection);
    list.setCommandText(sql);
    list.open();
}

// The sum and one more amount, in cents; none once either is beyond what
// cents can count.
std::optional<qint64> plusCents(std::optional<qint64> sum, double amount)
{
    const double cents = std::round(amount * 100);
    qint64 result = 0;
    constexpr double countable = 9e18; // below 2^63
    if (!sum || !(std::fabs(cents) < countable) || __builtin_add_overflow(*sum, qint64(cents), &result))
        return std::nullopt;
    return result;
}

} // namespace

// The periods since the paid-up date follow on as a new bill's would: the
// next one starts the day after the last ended and lasts as many days as
// the month it ended in. Every period that has started by today is owed.
QString TDM1::overdueQuery()
{
    return SqlText(u"WITH RECURSIVE ") << houseFacts()
           << u",\n欠租 AS (SELECT * FROM 房屋 WHERE 有租户 AND (租金交至 IS NULL OR 租金交至 < date(NOW()))),\n"
              u"期 (地址, 止, 期数) AS (SELECT 地址, 租金交至, 0 FROM 欠租 WHERE 租金交至 IS NOT NULL"
              u" UNION ALL SELECT 地址, date(止, '+' || strftime('%d', 止, 'start of month', '+1 month', '-1 day') || ' days'),"
              u" 期数+1 FROM 期 WHERE 止 < date(NOW())),\n"
              u"已开始 AS (SELECT 地址, MAX(期数) AS 期数 FROM 期 GROUP BY 地址)\n"
              u"SELECT 欠租.IDS AS IDS, 欠租.地址 AS 地址, 欠租.租户 AS 租户, 欠租.电话 AS 电话, 欠租.租金交至 AS 租金交至,"
              u" -" << daysFromToday(u"租金交至") << u" AS 欠租天数, 新单.房租 AS 房租, 新单.合计金额 AS 合计金额,"
              u" ROUND(已开始.期数 * 新单.合计金额, 2) AS 估计欠款\n"
              u"FROM 欠租 LEFT JOIN 已开始 ON 已开始.地址=欠租.地址"
              u" LEFT JOIN 单据明细 新单 ON 新单.IDS=" << billBasis::newestBillKeyOf(SqlText(u"欠租.地址"))
           << u"\nORDER BY 欠租.租金交至 IS NULL, 欠租.租金交至, 欠租.地址";
}

QString TDM1::dueSoonQuery()
{
    return SqlText(u"WITH ") << houseFacts()
           << u"\nSELECT IDS, 地址, 租户, 电话, '交租' AS 到期事项, 租金交至 AS 到期日期, " << daysFromToday(u"租金交至")
           << u" AS 剩余天数 FROM 房屋 WHERE 有租户 AND 租金交至 BETWEEN date(NOW()) AND date(NOW(),'+30 days')\n"
              u"UNION ALL SELECT IDS, 地址, 租户, 电话, '合同结束', 结束日期, " << daysFromToday(u"结束日期")
           << u" FROM 房屋 WHERE 有租户 AND 结束日期 BETWEEN date(NOW()) AND date(NOW(),'+60 days')\n"
              u"ORDER BY 剩余天数, 地址";
}

QString TDM1::vacantQuery()
{
    return SqlText(u"WITH ") << houseFacts()
           << u"\nSELECT IDS, 地址, 租金交至 AS 空置自, MAX(0, -" << daysFromToday(u"租金交至")
           << u") AS 空置天数, 备注 FROM 房屋 WHERE NOT 有租户 ORDER BY 空置自 IS NULL, 空置自, 地址";
}

QString TDM1::houseCountQuery()
{
    return SqlText(u"SELECT count(*) AS 房屋, IFNULL(SUM(IFNULL(目前租户,'')<>'' OR EXISTS "
                   u"(SELECT 1 FROM 租户资料 WHERE 已租房号=房屋资料.地址)),0) AS 已租 FROM 房屋资料");
}

// Each total is summed in whole cents: every stored amount is kept to the
// cent, and integers add up exactly. Both stored date forms compare
// correctly with a bare day as the bounds.
QString TDM1::monthlyTotalsQuery(const QDate &from, const QDate &until)
{
    return SqlText(u"SELECT substr(租金日期,1,7) AS 月份, SUM(CAST(ROUND(合计金额*100) AS INTEGER)) AS 分 FROM 单据明细"
                   u" WHERE 租金日期 >= ")
           << sqlLiteral(dateText::date(from)) << u" AND 租金日期 < " << sqlLiteral(dateText::date(until))
           << u" GROUP BY 月份";
}

QString TDM1::consumptionQuery(const QString &address)
{
    return SqlText(u"SELECT 单号, 租金日期, 至租金日期,"
                   u" IFNULL(电费本月读数,0)-IFNULL(电费上月读数,0) AS 电费实用,"
                   u" IFNULL(水费本月读数,0)-IFNULL(水费上月读数,0) AS 水费实用,"
                   u" IFNULL(燃气本月读数,0)-IFNULL(燃气上月读数,0) AS 燃气实用"
                   u" FROM 单据明细 WHERE 住址=")
           << sqlLiteral(address) << u" ORDER BY 租金日期, 单号";
}

TDM1::OverviewFigures TDM1::openOverview()
{
    const struct {
        QueryDataset *list;
        QString sql;
    } lists[] = {{&CDSOverdue, overdueQuery()}, {&CDSDueSoon, dueSoonQuery()}, {&CDSVacant, vacantQuery()}};
    try {
        for (const auto &l : lists)
            openOn(*l.list, ADOConnection1, l.sql);
    } catch (const DbError &) {
        for (const auto &l : lists)
            l.list->close();
        throw;
    }

    OverviewFigures figures;
    const Rows houses = read(houseCountQuery());
    figures.houses = houses.field(QStringLiteral("房屋")).asInteger();
    figures.let = houses.field(QStringLiteral("已租")).asInteger();
    figures.vacant = figures.houses - figures.let;
    const Snapshot &overdue = CDSOverdue.snapshot();
    figures.overdue = overdue.rowCount();
    const int owed = overdue.columnIndex(QStringLiteral("估计欠款"));
    for (int row = 0; row < overdue.rowCount(); ++row)
        figures.owedCents = plusCents(figures.owedCents, overdue.value(row, owed).toDouble());

    const QDate today = AppClock::now().date();
    const QList<MonthTotal> months = monthlyTotals(QDate(today.year(), today.month(), 1), 2);
    figures.lastMonthCents = months.value(0).cents;
    figures.thisMonthCents = months.value(1).cents;
    return figures;
}

QList<TDM1::MonthTotal> TDM1::monthlyTotals(const QDate &lastMonth, int months)
{
    const QDate last(lastMonth.year(), lastMonth.month(), 1);
    const QDate first = last.addMonths(1 - months);
    const Rows billed = read(monthlyTotalsQuery(first, last.addMonths(1)));
    QHash<QString, qint64> byMonth;
    for (int row = 0; row < billed.count(); ++row)
        byMonth.insert(billed.field(row, QStringLiteral("月份")).asString(),
                       billed.field(row, QStringLiteral("分")).asInteger());
    QList<MonthTotal> totals;
    for (QDate month = first; month <= last; month = month.addMonths(1))
        totals.append({month, byMonth.value(month.toString(QStringLiteral("yyyy-MM")))});
    return totals;
}

QList<TDM1::BillUse> TDM1::consumptionOf(const QString &address)
{
    const Rows bills = read(consumptionQuery(address));
    QList<BillUse> uses;
    for (int row = 0; row < bills.count(); ++row) {
        const auto f = [&](const char16_t *name) { return bills.field(row, QString::fromUtf16(name)); };
        uses.append({f(u"单号").asInteger(), f(u"租金日期").asDateTime().date(), f(u"至租金日期").asDateTime().date(),
                     f(u"电费实用").asFloat(), f(u"水费实用").asFloat(), f(u"燃气实用").asFloat()});
    }
    return uses;
}
