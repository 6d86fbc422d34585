#pragma once
#include <QString>

#include <vector>

class SnapshotColumn;

// A local sort order of a dataset's rows by one field.
struct DatasetIndex {
    QString field;
    bool descending = false;
    bool caseInsensitive = false;
    // What the index is called; only shown, never looked up.
    QString name = {};
};

// The stored rows of a column in the index's order: NULL first, two
// numbers as numbers, anything else as text by the Chinese collator
// (without regard to case when asked). Rows that compare equal keep their
// stored order; descending reverses the order of the values only.
std::vector<int> localOrder(const SnapshotColumn &column, const DatasetIndex &index);
