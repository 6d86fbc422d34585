#include "platform/report/text_fit.h"

#include "platform/report/report_font.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace report {

namespace {

// Room between a text box's frame and its text, in mm.
constexpr double textGapX = 1.0, textGapY = 0.25;

// A text laid out in lines of one width at one size: measured and drawn by
// the same layout, so that what was found to fit is what is drawn.
class LaidOut {
public:
    LaidOut(const QString &text, const QFont &font, QPaintDevice *device, Qt::Alignment alignment,
            QTextOption::WrapMode wrap, double width)
        : layout_(text, font, device)
    {
        QTextOption option(alignment & Qt::AlignHorizontal_Mask);
        option.setWrapMode(wrap);
        layout_.setTextOption(option);
        layout_.beginLayout();
        double y = 0;
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
            line.setLineWidth(width);
            if (line.lineNumber() > 0)
                y += std::max(0.0, line.leading());
            line.setPosition(QPointF(0, y));
            y += line.height();
            width_ = std::max(width_, line.naturalTextWidth());
        }
        layout_.endLayout();
        height_ = y;
    }

    double width() const { return width_; }
    double height() const { return height_; }

    bool fits(const QSizeF &room) const
    {
        // Sizes add up in floating point; a text that fits exactly must fit.
        constexpr double slack = 1e-6;
        return width_ <= room.width() + slack && height_ <= room.height() + slack;
    }

    // Placed vertically as aligned; lines taller than the room start at its
    // top and run on below it.
    void draw(QPainter &painter, const QRectF &room, Qt::Alignment alignment) const
    {
        double top = room.top();
        const double spare = room.height() - height_;
        if (spare > 0 && (alignment & Qt::AlignBottom))
            top += spare;
        else if (spare > 0 && (alignment & Qt::AlignVCenter))
            top += spare / 2;
        layout_.draw(&painter, QPointF(room.left(), top));
    }

private:
    QTextLayout layout_;
    double width_ = 0, height_ = 0;
};

// Line breaks as the text layout knows them.
QString withLineSeparators(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

class Fitter {
public:
    Fitter(QPainter &painter, const DrawnText &text, const QRectF &room, double scale)
        : painter_(painter), text_(text), shown_(withLineSeparators(text.text)), room_(room), scale_(scale)
    {
    }

    std::unique_ptr<LaidOut> lay(double points, QTextOption::WrapMode wrap) const
    {
        QFont font = reportFont(text_.fontFamily, points, text_.bold, *painter_.device(), scale_);
        font.setItalic(text_.italic);
        return std::make_unique<LaidOut>(shown_, font, painter_.device(), text_.alignment, wrap, room_.width());
    }

    void draw(const LaidOut &lines) const { lines.draw(painter_, room_, text_.alignment); }

    // Shrink: the unhinted font's width and height grow in step with its
    // size, so the size that fits is worked out from the first measure and
    // only checked, a few per cent smaller while the rounding says no.
    void shrink() const
    {
        const double size = text_.fontSize;
        std::unique_ptr<LaidOut> lines = lay(size, QTextOption::NoWrap);
        if (lines->fits(room_.size()))
            return draw(*lines);
        const double least = std::min(size, smallestFittedPoints);
        double ratio = room_.height() / lines->height();
        if (lines->width() > 0)
            ratio = std::min(ratio, room_.width() / lines->width());
        double points = size * ratio;
        for (int tries = 0; tries < 4 && points >= least && points < size; ++tries, points *= 0.97) {
            lines = lay(points, QTextOption::NoWrap);
            if (lines->fits(room_.size()))
                return draw(*lines);
        }
        // Too long even in the smallest type: a figure broken over two lines
        // still reads as itself, one cut short reads as another.
        draw(*lay(least, QTextOption::WrapAtWordBoundaryOrAnywhere));
    }

    // Wrap: the largest size, down to the smallest type, whose lines fit
    // the height, by halving the range between what fits and what does not.
    void wrap() const
    {
        constexpr QTextOption::WrapMode mode = QTextOption::WrapAtWordBoundaryOrAnywhere;
        const double size = text_.fontSize;
        std::unique_ptr<LaidOut> lines = lay(size, mode);
        const double least = std::min(size, smallestFittedPoints);
        if (lines->fits(room_.size()) || size <= least)
            return draw(*lines);
        std::unique_ptr<LaidOut> best = lay(least, mode);
        if (!best->fits(room_.size()))
            return draw(*best);
        double fitting = least, tooLarge = size;
        while (tooLarge - fitting > 0.03 * tooLarge) {
            const double points = (fitting + tooLarge) / 2;
            lines = lay(points, mode);
            if (lines->fits(room_.size())) {
                fitting = points;
                best = std::move(lines);
            } else {
                tooLarge = points;
            }
        }
        draw(*best);
    }

    // Clip: the user's choice, cut at the box.
    void clip(const QRectF &box) const
    {
        painter_.save();
        painter_.setClipRect(box, Qt::IntersectClip);
        draw(*lay(text_.fontSize, QTextOption::NoWrap));
        painter_.restore();
    }

private:
    QPainter &painter_;
    const DrawnText &text_;
    const QString shown_;
    const QRectF room_;
    const double scale_;
};

} // namespace

double heightWrappedAtSmallest(const DrawnText &text, double width, QPaintDevice &device, double scale)
{
    const double points = std::min(text.fontSize, smallestFittedPoints);
    QFont font = reportFont(text.fontFamily, points, text.bold, device, scale);
    font.setItalic(text.italic);
    const double room = std::max(1.0, width - 2 * textGapX * scale);
    const LaidOut lines(withLineSeparators(text.text), font, &device, text.alignment,
                        QTextOption::WrapAtWordBoundaryOrAnywhere, room);
    return lines.height() + 2 * textGapY * scale;
}

void drawFittedText(QPainter &painter, const DrawnText &text, const QRectF &box, double scale)
{
    if (text.text.isEmpty())
        return;
    painter.setPen(Qt::black);
    const QRectF inside = box.adjusted(textGapX * scale, textGapY * scale, -textGapX * scale, -textGapY * scale);
    const QRectF room = inside.isValid() ? inside : box;
    const Fitter fitter(painter, text, room, scale);
    if (text.fit == TextFit::Clip)
        return fitter.clip(box);
    // A box without room holds no size of text: drawn as it is.
    if (room.width() <= 0 || room.height() <= 0)
        return fitter.draw(*fitter.lay(text.fontSize, QTextOption::NoWrap));
    if (text.fit == TextFit::Wrap)
        fitter.wrap();
    else
        fitter.shrink();
}

} // namespace report
