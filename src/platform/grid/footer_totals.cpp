/*
 * Builds one total per column, in the columns' order, so index c here is column c of the grid. A
 * column with no footer gets an empty text and an empty value.
 */
#include "platform/grid/footer_totals.h"

#include "platform/dataset/column_sum.h"
#include "platform/dataset/field_value.h"
#include "platform/db/snapshot.h"
#include "platform/grid/display_format.h"

std::vector<FooterTotal> footerTotals(const Snapshot *rows, const std::vector<GridColumn> &columns)
{
    std::vector<FooterTotal> totals(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const GridFooter &footer = columns[c].footer;
        FooterTotal &total = totals[c];
        switch (footer.kind) {
        case GridFooter::Kind::None:
            break;
        case GridFooter::Kind::Text:
            total.text = footer.text;
            total.value = footer.text;
            break;
        case GridFooter::Kind::Count:
            // Without a snapshot a count stays empty rather than showing zero.
            if (rows) {
                total.value = rows->rowCount();
                total.text = QString::number(rows->rowCount());
            }
            break;
        case GridFooter::Kind::Sum: {
            // The sum reads the snapshot's column of the same field name. A field that is not in
            // the snapshot leaves the cell empty. The column's format shapes the text, so "0.00"
            // shows 1234.5 as "1234.50".
            const int field = rows ? rows->columnIndex(columns[c].field) : -1;
            if (field >= 0) {
                const double sum = columnSum(rows->column(field));
                total.value = sum;
                total.text = DisplayFormat(columns[c].displayFormat).number(sum);
            }
            break;
        }
        }
    }
    return totals;
}
