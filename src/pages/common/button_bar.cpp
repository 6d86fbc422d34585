/*
 * Makes the strip of buttons at a page's foot and fills it. makeButtonBar gives the frame a fixed
 * height and a style keyed to its object name. addButtons then places each described button at its
 * own x, with a shared top and height, and wires its click. Buttons are children of the bar, and
 * the bar is the connection's context, so clicks stop when the bar is destroyed.
 */
#include "pages/common/button_bar.h"

#include <QFrame>
#include <QPushButton>

namespace {
constexpr int barHeight = 41;
constexpr int buttonTop = 6, buttonHeight = 29;
}

QFrame *makeButtonBar(QWidget *page, const char *name)
{
    auto *bar = new QFrame(page);
    bar->setObjectName(QLatin1String(name));
    bar->setFixedHeight(barHeight);
    // The #name selector limits the gradient and top border to this frame and keeps it off the
    // buttons inside.
    bar->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                      " stop:0 #f4f8fc, stop:1 #dde8f3); border-top: 1px solid #b6cce2; }")
                           .arg(QLatin1String(name)));
    return bar;
}

void addButtons(QFrame *bar, std::initializer_list<BarButton> buttons)
{
    for (const BarButton &b : buttons) {
        // button is a reference to the caller's pointer, so the caller's member receives the new
        // button here.
        b.button = new QPushButton(QString::fromUtf8(b.caption), bar);
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setGeometry(b.x, buttonTop, b.width, buttonHeight);
        b.button->setCursor(Qt::PointingHandCursor);
        QObject::connect(b.button, &QPushButton::clicked, bar, b.click);
    }
}
