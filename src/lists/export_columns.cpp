/*
 * Builds the per-column export plan for a grid. exportColumns walks the grid's columns in order,
 * skips hidden ones, and records for each its grid index, its footer, whether it has a display
 * format, and a kind. A column without a field counts rows, a field the table lacks gives Missing,
 * and any other field gets its kind from kindOf, which reads the field's declared type in the
 * table's snapshot.
 */
#include "lists/export_columns.h"

#include "platform/dataset/dataset.h"
#include "platform/grid/data_grid.h"

namespace {

// Matching is by substring of the declared type, so "BIGINT" hits "INT" and "VARCHAR(20)" hits
// "CHAR".
ExportColumn::Kind kindOf(const Snapshot &rows, int field)
{
    const QByteArray &declared = rows.declaredType(field);
    if (declared.isEmpty()) { // computed by the query: as its values came
        // Only Integer or Real values in the snapshot make a computed column a Number.
        const SnapshotColumn::Kind kind = rows.kind(field);
        return kind == SnapshotColumn::Kind::Integer || kind == SnapshotColumn::Kind::Real
                   ? ExportColumn::Kind::Number
                   : ExportColumn::Kind::Text;
    }
    // Dates first: "DATETIME" would otherwise read as a number type.
    if (declared.contains("DATE") || declared.contains("TIME") || declared.contains("CHAR")
        || declared.contains("TEXT") || declared.contains("CLOB"))
        return ExportColumn::Kind::Text;
    // A type that matched none of the text names but holds BLOB is Blob, before any number name is
    // tried.
    if (declared.contains("BLOB"))
        return ExportColumn::Kind::Blob;
    for (const char *number : {"INT", "REAL", "FLOA", "DOUB", "NUMERIC", "DECIMAL", "MONEY", "CURRENCY"})
        if (declared.contains(number))
            return ExportColumn::Kind::Number;
    return ExportColumn::Kind::Text;
}

} // namespace

// Hidden columns get no entry, so plan positions and grid indices part once one is hidden;
// gridColumn maps back.
std::vector<ExportColumn> exportColumns(const DataGrid &grid, const Dataset &table)
{
    std::vector<ExportColumn> plan;
    const std::vector<GridColumn> &columns = grid.columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const GridColumn &column = columns[size_t(c)];
        if (!column.visible)
            continue;
        ExportColumn exported;
        exported.gridColumn = c;
        exported.footer = column.footer;
        exported.plain = column.displayFormat.isEmpty();
        if (column.field.isEmpty()) {
            exported.kind = ExportColumn::Kind::RowNumber;
        } else {
            // A negative index means the table has no such field, which gives Missing rather than
            // a wrong column.
            exported.field = table.fieldIndex(column.field);
            exported.kind = exported.field < 0 ? ExportColumn::Kind::Missing
                                               : kindOf(table.snapshot(), exported.field);
        }
        plan.push_back(exported);
    }
    return plan;
}
