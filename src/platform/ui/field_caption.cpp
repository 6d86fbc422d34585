/*
 * Draws the label's text itself, on a baseline taken from the font's own height, so a taller
 * fallback line cannot push it down.
 */
#include "platform/ui/field_caption.h"

#include <QPainter>

FieldCaption::FieldCaption(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void FieldCaption::paintEvent(QPaintEvent *)
{
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    const int width = metrics.horizontalAdvance(text());
    int left = area.left();
    if (alignment() & Qt::AlignRight)
        left = area.right() + 1 - width;
    else if (alignment() & Qt::AlignHCenter)
        left = area.left() + (area.width() - width) / 2;
    // With contents 20 high and a font height of 13, (20 - 13 + 1) / 2 = 4, so the baseline is top
    // + 4 + ascent.
    const int baseline = area.top() + (area.height() - metrics.height() + 1) / 2 + metrics.ascent();
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QPoint(left, baseline), text());
}
