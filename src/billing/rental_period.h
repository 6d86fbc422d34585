#pragma once
#include <QDate>
#include <QDateTime>

// The number of days of a month; February has 29 in leap years.
int GetMonthDays(int year, int month);

struct RentalPeriod {
    QDate start, end;
};

// The period a new bill covers. It follows the previous bill's period:
// from the day after it ended, for as many days as the month it ended in
// has. Without a previous end date it starts today and runs 31 days.
RentalPeriod nextRentalPeriod(const QDateTime &previousEnd, const QDate &today);
