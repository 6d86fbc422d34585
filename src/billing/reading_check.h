#pragma once
// Whether a meter reading looks like a slip before a bill is stored: a
// reading below last month's, or a month that used far more than the one
// before. A replaced or rolled-over meter gives either, so such a reading
// is doubted, never refused.

#include <optional>

enum class ReadingDoubt {
    None,
    BelowLast,         // this reading is lower than last month's
    FarAbovePrevious,  // more than ten times what the previous bill used
};

// previousUse: what the house's previous bill used of this utility; none
// when there is no previous bill. A previous month that used nothing (an
// empty flat, a first bill) sets no scale. Never throws: readings too large
// to compute a consumption from are still compared, unrounded.
ReadingDoubt readingDoubt(double lastReading, double thisReading, std::optional<double> previousUse);
