/*
 * Builds the skinned frameless dialog: the constructor sets up the title label, its drag strip and
 * the close area, resizeEvent keeps them and the rounded outline matched to the width, and
 * paintEvent draws the frame, then the panel.
 */
#include "platform/ui/skinned_dialog.h"

#include "platform/ui/close_area.h"
#include "platform/ui/drag_strip.h"
#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int cornerEllipse = 20;
} // namespace

SkinnedDialog::SkinnedDialog(const QString &title, const QSize &size, QWidget *owner) : QDialog(owner)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(skin::font(12));
    setStyleSheet(skin::panelStyleSheet());
    resize(size);

    titleLabel = skin::makeStripLabel(title, QRect(20, 9, size.width() - 80, 20), this, "titleLabel");
    titleLabel->setFont(skin::font(13, true));
    auto *strip = new DragStrip(this);
    strip->addHandle(titleLabel);
    closeArea = new CloseArea(this);
    closeArea->setObjectName(QStringLiteral("closeArea"));
    closeArea->resize(26, 24);
    connect(closeArea, &CloseArea::closeRequested, this, &QDialog::reject);
}

QRect SkinnedDialog::panelRect() const
{
    // Inset by edge on three sides and by titleHeight at the top: a 400 by 300 dialog gets a panel
    // at (8, 38), 384 by 254.
    return QRect(edge, titleHeight, width() - 2 * edge, height() - titleHeight - edge);
}

void SkinnedDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The 26-wide close area ends 8 pixels from the right edge.
    closeArea->move(width() - 34, 7);
    titleLabel->resize(width() - 80, titleLabel->height());
    applyRoundedOutline(this, cornerEllipse);
}

void SkinnedDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    skin::paintWindowFrame(painter, rect(), titleHeight, 10);
    skin::paintPanel(painter, panelRect(), panelColour_);
}
