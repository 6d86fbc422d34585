// Times lists on paper over an existing Data.dx (2,000 houses, 240,000
// bills):
//   QT_QPA_PLATFORM=offscreen bench_grid_print [folder]
// The house list in the list form (A4 upright) and 24,000 bills in the
// report form (on its side), each beside the same texts drawn at the same
// places by plain QPainter::drawText calls on the same kind of device, so
// that the cost of laying out, fitting and ruling shows as a ratio. Each
// figure is the median of repeated runs after one warm-up run.

#include "bench_support.h"
#include "core/data_module.h"
#include "platform/grid/data_grid.h"
#include "platform/grid/grid_print_layout.h"
#include "platform/grid/grid_printer.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

GridColumn column(const char *field, int width, Qt::Alignment alignment = Qt::AlignLeft,
                  GridFooter::Kind footer = GridFooter::Kind::None)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.width = width;
    c.alignment = alignment;
    c.footer.kind = footer;
    return c;
}

// The house page's list.
std::vector<GridColumn> houseColumns()
{
    return {column("地址", 200), column("目前租户", 80), column("已交", 65), column("租金交至", 70),
            column("押金", 60, Qt::AlignRight), column("起租日期", 80), column("结束日期", 80), column("备注", 300)};
}

// The report window's 28 columns, with its sums.
std::vector<GridColumn> reportColumns()
{
    using Kind = GridFooter::Kind;
    std::vector<GridColumn> columns{column("单号", 70), column("住址", 90), column("租户姓名", 60, Qt::AlignLeft, Kind::Count),
                                    column("租金日期", 70), column("至租金日期", 70)};
    for (const char *number : {"水费本月读数", "水费实用", "电费本月读数", "电费实用", "燃气本月读数", "燃气实用", "水费单价",
                               "电费单价", "燃气单价", "水费金额", "电费金额", "燃气金额", "房租", "卫生费", "电视费",
                               "管理费", "网费", "其他费用", "合计金额"})
        columns.push_back(column(number, 60, Qt::AlignRight, Kind::Sum));
    for (const char *text : {"备注", "开票人", "收款人", "添加日期"})
        columns.push_back(column(text, 70));
    columns[0].displayFormat = QStringLiteral("000000");
    return columns;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString &path, QPageLayout::Orientation orientation)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(orientation);
    printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    return printer;
}

// The baseline: the header lines and every cell's text drawn once at a
// fixed place, one line a row, as many pages as the printer makes.
void plainTexts(QPrinter &printer, const DataGrid &grid, const GridPrinter::Blocks &header, int pages)
{
    QPainter painter(&printer);
    const double width = printer.pageLayout().paintRectPixels(printer.resolution()).width();
    const double columnWidth = width / double(grid.columns().size());
    const double line = QFontMetricsF(painter.font()).height() * 1.3;
    const int rows = grid.model()->rowCount();
    const int perPage = (rows + pages - 1) / std::max(1, pages);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        double y = line;
        for (const QStringList *block : {&header.left, &header.centre, &header.right})
            for (const QString &text : *block)
                painter.drawText(QPointF(0, y += line), text);
        for (int row = page * perPage; row < std::min(rows, (page + 1) * perPage); ++row) {
            y += line;
            for (int c = 0; c < int(grid.columns().size()); ++c)
                painter.drawText(QPointF(c * columnWidth, y), grid.displayText(row, c));
        }
    }
}

struct PrintedList {
    const char *name;
    DataGrid grid;
    GridPrinter printer;

    PrintedList(const char *what, Dataset &rows, std::vector<GridColumn> columns, QPageLayout::Orientation orientation)
        : name(what)
    {
        grid.setColumns(std::move(columns));
        grid.setDataset(&rows);
        printer.setGrid(&grid);
        printer.orientation = orientation;
        printer.pageHeader.centre = {QStringLiteral("房屋资料")};
        printer.pageHeader.left = {QString(), QStringLiteral("报表日期:2011-03-05 14:07:09"),
                                   QStringLiteral("打印时间：2011年03月05日 14:07")};
        printer.pageHeader.right = {QString(), QString(), QStringLiteral("第&[Page]页 共&[Pages]页"), QString()};
        printer.headerFont.setPointSize(11);
        printer.marginsMm = QMarginsF(10, 10, 10, 10);
    }

    // A figure of this list: its name first, as both lists have the same.
    QString part(const char *what) const
    {
        return QStringLiteral("  %1: %2").arg(QString::fromUtf8(name), QString::fromUtf8(what));
    }

    void run(const QString &folder)
    {
        const QString ours = folder + QStringLiteral("/ours.pdf"), plain = folder + QStringLiteral("/plain.pdf");
        const int pages = printer.pageCount(*pdfPrinter(ours, printer.orientation));
        std::printf("%s: %d rows, %zu columns, %d pages\n", name, grid.model()->rowCount(), grid.columns().size(),
                    pages);
        printTimings(part("layout alone (pageCount)"),
                     measure(5, [&] { printer.pageCount(*pdfPrinter(ours, printer.orientation)); }));
        printTimings(part("layout + painting every page to a PDF, beside plain drawText"),
                     compare(5, [&] { printer.print(*pdfPrinter(ours, printer.orientation)); },
                             [&] {
                                 plainTexts(*pdfPrinter(plain, printer.orientation), grid, printer.pageHeader, pages);
                             }));
        std::printf("  PDF: ours %lld KB, plain %lld KB\n", QFileInfo(ours).size() / 1024,
                    QFileInfo(plain).size() / 1024);
    }

    // What the user waits for: the preview's pages recorded, as the print
    // preview window does before it shows the first one.
    void preview()
    {
        QPrinter target(QPrinter::HighResolution);
        target.setPageSize(QPageSize(QPageSize::A4));
        GridPrinter::setPreviewRunner([](QPrinter &printer, const std::function<void(QPrinter *)> &paint) {
            QPrintPreviewWidget widget(&printer);
            QObject::connect(&widget, &QPrintPreviewWidget::paintRequested, paint);
            widget.updatePreview();
            require(widget.pageCount() > 0, QStringLiteral("the preview shows no pages"));
        });
        printTimings(part("print preview ready (layout + all pages recorded)"), measure(5, [&] { printer.preview(nullptr); }));
        GridPrinter::setPreviewRunner({});
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    scaleFromFile();
    QTemporaryDir folder;

    TDM1 dm;
    AppState state;
    dm.setState(&state);
    Dataset &houses = dm.houseRegister();
    houses.open();
    {
        PrintedList list("house list (list form, A4 upright)", houses, houseColumns(), QPageLayout::Portrait);
        list.preview();
        list.run(folder.path());
    }

    QueryDataset bills(QStringLiteral("bills"));
    bills.setConnection(&benchConnection());
    bills.setCommandText(QStringLiteral("SELECT *, 水费本月读数-水费上月读数 AS 水费实用, 电费本月读数-电费上月读数 AS 电费实用, "
                                        "燃气本月读数-燃气上月读数 AS 燃气实用 FROM 单据明细 ORDER BY 单号 LIMIT 24000"));
    bills.open();
    {
        PrintedList report("24,000 bills (report form, A4 on its side)", bills, reportColumns(),
                           QPageLayout::Landscape);
        report.run(folder.path());
    }
    return benchStatus();
}
