#pragma once
#include "platform/dataset/field_value.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// Fields of one stored bill as they were read, which a save that builds on
// them requires unchanged in the file.
struct BillAsRead {
    qint64 key = 0; // 0: no bill
    QList<QPair<QString, QVariant>> fields;

    // The fields named, read through `value` (the current row of a list or
    // of a result).
    static BillAsRead of(qint64 key, const QStringList &names,
                         const std::function<FieldValue(const QString &)> &value);
};

// What a new bill was prepared from: its house, whose address it names,
// and the house's newest bill, whose readings, period, prices and fees it
// follows. The tenant's names are not among them: the bill stores them as
// the form shows them, and a tenant who has just moved out may well be
// billed for his last month.
struct NewBillBasis {
    qint64 houseKey = 0;
    QString address;
    BillAsRead previous;
};

// A save refused because what it was prepared from changed in the file
// since it was read (another copy of the program, or another page); the
// message names the house and what changed.
class StaleBasis : public DbError {
public:
    StaleBasis(const QString &address, const QString &message) : DbError(message), address_(address) {}
    // The house as the save knew it.
    const QString &address() const { return address_; }

private:
    QString address_;
};

namespace billBasis {
// The key of the newest bill of the house whose address the expression
// gives, as a subquery: the highest number, of two bills sharing it the one
// stored last; a bill without a number is none. Every place that follows a
// house's newest bill finds the same one.
SqlText newestBillKeyOf(const SqlText &addressExpression);
// What a new bill carries over from the newest bill of its house.
const QStringList &carriedOverFields();
// A bill's figures, from which a change recomputes its amounts and total.
const QStringList &figureFields();
} // namespace billBasis
