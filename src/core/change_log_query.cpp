#include "core/change_log_query.h"

#include "core/filter_text.h"
#include "platform/db/date_text.h"

namespace changeLogQuery {

SqlText statement(const ChangeLogFilter &filter, int limit)
{
    for (const auto &[caption, text] : {std::pair{QStringLiteral("操作员"), &filter.user},
                                        std::pair{QStringLiteral("数据表"), &filter.table},
                                        std::pair{QStringLiteral("内容包含"), &filter.text}})
        filterText::checkLength(caption, *text);
    // The moments are ISO text: a range of days is a range of texts, which
    // the index on Log_date reads from the newest end.
    SqlText sql(u"SELECT Log_date AS 时间, Log_username AS 操作员, Log_table AS 数据表, Log_type AS 操作, "
                u"Log_linkID AS 记录号, Log_msg AS 内容 FROM LOGS WHERE Log_date >= ");
    sql << sqlLiteral(dateText::date(filter.from));
    // The range ends before the day after the last; after 9999-12-31 there
    // is no day to name ("10000-01-01" would sort before every day), and no
    // moment stored later.
    if (const QDate after = filter.to.addDays(1); after.year() <= 9999)
        sql << u" AND Log_date < " << sqlLiteral(dateText::date(after));
    if (!filter.user.isEmpty())
        sql << u" AND Log_username = " << sqlLiteral(filter.user);
    if (!filter.table.isEmpty())
        sql << u" AND Log_table = " << sqlLiteral(filter.table);
    if (!filter.text.isEmpty()) {
        sql << u" AND (Log_msg" << sqlContaining(filter.text) << u" OR Log_linkID" << sqlContaining(filter.text);
        // A logged statement holds a typed quote doubled, as it ran.
        if (filter.text.contains(QLatin1Char('\'')))
            sql << u" OR Log_msg" << sqlContaining(QString(filter.text).replace(QStringLiteral("'"), QStringLiteral("''")));
        sql << u")";
    }
    sql << u" ORDER BY Log_date DESC, rowid DESC LIMIT " << limit;
    return sql;
}

} // namespace changeLogQuery
