// What a bill being written was prepared from, read again inside its save:
// a form open in one copy of the program must not store what another copy
// has made stale meanwhile.
#include "core/bill_basis.h"
#include "core/data_module.h"

#include <QHash>

#include <algorithm>

namespace billBasis {

SqlText newestBillKeyOf(const SqlText &addressExpression)
{
    return SqlText(u"(SELECT IDS FROM 单据明细 WHERE 住址=")
           << addressExpression << u" AND 单号 IS NOT NULL ORDER BY 单号 DESC, IDS DESC LIMIT 1)";
}

const QStringList &carriedOverFields()
{
    static const QStringList fields{
        QStringLiteral("水费本月读数"), QStringLiteral("电费本月读数"), QStringLiteral("燃气本月读数"),
        QStringLiteral("水费单价"),     QStringLiteral("电费单价"),     QStringLiteral("燃气单价"),
        QStringLiteral("水费超出单价"), QStringLiteral("电费超出单价"), QStringLiteral("燃气超出单价"),
        QStringLiteral("水费限制"),     QStringLiteral("电费限制"),     QStringLiteral("燃气限制"),
        QStringLiteral("租金日期"),     QStringLiteral("至租金日期"),   QStringLiteral("SRNUM"),
        QStringLiteral("房租"),         QStringLiteral("卫生费"),       QStringLiteral("电视费"),
        QStringLiteral("管理费"),       QStringLiteral("网费"),         QStringLiteral("其他费用"),
        QStringLiteral("备注"),         QStringLiteral("收款人"),       QStringLiteral("开票人")};
    return fields;
}

const QStringList &figureFields()
{
    static const QStringList fields = [] {
        QStringList list;
        for (const char *utility : {"水费", "电费", "燃气"})
            for (const char *part : {"上月读数", "本月读数", "单价", "超出单价", "限制", "金额"})
                list << QString::fromUtf8(utility) + QString::fromUtf8(part);
        return list + QStringList{QStringLiteral("房租"),     QStringLiteral("卫生费"),   QStringLiteral("电视费"),
                                  QStringLiteral("管理费"),   QStringLiteral("网费"),     QStringLiteral("其他费用"),
                                  QStringLiteral("SRNUM"),    QStringLiteral("合计金额"), QStringLiteral("合计大写")};
    }();
    return fields;
}

} // namespace billBasis

BillAsRead BillAsRead::of(qint64 key, const QStringList &names,
                          const std::function<FieldValue(const QString &)> &value)
{
    BillAsRead bill{key, {}};
    if (key <= 0)
        return bill;
    bill.fields.reserve(names.size());
    for (const QString &name : names)
        bill.fields.append({name, value(name).value()});
    return bill;
}

namespace {

// Exactly the value read before: a number as the same number, a text as
// the same text, NULL as NULL.
bool sameValue(const QVariant &before, const QVariant &now)
{
    if (before.isNull() || now.isNull())
        return before.isNull() == now.isNull();
    const auto isNumber = [](const QVariant &v) {
        return v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    };
    if (isNumber(before) && isNumber(now))
        return before.toDouble() == now.toDouble();
    return before.typeId() == now.typeId() && before == now;
}

// The fields of the bill as read that the file now holds otherwise, from
// a row of `stored`, which carries them under their own names.
QStringList changedFields(const BillAsRead &asRead, const Rows &stored, int row)
{
    QStringList changed;
    for (const auto &[name, value] : asRead.fields)
        if (!sameValue(value, stored.field(row, name).value()))
            changed << name;
    return changed;
}

QString quoted(const QString &text)
{
    return QStringLiteral("“") + text + QStringLiteral("”");
}

// "“电费本月读数”“至租金日期”", the first three, then "等".
QString fieldNames(const QStringList &names)
{
    QString list;
    for (const QString &name : names.mid(0, 3))
        list += quoted(name);
    return names.size() > 3 ? list + QStringLiteral("等") : list;
}

// ", b.f AS f" for each field of the bill read as b.
SqlText billFieldsAsB(const QStringList &names)
{
    SqlText list;
    for (const QString &name : names)
        list << u", b." << SqlText().name(name) << u" AS " << SqlText().name(name);
    return list;
}

// Throws StaleBasis when row `row` of `now` (-1: none), the house and its
// newest bill as newBillBasisQuery reads them, differs from what the new
// bill was prepared from.
void requireUnchanged(const NewBillBasis &basis, const Rows &now, int row)
{
    // The house on a line of its own: an address can be long.
    const QString house = QStringLiteral("房屋") + quoted(basis.address) + QStringLiteral("\r");
    const auto refuse = [&](const QString &what) { throw StaleBasis(basis.address, house + what); };
    if (row < 0)
        refuse(QStringLiteral("已不在数据文件中（已被删除）。"));
    if (const QString address = now.field(row, QStringLiteral("房屋地址")).asString(); address != basis.address)
        refuse(QStringLiteral("已改名为") + quoted(address) + QStringLiteral("。"));
    if (now.field(row, QStringLiteral("最新单据")).asInteger() != basis.previous.key)
        refuse(QStringLiteral("的单据有了变动\r（另一处刚开过或删过单据）。"));
    if (const QStringList changed = changedFields(basis.previous, now, row); !changed.isEmpty())
        refuse(QStringLiteral("的上一张单据（单号 ") + now.field(row, QStringLiteral("单据单号")).asString()
               + QStringLiteral("）\r的") + fieldNames(changed) + QStringLiteral("刚在另一处改过。"));
}

} // namespace

