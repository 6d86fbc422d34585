/*
 * Paints a footer row as a child widget of a QTableView. Each stored cell is placed under its
 * column by asking the grid's horizontal header where that column stands now, so a resize or
 * sideways scroll needs only a repaint. setCells and setColor store state and call update();
 * paintEvent only reads cells_ and color_. wholeTextWidth gives callers the column width at which
 * a footer text needs no shrinking.
 */
#include "platform/grid/grid_footer_bar.h"

#include "platform/grid/grid_header.h"
#include "platform/ui/fit_text.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include <cmath>

GridFooterBar::GridFooterBar(QTableView *grid) : QWidget(grid), grid_(grid), color_(palette().color(QPalette::Button)) {}

void GridFooterBar::setCells(std::vector<Cell> cells)
{
    cells_ = std::move(cells);
    update();
}

void GridFooterBar::setColor(const QColor &color)
{
    color_ = color;
    update();
}

int GridFooterBar::viewportLeft() const
{
    // Both widgets are children of the grid, so the difference of their lefts maps a viewport x to
    // a bar x; e.g. a viewport at 12 over a bar at 0 gives 12.
    return grid_->viewport()->geometry().left() - geometry().left();
}

QRect GridFooterBar::cellRect(int column) const
{
    const QHeaderView *titles = grid_->horizontalHeader();
    if (column < 0 || column >= titles->count() || titles->isSectionHidden(column))
        return QRect();
    return QRect(viewportLeft() + titles->sectionViewportPosition(column), 0, titles->sectionSize(column), height());
}

int GridFooterBar::wholeTextWidth(int column) const
{
    // An out-of-range column or an empty text gives 0; e.g. an advance of 41.2 gives 42 + 1 + 2 ×
    // 3 = 49.
    if (column < 0 || column >= int(cells_.size()) || cells_[size_t(column)].total.text.isEmpty())
        return 0;
    // The fractional advance, rounded up, and a pixel more: eliding measures
    // in fractions, and a whole-pixel advance can round below them.
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(cells_[size_t(column)].total.text))) + 1
           + 2 * textMargin;
}

void GridFooterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int left = viewportLeft();
    paintTitleCell(&painter, QRect(0, 0, left, height()), color_);
    // The clip is set only after the strip left of the viewport is filled, so a cell scrolled
    // partly past the viewport's left edge cannot paint over that strip.
    painter.setClipRect(QRect(left, 0, width() - left, height()));
    painter.fillRect(QRect(left, 0, width() - left, height()), color_);
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.setFont(font());
    for (int column = 0; column < int(cells_.size()); ++column) {
        const QRect rect = cellRect(column);
        if (rect.isEmpty() || rect.right() < left || rect.left() > width())
            continue;
        paintTitleCell(&painter, rect, color_);
        const Cell &cell = cells_[size_t(column)];
        if (cell.total.text.isEmpty())
            continue;
        const QRect textRect = rect.adjusted(textMargin, 0, -textMargin, 0);
        painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
        drawFittedText(painter, textRect, int(cell.alignment | Qt::AlignVCenter), cell.total.text, font());
    }
}
