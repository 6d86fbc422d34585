/*
 * Shrinks a font one pixel at a time until a text fits a width, both for painting and for line
 * edits. A line edit keeps the font it had when hooked up as its base, and each text change refits
 * from that base, so the type grows back as the text gets shorter.
 */
#include "platform/ui/fit_text.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

QFont fontToFit(const QFont &font, const QString &text, int width, int minPixels)
{
    QFont fitted = font;
    // Starts from the resolved pixel size, so point-sized fonts step down too; at minPixels the
    // loop stops even if the text still overflows.
    int pixels = QFontInfo(font).pixelSize();
    while (pixels > minPixels && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(--pixels);
    return fitted;
}

void drawFittedText(QPainter &painter, const QRect &rect, int flags, const QString &text, const QFont &font)
{
    const QFont fitted = fontToFit(font, text, rect.width());
    painter.setFont(fitted);
    // Eliding cuts the text only when even the smallest size is too wide.
    painter.drawText(rect, flags, QFontMetrics(fitted).elidedText(text, Qt::ElideRight, rect.width()));
}

namespace {

// The room a line edit gives its text.
int textRoom(const QLineEdit *edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    constexpr int innerMargin = 2; // each side, inside the contents
    return contents.width() - margins.left() - margins.right() - 2 * innerMargin;
}

void fit(QLineEdit *edit, const QFont &base)
{
    const QFont fitted = fontToFit(base, edit->text(), textRoom(edit));
    if (fitted != edit->font())
        edit->setFont(fitted);
}

} // namespace

void keepTextInView(QLineEdit *edit)
{
    const QFont base = edit->font();
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, base] { fit(edit, base); });
}
