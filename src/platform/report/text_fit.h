#pragma once
#include "platform/report/prepared_report.h"

#include <QRectF>

class QPaintDevice;
class QPainter;

namespace report {

// The smallest type shrink and wrap go down to, in points: still legible
// on a receipt.
inline constexpr double smallestFittedPoints = 5;

// Draws a text object's text in its box (device pixels, `scale` pixels to
// the millimetre) by its fit rule. Shrink draws a text that does not fit
// on its lines smaller, down to the smallest type, and wraps it at that
// size, between words or anywhere, when it still does not fit; wrap breaks
// it into lines and draws them smaller while they are too tall. A text
// still too tall runs on below its box: shrink and wrap never cut a text.
// Clip cuts it at the box.
void drawFittedText(QPainter &painter, const DrawnText &text, const QRectF &box, double scale);

// The height a box `width` device pixels wide needs for drawFittedText to
// show a shrunk text whole when even the smallest type does not hold it on
// one line: its lines wrapped at that type, with the box's inner gaps.
double heightWrappedAtSmallest(const DrawnText &text, double width, QPaintDevice &device, double scale);

} // namespace report
