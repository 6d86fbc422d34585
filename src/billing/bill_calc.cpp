/*
 * Computes a bill's consumption, its two-tier utility charge and its total. Differences and sums
 * are taken in long double and then rounded through RoundSR.
 */
#include "billing/bill_calc.h"

#include "billing/bill_money.h"

double consumption(double lastReading, double thisReading)
{
    // Mode 0 keeps the cents. For example, 120.5 − 100.2 gives 20.3, which becomes (20.3 + 0.0053)
    // × 100 = 2030.53, truncated to 2030, so 20.30.
    return RoundSR(0, double(static_cast<long double>(thisReading) - lastReading));
}

UtilityCharge utilityCharge(double lastReading, double thisReading, double unitPrice,
                            double limit, double overLimitPrice)
{
    UtilityCharge charge;
    charge.used = consumption(lastReading, thisReading);
    double amount = charge.used * unitPrice;
    // For example, used 120, limit 100, price 2 and over-limit price 3 give 100 × 2 + 20 × 3 =
    // 260.
    if (limit > 0 && charge.used > limit)
        amount = double(static_cast<long double>(limit) * unitPrice
                        + (static_cast<long double>(charge.used) - limit) * overLimitPrice);
    charge.amount = RoundSR(0, amount);
    return charge;
}

double billTotal(const BillParts &p, int roundingMode)
{
    // Added in this order, in extended precision, as the panel does.
    long double sum = 0;
    for (double part : {p.water, p.electricity, p.rent, p.sanitation, p.television, p.management,
                        p.internet, p.other, p.gas})
        sum += part;
    return RoundSR(roundingMode, double(sum));
}
