#pragma once
#include <QAbstractButton>

// A tab of the navigation strip, lying over the picture the window paints
// for it: it names its page for assistive tools and in a tooltip, and
// hands a press of any button to the window, which chooses the page, as a
// press beside the tabs would. An assistive tool's "press" clicks it.
class NavTab : public QAbstractButton {
    Q_OBJECT
public:
    NavTab(const QString &caption, QWidget *window);

signals:
    void pressedAt(Qt::MouseButton button, QPoint inWindow);

protected:
    void paintEvent(QPaintEvent *) override {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
