#include "core/report_query.h"

#include "core/filter_text.h"
#include "platform/db/date_text.h"

namespace reportQuery {
namespace {

// The fields the report window shows and exports.
const char16_t selectList[] =
    u"SELECT IDS, 备注, 单号, 电费本月读数, 电费单价, 电费上月读数, 电视费, \n"
    u"房租, 管理费, 合计金额, 合计大写, 开票人, 其他费用, 身份证号, 收款人, 水费本月读数, 水费单价, 水费上月读数, \n"
    u"添加日期, 网费, 卫生费, 至租金日期, 住址, 租户姓名, 租金日期\n"
    u", 水费本月读数-水费上月读数 AS 水费实用\n"
    u", 电费本月读数-电费上月读数 AS 电费实用\n"
    u", 燃气本月读数-燃气上月读数 AS 燃气实用\n"
    u", 电费金额, 水费金额, 燃气金额, 燃气单价,燃气本月读数\n"
    u" from 单据明细 ";

// A bill number as typed: a decimal whole number, 0 when it is none.
qint64 typedNumber(const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : 0;
}

} // namespace

SqlText dateRange(const QString &field, const QDate &start, const QDate &end)
{
    // Dates are stored as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss", so the
    // moments from the start day's midnight to the end day's midnight are
    // exactly the texts from "start" to "end 00:00:00". That text range is
    // what the field's index answers; the julian days then keep out any
    // text that only looks like a date, as the date comparison itself would.
    const QString from = dateText::date(start);
    const QString to = dateText::date(end);
    SqlText range(u"(");
    range.name(field) << u" BETWEEN " << sqlLiteral(from) << u" AND " << sqlLiteral(to + QStringLiteral(" 00:00:00"))
                      << u" AND julianday(";
    range.name(field) << u") BETWEEN julianday(" << sqlLiteral(from) << u") AND julianday(" << sqlLiteral(to)
                      << u"))";
    return range;
}

SqlText statement(const ReportConditions &c)
{
    for (const auto &[caption, text] : {std::pair{QStringLiteral("单号"), &c.number},
                                        std::pair{QStringLiteral("开票人"), &c.issuer},
                                        std::pair{QStringLiteral("收款人"), &c.payee},
                                        std::pair{QStringLiteral("地址"), &c.address},
                                        std::pair{QStringLiteral("备注"), &c.remark}})
        filterText::checkLength(caption, *text);
    SqlText sql(selectList);
    sql << u" where " << dateRange(c.byIssueDate ? QStringLiteral("添加日期") : QStringLiteral("租金日期"), c.start, c.end)
        << u" ";
    if (!c.number.isEmpty())
        sql << u" and 单号=" << typedNumber(c.number) << u" ";
    if (!c.issuer.isEmpty())
        sql << u" and 开票人=" << sqlLiteral(c.issuer);
    if (!c.payee.isEmpty())
        sql << u" and 收款人=" << sqlLiteral(c.payee);
    if (!c.address.isEmpty())
        sql << u" and 住址" << sqlContaining(c.address) << u" ";
    if (!c.remark.isEmpty())
        sql << u" and 备注" << sqlContaining(c.remark) << u" ";
    return sql << u" and  1=1 ORDER BY 单号";
}

} // namespace reportQuery
