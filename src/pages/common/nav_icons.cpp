/*
 * Draws the six navigation glyphs as line art. paintIcon saves the painter, maps a 32-unit grid
 * onto the box and sets a round 2-wide ink pen with no brush. It then calls the glyph function for
 * the page index and restores the painter. Each glyph draws in grid units with the pen and brush
 * it finds and changes them only for its own highlights. The final restore undoes those changes,
 * so the caller's painter is left as it was. Page indexes outside 0..5 draw nothing.
 */
#include "pages/common/nav_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace nav {

namespace {

// All glyphs are drawn on a 32 x 32 grid scaled into the box.
void printer(QPainter &p, const QColor &ink, const QColor &accent)
{
    p.drawRect(QRectF(9, 4, 14, 8));                       // paper feed
    p.drawRoundedRect(QRectF(3, 11, 26, 12), 3, 3);        // body
    // The white fill covers the body's outline where the sheet overlaps it; the brush is cleared
    // again before the text lines.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 18, 16, 10));                     // printed sheet
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(11, 22), QPointF(21, 22));
    p.drawLine(QPointF(11, 25), QPointF(18, 25));
    // The light is drawn as a filled dot without an outline.
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QPointF(24.5, 15), 1.6, 1.6);            // power light
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// Roof, chimney, walls and door all use the pen paintIcon set; accent only fills the windows.
void house(QPainter &p, const QColor &, const QColor &accent)
{
    QPainterPath roof;
    roof.moveTo(2, 16);
    roof.lineTo(16, 4);
    roof.lineTo(30, 16);
    p.drawPath(roof);
    p.drawLine(QPointF(23, 10), QPointF(23, 5));           // chimney
    p.drawLine(QPointF(23, 5), QPointF(26, 5));
    p.drawLine(QPointF(26, 5), QPointF(26, 12.5));
    p.drawRect(QRectF(6, 14, 20, 15));                     // walls
    p.drawRect(QRectF(13.5, 20, 5, 9));                    // door
    // fillRect ignores the pen, so the windows have no outline.
    p.fillRect(QRectF(8.5, 17.5, 3.5, 3.5), accent);       // lit windows
    p.fillRect(QRectF(20, 17.5, 3.5, 3.5), accent);
}

// shift moves the whole figure sideways: the head is centred at x = 13 + shift, and the closed
// body curves from the shoulders down to the base at y = 29.
void person(QPainter &p, qreal shift)
{
    p.drawEllipse(QPointF(13 + shift, 10), 5.5, 5.5);
    QPainterPath body;
    body.moveTo(2 + shift, 29);
    body.cubicTo(2 + shift, 19, 8 + shift, 17.5, 13 + shift, 17.5);
    body.cubicTo(18 + shift, 17.5, 24 + shift, 19, 24 + shift, 29);
    body.closeSubpath();
    p.drawPath(body);
}

void tenant(QPainter &p, const QColor &, const QColor &accent)
{
    // A shift of 3 centres the head at x = 16, so the tie drawn at x = 16 hangs below the chin.
    person(p, 3);
    p.setPen(QPen(accent, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 21), QPointF(16, 26));          // tie
}

void payee(QPainter &p, const QColor &ink, const QColor &accent)
{
    // A shift of -1 moves the head to x = 12, which leaves room on the right for the magnifier.
    person(p, -1);
    // The white lens hides the part of the body beneath it.
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(22, 20), 5.5, 5.5);              // magnifier glass
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(26, 24), QPointF(30, 28.5));        // handle
    p.setPen(QPen(accent, 1.5, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree: the arc starts at 100° and runs 70° around a
    // circle of radius 3.5 inside the lens, which is centred at (22, 20) with radius 5.5.
    p.drawArc(QRectF(18.5, 16.5, 7, 7), 100 * 16, 70 * 16); // glint
}

void format(QPainter &p, const QColor &ink, const QColor &accent)
{
    // The outline cuts the top right corner from (18,3) to (24,9), and the two lines below draw
    // the fold.
    QPainterPath sheet;                                    // sheet with a folded corner
    sheet.moveTo(4, 3);
    sheet.lineTo(18, 3);
    sheet.lineTo(24, 9);
    sheet.lineTo(24, 29);
    sheet.lineTo(4, 29);
    sheet.closeSubpath();
    p.drawPath(sheet);
    p.drawLine(QPointF(18, 3), QPointF(18, 9));
    p.drawLine(QPointF(18, 9), QPointF(24, 9));
    p.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (qreal y : {13.0, 17.0, 21.0})
        p.drawLine(QPointF(8, y), QPointF(19, y));
    // The pencil across the sheet's lower right corner.
    p.save();
    p.translate(22, 22);
    p.rotate(-45);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(accent);
    // In the rotated frame the pencil body runs from y = -11 to 4, and the tip continues from 4 to
    // 9.
    p.drawRect(QRectF(-3, -11, 6, 15));
    QPainterPath tip;
    tip.moveTo(-3, 4);
    tip.lineTo(0, 9);
    tip.lineTo(3, 4);
    tip.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(tip);
    p.restore();
}

// Bars rising on a base line, a trend line over them.
void overview(QPainter &p, const QColor &ink, const QColor &accent)
{
    p.drawLine(QPointF(3, 29), QPointF(29, 29));
    p.setBrush(accent);
    // Heights of 10, 16 and 21 each end at y = 29, so every bar stands on the base line.
    const QRectF bars[] = {{5, 19, 5, 10}, {13.5, 13, 5, 16}, {22, 8, 5, 21}};
    for (const QRectF &bar : bars)
        p.drawRect(bar);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath trend;
    trend.moveTo(4, 14);
    trend.lineTo(12, 8);
    trend.lineTo(18, 10);
    trend.lineTo(28, 3);
    p.drawPath(trend);
}

} // namespace

void paintIcon(QPainter &painter, int page, const QRectF &box, const QColor &ink, const QColor &accent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // A 24 x 24 box scales by 0.75, so the grid point (32, 32) lands on the box's bottom-right
    // corner.
    painter.scale(box.width() / 32.0, box.height() / 32.0);
    painter.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (page) {
    case 0: printer(painter, ink, accent); break;
    case 1: house(painter, ink, accent); break;
    case 2: tenant(painter, ink, accent); break;
    case 3: payee(painter, ink, accent); break;
    case 4: format(painter, ink, accent); break;
    case 5: overview(painter, ink, accent); break;
    default: break;
    }
    painter.restore();
}

} // namespace nav
