/*
 * Holds one query's column names, declared types and column arrays, takes the row count from the
 * first column, and answers name lookups and whole-row reads by walking the columns in order.
 */
#include "platform/db/snapshot.h"

Snapshot::Snapshot(QStringList names, QList<QByteArray> declaredTypes, std::vector<SnapshotColumn> columns)
    : names_(std::move(names)), declaredTypes_(std::move(declaredTypes)), columns_(std::move(columns)),
      rowCount_(columns_.empty() ? 0 : columns_.front().size())
{
}

int Snapshot::columnIndex(const QString &name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<QVariant> Snapshot::row(int row) const
{
    QList<QVariant> values;
    values.reserve(columnCount());
    for (const SnapshotColumn &column : columns_)
        values << column.value(row);
    return values;
}
