/*
 * Paints the whole bar itself: a frame in the mid colour and the base inside it, then either busy
 * stripes or a fill in proportion to the value, with the figure drawn twice under two clips.
 */
#include "platform/ui/gauge_bar.h"

#include <QPainter>

#include <algorithm>

GaugeBar::GaugeBar(QWidget *parent) : QProgressBar(parent) {}

void GaugeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(inside, colours.color(QPalette::Base));
    if (busy()) {
        painter.fillRect(inside, QBrush(colours.color(QPalette::Highlight), Qt::BDiagPattern));
        return;
    }
    // Busy has returned already, so the divisor is never zero; a range of 0–200 with value 50
    // gives 0.25, a quarter of the inside width.
    const double share = double(value() - minimum()) / double(maximum() - minimum());
    QRect filled = inside;
    filled.setWidth(int(inside.width() * std::clamp(share, 0.0, 1.0)));
    painter.fillRect(filled, colours.color(QPalette::Highlight));

    const QString figure = text();
    const int flags = int(alignment() | Qt::AlignVCenter);
    painter.setFont(font());
    painter.save();
    painter.setClipRect(filled);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(inside, flags, figure);
    painter.restore();
    // Clipping to the unfilled rest splits a glyph that crosses the fill's edge between the two
    // colours.
    painter.setClipRegion(QRegion(inside).subtracted(filled));
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(inside, flags, figure);
}
