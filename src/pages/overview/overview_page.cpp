/*
 * Builds the overview page: the figure strip on top, a tab widget holding three list grids and two
 * chart tabs, and a button bar beneath. refresh reads the figures and the monthly chart and
 * refills the house choice; showUseOf builds one house's consumption chart, or shows a hint in the
 * chart's place. tabChanged enables print, export and picture from what the current tab holds, as
 * listOn and chartOn report it. The button handlers either emit the list signals or call
 * chartOutput. The Tab enum's order must match the order in which createLists and then
 * createCharts add their tabs.
 */
#include "pages/overview/overview_page.h"

#include "core/app_state.h"
#include "core/data_module.h"
#include "core/rights.h"
#include "dialogs/message_box.h"
#include "lists/grid_sort.h"
#include "pages/common/button_bar.h"
#include "pages/common/due_colour.h"
#include "platform/controls/fill_combo.h"
#include "pages/common/list_grid.h"
#include "pages/overview/chart_output.h"
#include "pages/overview/figure_strip.h"
#include "pages/overview/overview_charts.h"
#include "platform/db/app_clock.h"
#include "platform/db/db_error.h"
#include "platform/grid/data_grid.h"
#include "platform/ui/skin.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// Warning span in days that colourCell hands to colourDueDate for the overdue list's 租金交至 column.
constexpr int overdueWarningDays = 30;
// Display format for the money columns.
constexpr const char *money = "0.00";
// Every date on the due-soon list is within its 60 days: all show yellow.
constexpr int dueSoonWarningDays = 61;

// The address column counts the rows; the owed column (sumFooter) totals them.
const GridFooter countFooter{GridFooter::Kind::Count, {}, Qt::AlignLeft};
const GridFooter sumFooter{GridFooter::Kind::Sum, {}, Qt::AlignRight};

// colourCell refers to these columns by index, so 租金交至 must stay at index 3.
std::vector<GridColumn> overdueColumns()
{
    return {listColumn("地址", 150, Qt::AlignLeft, "", countFooter),
            listColumn("租户", 130),
            listColumn("电话", 150),
            listColumn("租金交至", 85, Qt::AlignLeft, "yyyy-MM-dd"),
            listColumn("欠租天数", 70, Qt::AlignRight),
            listColumn("房租", 80, Qt::AlignRight, money, {}, "最新房租"),
            listColumn("合计金额", 90, Qt::AlignRight, money, {}, "最新合计"),
            listColumn("估计欠款", 100, Qt::AlignRight, money, sumFooter)};
}

// colourCell colours index 4, 到期日期; reordering the columns would move the colouring.
std::vector<GridColumn> dueSoonColumns()
{
    return {listColumn("地址", 150, Qt::AlignLeft, "", countFooter),
            listColumn("租户", 130),
            listColumn("电话", 150),
            listColumn("到期事项", 80),
            listColumn("到期日期", 85, Qt::AlignLeft, "yyyy-MM-dd"),
            listColumn("剩余天数", 70, Qt::AlignRight)};
}

std::vector<GridColumn> vacantColumns()
{
    return {listColumn("地址", 150, Qt::AlignLeft, "", countFooter),
            listColumn("空置自", 130, Qt::AlignLeft, "yyyy-MM-dd", {}, "空置自（末张单据止）"),
            listColumn("空置天数", 70, Qt::AlignRight),
            listColumn("备注", 400)};
}

// Shown in the consumption tab while no house is chosen.
constexpr const char *chooseAHouse = "请在上面的“房屋”中选择一所房屋，\n这里就显示它每张单据的用电、用水和用燃气量。";

// A chart view lets go of its chart when it gets another, without
// deleting it: the old one goes here.
void replaceChart(QChartView *view, QChart *chart)
{
    // The unique_ptr holds the old chart until the function ends, so the chart is deleted only
    // after setChart has switched the view to the new one.
    std::unique_ptr<QChart> old(view->chart());
    view->setChart(chart);
}

QChartView *makeChartView(const char *name, QWidget *parent)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    return view;
}

} // namespace

