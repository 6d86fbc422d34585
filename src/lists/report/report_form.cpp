/*
 * The report dialog: a frameless window that holds one `TBaseFrame` covering its whole area.
 * `resizeEvent` keeps the frame sized to the window and reshapes the outline each time.
 * `ShowReportForm` centres the dialog on the screen's free area and runs it modally.
 */
#include "lists/report/report_form.h"

#include "lists/report/base_frame.h"
#include "platform/ui/drag_strip.h"
#include "platform/ui/frameless_window.h"
#include "platform/ui/skin.h"

#include <QScreen>

namespace {
constexpr int cornerEllipse = 20;
} // namespace

TReportForm1::TReportForm1(TDM1 &dataModule, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ReportForm1"));
    setWindowTitle(QStringLiteral("报表"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFont(skin::font(12));
    resize(1015, 650);
    // The shape is set before the frame exists, since it depends only on the window's size.
    applyShape();

    frame_ = new TBaseFrame(dataModule, this);
    frame_->setGeometry(rect());
    strip_ = new DragStrip(this);
    strip_->addHandle(frame_->B_Image10);
    // Dragging by the title is switched off while maximised and back on when restored.
    connect(frame_, &TBaseFrame::maximisedChanged, this, [this](bool maximised) { strip_->setActive(!maximised); });
}

void TReportForm1::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    frame_->setGeometry(rect());
    applyShape();
}

void TReportForm1::applyShape()
{
    const QScreen *room = screen();
    // A window as tall as the free screen area gets a plain rectangular mask one pixel larger than
    // itself instead of rounded corners.
    if (room && height() >= room->availableGeometry().height())
        setMask(QRegion(0, 0, width() + 1, height() + 1));
    else
        applyRoundedOutline(this, cornerEllipse);
}

void ShowReportForm(TDM1 &dataModule, QWidget *owner)
{
    // The form lives on the stack, so each call makes a fresh window that is gone when `exec`
    // returns.
    TReportForm1 form(dataModule, owner);
    // In the middle of the desktop, as it always opens.
    if (const QScreen *room = form.screen()) {
        QRect place = form.frameGeometry();
        place.moveCenter(room->availableGeometry().center());
        form.move(place.topLeft());
    }
    form.exec();
}
