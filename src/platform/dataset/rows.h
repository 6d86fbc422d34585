#pragma once
#include "platform/dataset/field_value.h"
#include "platform/db/snapshot.h"

#include <QString>

// The rows of a query read by field name, with the defaults a form
// expects: a row that is not there reads every field as NULL (empty text,
// 0, no date). For reads that need no cursor: a record looked up, a list
// walked once.
class Rows {
public:
    Rows() = default;
    explicit Rows(Snapshot snapshot) : snapshot_(std::move(snapshot)) {}

    int count() const { return snapshot_.rowCount(); }
    bool isEmpty() const { return count() == 0; }
    // A field of a row; an unknown field name throws DbError.
    FieldValue field(int row, const QString &name) const;
    // A field of the first row.
    FieldValue field(const QString &name) const { return field(0, name); }

private:
    Snapshot snapshot_;
};
