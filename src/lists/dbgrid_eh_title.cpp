/*
 * BuildCells splits each visible column's caption at '|' into one cell per title row and pads
 * shorter captions with empty cells. The row count comes from all columns, hidden ones included.
 */
#include "lists/dbgrid_eh_title.h"

#include "platform/grid/data_grid.h"

#include <algorithm>

void TDBGridEhTitle::BuildCells(const DataGrid &grid)
{
    const std::vector<GridColumn> &columns = grid.columns();
    ColCount = int(std::count_if(columns.begin(), columns.end(), [](const GridColumn &c) { return c.visible; }));
    qsizetype bars = 0;
    for (const GridColumn &column : columns)
        bars = std::max(bars, column.caption().count(QLatin1Char('|')));
    // A caption "A|B|C" has two bars, so LevelCount is 3, and a plain caption "D" becomes D
    // followed by two empty cells.
    LevelCount = int(bars) + 1;

    TTitleCell.clear();
    for (const GridColumn &column : columns) {
        if (!column.visible)
            continue;
        QStringList levels = column.caption().split(QLatin1Char('|'));
        while (levels.size() < LevelCount)
            levels.append(QString());
        TTitleCell.append(levels);
    }
}
