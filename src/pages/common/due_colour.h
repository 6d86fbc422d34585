#pragma once
#include <QDateTime>

// The colour value (0xBBGGRR) of a date by which something is due: red
// once the day is over, yellow while it is less than `warningDays` away,
// else white. An empty or unreadable date counts as long past.
int dueDateColour(const QDateTime &due, const QDateTime &now, int warningDays);

class Dataset;
class QString;
struct CellColors;

// A list cell showing such a date, read from the row's field: its
// background by that rule, its text black.
void colourDueDate(const Dataset &rows, int row, const QString &field, int warningDays, CellColors &colours);