// The buttons must exist before tabChanged runs. The signal is connected only after all tabs are
// added, because adding the first tab already changes the current index.
OverviewPage::OverviewPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent)
    : MainPage(dataModule, sharedState, parent)
{
    setObjectName(QStringLiteral("TabSheet6"));
    Figures = new FigureStrip(this);
    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("OverviewTabs"));
    Tabs->setFont(skin::font(13));
    Tabs->setDocumentMode(true);
    createLists();
    createCharts();
    createBar();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 2, 0);
    layout->setSpacing(4);
    layout->addWidget(Figures);
    layout->addWidget(Tabs, 1);
    layout->addWidget(Bar);
    connect(Tabs, &QTabWidget::currentChanged, this, &OverviewPage::tabChanged);
    // Sets the buttons for the starting tab by hand, since that change happened before the
    // connection.
    tabChanged(Tabs->currentIndex());
}

// Table-driven: grid is a reference to the member pointer, so assigning l.grid sets OverdueGrid,
// DueSoonGrid or VacantGrid.
void OverviewPage::createLists()
{
    const struct {
        DataGrid *&grid;
        const char *name;
        const char *caption;
        Dataset &rows;
        std::vector<GridColumn> columns;
    } lists[] = {
        {OverdueGrid, "OverdueGrid", "欠租", dm.overdueList(), overdueColumns()},
        {DueSoonGrid, "DueSoonGrid", "即将到期", dm.dueSoonList(), dueSoonColumns()},
        {VacantGrid, "VacantGrid", "空置", dm.vacantList(), vacantColumns()},
    };
    for (const auto &l : lists) {
        l.grid = makeListGrid(l.name, QStringLiteral("双击一行查看该房屋的用量图"), Tabs);
        l.grid->setColumns(l.columns);
        l.grid->setDataset(&l.rows);
        DataGrid *grid = l.grid;
        // Capturing the grid tells colourCell which list is being drawn.
        l.grid->setCellColorHook([this, grid](const GridCell &cell, CellColors &colours) { colourCell(grid, cell, colours); });
        // rows binds to the data module's dataset, not to the local table entry, so the lambda
        // stays valid after createLists returns.
        connect(grid, &DataGrid::titleClicked, this, [grid, &rows = l.rows](int column) { TitleClickSort(*grid, rows, column); });
        connect(grid, &DataGrid::rowActivated, this, [this, grid] { listActivated(grid); });
        Tabs->addTab(grid, QString::fromUtf8(l.caption));
    }
}

// The consumption tab puts a house combo above a stack. The hint is added to the stack first, so
// the hint is on show until a chart replaces it.
void OverviewPage::createCharts()
{
    MonthChart = makeChartView("MonthChart", Tabs);
    Tabs->addTab(MonthChart, QStringLiteral("每月开单"));

    auto *useTab = new QWidget(Tabs);
    auto *houseRow = new QHBoxLayout;
    auto *caption = new QLabel(QStringLiteral("房屋："), useTab);
    caption->setFont(skin::font(12));
    ChartHouse = new QComboBox(useTab);
    ChartHouse->setObjectName(QStringLiteral("ChartHouse"));
    ChartHouse->setFont(skin::font(12));
    ChartHouse->setMinimumWidth(220);
    houseRow->addWidget(caption);
    houseRow->addWidget(ChartHouse);
    houseRow->addStretch(1);
    useStack_ = new QStackedWidget(useTab);
    UseChart = makeChartView("UseChart", useStack_);
    UseHint = new QLabel(useStack_);
    UseHint->setObjectName(QStringLiteral("UseHint"));
    UseHint->setFont(skin::font(14));
    UseHint->setAlignment(Qt::AlignCenter);
    UseHint->setWordWrap(true);
    UseHint->setStyleSheet(QStringLiteral("color: #4a6584;"));
    UseHint->setText(QString::fromUtf8(chooseAHouse));
    useStack_->addWidget(UseHint);
    useStack_->addWidget(UseChart);
    auto *column = new QVBoxLayout(useTab);
    column->setContentsMargins(6, 4, 6, 0);
    column->addLayout(houseRow);
    column->addWidget(useStack_, 1);
    Tabs->addTab(useTab, QStringLiteral("用量图"));
    // Each change of the combo's text rebuilds the chart. fillChoices and showUseOf block the
    // signal while they set the combo themselves.
    connect(ChartHouse, &QComboBox::currentTextChanged, this, &OverviewPage::showUseOf);
}

