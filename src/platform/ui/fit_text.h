#pragma once
#include <QFont>
#include <QString>

class QLineEdit;
class QPainter;
class QRect;

// The font, one pixel smaller at a time down to minPixels, until the text
// fits the width. A figure shown in smaller type is still the whole figure;
// a cut one reads as another number.
QFont fontToFit(const QFont &font, const QString &text, int width, int minPixels = 8);

// Draws the text in the rectangle in the given font or, where it does not
// fit, in smaller type; only a text too wide even then is cut, with "…".
void drawFittedText(QPainter &painter, const QRect &rect, int flags, const QString &text, const QFont &font);

// Keeps a line edit's whole text in view as it changes: text wider than the
// box is shown in smaller type (down to 8 pixels) instead of being cut.
void keepTextInView(QLineEdit *edit);
