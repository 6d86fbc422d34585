/*
 * Picks red, yellow or white for a due date: a date at least a day behind `now`, or an invalid
 * one, is red; with `warningDays` 3, a date two days ahead is yellow.
 */
#include "main/due_colour.h"

namespace {
constexpr int red = 255, yellow = 65535, white = 16777215;
}

int dueDateColour(const QDateTime &due, const QDateTime &now, int warningDays)
{
    if (!due.isValid() || now.addDays(-1) >= due)
        return red;
    return now.addDays(warningDays) > due ? yellow : white;
}
