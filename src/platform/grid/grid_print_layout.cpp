#include "platform/grid/grid_print_layout.h"

#include "platform/grid/data_grid.h"
#include "platform/report/report_font.h"
#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Type of the table, in points: small enough for a list's many columns.
constexpr double cellPoints = 9;
// Room between a cell's lines and its text, in mm, as the fitted texts
// leave it.
constexpr double gapX = 1.0, gapY = 0.25;
// Extra height of a row over its line of text, in mm.
constexpr double rowPadding = 1.2;
// Grid lines, in mm.
constexpr double lineWidth = 0.15;
const QColor shadedRow(232, 232, 232);

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

} // namespace

GridPrintLayout::GridPrintLayout(const DataGrid &grid, QPaintDevice &device, const QSizeF &table, Options options)
    : grid_(grid), device_(device), pixelsPerMm_(device.logicalDpiX() / 25.4)
{
    setTypeSize(cellPoints);

    // The columns on show, in the order the grid shows them.
    const QHeaderView *header = grid.horizontalHeader();
    const auto &declared = grid.columns();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || column >= int(declared.size()) || grid.isColumnHidden(column))
            continue;
        const GridColumn &c = declared[size_t(column)];
        columns_.push_back({column, c.alignment, c.footer.alignment});
    }
    rows_ = grid.model() ? grid.model()->rowCount() : 0;
    footerRow_ = grid.hasFooter();
    layOutColumns(table, options);
    layOutRows(table);
}

void GridPrintLayout::setTypeSize(double points)
{
    points_ = points;
    const QString family = report::reportFontFamily();
    fonts_[int(Kind::Cell)] = report::reportFont(family, points, false, device_, pixelsPerMm_);
    fonts_[int(Kind::Title)] = report::reportFont(family, points, true, device_, pixelsPerMm_);
    fonts_[int(Kind::Footer)] = fonts_[int(Kind::Title)];
    for (int kind = 0; kind < 3; ++kind) {
        const QFontMetricsF metrics(fonts_[kind], &device_);
        ascent_[kind] = metrics.ascent();
        lineHeight_[kind] = metrics.height();
        baseHeight_[kind] = metrics.height() + rowPadding * pixelsPerMm_;
        measured_[kind].clear();
        scaled_[kind].clear();
    }
}

QString GridPrintLayout::text(Kind kind, int row, int column) const
{
    switch (kind) {
    case Kind::Title: {
        const GridColumn &c = grid_.columns()[size_t(column)];
        return c.caption();
    }
    case Kind::Footer:
        return grid_.footerText(column);
    case Kind::Cell:
        break;
    }
    return grid_.displayText(row, column);
}

const QFont &GridPrintLayout::font(Kind kind) const
{
    return fonts_[int(kind)];
}

// Lists repeat their texts (dates, names, sums), so each is measured once.
double GridPrintLayout::textWidth(Kind kind, const QString &text) const
{
    QHash<QString, double> &known = measured_[int(kind)];
    auto found = known.constFind(text);
    if (found != known.constEnd())
        return *found;
    const double width = QFontMetricsF(font(kind), &device_).horizontalAdvance(text);
    known.insert(text, width);
    return width;
}

// The height a text needs in a column: one line unless even the smallest
// type does not hold it on one.
double GridPrintLayout::neededHeight(Kind kind, const QString &text, double columnWidth) const
{
    const double base = baseHeight_[int(kind)];
    if (text.isEmpty())
        return base;
    const double room = columnWidth - 2 * gapX * pixelsPerMm_;
    const double smallest = std::min(1.0, report::smallestFittedPoints / points_);
    if (!hasLineBreak(text) && textWidth(kind, text) * smallest <= room)
        return base;
    return std::max(base, report::heightWrappedAtSmallest(drawnText(kind, text, Qt::AlignLeft), columnWidth, device_,
                                                          pixelsPerMm_));
}

report::DrawnText GridPrintLayout::drawnText(Kind kind, const QString &text, Qt::Alignment alignment) const
{
    report::DrawnText drawn;
    drawn.text = text;
    drawn.fontFamily = report::reportFontFamily();
    drawn.fontSize = points_;
    drawn.bold = kind != Kind::Cell;
    drawn.alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    drawn.fit = report::TextFit::Shrink;
    return drawn;
}

