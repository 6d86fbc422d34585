#pragma once
#include "platform/grid/grid_column.h"

#include <QString>

#include <vector>

class DataGrid;
class Dataset;

// How the cells of one visible grid column go into a sheet.
struct ExportColumn {
    enum class Kind {
        RowNumber, // no field: the record's 1-based position
        Missing,   // the table lacks the field: no cell, the place stays empty
        Number,    // a number made of the text the grid shows
        Text,      // the text the grid shows
        Blob,      // binary data: an empty text
    };
    Kind kind = Kind::Text;
    int gridColumn = -1;  // index into the grid's columns
    int field = -1;       // index into the table's fields
    bool plain = false;   // shown without a display format
    GridFooter footer;
};

// The visible columns of the grid in order, each with the way its cells
// are written. Integer and real columns (declared so, or computed from
// numbers) give numbers; dates, texts and the rest give texts.
std::vector<ExportColumn> exportColumns(const DataGrid &grid, const Dataset &table);
