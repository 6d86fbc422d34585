#pragma once
#include "platform/db/snapshot_column.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The full result of one query, taken at the moment it ran. Later changes to
// the database show only in a new snapshot. Values are held column by
// column in their engine types (see SnapshotColumn).
class Snapshot {
public:
    Snapshot() = default;
    Snapshot(QStringList names, QList<QByteArray> declaredTypes, std::vector<SnapshotColumn> columns);

    int rowCount() const { return rowCount_; }
    int columnCount() const { return int(names_.size()); }
    const QStringList &columnNames() const { return names_; }
    // The declared type of a column ("DATETIME", "REAL", ...) in upper case;
    // empty for computed columns.
    const QByteArray &declaredType(int column) const { return declaredTypes_.at(column); }
    // Field names compare without regard to letter case; -1 when absent.
    int columnIndex(const QString &name) const;

    const SnapshotColumn &column(int column) const { return columns_[size_t(column)]; }
    SnapshotColumn::Kind kind(int column) const { return columns_[size_t(column)].kind(); }
    // NULL is an invalid QVariant.
    QVariant value(int row, int column) const { return columns_[size_t(column)].value(row); }
    bool isNull(int row, int column) const { return columns_[size_t(column)].isNull(row); }
    // All values of one row, for readers that want a whole record.
    QList<QVariant> row(int row) const;

private:
    QStringList names_;
    QList<QByteArray> declaredTypes_;
    std::vector<SnapshotColumn> columns_;
    int rowCount_ = 0;
};