// The room a column's widest text needs, title and footer included.
double GridPrintLayout::contentWidth(int column) const
{
    double width = textWidth(Kind::Title, text(Kind::Title, -1, column));
    for (int row = 0; row < rows_; ++row)
        width = std::max(width, textWidth(Kind::Cell, text(Kind::Cell, row, column)));
    if (footerRow_)
        width = std::max(width, textWidth(Kind::Footer, text(Kind::Footer, -1, column)));
    return width;
}

void GridPrintLayout::layOutColumns(const QSizeF &table, Options options)
{
    const QHeaderView *header = grid_.horizontalHeader();
    const double screenToDevice = pixelsPerMm_ * 25.4 / std::max(1, grid_.logicalDpiX());
    const double gaps = 2 * gapX * pixelsPerMm_;
    // Fitted to the page, the columns share it by what they hold, so that
    // the whole table is drawn in one type; a table too wide for the page
    // in the list's type gets a smaller one, the same for every cell.
    const bool byContent = options.optimalColumnWidths || options.fitToPageWidth;
    std::vector<double> content;
    for (const Column &c : columns_)
        content.push_back(byContent ? contentWidth(c.column) : header->sectionSize(c.column) * screenToDevice - gaps);
    const double texts = std::accumulate(content.begin(), content.end(), 0.0);
    const double room = table.width() - gaps * double(columns_.size());
    if (options.fitToPageWidth && texts > room && room > 0) {
        const double scale = room / texts;
        // A little under the exact share: hinting may widen a text by a hair.
        setTypeSize(std::max(report::smallestFittedPoints, cellPoints * scale * 0.97));
        for (double &width : content)
            width *= scale;
    }
    for (double width : content)
        widths_.push_back(std::max(width, 0.0) + gaps);
    // A table wider than the page is always brought onto it: a column past
    // the paper's edge would be lost.
    const double total = std::accumulate(widths_.begin(), widths_.end(), 0.0);
    if (total > 0 && (options.fitToPageWidth || total > table.width()))
        for (double &width : widths_)
            width *= table.width() / total;
}

double GridPrintLayout::tableWidth() const
{
    return std::accumulate(widths_.begin(), widths_.end(), 0.0);
}

double GridPrintLayout::rowHeight(int row) const
{
    return tallRows_.value(row, baseHeight_[int(Kind::Cell)]);
}

void GridPrintLayout::layOutRows(const QSizeF &table)
{
    const auto tallest = [&](Kind kind, int row) {
        double height = baseHeight_[int(kind)];
        for (size_t i = 0; i < columns_.size(); ++i)
            height = std::max(height, neededHeight(kind, text(kind, row, columns_[i].column), widths_[i]));
        return height;
    };
    titleHeight_ = tallest(Kind::Title, -1);
    footerHeight_ = footerRow_ ? tallest(Kind::Footer, -1) : 0;

    Page page;
    double y = titleHeight_;
    for (int row = 0; row < rows_; ++row) {
        // Never taller than a page under its title row.
        const double height = std::min(tallest(Kind::Cell, row), std::max(table.height() - titleHeight_, 1.0));
        if (height > baseHeight_[int(Kind::Cell)])
            tallRows_.insert(row, height);
        if (y + height > table.height() && page.endRow > page.firstRow) {
            pages_.push_back(page);
            page = Page{row, row, false};
            y = titleHeight_;
        }
        page.endRow = row + 1;
        y += height;
    }
    if (footerRow_) {
        if (y + footerHeight_ > table.height() && page.endRow > page.firstRow) {
            pages_.push_back(page);
            page = Page{rows_, rows_, false};
        }
        page.footer = true;
    }
    pages_.push_back(page);
}

// Fonts of a kind a whole step smaller, made once each: a list of narrow
// columns draws thousands of dates a little too wide for them.
const GridPrintLayout::Scaled &GridPrintLayout::scaledFont(Kind kind, int steps) const
{
    QHash<int, Scaled> &made = scaled_[int(kind)];
    auto found = made.constFind(steps);
    if (found != made.constEnd())
        return *found;
    Scaled scaled;
    scaled.font = report::reportFont(report::reportFontFamily(), points_ * steps / scaleSteps, kind != Kind::Cell,
                                     device_, pixelsPerMm_);
    const QFontMetricsF metrics(scaled.font, &device_);
    scaled.ascent = metrics.ascent();
    scaled.height = metrics.height();
    return *made.insert(steps, scaled);
}

