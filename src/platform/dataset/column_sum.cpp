/*
 * Adds up a snapshot column according to how it is stored. Integer and real columns add their
 * values directly, while mixed values and distinct texts are read as numbers through
 * FieldValue::asFloat. NULL rows are skipped, which is how they count as 0, and every addition
 * goes through a compensated accumulator.
 */
#include "platform/dataset/column_sum.h"

#include "platform/dataset/field_value.h"
#include "platform/db/snapshot.h"

#include <cmath>

namespace {

// Neumaier's summation: keeps the low-order bits each addition drops.
class CompensatedSum {
public:
    void add(double value)
    {
        const double total = sum_ + value;
        // The larger operand absorbs the smaller one, and the part of the smaller one lost to
        // rounding is recovered into lost_. For example, 1e16 + 1 rounds to a total of 1e16, and
        // (1e16 - 1e16) + 1 puts the 1 into lost_.
        if (std::fabs(sum_) >= std::fabs(value))
            lost_ += (sum_ - total) + value;
        else
            lost_ += (value - total) + sum_;
        sum_ = total;
    }
    // The dropped bits are added back once, at the end.
    double result() const { return sum_ + lost_; }

private:
    double sum_ = 0;
    double lost_ = 0;
};

double numberOf(const QVariant &value)
{
    return FieldValue(value, QByteArray()).asFloat();
}

// A text column: each distinct text is read as a number once.
double textSum(const SnapshotColumn &column)
{
    // Counts the rows for each text id so that a repeated text is parsed only once. For example,
    // "12.50" on 3 rows adds 3 * 12.5 = 37.5.
    std::vector<qint64> uses(size_t(column.texts().count()), 0);
    for (int row = 0; row < column.size(); ++row)
        if (!column.isNull(row))
            ++uses[column.textIdAt(row)];
    CompensatedSum sum;
    for (quint32 id = 0; id < uses.size(); ++id)
        if (uses[id] != 0)
            sum.add(double(uses[id]) * numberOf(column.texts().text(id)));
    return sum.result();
}

} // namespace

double columnSum(const SnapshotColumn &column)
{
    CompensatedSum sum;
    const int rows = column.size();
    switch (column.kind()) {
    // An Empty column has nothing to add, so its sum is 0.
    case SnapshotColumn::Kind::Empty:
        break;
    case SnapshotColumn::Kind::Integer:
        for (int row = 0; row < rows; ++row)
            if (!column.isNull(row))
                sum.add(double(column.integerAt(row)));
        break;
    case SnapshotColumn::Kind::Real:
        for (int row = 0; row < rows; ++row)
            if (!column.isNull(row))
                sum.add(column.realAt(row));
        break;
    case SnapshotColumn::Kind::Text:
        // Returns straight away, because textSum keeps its own accumulator.
        return textSum(column);
    case SnapshotColumn::Kind::Mixed:
        for (int row = 0; row < rows; ++row)
            if (!column.isNull(row))
                sum.add(numberOf(column.mixedAt(row)));
        break;
    }
    return sum.result();
}

