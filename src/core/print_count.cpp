#include "core/print_count.h"

#include <QStringList>

namespace printCount {

QString raiseStatement(const QList<qint64> &checkedBills, qint64 currentBill)
{
    SqlText sql(u"UPDATE 单据明细 SET Prn_Count=IFNULL(Prn_Count,0)+1 WHERE (IDS");
    if (checkedBills.isEmpty())
        return sql << u"=" << currentBill << u")";
    sql << u" IN (";
    for (const qint64 key : checkedBills)
        sql << key << u",";
    return sql.chop(1) << u"))";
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
    SqlText condition(u" WHERE (IDS in(");
    for (const qint64 key : keys)
        condition << key << u",";
    return condition.chop(1) << u"))";
}

SqlText addedWithin(int days)
{
    return SqlText(u" WHERE (julianday(添加日期)>=julianday(NOW())-") << days << u")";
}

} // namespace printCount
