/*
 * Sorts a grid's table on a title click by giving it a case-insensitive local index on the clicked
 * column's field, then flipping that column's sort marker.
 */
#include "lists/grid_sort.h"

#include "platform/dataset/dataset.h"
#include "platform/db/app_clock.h"
#include "platform/grid/data_grid.h"

void TitleClickSort(DataGrid &grid, Dataset &table, int column)
{
    const std::vector<GridColumn> &columns = grid.columns();
    // A column out of range, or one whose field the table lacks, changes nothing.
    if (column < 0 || column >= int(columns.size()))
        return;
    const QString &field = columns[size_t(column)].field;
    if (table.fieldIndex(field) < 0)
        return;
    // The up marker goes with descending order.
    const bool descending = grid.sortMarker(column) != SortMarker::Up;
    DatasetIndex index;
    index.field = field;
    index.descending = descending;
    index.caseInsensitive = true;
    // The time suffix makes a new index name differ from an earlier one on the same field, unless
    // both clicks fall in the same second.
    index.name = field + AppClock::now().toString(QStringLiteral("HH:mm:ss"));
    table.setLocalIndex(index);
    grid.setSortMarker(column, descending ? SortMarker::Up : SortMarker::Down);
}
