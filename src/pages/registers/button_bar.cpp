/*
 * Makes the fixed-height strip that holds a page's buttons. Its object name goes into the
 * style-sheet selector, so the gradient and top border style this frame and not the buttons inside
 * it.
 */
#include "pages/registers/button_bar.h"

#include <QFrame>

namespace {
constexpr int barHeight = 41;
}

QFrame *makeButtonBar(QWidget *page, const char *name)
{
    auto *bar = new QFrame(page);
    bar->setObjectName(QLatin1String(name));
    bar->setFixedHeight(barHeight);
    bar->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                      " stop:0 #f4f8fc, stop:1 #dde8f3); border-top: 1px solid #b6cce2; }")
                           .arg(QLatin1String(name)));
    return bar;
}
