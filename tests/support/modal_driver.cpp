/*
 * Drives modal dialogs by polling every 5 ms for an active, visible modal widget, because a modal
 * dialog runs its own event loop and the test code that opened it cannot go on until it closes.
 * onNextModal acts once and then deletes its timer. ModalWatch rejects every dialog it sees for as
 * long as it lives. pending() keeps every onNextModal timer so that dropPendingModals can stop
 * those whose dialog never appeared. The remaining functions help with key focus, centring checks
 * and screenshots.
 */
#include "modal_driver.h"

#include "platform/ui/frameless_window.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace {
constexpr int pollMs = 5;

QList<QPointer<QTimer>> &pending()
{
    static QList<QPointer<QTimer>> polls;
    return polls;
}
} // namespace

bool dropPendingModals()
{
    bool any = false;
    // std::exchange empties the list, so timers that already finished or were deleted drop out as
    // well. Only timers that are still active count as left waiting.
    for (const QPointer<QTimer> &poll : std::exchange(pending(), {}))
        if (poll && poll->isActive()) {
            any = true;
            poll->deleteLater();
            poll->stop();
        }
    return any;
}

void onNextModal(std::function<void(QDialog &)> act)
{
    auto *poll = new QTimer(qApp);
    pending() << poll;
    poll->setInterval(pollMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        // act may close the dialog or destroy it, so the guard checks that it still exists before
        // it is rejected.
        QPointer<QDialog> guard(dialog);
        act(*dialog);
        if (guard && guard->isVisible())
            guard->reject();
        poll->deleteLater();
    });
    poll->start();
}

ModalWatch::ModalWatch()
{
    timer_.setInterval(pollMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            ++seen_;
            dialog->reject();
        }
    });
    timer_.start();
}

QWidget *keyTarget(QWidget &window)
{
    QWidget *focus = window.focusWidget();
    return focus ? focus : &window;
}

MainWindowStandIn::MainWindowStandIn()
{
    makeFrameless(this, QSize(1015, 607), 20);
}

bool centredOver(const QRect &window, const QRect &over)
{
    const QPoint off = window.center() - over.center();
    // Allows one pixel either way, because centres of rectangles whose sizes differ by an odd
    // amount cannot coincide exactly.
    return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
}

void saveScreenshot(QWidget &window, const QString &name)
{
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    const QPixmap grabbed = window.grab();
    QImage shaped(grabbed.size(), QImage::Format_ARGB32_Premultiplied);
    shaped.setDevicePixelRatio(grabbed.devicePixelRatio());
    shaped.fill(Qt::transparent);
    QPainter painter(&shaped);
    // Clipping to the window's mask leaves the pixels outside it, such as rounded corners,
    // transparent in the saved image.
    if (!window.mask().isEmpty())
        painter.setClipRegion(window.mask());
    painter.drawPixmap(0, 0, grabbed);
    painter.end();
    shaped.save(QDir(folder).filePath(name));
}
