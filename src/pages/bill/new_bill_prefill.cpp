/*
 * Builds the starting field texts of a new bill from a house's newest bill row. Readings roll
 * forward, prices, limits and rounding carry over, the rental period follows the previous one, and
 * the add date and issuer come from today and the login. readingFields pairs each utility index
 * with its last and current field, and newBillPrefill walks all three. When the source has no
 * bill, the function returns before the fees, remark, payee and fallback issuer, so those keys are
 * absent rather than empty.
 */
#include "pages/bill/new_bill_prefill.h"

#include "billing/bill_money.h"
#include "billing/rental_period.h"
#include "platform/dataset/rows.h"
#include "platform/db/date_text.h"

// The index goes straight into the table, so utility must lie in 0..utilityCount-1.
ReadingFields readingFields(int utility)
{
    static const ReadingFields fields[utilityCount] = {
        {QStringLiteral("水费上月读数"), QStringLiteral("水费本月读数")},
        {QStringLiteral("电费上月读数"), QStringLiteral("电费本月读数")},
        {QStringLiteral("燃气上月读数"), QStringLiteral("燃气本月读数")},
    };
    return fields[utility];
}

BillFields newBillPrefill(const NewBillSource &source, const QDate &today, const QString &loginName)
{
    const auto value = [&](const QString &field) { return source.newest.field(source.row, field); };
    BillFields fields;
    fields.insert(QStringLiteral("住址"), source.address);
    fields.insert(QStringLiteral("租户姓名"), source.tenant);

    for (int u = 0; u < utilityCount; ++u) {
        const ReadingFields r = readingFields(u);
        // The old current reading fills both last and current, so the new bill starts with no
        // usage: a water reading of 1234.5 puts the same text in 水费上月读数 and 水费本月读数.
        const QString reading = FieldValue::formatNumber(value(r.current).asFloat());
        fields.insert(r.last, reading);
        fields.insert(r.current, reading);
    }
    for (const char *price : {"水费单价", "电费单价", "燃气单价", "水费超出单价", "电费超出单价", "燃气超出单价"}) {
        const QString field = QString::fromUtf8(price);
        fields.insert(field, FieldValue::formatNumber(value(field).asFloat()));
    }
    for (const char *limit : {"水费限制", "电费限制", "燃气限制"}) {
        const QString field = QString::fromUtf8(limit);
        fields.insert(field, QString::number(value(field).asInteger()));
    }
    // A mode no list offers (a file written elsewhere) is taken as the one
    // it computes like, so that what is stored is what was computed.
    const qint64 rounding = value(QStringLiteral("SRNUM")).asInteger();
    // Only 0..roundingModeCount-1 pass through unchanged; -1, or roundingModeCount itself, is
    // stored as "0".
    fields.insert(QStringLiteral("SRNUM"), QString::number(rounding >= 0 && rounding < roundingModeCount ? rounding : 0));

    const RentalPeriod period = nextRentalPeriod(value(QStringLiteral("至租金日期")).asDateTime(), today);
    fields.insert(QStringLiteral("租金日期"), dateText::date(period.start));
    fields.insert(QStringLiteral("至租金日期"), dateText::date(period.end));

    fields.insert(QStringLiteral("添加日期"), dateText::date(today));
    // With a login the issuer is set before the early return, so it is present even for a house
    // without bills; the fallback below runs only without a login.
    if (!loginName.isEmpty())
        fields.insert(QStringLiteral("开票人"), loginName);
    if (!source.hasBill)
        return fields;
    for (const char *fee : {"房租", "卫生费", "电视费", "管理费", "网费", "其他费用"}) {
        const QString field = QString::fromUtf8(fee);
        const QString carried = value(field).asString();
        // A blank or whitespace-only fee becomes "0"; any other text is kept exactly as stored,
        // untrimmed.
        fields.insert(field, carried.trimmed().isEmpty() ? QStringLiteral("0") : carried);
    }
    for (const char *kept : {"备注", "收款人"})
        fields.insert(QString::fromUtf8(kept), value(QString::fromUtf8(kept)).asString());
    if (loginName.isEmpty())
        fields.insert(QStringLiteral("开票人"), value(QStringLiteral("开票人")).asString());
    return fields;
}
