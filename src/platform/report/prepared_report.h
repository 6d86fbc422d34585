#pragma once
#include "platform/report/report_template.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <map>
#include <vector>

class QPainter;

// A prepared report: pages of simple drawing primitives in millimetres.
// One routine paints them for the preview at any zoom, the printer and the
// PDF, so what is previewed is what prints.
namespace report {

struct DrawnText {
    QRectF rect;
    QString text;
    QString fontFamily;
    double fontSize = 10; // points
    bool bold = false;
    bool italic = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    TextFit fit = TextFit::Shrink;
    FrameLines frame;
};

struct DrawnLine {
    QPointF from, to;
    double width = 0.3;
};

struct DrawnRectangle {
    QRectF rect;
    double width = 0.3;
};

struct PreparedPage {
    QSizeF size; // mm
    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<DrawnRectangle> rectangles;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
    // The rows the master data bands showed, by the name their data link
    // was set under; a link no master data band showed is not in it.
    std::map<QString, int> rowsShown;
};

// Paints one page with its top left at the painter's origin, `scale`
// device pixels to the millimetre.
void paintPage(QPainter &painter, const PreparedPage &page, double scale);
// The primitives one by one, in the same coordinates: the designer draws
// each object with them, so that it shows what prints. A text is drawn by
// its fit rule (see drawFittedText).
void paintText(QPainter &painter, const DrawnText &text, double scale);
void paintLine(QPainter &painter, const DrawnLine &line, double scale);
void paintRectangle(QPainter &painter, const DrawnRectangle &rectangle, double scale);

} // namespace report
