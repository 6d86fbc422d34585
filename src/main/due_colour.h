#pragma once
#include <QDateTime>

// The colour value (0xBBGGRR) of a date by which something is due: red
// once the day is over, yellow while it is less than `warningDays` away,
// else white. An empty or unreadable date counts as long past.
int dueDateColour(const QDateTime &due, const QDateTime &now, int warningDays);
