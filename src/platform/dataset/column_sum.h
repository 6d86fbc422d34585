#pragma once

class SnapshotColumn;

// The sum of a column's values as numbers: NULL and texts that read as no
// number count as 0. Compensated, so that thousands of amounts with cents
// add up to the cents.
double columnSum(const SnapshotColumn &column);
