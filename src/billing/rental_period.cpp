#include "billing/rental_period.h"

int GetMonthDays(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

RentalPeriod nextRentalPeriod(const QDateTime &previousEnd, const QDate &today)
{
    // Day counts start at 1899-12-30; an end date in the first thousand
    // days stands for no date at all, as the empty date does (day 0, a
    // December of 31 days).
    const QDate dayZero(1899, 12, 30);
    const QDate end = previousEnd.isValid() ? previousEnd.date() : QDate();
    if (end.isValid() && dayZero.daysTo(end) >= 1000) {
        const int days = GetMonthDays(end.year(), end.month());
        return {end.addDays(1), end.addDays(days)};
    }
    const int days = end.isValid() ? GetMonthDays(end.year(), end.month()) : 31;
    return {today, today.addDays(days)};
}
