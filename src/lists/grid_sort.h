#pragma once

class DataGrid;
class Dataset;

// A click on a sortable grid's title: the first click on a column sorts
// its table by that column descending and marks the title up, the next
// ascending and marked down, and so on; a click on another column starts
// that one again with descending, and the old column loses its marker.
// Always without regard to case. The current record stays current.
void TitleClickSort(DataGrid &grid, Dataset &table, int column);
