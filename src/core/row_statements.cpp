#include "core/row_statements.h"

void RowValues::add(const QString &field, const SqlText &value)
{
    if (!isEmpty()) {
        fields_ << u",";
        values_ << u",";
        assignments_ << u",";
    }
    fields_.name(field);
    values_ << value;
    assignments_.name(field) << u"=" << value;
}

namespace rowStatement {

namespace {
SqlText insertInto(SqlText head, const RowValues &row)
{
    return head << u"(" << row.fieldList() << u") VALUES (" << row.valueList() << u")";
}
} // namespace

SqlText insert(const QString &table, const RowValues &row)
{
    return insertInto(SqlText(u"INSERT INTO ").name(table), row);
}

SqlText update(const QString &table, const RowValues &row, qint64 key)
{
    SqlText sql(u"update ");
    sql.name(table) << u" Set " << row.assignments() << u" WHERE (IDS=" << key << u")";
    return sql;
}

SqlText remove(const QString &table, qint64 key)
{
    SqlText sql(u"DELETE from ");
    sql.name(table) << u" where ids=" << key;
    return sql;
}

SqlText insertBill(const RowValues &row)
{
    return insertInto(SqlText(u"INSERT INTO 单据明细 "), row);
}

SqlText updateBill(const RowValues &row, qint64 key)
{
    return SqlText(u"update 单据明细 Set ") << row.assignments() << u" where ids=" << key;
}

} // namespace rowStatement