void GridPrintLayout::paintText(QPainter &painter, Kind kind, const QString &text, const QRectF &cell,
                                Qt::Alignment alignment) const
{
    if (text.isEmpty())
        return;
    const double room = cell.width() - 2 * gapX * pixelsPerMm_;
    const auto drawAt = [&](double width, double ascent, double height) {
        double x = cell.left() + gapX * pixelsPerMm_;
        if (alignment & Qt::AlignRight)
            x = cell.right() - gapX * pixelsPerMm_ - width;
        else if (alignment & Qt::AlignHCenter)
            x = cell.left() + (cell.width() - width) / 2;
        painter.drawText(QPointF(x, cell.top() + (cell.height() - height) / 2 + ascent), text);
    };
    if (!hasLineBreak(text)) {
        const double width = textWidth(kind, text);
        // The common case, drawn straight from the measure taken when
        // laying out.
        if (width <= room)
            return drawAt(width, ascent_[int(kind)], lineHeight_[int(kind)]);
        // A line a little too wide: the unhinted type narrows in step with
        // its size, so the size that fits follows from the measure; it is
        // checked all the same.
        const int steps = int(std::floor(scaleSteps * room / width));
        if (steps >= scaleSteps * report::smallestFittedPoints / points_) {
            const Scaled &scaled = scaledFont(kind, steps);
            const double narrowed = QFontMetricsF(scaled.font, &device_).horizontalAdvance(text);
            if (narrowed <= room) {
                painter.setFont(scaled.font);
                drawAt(narrowed, scaled.ascent, scaled.height);
                painter.setFont(font(kind));
                return;
            }
        }
    }
    report::DrawnText drawn = drawnText(kind, text, alignment);
    // A row is at most a page high; a text that needs more even in the
    // smallest type goes smaller still rather than off the paper.
    for (int tries = 0; tries < 20; ++tries) {
        const double needed = report::heightWrappedAtSmallest(drawn, cell.width(), device_, pixelsPerMm_);
        if (needed <= cell.height())
            break;
        drawn.fontSize = std::min(drawn.fontSize, report::smallestFittedPoints) * std::max(0.5, 0.97 * std::sqrt(cell.height() / needed));
    }
    painter.save();
    report::drawFittedText(painter, drawn, cell, pixelsPerMm_);
    painter.restore();
}

void GridPrintLayout::paintRow(QPainter &painter, Kind kind, int row, double top, double height) const
{
    if (kind != Kind::Cell)
        painter.fillRect(QRectF(0, top, tableWidth(), height), shadedRow);
    painter.setFont(font(kind));
    double left = 0;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const Column &c = columns_[i];
        const Qt::Alignment alignment = kind == Kind::Title    ? Qt::AlignHCenter
                                        : kind == Kind::Footer ? c.footerAlignment
                                                               : c.alignment;
        paintText(painter, kind, text(kind, row, c.column), QRectF(left, top, widths_[i], height), alignment);
        left += widths_[i];
    }
}

void GridPrintLayout::paintPage(QPainter &painter, int index) const
{
    const Page &p = page(index);
    painter.save();
    painter.setPen(Qt::black);
    std::vector<double> lines{0};
    paintRow(painter, Kind::Title, -1, 0, titleHeight_);
    double y = titleHeight_;
    lines.push_back(y);
    for (int row = p.firstRow; row < p.endRow; ++row) {
        const double height = rowHeight(row);
        paintRow(painter, Kind::Cell, row, y, height);
        y += height;
        lines.push_back(y);
    }
    if (p.footer) {
        paintRow(painter, Kind::Footer, -1, y, footerHeight_);
        y += footerHeight_;
        lines.push_back(y);
    }

    painter.setPen(QPen(Qt::black, lineWidth * pixelsPerMm_));
    const double width = tableWidth();
    for (double at : lines)
        painter.drawLine(QPointF(0, at), QPointF(width, at));
    double x = 0;
    painter.drawLine(QPointF(0, 0), QPointF(0, y));
    for (double w : widths_) {
        x += w;
        painter.drawLine(QPointF(x, 0), QPointF(x, y));
    }
    painter.restore();
}
