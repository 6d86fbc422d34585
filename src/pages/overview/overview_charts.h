#pragma once
#include "core/data_module.h"

#include <QList>
#include <QString>

class QChart;

// The overview's pictures, built from what the data module reads. The
// caller owns the chart it gets (a chart view takes it over).
namespace overviewChart {

// The billed total of each month as a bar in yuan, labelled "2011-04"; a
// month without bills is an empty place in the row, not a missing one.
QChart *monthlyTotals(const QList<TDM1::MonthTotal> &months);

// The object name of an axis title that stands upright beside its axis.
inline constexpr const char *uprightTitleName = "UprightAxisTitle";

// What a house used per bill: electricity, water and gas as three lines
// over the starts of the bills' periods, so a month without a bill shows
// as a longer step between two points.
QChart *consumption(const QString &address, const QList<TDM1::BillUse> &uses);

} // namespace overviewChart
