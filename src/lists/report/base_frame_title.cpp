/*
 * Builds the report window's title bar and handles the mouse on it. `buildTitleBar` paints the
 * bar's pictures and glyphs in code, makes the maximise and close buttons, and connects them to
 * the frame's click handlers. It also installs the frame as event filter on `B_Image10` and
 * `B_Image11`, so `eventFilter` hands every event of those two pieces to `titleMouse`. The
 * maximise button's icon follows the `maximisedChanged` signal, switching between the one-window
 * and two-window glyph.
 */
#include "lists/report/base_frame.h"

#include "platform/ui/skin.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// One size serves as the glyph pixmaps, the icon size and the button size, so the glyphs fill
// their buttons exactly.
constexpr int titleButtonWidth = 28, titleButtonHeight = 27;

// A sheet with ruled lines: the report's mark at the left of its title.
QPixmap reportMark()
{
    // The sheet spans x 12 to 32 and y 8 to 32 of this picture; its four ruled lines fall at y 14,
    // 19, 24 and 29.
    QPixmap picture(43, 38);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF sheet(12, 8, 20, 24);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1.4));
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawRoundedRect(sheet, 2, 2);
    painter.setPen(QPen(QColor(250, 200, 60), 1.6));
    for (int line = 0; line < 4; ++line) {
        const qreal y = sheet.top() + 6 + line * 5;
        // The last line stops 9 px short of the sheet's right edge, the others 4 px, so it reads
        // as a shorter closing line.
        painter.drawLine(QPointF(sheet.left() + 4, y), QPointF(sheet.right() - (line == 3 ? 9 : 4), y));
    }
    return picture;
}

// The title buttons: a soft round button like the close glyph, with a
// window (maximise) or two (restore) on it.
QIcon maximiseGlyph(bool maximised)
{
    QPixmap picture(titleButtonWidth, titleButtonHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the 28 x 27 size the centre is (14, 13.5), and the 9.5 px circle leaves about 4 px of
    // margin on each side.
    const QPointF centre(titleButtonWidth / 2.0, titleButtonHeight / 2.0);
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    painter.setBrush(QColor(255, 255, 255, 40));
    painter.drawEllipse(centre, 9.5, 9.5);
    painter.setPen(QPen(Qt::white, 1.6));
    painter.setBrush(Qt::NoBrush);
    // Restore draws two 7 x 6 frames, one offset 2 px right and 3 px up from the other, so they
    // overlap.
    if (maximised) {
        painter.drawRect(QRectF(centre.x() - 3, centre.y() - 5, 7, 6));
        painter.drawRect(QRectF(centre.x() - 5, centre.y() - 2, 7, 6));
    } else {
        painter.drawRect(QRectF(centre.x() - 4.5, centre.y() - 4, 9, 8));
    }
    return QIcon(picture);
}

QIcon closeGlyph()
{
    QPixmap picture(titleButtonWidth, titleButtonHeight);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The glyph stands 13 px right of and 12 px below its area's corner.
    skin::paintCloseGlyph(painter, QRect(1, 1, 26, 24), false);
    return QIcon(picture);
}

QToolButton *titleButton(const QIcon &icon, const QString &tip, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    // Auto-raise, no border, a transparent background and no focus leave only the painted glyph
    // visible.
    button->setAutoRaise(true);
    button->setIcon(icon);
    button->setIconSize(QSize(titleButtonWidth, titleButtonHeight));
    button->setToolTip(tip);
    button->resize(titleButtonWidth, titleButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}

QWidget *piece(const char *name, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

void TBaseFrame::buildTitleBar()
{
    B_Panel6 = piece("B_Panel6", this);
    // `B_Image9` is declared as a plain widget, so the cast below is needed to set its picture.
    B_Image9 = new QLabel(B_Panel6);
    B_Image9->setObjectName(QStringLiteral("B_Image9"));
    static_cast<QLabel *>(B_Image9)->setPixmap(reportMark());
    B_Panel9 = piece("B_Panel9", B_Panel6);
    B_Image10 = piece("B_Image10", B_Panel9);
    B_Label2 = skin::makeStripLabel(QStringLiteral("租金报表"), QRect(3, 10, 200, 20), B_Panel9, "B_Label2");
    B_Label2->setFont(skin::font(16, true));
    // Presses on the title's words drag and maximise like the rest of it.
    B_Label2->setAttribute(Qt::WA_TransparentForMouseEvents);
    B_Image11 = piece("B_Image11", B_Panel6);
    // Only these two pieces are filtered, not `B_Panel6` itself, so a double-click elsewhere on
    // the bar does nothing.
    for (QWidget *part : {B_Image10, B_Image11})
        part->installEventFilter(this);

    B_SpeedButton3 = titleButton(maximiseGlyph(false), QStringLiteral("最大化"), "B_SpeedButton3", B_Panel6);
    B_SpeedButton1 = titleButton(closeGlyph(), QStringLiteral("关闭"), "B_SpeedButton1", B_Panel6);
    connect(B_SpeedButton3, &QToolButton::clicked, this, &TBaseFrame::B_SpeedButton3Click);
    connect(B_SpeedButton1, &QToolButton::clicked, this, &TBaseFrame::B_SpeedButton1Click);
    // With the button as the context object, the connection ends when the button is destroyed.
    connect(this, &TBaseFrame::maximisedChanged, B_SpeedButton3,
            [this](bool maximised) { B_SpeedButton3->setIcon(maximiseGlyph(maximised)); });
}

bool TBaseFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever `titleMouse` returns decides whether the event stops here; events of any other
    // object go to the base class.
    if (watched == B_Image10 || watched == B_Image11)
        return titleMouse(watched, *event);
    return QWidget::eventFilter(watched, event);
}

bool TBaseFrame::titleMouse(QObject *piece, const QEvent &event)
{
    // A double-click on either piece toggles maximise and is consumed.
    if (event.type() == QEvent::MouseButtonDblClick) {
        B_SpeedButton3Click();
        return true;
    }
    if (event.type() == QEvent::MouseButtonPress && piece == B_Image11) {
        const QPointF at = static_cast<const QMouseEvent &>(event).position();
        // Only the top-right 4 px corner closes: on a 100 px wide piece, x from 96 to 100 with y
        // from 0 to 4.
        if (at.x() >= B_Image11->width() - 4 && at.y() <= 4) {
            B_SpeedButton1Click();
            return true;
        }
    }
    // All other events, ordinary presses included, go on unhandled, so dragging on the piece still
    // works.
    return false;
}