NewBillBasis TDM1::newBillBasis(qint64 houseKey, const QString &address, const Rows &newest, int row)
{
    const qint64 previous = row < newest.count() ? newest.field(row, QStringLiteral("单据IDS")).asInteger() : 0;
    return {houseKey, address,
            BillAsRead::of(previous, billBasis::carriedOverFields(),
                           [&](const QString &name) { return newest.field(row, name); })};
}

// The houses by their keys, each with its newest bill, found through the
// index on (住址, 单号).
QString TDM1::newBillBasisQuery(const QList<qint64> &houseKeys)
{
    SqlText sql(u"SELECT h.IDS AS 房屋IDS, h.地址 AS 房屋地址, b.IDS AS 最新单据, b.单号 AS 单据单号");
    sql << billFieldsAsB(billBasis::carriedOverFields())
        << u" FROM 房屋资料 h LEFT JOIN 单据明细 b ON b.IDS=" << billBasis::newestBillKeyOf(SqlText(u"h.地址"))
        << u" WHERE h.IDS IN (";
    for (const qint64 key : houseKeys)
        sql << key << u",";
    return sql.chop(houseKeys.isEmpty() ? 0 : 1) << u")";
}

void TDM1::requireNewBillBases(const QList<NewBillBasis> &bases)
{
    for (qsizetype first = 0; first < bases.size(); first += housesPerBasisRead) {
        const QList<NewBillBasis> some = bases.mid(first, housesPerBasisRead);
        QList<qint64> keys;
        for (const NewBillBasis &basis : some)
            keys << basis.houseKey;
        const Rows now = read(newBillBasisQuery(keys));
        QHash<qint64, int> rowOfHouse;
        for (int row = 0; row < now.count(); ++row)
            rowOfHouse.insert(now.field(row, QStringLiteral("房屋IDS")).asInteger(), row);
        for (const NewBillBasis &basis : some)
            requireUnchanged(basis, now, rowOfHouse.value(basis.houseKey, -1));
    }
}

void TDM1::requireFiguresAsRead(const BillAsRead &bill, const RowValues &written)
{
    const QStringList &figures = billBasis::figureFields();
    const auto writes = [&](const QString &field) { return written.contains(field); };
    if (bill.key <= 0 || std::none_of(figures.begin(), figures.end(), writes))
        return;
    const Rows now = read(SqlText(u"SELECT b.住址 AS 住址, b.单号 AS 单号") << billFieldsAsB(figures)
                          << u" FROM 单据明细 b WHERE b.IDS=" << bill.key);
    // A bill no longer there is refused by the change itself.
    if (now.isEmpty())
        return;
    const QString address = now.field(QStringLiteral("住址")).asString();
    if (const QStringList changed = changedFields(bill, now, 0); !changed.isEmpty())
        throw StaleBasis(address, QStringLiteral("房屋") + quoted(address) + QStringLiteral("\r的这张单据（单号 ")
                                      + now.field(QStringLiteral("单号")).asString() + QStringLiteral("）\r的")
                                      + fieldNames(changed) + QStringLiteral("刚在另一处改过。"));
}
