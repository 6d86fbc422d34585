#pragma once
#include "platform/report/prepared_report.h"

#include <QFont>
#include <QHash>
#include <QSizeF>
#include <QString>

#include <vector>

class DataGrid;
class QPaintDevice;
class QPainter;

// A grid's table laid out on pages of one size: the columns on show in
// the order shown, the title row on top of every page, every row in the
// grid's order and the footer row after the last. Sizes are in the
// device's pixels. Texts are read from the grid again when a page is
// painted, so only what a page shows is ever held.
//
// Fitted to the page width, the columns share it by the widest text each
// holds, and a table too wide for the page in the list's type is drawn in
// one smaller type throughout.
//
// No text is cut: one wider than its column is drawn smaller, and one that
// would have to go below the smallest legible type is wrapped there, its
// row made as tall as its lines need, up to a page; a text longer than a
// page can hold at that type goes smaller still.
class GridPrintLayout {
public:
    struct Options {
        bool fitToPageWidth = true;
        bool optimalColumnWidths = false;
    };

    struct Page {
        int firstRow = 0;
        int endRow = 0;      // one past the last row on the page
        bool footer = false; // the footer row ends this page
    };

    // `table`: the room the table has on each page.
    GridPrintLayout(const DataGrid &grid, QPaintDevice &device, const QSizeF &table, Options options);

    int pageCount() const { return int(pages_.size()); }
    const Page &page(int index) const { return pages_[size_t(index)]; }
    const std::vector<double> &columnWidths() const { return widths_; }
    // The type of the table's texts, in points.
    double typeSize() const { return points_; }
    // The table's width once its columns are laid out.
    double tableWidth() const;

    // Paints one page's part of the table with its top left at the
    // painter's origin.
    void paintPage(QPainter &painter, int index) const;

private:
    enum class Kind { Cell, Title, Footer };
    struct Column {
        int column = 0;
        Qt::Alignment alignment;
        Qt::Alignment footerAlignment;
    };

    // Sizes below the table's type, in 2% steps.
    static constexpr int scaleSteps = 50;
    struct Scaled {
        QFont font;
        double ascent = 0, height = 0;
    };

    // The table's type, in points; the layout starts at the list's own.
    void setTypeSize(double points);
    QString text(Kind kind, int row, int column) const;
    double contentWidth(int column) const;
    const Scaled &scaledFont(Kind kind, int steps) const;
    const QFont &font(Kind kind) const;
    double textWidth(Kind kind, const QString &text) const;
    double neededHeight(Kind kind, const QString &text, double columnWidth) const;
    report::DrawnText drawnText(Kind kind, const QString &text, Qt::Alignment alignment) const;
    double rowHeight(int row) const;
    void layOutColumns(const QSizeF &table, Options options);
    void layOutRows(const QSizeF &table);
    void paintRow(QPainter &painter, Kind kind, int row, double top, double height) const;
    void paintText(QPainter &painter, Kind kind, const QString &text, const QRectF &cell, Qt::Alignment alignment) const;

    const DataGrid &grid_;
    QPaintDevice &device_;
    double pixelsPerMm_ = 1;
    std::vector<Column> columns_;
    std::vector<double> widths_;
    double points_ = 0;
    QFont fonts_[3];
    double ascent_[3] = {}, lineHeight_[3] = {}, baseHeight_[3] = {};
    mutable QHash<QString, double> measured_[3];
    mutable QHash<int, Scaled> scaled_[3];
    int rows_ = 0;
    bool footerRow_ = false;
    double titleHeight_ = 0, footerHeight_ = 0;
    // Only rows taller than one line of text are kept; most lists have none.
    QHash<int, double> tallRows_;
    std::vector<Page> pages_;
};
