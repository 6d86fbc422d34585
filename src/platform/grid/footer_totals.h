#pragma once
#include "platform/grid/grid_column.h"

#include <QString>
#include <QVariant>

#include <vector>

class Snapshot;

// A footer cell as shown, and the value behind it.
struct FooterTotal {
    QString text;
    QVariant value;
};

// Each column's footer over every stored row of the snapshot (a pending
// row is never stored, so it counts nothing). Without rows to count
// (no snapshot), counts and sums stay empty; fixed texts always show.
std::vector<FooterTotal> footerTotals(const Snapshot *rows, const std::vector<GridColumn> &columns);
