/*
 * Turns a due date into a cell colour. dueDateColour compares the date with now, and colourDueDate
 * reads the date from a dataset row and sets both the background and the text colour. Unknown
 * fields and rows being added leave the colours untouched.
 */
#include "pages/common/due_colour.h"

#include "platform/dataset/dataset.h"
#include "platform/db/app_clock.h"
#include "platform/grid/grid_column.h"
#include "platform/ui/color_value.h"

namespace {
constexpr int red = 255, yellow = 65535, white = 16777215;
}

int dueDateColour(const QDateTime &due, const QDateTime &now, int warningDays)
{
    // Red once a whole day has passed: a date due at 10:00 on the 5th turns red at 10:00 on the
    // 6th.
    if (!due.isValid() || now.addDays(-1) >= due)
        return red;
    // With warningDays 3 and now at noon on the 1st, anything due before noon on the 4th is
    // yellow.
    return now.addDays(warningDays) > due ? yellow : white;
}

void colourDueDate(const Dataset &rows, int row, const QString &field, int warningDays, CellColors &colours)
{
    const int column = rows.fieldIndex(field);
    // A record being added has no dates yet to warn about.
    if (column < 0 || rows.isPendingRow(row))
        return;
    const QDateTime due = rows.fieldAt(row, column).asDateTime();
    colours.background = colorFromValue(dueDateColour(due, AppClock::now(), warningDays));
    colours.text = Qt::black;
}
