// Times a data grid over every bill of an existing Data.dx, with the bill
// list's columns and footer (a count and eight sums):
//   QT_QPA_PLATFORM=offscreen bench_grid [folder]
// Each figure is the median of repeated runs after one warm-up run.

#include "bench_support.h"
#include "core/data_module.h"
#include "platform/grid/data_grid.h"
#include "lists/grid_sort.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <cstdio>
#include <memory>

namespace {

// By default a column has no footer, an empty footer text and left alignment.
GridColumn column(const char *field, int width, GridFooter::Kind footer = GridFooter::Kind::None,
                  const char *footerText = "", Qt::Alignment footerAlignment = Qt::AlignLeft)
{
    GridColumn c;
    c.field = QString::fromUtf8(field);
    c.width = width;
    c.footer.kind = footer;
    c.footer.text = QString::fromUtf8(footerText);
    c.footer.alignment = footerAlignment;
    return c;
}

// The bill list of the bill page.
std::vector<GridColumn> billListColumns()
{
    using Kind = GridFooter::Kind;
    std::vector<GridColumn> columns{
        column("单号", 70, Kind::Text, "汇总"),
        column("租金日期", 70, Kind::Text, "单据数量:", Qt::AlignRight),
        column("租户姓名", 60, Kind::Count),
    };
    // The eight sums fill columns 3 to 10, so 合计金额 is column 10, the index used for its footer
    // text and its title-click sort.
    for (const char *amount : {"电费金额", "水费金额", "燃气金额", "房租", "管理费", "卫生费", "其他费用", "合计金额"})
        columns.push_back(column(amount, 55, Kind::Sum));
    columns.push_back(column("开票人", 60));
    columns.push_back(column("住址", 120));
    columns.push_back(column("添加日期", 70));
    columns.push_back(column("备注", 80));
    columns[0].displayFormat = QStringLiteral("000000");
    // Index 13 is 添加日期: 3 leading columns plus 8 sums end at 10, then 开票人 is 11, 住址 12 and 添加日期
    // 13; only its title changes, not its field.
    columns[13].title = QStringLiteral("开票日期");
    return columns;
}

// Counts the paints of the rows and of the footer, to be sure a run drew.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets every paint still reach the viewport; the counter only observes.
        return false;
    }
};

std::unique_ptr<DataGrid> newGrid(PaintCounter &counter)
{
    auto grid = std::make_unique<DataGrid>();
    grid->setColumns(billListColumns());
    // With the scroll bar always shown, the viewport keeps one width whether or not the rows fill
    // it.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->resize(1000, 600);
    grid->viewport()->installEventFilter(&counter);
    return grid;
}

void showAndPaint(DataGrid &grid)
{
    grid.show();
    // Delivers the pending show and paint events, so the timed run includes the drawing.
    QApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1)
        QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    scaleFromFile();

    TDM1 dm;
    AppState state;
    dm.setState(&state);
    dm.payeeRegister().open();
    QueryDataset bills(QStringLiteral("bills"));
    bills.setConnection(&benchConnection());
    bills.setCommandText(QStringLiteral("SELECT * FROM 单据明细"));

    PaintCounter counter;
    std::unique_ptr<DataGrid> grid;
    // The old grid is destroyed before the dataset closes, so no grid is left on a closed dataset;
    // the next grid starts without one.
    const auto fresh = [&] {
        grid.reset();
        bills.close();
        grid = newGrid(counter);
    };

    printTimings("all bills into a dataset (for reference)", measure(7, [&] { bills.open(); }, [&] { bills.close(); }));

    // Reset here so the printed count covers only the next measure: 7 runs plus the warm-up make
    // the "8 runs" in the report.
    counter.paints = 0;
    printTimings("grid shown: open + setDataset + show + paint", measure(7, [&] {
               bills.open();
               grid->setDataset(&bills);
               showAndPaint(*grid);
           }, fresh));
    // The engine's own total, printed beside the footer's 合计金额 so the footer's sum can be checked
    // against it.
    const double engineSum =
        benchConnection().query(QStringLiteral("SELECT total(合计金额) FROM 单据明细")).value(0, 0).toDouble();
    std::printf("  %d rows; footer: %s rows, 合计金额 %s (the engine's sum: %s); %d paints in 8 runs\n",
                grid->model()->rowCount(), qPrintable(grid->footerText(2)), qPrintable(grid->footerText(10)),
                qPrintable(FieldValue::formatNumber(engineSum)), counter.paints);

    // Here the setup reopens the bills outside the timed part, so this figure leaves out the open
    // that the run above includes.
    printTimings("the grid's part: setDataset + show + paint", measure(7, [&] {
               grid->setDataset(&bills);
               showAndPaint(*grid);
           }, [&] {
               fresh();
               bills.open();
           }));

    const struct {
        const char *what;
        int column;
    } sorts[] = {{"title-click sort by 住址 (text) + paint", 12}, {"title-click sort by 合计金额 (number) + paint", 10}};
    for (const auto &sort : sorts)
        printTimings(sort.what, measure(7, [&] {
                   TitleClickSort(*grid, bills, sort.column);
                   QApplication::processEvents();
               }));

    const struct {
        const char *what;
        Qt::Key key;
    } keys[] = {{"End key + paint", Qt::Key_End}, {"Page Down key + paint", Qt::Key_PageDown}};
    for (const auto &k : keys)
        printTimings(k.what, measure(7, [&] {
                   // The key goes straight to the grid, with no window focus needed offscreen.
                   QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier);
                   QApplication::sendEvent(grid.get(), &press);
                   QApplication::processEvents();
               }, [&] { bills.first(); QApplication::processEvents(); }));
    return benchStatus();
}
