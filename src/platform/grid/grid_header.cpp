/*
 * Draws the grid's title row and its row indicator as QHeaderView subclasses whose paintSection
 * replaces the style's drawing with a flat fill from paintTitleCell and a triangle from
 * paintTriangle. The title row keeps one marked column and its direction: setSortMarker replaces
 * any earlier mark, and sortMarker answers None for every other column. The indicator marks
 * whichever row is the view's current one at the moment it paints. Each setTitleColor stores the
 * colour and repaints the header's viewport.
 */
#include "platform/grid/grid_header.h"

#include "platform/ui/fit_text.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPolygon>

namespace {

constexpr int indicatorWidth = 12;
constexpr int markerRoom = 12; // right of a marked title

QColor textColor(const QWidget *widget)
{
    // Active colours also when disabled: a disabled page still reads clearly.
    return widget->palette().color(QPalette::Active, QPalette::WindowText);
}

} // namespace

void paintTitleCell(QPainter *painter, const QRect &rect, const QColor &color)
{
    painter->fillRect(rect, color);
    // The dividers use the fill darkened by a factor of 1.5 and run only along the right and
    // bottom edges, so neighbouring cells share a single line between them.
    painter->setPen(color.darker(150));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

void paintTriangle(QPainter *painter, const QPoint &centre, Pointing pointing, const QColor &color)
{
    const int x = centre.x();
    const int y = centre.y();
    QPolygon shape;
    switch (pointing) {
    case Pointing::Up:
        // Each triangle is 8 pixels across its base and 4 along its point; e.g. Up at (50,10) has
        // its base at y=12 from x=46 to 54 and its tip at (50,8).
        shape << QPoint(x - 4, y + 2) << QPoint(x + 4, y + 2) << QPoint(x, y - 2);
        break;
    case Pointing::Down:
        shape << QPoint(x - 4, y - 2) << QPoint(x + 4, y - 2) << QPoint(x, y + 2);
        break;
    case Pointing::Right:
        shape << QPoint(x - 2, y - 4) << QPoint(x - 2, y + 4) << QPoint(x + 2, y);
        break;
    }
    painter->save();
    // Antialiasing is switched off for this small shape only; save and restore hand the caller
    // back its own pen, brush and hints.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(color);
    painter->setBrush(color);
    painter->drawPolygon(shape);
    painter->restore();
}

GridHeader::GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent), color_(palette().color(QPalette::Button))
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
}

void GridHeader::setTitleColor(const QColor &color)
{
    color_ = color;
    viewport()->update();
}

void GridHeader::setSortMarker(int column, SortMarker marker)
{
    // A None marker clears the mark whatever column is passed; any other marker moves it to this
    // column, so at most one column is ever marked.
    markedColumn_ = marker == SortMarker::None ? -1 : column;
    marker_ = marker;
    viewport()->update();
}

SortMarker GridHeader::sortMarker(int column) const
{
    return column == markedColumn_ ? marker_ : SortMarker::None;
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    paintTitleCell(painter, rect, color_);
    QRect textRect = rect.adjusted(3, 0, -3, 0);
    const SortMarker marker = sortMarker(logicalIndex);
    if (marker != SortMarker::None) {
        // The marker's 12 pixels come out of the text room, and the triangle's centre stands 7
        // pixels in from the cell's right edge.
        textRect.setRight(textRect.right() - markerRoom);
        paintTriangle(painter, QPoint(rect.right() - markerRoom / 2 - 1, rect.center().y()),
                      marker == SortMarker::Up ? Pointing::Up : Pointing::Down, textColor(this));
    }
    const QString title = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // A narrow column keeps its whole title, in smaller type, beside the marker.
    painter->setPen(textColor(this));
    drawFittedText(*painter, textRect, Qt::AlignCenter, title, font());
}

GridRowIndicator::GridRowIndicator(QAbstractItemView *view)
    : QHeaderView(Qt::Vertical, view), view_(view), color_(palette().color(QPalette::Button))
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // Every row is as high as the first: nothing is measured per row.
    setSectionResizeMode(QHeaderView::Fixed);
    setMinimumSectionSize(1);
    setFixedWidth(indicatorWidth);
}

void GridRowIndicator::setTitleColor(const QColor &color)
{
    color_ = color;
    viewport()->update();
}

void GridRowIndicator::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    paintTitleCell(painter, rect, color_);
    // The current row is read while painting, so the triangle moves only when this header is
    // repainted after the current row changes.
    if (logicalIndex == view_->currentIndex().row())
        paintTriangle(painter, rect.center(), Pointing::Right, textColor(this));
}
