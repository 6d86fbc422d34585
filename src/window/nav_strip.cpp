/*
 * Paints the picture buttons of the navigation strip and finds which button slot a press falls in.
 * Each picture is painted afresh from the page's caption and its icon, in a normal or selected
 * look, so the caller keeps the ones it shows. Slots are laid from firstPicture, one pictureSize
 * width apart, and slotAt tests them left to right against the same rectangles slotArea gives. A
 * page or slot outside 0..5 yields an empty caption, a null picture or -1, never a painted button.
 */
#include "window/nav_strip.h"

#include "pages/common/nav_icons.h"
#include "platform/ui/skin.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

namespace nav {

namespace {

// Indexed by page number; value() gives an empty string for any other index.
const QStringList captions = {QStringLiteral("单据打印"), QStringLiteral("房屋管理"),
                              QStringLiteral("租户管理"), QStringLiteral("收银管理"),
                              QStringLiteral("单据格式"), QStringLiteral("概况")};

// A tab whose lower edge opens into the white content frame below it.
QPainterPath tabOutline(const QRectF &r, qreal radius)
{
    // The path starts at the bottom-left corner and ends at the bottom-right without closing, so a
    // stroke leaves the lower edge open.
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.bottom());
    return path;
}

QPixmap paint(int page, bool selected)
{
    QPixmap pixmap(pictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The half-pixel offsets put 1-pixel antialiased strokes on pixel centres; with top 6.5 and
    // height 50 the bottom lies at 56.5, below the 56-pixel picture, so the open sides run off its
    // foot.
    const QRectF tab(3.5, 6.5, pictureSize.width() - 7, pictureSize.height() - 6);
    QColor ink, accent, text;
    if (selected) {
        QLinearGradient fill(tab.topLeft(), tab.bottomLeft());
        fill.setColorAt(0.0, QColor(255, 255, 255));
        fill.setColorAt(0.55, QColor(236, 244, 252));
        fill.setColorAt(1.0, QColor(255, 255, 255));
        QPainterPath outline = tabOutline(tab, 7);
        p.fillPath(outline, fill);
        p.setPen(QPen(QColor(120, 160, 205), 1));
        p.drawPath(outline);
        // A 3-pixel bar along the top, 6 pixels in from each side, marks the selected tab.
        p.setPen(QPen(QColor(255, 160, 40), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(tab.left() + 6, tab.top() + 1), QPointF(tab.right() - 6, tab.top() + 1));
        ink = QColor(22, 70, 128);
        accent = QColor(255, 165, 40);
        text = QColor(22, 62, 112);
    } else {
        // A faint glass plate, so the buttons read as buttons on the strip.
        QLinearGradient fill(tab.topLeft(), tab.bottomLeft());
        fill.setColorAt(0.0, QColor(255, 255, 255, 40));
        fill.setColorAt(1.0, QColor(255, 255, 255, 6));
        // The plate is 2 pixels shorter at the top and 5 at the bottom, and closed, so unlike the
        // selected tab its lower edge is stroked too.
        QPainterPath outline = tabOutline(tab.adjusted(0, 2, 0, -5), 7);
        outline.closeSubpath();
        p.fillPath(outline, fill);
        p.setPen(QPen(QColor(255, 255, 255, 55), 1));
        p.drawPath(outline);
        ink = QColor(240, 246, 255);
        accent = QColor(255, 214, 120);
        text = QColor(255, 255, 255);
    }

    // Icon in a 28 x 28 square at the left; the caption takes the width from x 44 to 4 pixels
    // short of the right edge.
    paintIcon(p, page, QRectF(11, 16, 28, 28), ink, accent);
    p.setPen(text);
    p.setFont(skin::font(15, true));
    p.drawText(QRectF(44, 8, pictureSize.width() - 48, 46), Qt::AlignVCenter | Qt::AlignLeft, captions.value(page));
    return pixmap;
}

} // namespace

// Only x is tested. With firstPicture at x 30 and width 125, slot 0 covers columns 31..154 and
// slot 1 columns 156..279, so x 30 and x 155 give -1, as does anything from 780 on.
int slotAt(int x)
{
    for (int slot = 0; slot < pageCount; ++slot)
        if (const QRect area = slotArea(slot); x >= area.left() && x <= area.right())
            return slot;
    return -1;
}

QRect slotArea(int slot)
{
    const int left = firstPicture.x() + pictureSize.width() * slot;
    // A QRect made from two points includes both, so right() is left + 124: column left itself is
    // left out, the picture's last column is not.
    return QRect(QPoint(left + 1, 51), QPoint(left + pictureSize.width() - 1, 99));
}

QString caption(int page)
{
    return captions.value(page);
}

QPixmap picture(int page, bool selected)
{
    // Guards the painter: an out-of-range page gives a null pixmap instead of a captionless
    // picture.
    if (page < 0 || page >= pageCount)
        return {};
    return paint(page, selected);
}

} // namespace nav
