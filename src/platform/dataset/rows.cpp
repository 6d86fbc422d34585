/*
 * Resolves the field name to a column first, so an unknown name throws even for a missing row; an
 * out-of-range row reads NULL with the column's declared type.
 */
#include "platform/dataset/rows.h"

#include "platform/db/db_error.h"

FieldValue Rows::field(int row, const QString &name) const
{
    const int column = snapshot_.columnIndex(name);
    if (column < 0)
        throw DbError(QStringLiteral("查询结果中没有字段“") + name + QStringLiteral("”"));
    const QByteArray &type = snapshot_.declaredType(column);
    if (row < 0 || row >= count())
        return FieldValue(QVariant(), type);
    return FieldValue(snapshot_.value(row, column), type);
}
