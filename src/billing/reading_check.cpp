#include "billing/reading_check.h"

#include "billing/bill_calc.h"
#include "billing/bill_money.h"

namespace {

// What was used, to the cent where a bill can hold it. Beyond that the
// reading is refused when the bill is saved, but the doubt is still told.
long double used(double lastReading, double thisReading)
{
    try {
        return consumption(lastReading, thisReading);
    } catch (const MoneyError &) {
        return static_cast<long double>(thisReading) - lastReading;
    }
}

} // namespace

ReadingDoubt readingDoubt(double lastReading, double thisReading, std::optional<double> previousUse)
{
    if (thisReading < lastReading)
        return ReadingDoubt::BelowLast;
    constexpr double plausibleGrowth = 10;
    if (previousUse && *previousUse > 0 && used(lastReading, thisReading) > plausibleGrowth * *previousUse)
        return ReadingDoubt::FarAbovePrevious;
    return ReadingDoubt::None;
}
