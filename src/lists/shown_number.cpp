#include "lists/shown_number.h"

#include "platform/db/snapshot_column.h"

#include <cmath>

namespace {

constexpr double exactWholeLimit = 9007199254740992.0; // 2^53
constexpr double centsLimit = 1e13;                    // 15 digits of cents

} // namespace

std::optional<double> shownNumber(const SnapshotColumn &column, int storedRow)
{
    switch (column.kind()) {
    case SnapshotColumn::Kind::Integer: {
        const qint64 whole = column.integerAt(storedRow);
        if (std::fabs(double(whole)) < exactWholeLimit)
            return double(whole);
        return std::nullopt;
    }
    case SnapshotColumn::Kind::Real: {
        const double value = column.realAt(storedRow);
        const double cents = std::round(value * 100.0);
        // The value is the double nearest to a decimal of at most two
        // places and 15 digits, so that decimal is what the grid shows.
        if (std::isfinite(value) && std::fabs(cents) < centsLimit && cents / 100.0 == value)
            return value;
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}
