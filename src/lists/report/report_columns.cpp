/*
 * Builds the report grid's column list from a fixed table of field, title, width, footer kind and
 * whether the column holds a number. Each entry becomes a `GridColumn`. Numbers are right-aligned,
 * and so are the footers that sum or count. The first two columns are then given their extra
 * settings by position.
 */
#include "lists/report/report_columns.h"

std::vector<GridColumn> reportColumns()
{
    using Kind = GridFooter::Kind;
    struct Entry {
        const char *field;
        const char *title;
        int width;
        Kind footer;
        bool number;
    };
    // Numbers stand right, as on paper.
    static const Entry entries[] = {
        {"单号", "", 70, Kind::Text, false},
        {"住址", "", 90, Kind::Text, false},
        {"租户姓名", "", 60, Kind::Count, false},
        {"租金日期", "", 70, Kind::None, false},
        {"至租金日期", "至", 70, Kind::None, false},
        {"水费本月读数", "水费读数", 60, Kind::None, true},
        {"水费实用", "", 55, Kind::Sum, true},
        {"电费本月读数", "电费读数", 60, Kind::None, true},
        {"电费实用", "", 55, Kind::Sum, true},
        {"燃气本月读数", "燃气读数", 60, Kind::None, true},
        {"燃气实用", "", 60, Kind::Sum, true},
        {"水费单价", "", 60, Kind::None, true},
        {"电费单价", "", 60, Kind::None, true},
        {"燃气单价", "", 55, Kind::None, true},
        {"水费金额", "", 60, Kind::Sum, true},
        {"电费金额", "", 60, Kind::Sum, true},
        {"燃气金额", "", 60, Kind::Sum, true},
        {"房租", "", 60, Kind::Sum, true},
        {"卫生费", "", 60, Kind::Sum, true},
        {"电视费", "", 60, Kind::Sum, true},
        {"管理费", "", 60, Kind::Sum, true},
        {"网费", "", 60, Kind::Sum, true},
        {"其他费用", "", 60, Kind::Sum, true},
        {"合计金额", "", 60, Kind::Sum, true},
        {"备注", "", 80, Kind::None, false},
        {"开票人", "", 60, Kind::None, false},
        {"收款人", "", 60, Kind::None, false},
        {"添加日期", "开票日期", 70, Kind::None, false},
    };
    // The order of `entries` is the grid's column order; the index-based settings below depend on
    // it.
    std::vector<GridColumn> columns;
    for (const Entry &e : entries) {
        GridColumn column;
        column.field = QString::fromUtf8(e.field);
        column.title = QString::fromUtf8(e.title);
        column.width = e.width;
        column.footer.kind = e.footer;
        if (e.number)
            column.alignment = Qt::AlignRight;
        // Sum and count footers line up under right-aligned figures; text footers keep the default
        // alignment.
        if (e.footer == Kind::Sum || e.footer == Kind::Count)
            column.footer.alignment = Qt::AlignRight;
        columns.push_back(column);
    }
    // The bill number is shown padded to six digits, so 42 shows as 000042.
    columns[0].displayFormat = QStringLiteral("000000");
    columns[0].footer.text = QStringLiteral("汇总");
    // The address column's footer is the label for the count in the tenant-name column beside it;
    // right-aligning it puts the label next to the count.
    columns[1].footer.text = QStringLiteral("单据数量:");
    columns[1].footer.alignment = Qt::AlignRight;
    return columns;
}
