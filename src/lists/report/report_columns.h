#pragma once
#include "platform/grid/grid_column.h"

#include <vector>

// The report grid's columns in their order: the bill, its readings and
// consumptions, prices, amounts, fees and who issued it; the footer sums
// every amount and counts the bills.
std::vector<GridColumn> reportColumns();
