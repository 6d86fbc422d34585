#pragma once
#include "platform/db/sql_text.h"

#include <QList>
#include <QPair>
#include <QString>

// The fields of one record and their values, in the order given, as an
// edit panel writes them. Each value is already a piece of statement: a
// quoted literal, a whole number or NULL.
class RowValues {
public:
    void add(const QString &field, const SqlText &value);
    // The field's value replaced where it stands; added when it has none.
    void set(const QString &field, const SqlText &value);
    bool isEmpty() const { return values_.isEmpty(); }
    bool contains(const QString &field) const;

    SqlText fieldList() const;
    // "v1,v2,...": what the log keeps of a new bill.
    SqlText valueList() const;
    // "f1=v1,f2=v2,...".
    SqlText assignments() const;

private:
    QList<QPair<QString, SqlText>> values_;
};

// The statements that write one record. Their texts are what the log
// keeps, so their spelling stays as it has always been.
namespace rowStatement {

// INSERT INTO table(fields) VALUES (values)
SqlText insert(const QString &table, const RowValues &row);
// update table Set assignments WHERE (IDS=key)
SqlText update(const QString &table, const RowValues &row, qint64 key);
// DELETE from table where ids=key
SqlText remove(const QString &table, qint64 key);

// The bill's own spelling of the first two.
SqlText insertBill(const RowValues &row);
SqlText updateBill(const RowValues &row, qint64 key);

} // namespace rowStatement
