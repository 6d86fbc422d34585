// The month run: every let house whose rent falls due, read at once, and
// all of its new bills stored as one unit.
#include "core/data_module.h"

#include "platform/db/transaction.h"

MonthRunRefused::MonthRunRefused(const QString &address, const QString &reason)
    : DbError(QStringLiteral("“") + address + QStringLiteral("”的单据不能保存：\r") + reason
              + QStringLiteral("\r本月开单一张也没有保存，请改正后再保存全部。")),
      address_(address), reason_(reason)
{
}

// The newest bill is found through the index on (住址, 单号) and the date
// paid up to through the one on (住址, 至租金日期), so the houses are read
// in one pass without reading every bill.
QString TDM1::monthRunQuery(int days)
{
    SqlText sql(u"SELECT * FROM (SELECT h.地址 AS 地址, h.目前租户 AS 目前租户,"
                u"(SELECT MAX(至租金日期) FROM 单据明细 WHERE 住址=h.地址) AS 租金交至, b.IDS AS 单据IDS");
    for (const char16_t *field : {u"水费本月读数", u"电费本月读数", u"燃气本月读数", u"水费单价", u"电费单价", u"燃气单价",
                                  u"水费超出单价", u"电费超出单价", u"燃气超出单价", u"水费限制", u"电费限制", u"燃气限制",
                                  u"租金日期", u"至租金日期", u"SRNUM", u"房租", u"卫生费", u"电视费", u"管理费", u"网费",
                                  u"其他费用", u"备注", u"收款人", u"开票人"}) {
        const QString name = QString::fromUtf16(field);
        sql << u", b." << SqlText().name(name) << u" AS " << SqlText().name(name);
    }
    sql << u", IFNULL(b.电费本月读数,0)-IFNULL(b.电费上月读数,0) AS 电费实用,"
           u"IFNULL(b.水费本月读数,0)-IFNULL(b.水费上月读数,0) AS 水费实用,"
           u"IFNULL(b.燃气本月读数,0)-IFNULL(b.燃气上月读数,0) AS 燃气实用 "
           u"FROM 房屋资料 h LEFT JOIN 单据明细 b ON b.住址=h.地址 AND "
           u"b.单号=(SELECT MAX(单号) FROM 单据明细 WHERE 住址=h.地址) "
           u"WHERE IFNULL(h.目前租户,'')<>'') "
           u"WHERE 租金交至 IS NULL OR julianday(租金交至)<=julianday(date(NOW()))+"
        << days << u" ORDER BY 地址";
    return sql;
}

qint64 TDM1::newestBillKey(const QString &address)
{
    return read(SqlText(u"SELECT IDS FROM 单据明细 WHERE 住址=") << sqlLiteral(address)
                << u" ORDER BY 单号 DESC LIMIT 1")
        .field(QStringLiteral("IDS"))
        .asInteger();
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
    for (const NewBill &bill : bills) {
        // The readings, period and prices were carried over from the bill
        // the run read; one added or deleted since by another copy of the
        // program would be billed twice or skipped.
        if (newestBillKey(bill.address) != bill.followsBill)
            throw MonthRunRefused(bill.address, QStringLiteral("开单期间这所房屋的单据有了变动（另一处刚开过或删过单据）。"
                                                               "请关闭本窗口，重新打开本月开单。"));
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
