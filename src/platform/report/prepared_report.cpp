/*
 * Paints prepared pages with a QPainter, multiplying every millimetre coordinate and line width by
 * one scale factor so the same page draws at any zoom or resolution. paintPage paints rectangles,
 * then lines, then texts, so texts lie on top. Each text gets its frame sides drawn before its
 * fitted text.
 */
#include "platform/report/prepared_report.h"

#include "platform/report/text_fit.h"

#include <QPainter>
#include <QPen>

namespace report {

namespace {

QPen linePen(double widthMm, double scale)
{
    QPen pen(Qt::black, widthMm * scale);
    // Square caps and mitred joins make frame sides meet fully at the corners instead of leaving
    // notches.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QRectF scaled(const QRectF &rect, double scale)
{
    return QRectF(rect.x() * scale, rect.y() * scale, rect.width() * scale, rect.height() * scale);
}

void paintFrame(QPainter &painter, const QRectF &box, const FrameLines &frame, double scale)
{
    // A text with no frame side set draws nothing here and leaves the pen unchanged.
    if (!(frame.left || frame.top || frame.right || frame.bottom))
        return;
    painter.setPen(linePen(frame.width, scale));
    if (frame.left)
        painter.drawLine(box.topLeft(), box.bottomLeft());
    if (frame.top)
        painter.drawLine(box.topLeft(), box.topRight());
    if (frame.right)
        painter.drawLine(box.topRight(), box.bottomRight());
    if (frame.bottom)
        painter.drawLine(box.bottomLeft(), box.bottomRight());
}

} // namespace

void paintRectangle(QPainter &painter, const DrawnRectangle &rectangle, double scale)
{
    // No brush, so a rectangle is drawn as an outline only and never filled.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(rectangle.width, scale));
    painter.drawRect(scaled(rectangle.rect, scale));
}

void paintLine(QPainter &painter, const DrawnLine &line, double scale)
{
    painter.setPen(linePen(line.width, scale));
    painter.drawLine(line.from * scale, line.to * scale);
}

void paintText(QPainter &painter, const DrawnText &text, double scale)
{
    const QRectF box = scaled(text.rect, scale);
    paintFrame(painter, box, text.frame, scale);
    drawFittedText(painter, text, box, scale);
}

void paintPage(QPainter &painter, const PreparedPage &page, double scale)
{
    // save and restore keep the render hints and brush set here from reaching the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setBrush(Qt::NoBrush);
    for (const DrawnRectangle &rectangle : page.rectangles)
        paintRectangle(painter, rectangle, scale);
    for (const DrawnLine &line : page.lines)
        paintLine(painter, line, scale);
    for (const DrawnText &text : page.texts)
        paintText(painter, text, scale);
    painter.restore();
}

} // namespace report
