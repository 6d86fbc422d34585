#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class DataGrid;

// The title rows of an exported grid. A caption "A|B" stands on two rows,
// A above B; every visible column gets as many rows as the caption with
// the most "|" of any column, hidden ones included.
class TDBGridEhTitle {
public:
    int ColCount = 0;   // visible columns
    int LevelCount = 0; // title rows
    // [visible column][level]; a level a caption lacks is empty.
    QList<QStringList> TTitleCell;

    void BuildCells(const DataGrid &grid);
};
