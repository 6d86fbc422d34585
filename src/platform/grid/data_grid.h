#pragma once
#include "platform/grid/grid_column.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class CursorLink;
class Dataset;
class DataGridModel;
class FieldValue;
class GridCellDelegate;
class GridFooterBar;
class GridHeader;
class GridRowIndicator;

// A read-only table of a dataset's rows on show, in declared columns, with
// whole-row selection, a row indicator, an optional footer row, sort
// markers in the titles and a colour hook per cell. The grid's current row
// and the dataset's current record move together. Nothing is created per
// row or cell, so hundreds of thousands of rows open and scroll at once.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    void setColumns(std::vector<GridColumn> columns);
    const std::vector<GridColumn> &columns() const { return columns_; }

    // The text a cell shows (after its display format); empty for a column
    // whose field the dataset lacks.
    QString displayText(int row, int column) const;
    // The row of the current record as the grid shows it; -1 when none.
    // Always the dataset's recNo() while a dataset is set.
    int currentRow() const;

    // The footer row shows when some column has a footer.
    bool hasFooter() const;
    // A footer cell as shown, and its value: the count or sum as a number,
    // the fixed text as text, nothing for a column without a footer.
    QString footerText(int column) const;
    QVariant footerValue(int column) const;

    // The title row and the row indicator column.
    void setTitleColor(const QColor &color);
    QColor titleColor() const { return titleColor_; }
    // The background of the cells (the pages' white, grey and silver).
    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    using CellColorHook = std::function<void(const GridCell &cell, CellColors &colors)>;
    void setCellColorHook(CellColorHook hook);

    // At most one column carries a marker: setting one clears the others.
    void setSortMarker(int column, SortMarker marker);
    SortMarker sortMarker(int column) const;

signals:
    void titleClicked(int column);
    // A double-click on a row, or Enter.
    void rowActivated();
    void contextMenuRequested(const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void recomputeFooter();
    void widenColumnsToFooter();
    void widenColumnToFooter(int column);
    void reserveFooterSpace();
    void keepSidewaysScroll();
    void fitVerticalScrollRange();

    std::vector<GridColumn> columns_;
    DataGridModel *model_ = nullptr;
    GridHeader *header_ = nullptr;
    GridRowIndicator *indicator_ = nullptr;
    GridCellDelegate *delegate_ = nullptr;
    GridFooterBar *footer_ = nullptr;
    CursorLink *link_ = nullptr;
    QPointer<Dataset> dataset_;
    QColor titleColor_;
    QColor backgroundColor_ = Qt::white;
    bool layingOut_ = false;
    // Where the columns were scrolled when the rows began to change, until
    // the grid is laid out again.
    std::optional<int> sidewaysKept_;
};
