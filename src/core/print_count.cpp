/*
 * Builds the statements that count receipt prints, keep the largest bill number printed and list
 * bills for a batch print, plus the WHERE pieces those lists are read under. Each condition starts
 * with a space and WHERE, so listQuery can append one straight after the table name.
 */
#include "core/print_count.h"

#include <QStringList>

namespace printCount {

namespace {
// "k1,k2,...": the keys of an IN list.
SqlText keyList(const QList<qint64> &keys)
{
    // Each key is followed by a comma, and chop(1) drops the last one: keys 4 and 7 give "4,7".
    SqlText list;
    for (const qint64 key : keys)
        list << key << u",";
    return list.chop(1);
}
} // namespace

QString raiseStatement(const QList<qint64> &checkedBills, qint64 currentBill)
{
    SqlText sql(u"UPDATE 单据明细 SET Prn_Count=IFNULL(Prn_Count,0)+1 WHERE (IDS");
    // With no checked bills only the current bill is counted, as IDS=key rather than an IN list.
    if (checkedBills.isEmpty())
        return sql << u"=" << currentBill << u")";
    return sql << u" IN (" << keyList(checkedBills) << u"))";
}

QString keepPrintedNumberStatement(qint64 number)
{
    // Row 1 always receives the larger of the stored maximum and this number, so printing 12 after
    // 15 leaves 15.
    return SqlText(u"INSERT OR REPLACE INTO 已打印单号 (IDS,最大单号) VALUES (1,MAX(IFNULL((SELECT MAX(最大单号) FROM 已打印单号),0),")
           << number << u"))";
}

QString printedNumberQuery()
{
    return QStringLiteral("SELECT MAX(最大单号) AS N FROM 已打印单号");
}

QString keepsPrintedNumberQuery()
{
    return QStringLiteral("SELECT count(*) AS N FROM sqlite_master WHERE type='table' AND name='已打印单号'");
}

QString listQuery(const SqlText &condition)
{
    return SqlText(u"SELECT IDS, 住址, 租户姓名, 添加日期, 合计金额, 单号, IFNULL(Prn_Count,0) AS Prn_Count from 单据明细 ")
           << condition << u" ORDER BY 添加日期,住址";
}

SqlText notPrintedCondition()
{
    return SqlText(u" WHERE (IFNULL(Prn_Count,0)<=0)");
}

SqlText billCondition(qint64 key)
{
    return SqlText(u" WHERE (IDS=") << key << u")";
}

SqlText billsCondition(const QList<qint64> &keys)
{
    return SqlText(u" WHERE (IDS in(") << keyList(keys) << u"))";
}

SqlText billsInNumberOrder(const QList<qint64> &keys)
{
    return billsCondition(keys) << u" ORDER BY 单号";
}

SqlText addedWithin(int days)
{
    // The cutoff keeps the time of day, so 3 counts back from this moment, not from midnight.
    return SqlText(u" WHERE (julianday(添加日期)>=julianday(NOW())-") << days << u")";
}

} // namespace printCount
