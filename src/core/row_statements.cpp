/*
 * Keeps an ordered list of field-value pairs and renders it as the field list, value list or
 * assignment list that rowStatement's functions splice into INSERT and UPDATE texts. Fields keep
 * the order they were added in, and set replaces a value where it stands, so a replaced field
 * keeps its place.
 */
#include "core/row_statements.h"

#include <algorithm>

void RowValues::add(const QString &field, const SqlText &value)
{
    // add never looks for the field, so a name added twice is listed twice.
    values_.append({field, value});
}

void RowValues::set(const QString &field, const SqlText &value)
{
    // Only the first entry with that name is replaced; then it returns.
    for (auto &[name, old] : values_)
        if (name == field) {
            old = value;
            return;
        }
    add(field, value);
}

bool RowValues::contains(const QString &field) const
{
    return std::any_of(values_.begin(), values_.end(), [&](const auto &value) { return value.first == field; });
}

namespace {
// The pieces of every field, separated by commas.
template <typename Piece>
SqlText joined(const QList<QPair<QString, SqlText>> &values, Piece piece)
{
    SqlText list;
    // The comma goes before every piece but the first, so an empty row gives an empty text.
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            list << u",";
        piece(list, values[i].first, values[i].second);
    }
    return list;
}
} // namespace

SqlText RowValues::fieldList() const
{
    // Field names go through name(); values are appended as the pieces they already are.
    return joined(values_, [](SqlText &list, const QString &field, const SqlText &) { list.name(field); });
}

SqlText RowValues::valueList() const
{
    return joined(values_, [](SqlText &list, const QString &, const SqlText &value) { list << value; });
}

SqlText RowValues::assignments() const
{
    return joined(values_, [](SqlText &list, const QString &field, const SqlText &value) {
        list.name(field) << u"=" << value;
    });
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
    // The table name goes through name(); insertBill writes its table literally instead.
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
    // Same assignments as update, spelled with a lower-case where and no parentheses around the
    // key.
    return SqlText(u"update 单据明细 Set ") << row.assignments() << u" where ids=" << key;
}

} // namespace rowStatement
