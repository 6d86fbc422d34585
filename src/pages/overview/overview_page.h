#pragma once
#include "pages/common/main_page.h"

class DataGrid;
class FigureStrip;
class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QStackedWidget;
class QPushButton;
class QTabWidget;
struct CellColors;
struct GridCell;

// Page 5, "概况": the landlord's month at a glance. The figures on top;
// below, one tab each for who owes (欠租), what falls due soon (即将到期),
// the empty houses (空置), the billed total of the last 24 months and a
// house's consumption per bill. The lists sort by a title click, print and
// export; the charts print and save as pictures. A double-click on a
// house in a list shows its consumption. Everything is read anew each
// time the page is selected and on "刷新"; only for a user with the
// right to reports.
class OverviewPage : public MainPage {
    Q_OBJECT
public:
    static constexpr int chartMonths = 24;
    enum Tab { OverdueTab, DueSoonTab, VacantTab, MonthTab, UseTab };

    OverviewPage(TDM1 &dataModule, AppState &sharedState, QWidget *parent = nullptr);

    FigureStrip *Figures;
    QTabWidget *Tabs;
    DataGrid *OverdueGrid;
    DataGrid *DueSoonGrid;
    DataGrid *VacantGrid;
    QChartView *MonthChart;
    QComboBox *ChartHouse;
    QChartView *UseChart;
    // In the chart's place until a house with bills is chosen: what to do.
    QLabel *UseHint;
    QFrame *Bar;
    QPushButton *RefreshButton;
    QPushButton *PrintButton;
    QPushButton *ExportButton;
    QPushButton *PictureButton;

    void fillChoices() override;
    void pageSelected() override;

    // Lists, figures and the monthly chart read anew; refused with the
    // reports message for a user without that right.
    void refresh();
    // The consumption chart of a house, on show.
    void showUseOf(const QString &address);
    void PrintButtonClick();
    void ExportButtonClick();
    void PictureButtonClick();

private:
    struct ListTab {
        DataGrid *grid;
        const char *title;
    };
    ListTab listOn(int tab) const;
    QChartView *chartOn(int tab) const;
    QString chartTitle(int tab) const;
    // The chart of a house's bills is on show, not the hint.
    bool useChartShown() const;
    void createLists();
    void createCharts();
    void createBar();
    void tabChanged(int tab);
    void listActivated(DataGrid *grid);
    void colourCell(DataGrid *grid, const GridCell &cell, CellColors &colours);

    QStackedWidget *useStack_ = nullptr;
};