void OverviewPage::createBar()
{
    Bar = makeButtonBar(this, "Panel11");
    auto *hint = new QLabel(QStringLiteral("欠款按最新单据的合计、自“租金交至”以来已开始的期数估计"), Bar);
    hint->setFont(skin::font(11));
    hint->setStyleSheet(QStringLiteral("color: #4a6584; background: transparent;"));
    hint->setGeometry(10, 12, 420, 18);
    addButtons(Bar, {{RefreshButton, "RefreshButton", "刷新", 540, 90, [this] { refresh(); }},
                     {PrintButton, "PrintButton", "打印...", 640, 100, [this] { PrintButtonClick(); }},
                     {ExportButton, "ExportButton", "导出Excel", 750, 100, [this] { ExportButtonClick(); }},
                     {PictureButton, "PictureButton", "保存图片", 860, 100, [this] { PictureButtonClick(); }}});
}

// Refills the house combo but keeps the chosen house by its text. The refill runs with signals
// blocked, so it does not rebuild the chart at every step. If the house is gone, findText gives -1
// and the selection is cleared.
void OverviewPage::fillChoices()
{
    if (!(state.UserRights & rights::Reports))
        return;
    const QString shown = ChartHouse->currentText();
    {
        const QSignalBlocker quiet(ChartHouse);
        FillCombo(QStringLiteral("地址"), dm.houseRegister(), ChartHouse);
        ChartHouse->setCurrentIndex(ChartHouse->findText(shown));
    }
    // Rebuilds only when the selection changed or the hint is showing. With the same house and its
    // chart on show, the chart stays as it was.
    if (ChartHouse->currentText() != shown || !useChartShown())
        showUseOf(ChartHouse->currentText());
}

// Every visit to the page reads everything anew.
void OverviewPage::pageSelected()
{
    refresh();
}

void OverviewPage::refresh()
{
    // Without the reports right the page shows a message and reads nothing.
    if (!(state.UserRights & rights::Reports)) {
        MsgInfo(QStringLiteral("您没有【查询报表】的权限！"));
        return;
    }
    // A database error stops the remaining steps and is shown. Steps already done keep their new
    // content, so the figures can be new while the chart is old.
    try {
        Figures->showFigures(dm.openOverview());
        const QDate today = AppClock::now().date();
        // chartMonths (24) months, counted from today's date on AppClock.
        replaceChart(MonthChart, overviewChart::monthlyTotals(dm.monthlyTotals(today, chartMonths)));
        fillChoices();
    } catch (const DbError &error) {
        MsgInfo(error.message());
    }
}

// Reached from the combo's signal, where the text already matches, and from listActivated, where
// it must be set. The signal is blocked so setting the combo does not call this method again.
void OverviewPage::showUseOf(const QString &address)
{
    if (ChartHouse->currentText() != address) {
        const QSignalBlocker quiet(ChartHouse);
        ChartHouse->setCurrentIndex(ChartHouse->findText(address));
    }
    QList<TDM1::BillUse> uses;
    // read separates a failed read from a house without bills, so the hint can name the right
    // cause.
    bool read = true;
    try {
        if (!address.isEmpty())
            uses = dm.consumptionOf(address);
    } catch (const DbError &error) {
        read = false;
        MsgInfo(error.message());
    }
    if (uses.isEmpty()) {
        // An empty chart would show the dates of 1970 and a scale of 0 to 1.
        UseHint->setText(address.isEmpty() ? QString::fromUtf8(chooseAHouse)
                         : !read ? QStringLiteral("“") + address + QStringLiteral("”的单据没有读出来，请按“刷新”再试。")
                                 : QStringLiteral("“") + address + QStringLiteral("”还没有单据，没有用量可显示。"));
        // An empty address, a failed read and a house with no bills all show the hint instead of a
        // chart.
        useStack_->setCurrentWidget(UseHint);
    } else {
        replaceChart(UseChart, overviewChart::consumption(address, uses));
        useStack_->setCurrentWidget(UseChart);
    }
    // Print and picture depend on whether the chart or the hint is showing, so the buttons are
    // reset for the current tab.
    tabChanged(Tabs->currentIndex());
}

