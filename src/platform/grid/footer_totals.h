#pragma once
#include "platform/grid/grid_column.h"

#include <QString>
#include <QVariant>

#include <vector>

class Snapshot;
class SnapshotColumn;

// A footer cell as shown, and the value behind it.
struct FooterTotal {
    QString text;
    QVariant value;
};

// Each column's footer over every stored row of the snapshot (a pending
// row is never stored, so it counts nothing). Without rows to count
// (no snapshot), counts and sums stay empty; fixed texts always show.
std::vector<FooterTotal> footerTotals(const Snapshot *rows, const std::vector<GridColumn> &columns);

// The sum of a column's values as numbers: NULL and texts that read as no
// number count as 0. Compensated, so that thousands of amounts with cents
// add up to the cents.
double columnSum(const SnapshotColumn &column);
