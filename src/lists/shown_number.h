#pragma once
#include <optional>

class SnapshotColumn;

// The number a grid shows for a stored number without a display format,
// worked out without writing and reading the text: a list of 65,000 bills
// has over a million amounts. A whole number (below 2^53) and an amount of
// at most two decimals (below 10^11) read back from their shown text as
// exactly the stored value, since the text of up to 15 digits is the
// value's shortest form. Any other value: none, and the caller reads the
// text the grid shows.
std::optional<double> shownNumber(const SnapshotColumn &column, int storedRow);