bool OverviewPage::useChartShown() const
{
    return useStack_->currentWidget() == UseChart;
}

// A null grid marks a chart tab; the title names the list when it is printed or exported.
OverviewPage::ListTab OverviewPage::listOn(int tab) const
{
    switch (tab) {
    case OverdueTab: return {OverdueGrid, "欠租清单"};
    case DueSoonTab: return {DueSoonGrid, "即将到期清单"};
    case VacantTab: return {VacantGrid, "空置房屋清单"};
    default: return {nullptr, ""};
    }
}

// On the consumption tab the chart counts only while it is showing, so the buttons are disabled
// over the hint.
QChartView *OverviewPage::chartOn(int tab) const
{
    if (tab == UseTab)
        return useChartShown() ? UseChart : nullptr;
    return tab == MonthTab ? MonthChart : nullptr;
}

// Every tab but MonthTab gets the house title. Callers only pass tabs for which chartOn gave a
// chart.
QString OverviewPage::chartTitle(int tab) const
{
    if (tab == MonthTab)
        return QStringLiteral("每月开单合计");
    return ChartHouse->currentText() + QStringLiteral(" 用量");
}

// Export is for lists only, picture for charts only, and print for either.
void OverviewPage::tabChanged(int tab)
{
    ExportButton->setEnabled(listOn(tab).grid != nullptr);
    PictureButton->setEnabled(chartOn(tab) != nullptr);
    PrintButton->setEnabled(listOn(tab).grid != nullptr || chartOn(tab) != nullptr);
}

// Lists go out through a signal to whatever handles list printing; charts are printed here, with
// the top-level window as parent.
void OverviewPage::PrintButtonClick()
{
    const int tab = Tabs->currentIndex();
    if (const ListTab list = listOn(tab); list.grid)
        emit printListRequested(list.grid, QString::fromUtf8(list.title));
    else if (QChartView *chart = chartOn(tab))
        chartOutput::print(*chart, chartTitle(tab), dm, window());
}

void OverviewPage::ExportButtonClick()
{
    if (const ListTab list = listOn(Tabs->currentIndex()); list.grid)
        emit exportListRequested(list.grid, QString::fromUtf8(list.title));
}

void OverviewPage::PictureButtonClick()
{
    const int tab = Tabs->currentIndex();
    if (QChartView *chart = chartOn(tab))
        chartOutput::savePicture(*chart, chartTitle(tab), dm, window());
}

// Takes the 地址 field of the list's dataset as it now stands and switches to the consumption tab.
// An empty or missing dataset does nothing.
void OverviewPage::listActivated(DataGrid *grid)
{
    Dataset *rows = grid->dataset();
    if (!rows || rows->isEmpty())
        return;
    showUseOf(rows->field(QStringLiteral("地址")).asString());
    Tabs->setCurrentIndex(UseTab);
}

// The column numbers match overdueColumns and dueSoonColumns; other grids and columns keep their
// default colours.
void OverviewPage::colourCell(DataGrid *grid, const GridCell &cell, CellColors &colours)
{
    if (grid == OverdueGrid && cell.column == 3)
        colourDueDate(dm.overdueList(), cell.row, QStringLiteral("租金交至"), overdueWarningDays, colours);
    else if (grid == DueSoonGrid && cell.column == 4)
        colourDueDate(dm.dueSoonList(), cell.row, QStringLiteral("到期日期"), dueSoonWarningDays, colours);
}
