/*
 * Draws a millimetre ruler beside the design view. On each repaint it finds where the paper's zero
 * lands in its own pixels. It then draws a tick for each visible millimetre, its length set by the
 * zoom, and numbers every 10, 50 or 100 mm. It repaints on each viewMoved from the view, so
 * scrolling, resizing and zooming keep it lined up with the canvas.
 */
#include "platform/report/designer/design_ruler.h"

#include "platform/report/designer/design_view.h"

#include <QPainter>

#include <cmath>

DesignRuler::DesignRuler(Qt::Orientation orientation, DesignView *view, QWidget *parent)
    : QWidget(parent), orientation_(orientation), view_(view)
{
    // qOverload picks the no-argument update, which schedules a repaint.
    connect(view, &DesignView::viewMoved, this, qOverload<>(&QWidget::update));
    if (orientation == Qt::Horizontal)
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
}

QSize DesignRuler::sizeHint() const
{
    return orientation_ == Qt::Horizontal ? QSize(200, thickness) : QSize(thickness, 200);
}

void DesignRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf2, 0xf2, 0xf2));
    painter.setPen(QColor(0x90, 0x90, 0x90));
    const bool across = orientation_ == Qt::Horizontal;
    if (across)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());

    // Where the paper's millimetres fall on this ruler, in its pixels.
    const QWidget *viewport = view_->viewport();
    // The viewport and this ruler are different widgets, so both points are taken into the
    // window's pixels before they are compared.
    const QPoint zero = viewport->mapTo(window(), view_->mapFromScene(QPointF(0, 0)));
    const QPoint mine = mapTo(window(), QPoint(0, 0));
    // Pixel offset of the paper's 0 mm along this ruler; it is negative when the paper's edge has
    // scrolled out of sight.
    const double origin = across ? zero.x() - mine.x() : zero.y() - mine.y();
    const double scale = view_->pixelsPerMm();
    const int length = across ? width() : height();
    // Numbers every 10 mm, or every 50 or 100 when zoomed far out.
    const int every = scale * 10 >= 28 ? 10 : scale * 50 >= 28 ? 50 : 100;
    // The visible millimetres. With origin 30, scale 4 and length 400: first is floor(-7.5) = -8
    // and last is ceil(92.5) = 93.
    const int first = int(std::floor(-origin / scale)), last = int(std::ceil((length - origin) / scale));
    QFont small = font();
    small.setPixelSize(10);
    painter.setFont(small);
    for (int mm = first; mm <= last; ++mm) {
        const double at = origin + mm * scale;
        // A numbered mark gets thickness - 4 = 18 px. A 5 mm mark gets 7 px from 1.5 px/mm up, and
        // other millimetres get 4 px from 3 px/mm up; any other millimetre is skipped. A negative
        // mm such as -10 still gives remainder 0.
        int tick = 0;
        if (mm % every == 0)
            tick = thickness - 4;
        else if (mm % 5 == 0 && scale >= 1.5)
            tick = 7;
        else if (scale >= 3)
            tick = 4;
        if (!tick)
            continue;
        if (across)
            painter.drawLine(QPointF(at, thickness - 1 - tick), QPointF(at, thickness - 1));
        else
            painter.drawLine(QPointF(thickness - 1 - tick, at), QPointF(thickness - 1, at));
        if (mm % every == 0) {
            const QString label = QString::number(mm);
            if (across) {
                painter.drawText(QPointF(at + 2, 10), label);
            } else {
                painter.save();
                // The left ruler's numbers are turned a quarter turn and start 2 px past their
                // tick.
                painter.translate(10, at + 2);
                painter.rotate(90);
                painter.drawText(QPointF(0, 0), label);
                painter.restore();
            }
        }
    }
}
