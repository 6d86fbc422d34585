#include "core/change_log_query.h"

#include "platform/db/date_text.h"

namespace changeLogQuery {

SqlText statement(const ChangeLogFilter &filter, int limit)
{
    // The moments are ISO text: a range of days is a range of texts, which
    // the index on Log_date reads from the newest end.
    SqlText sql(u"SELECT Log_date AS 时间, Log_username AS 操作员, Log_table AS 数据表, Log_type AS 操作, "
                u"Log_linkID AS 记录号, Log_msg AS 内容 FROM LOGS WHERE Log_date >= ");
    sql << sqlLiteral(dateText::date(filter.from)) << u" AND Log_date < "
        << sqlLiteral(dateText::date(filter.to.addDays(1)));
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
