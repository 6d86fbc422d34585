/*
 * Runs a modal skinned wait window whose 200 ms timer asks done and refreshes the bar from
 * percent, accepting the window once done holds; closing it first rejects it.
 */
#include "platform/ui/wait_window.h"

#include "platform/ui/frameless_window.h"
#include "platform/ui/skinned_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

bool waitInWindow(const QString &title, const QString &line, const std::function<bool()> &done,
                  const std::function<int()> &percent, QWidget *owner)
{
    // Work already finished shows no window at all.
    if (done())
        return true;
    SkinnedDialog window(title, QSize(380, 130), owner);
    window.setObjectName(QStringLiteral("waitWindow"));
    auto *words = new QLabel(line, &window);
    words->setObjectName(QStringLiteral("waitLine"));
    words->setGeometry(24, 48, 332, 36);
    words->setWordWrap(true);
    auto *bar = new QProgressBar(&window);
    bar->setObjectName(QStringLiteral("waitBar"));
    bar->setGeometry(24, 92, 332, 14);
    bar->setTextVisible(false);
    const auto show = [&] {
        const int value = percent ? percent() : -1;
        if (value < 0) {
            // A range of 0 to 0 makes the bar move without a value, for a missing or negative
            // percent.
            bar->setRange(0, 0);
        } else {
            bar->setRange(0, 100);
            bar->setValue(value);
        }
    };
    show();
    QTimer poll;
    poll.setInterval(200);
    // The timer lives in this stack frame, so it stops once exec() returns.
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (done())
            window.accept();
        else
            show();
    });
    poll.start();
    if (owner)
        centreOnOwner(&window);
    return window.exec() == QDialog::Accepted;
}
