#include "window/nav_tab.h"

#include <QMouseEvent>

NavTab::NavTab(const QString &caption, QWidget *window) : QAbstractButton(window)
{
    setText(caption);
    setAccessibleName(caption);
    setToolTip(caption);
    // Ctrl+1 to Ctrl+6 choose the pages from the keyboard; a tab in the
    // Tab order would only stand between the page's own fields.
    setFocusPolicy(Qt::NoFocus);
}

void NavTab::mousePressEvent(QMouseEvent *event)
{
    emit pressedAt(event->button(), mapTo(window(), event->position().toPoint()));
    event->accept();
}

void NavTab::mouseReleaseEvent(QMouseEvent *event)
{
    // The press chose the page already.
    event->accept();
}
