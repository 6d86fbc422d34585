// The month run: every let house whose rent falls due, read at once, and
// all of its new bills stored as one unit.
#include "core/bill_basis.h"
#include "core/data_module.h"

#include "platform/db/transaction.h"

MonthRunRefused::MonthRunRefused(const QString &address, const QString &reason, const QString &remedy)
    : DbError(QStringLiteral("“") + address + QStringLiteral("”的单据不能保存：\r") + reason
              + QStringLiteral("\r本月开单一张也没有保存，")
              + (remedy.isEmpty() ? QStringLiteral("请改正后再保存全部。") : remedy)),
      address_(address), reason_(reason)
{
}

// The newest bill is found through the index on (住址, 单号) and the date
// paid up to through the one on (住址, 至租金日期), so the houses are read
// in one pass without reading every bill.
QString TDM1::monthRunQuery(int days)
{
    SqlText sql(u"SELECT * FROM (SELECT h.IDS AS 房屋IDS, h.地址 AS 地址, h.目前租户 AS 目前租户,"
                u"(SELECT MAX(至租金日期) FROM 单据明细 WHERE 住址=h.地址) AS 租金交至, b.IDS AS 单据IDS");
    for (const QString &name : billBasis::carriedOverFields())
        sql << u", b." << SqlText().name(name) << u" AS " << SqlText().name(name);
    sql << u", IFNULL(b.电费本月读数,0)-IFNULL(b.电费上月读数,0) AS 电费实用,"
           u"IFNULL(b.水费本月读数,0)-IFNULL(b.水费上月读数,0) AS 水费实用,"
           u"IFNULL(b.燃气本月读数,0)-IFNULL(b.燃气上月读数,0) AS 燃气实用 "
           u"FROM 房屋资料 h LEFT JOIN 单据明细 b ON b.IDS="
        << billBasis::newestBillKeyOf(SqlText(u"h.地址"))
        << u" WHERE IFNULL(h.目前租户,'')<>'') "
           u"WHERE 租金交至 IS NULL OR julianday(租金交至)<=julianday(date(NOW()))+"
        << days << u" ORDER BY 地址";
    return sql;
}

Rows TDM1::monthRunHouses(int days)
{
    return read(monthRunQuery(days));
}

QList<TDM1::StoredBill> TDM1::saveNewBills(const QList<NewBill> &bills)
{
    static const DatePeriod period{QStringLiteral("单据明细"), QStringLiteral("租金日期"), QStringLiteral("租金日期"),
                                   QStringLiteral("至租金日期"), QStringLiteral("至租金日期")};
    QList<StoredBill> stored;
    stored.reserve(bills.size());
    Transaction unit(ADOConnection1);
    // The address, readings, period and prices were taken from the houses
    // and the bills the run read; a house renamed since, or a bill added,
    // deleted or changed, would make them wrong.
    QList<NewBillBasis> bases;
    bases.reserve(bills.size());
    for (const NewBill &bill : bills)
        bases.append(bill.basis);
    try {
        requireNewBillBases(bases);
    } catch (const StaleBasis &stale) {
        throw MonthRunRefused(stale.address(), stale.message(),
                              QStringLiteral("\r请记下输入的读数，关闭本窗口，\r重新打开本月开单。"));
    }
    for (const NewBill &bill : bills) {
        try {
            StoredBill s;
            // Keyed -1, as the bill page keys a bill being added: the log
            // rows read alike.
            s.key = saveBill(-1, bill.row, &s.number);
            requirePeriodInOrder(period, s.key);
            stored.append(s);
        } catch (const DbError &error) {
            throw MonthRunRefused(bill.address, error.message());
        }
    }
    unit.commit();
    return stored;
}
