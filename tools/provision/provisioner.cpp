/*
 * Inserts houses, tenants, payees and bills into the data file with parameterized INSERT
 * statements, writing dates as the program's date text and absent values as NULL. Each add() pairs
 * a column list with a value list in the same order and returns the new row's id.
 */
#include "provision/provisioner.h"

#include "platform/db/connection.h"
#include "platform/db/date_text.h"
#include "platform/db/sql_text.h"

#include <QStringList>

namespace provision {
namespace {

// No date is NULL.
QVariant date(const QDate &day)
{
    // An invalid QDate, such as a default-constructed one, is stored as NULL.
    return day.isValid() ? QVariant(dateText::date(day)) : QVariant();
}

QVariant dateTime(const QDateTime &moment)
{
    // dateTimeOmitMidnight drops a midnight time, so a bill issued at the start of a day keeps
    // only the date.
    return moment.isValid() ? QVariant(dateText::dateTimeOmitMidnight(moment)) : QVariant();
}

QString insert(const char *table, const QStringList &fields)
{
    SqlText sql(u"INSERT INTO ");
    sql.name(QString::fromUtf8(table)) << u" (";
    SqlText places;
    for (const QString &field : fields) {
        sql.name(field) << u",";
        places << u"?,";
    }
    // chop(1) drops the trailing comma of each list, so fields a and b give INSERT INTO table
    // (a,b) VALUES (?,?), with the names written as name() writes them.
    return sql.chop(1) << u") VALUES (" << places.chop(1) << u")";
}

} // namespace

qint64 Provisioner::run(const QString &sql, const QList<QVariant> &values)
{
    db_.execute(sql, values);
    // The id is read right after execute on the same connection, so it is the id of the row just
    // inserted.
    return db_.lastInsertId();
}

qint64 Provisioner::add(const House &h)
{
    return run(insert("房屋资料", {"地址", "目前租户", "起租日期", "结束日期", "押金", "备注"}),
               {h.address, h.tenants, date(h.leaseStart), date(h.leaseEnd), h.deposit, h.remark});
}

qint64 Provisioner::add(const Tenant &t)
{
    return run(insert("租户资料", {"租户名称", "身份证号", "籍贯", "电话", "QQEmail", "工作单位", "已租房号", "备注"}),
               {t.name, t.idCard, t.nativePlace, t.phone, t.qqEmail, t.employer, t.rentedHouse, t.remark});
}

qint64 Provisioner::add(const Payee &p)
{
    return run(insert("收款人", {"收款人", "PASS", "QXII", "备注"}), {p.name, p.password, p.rights, p.remark});
}

qint64 Provisioner::add(const Bill &b)
{
    QStringList fields{"单号", "住址", "租户姓名", "租金日期", "至租金日期", "添加日期"};
    QList<QVariant> values{b.number, b.address, b.tenants, dateTime(b.periodStart), dateTime(b.periodEnd),
                           dateTime(b.issued)};
    const struct {
        const char *prefix;
        const Meter &meter;
    } meters[] = {{"水费", b.water}, {"电费", b.electricity}, {"燃气", b.gas}};
    // Each meter adds six columns under its prefix, in the same order on both lists; with the six
    // leading and thirteen trailing columns, a bill fills 37 columns.
    for (const auto &[prefix, meter] : meters) {
        const QString p = QString::fromUtf8(prefix);
        fields << p + "上月读数" << p + "本月读数" << p + "单价" << p + "限制" << p + "超出单价" << p + "金额";
        values << meter.last << meter.current << meter.price << meter.limit << meter.overPrice << meter.amount;
    }
    fields << "房租" << "卫生费" << "电视费" << "管理费" << "网费" << "其他费用" << "合计金额"
           << "合计大写" << "SRNUM" << "开票人" << "收款人" << "备注" << "Prn_Count";
    // The total goes in as the panel writes it: with two decimals.
    values << b.rent << b.sanitation << b.television << b.management << b.internet << b.other
           << QString::number(b.total, 'f', 2) << b.totalInWords << b.rounding << b.issuer << b.payee
           << b.remark << (b.printCount ? QVariant(*b.printCount) : QVariant());
    return run(insert("单据明细", fields), values);
}

} // namespace provision
