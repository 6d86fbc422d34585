#pragma once
#include <QColor>
#include <QPointer>
#include <QString>
#include <QTableView>

#include <functional>
#include <vector>

class Dataset;
class DataGridModel;
class FieldValue;
class GridFooterBar;

// What a footer cell of a column shows, always over every stored row of
// the dataset.
struct GridFooter {
    enum class Kind { None, Text, Count, Sum };
    Kind kind = Kind::None;
    QString text;                       // for Kind::Text
    Qt::Alignment alignment = Qt::AlignLeft;
};

// A column of the grid: the field it shows and how.
struct GridColumn {
    QString field;
    QString title;     // empty: the field name
    int width = 64;
    Qt::Alignment alignment = Qt::AlignLeft;
    // "000000" (a whole number padded with zeros), a date pattern such as
    // "yy-MM-dd" or "yyyy-MM-dd", or empty (the value as the dataset gives it).
    QString displayFormat;
    GridFooter footer;
};

// One cell about to be drawn, for the page's colour hook.
struct GridCell {
    int row = -1;         // row on show
    int column = -1;      // index into columns()
    QString displayText;  // after the display format
};

struct CellColors {
    QColor background;
    QColor text;
};

enum class SortMarker { None, Up, Down };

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

    // The footer row shows when some column has a footer.
    bool hasFooter() const;
    // A footer cell as shown, and its value: the count or sum as a number,
    // the fixed text as text, nothing for a column without a footer.
    QString footerText(int column) const;
    QVariant footerValue(int column) const;

    // The title row and the row indicator column.
    void setTitleColor(const QColor &color);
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
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<GridColumn> columns_;
    DataGridModel *model_ = nullptr;
    GridFooterBar *footer_ = nullptr;
    QPointer<Dataset> dataset_;
    CellColorHook colorHook_;
    QColor backgroundColor_ = Qt::white;
};
