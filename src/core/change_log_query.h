#pragma once
#include "platform/db/sql_text.h"

#include <QDate>
#include <QString>

// Which rows of the change log to show: the days from `from` to `to`, both
// whole, narrowed by who wrote them, which table they concern and a text
// their values or record number contain. An empty condition is left out.
struct ChangeLogFilter {
    QDate from;
    QDate to;
    QString user;  // Log_username, equal
    QString table; // Log_table, equal
    QString text;  // Log_msg or Log_linkID, contains
};

namespace changeLogQuery {

// The newest rows first, at most `limit` of them.
SqlText statement(const ChangeLogFilter &filter, int limit);

} // namespace changeLogQuery
