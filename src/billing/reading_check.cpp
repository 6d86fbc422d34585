#include "billing/reading_check.h"

#include "billing/bill_calc.h"

ReadingDoubt readingDoubt(double lastReading, double thisReading, std::optional<double> previousUse)
{
    if (thisReading < lastReading)
        return ReadingDoubt::BelowLast;
    constexpr double plausibleGrowth = 10;
    if (previousUse && *previousUse > 0 && consumption(lastReading, thisReading) > plausibleGrowth * *previousUse)
        return ReadingDoubt::FarAbovePrevious;
    return ReadingDoubt::None;
}
