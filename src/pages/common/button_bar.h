#pragma once

#include <QtGlobal>

#include <functional>
#include <initializer_list>

class QFrame;
class QPushButton;
class QWidget;

// The strip of buttons along the foot of a page; on a register page its
// actions go into it, so hiding it leaves the page for viewing only.
QFrame *makeButtonBar(QWidget *page, const char *name);

// A button of such a bar: made with its name and caption at x, all of one
// height, its click running `click`.
struct BarButton {
    QPushButton *&button;
    const char *name;
    const char *caption;
    int x;
    int width;
    std::function<void()> click;
};
void addButtons(QFrame *bar, std::initializer_list<BarButton> buttons);
