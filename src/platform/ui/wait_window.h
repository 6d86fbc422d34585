#pragma once
#include <QString>

#include <functional>

class QWidget;

// A small window in the skin that says what the program waits for, with a
// bar of how far it has come (`percent`, 0 to 100; -1 for a bar that only
// moves). It stays, modal, until `done` says so (asked five times a
// second) or the user closes it. True when done; false when closed first.
bool waitInWindow(const QString &title, const QString &line, const std::function<bool()> &done,
                  const std::function<int()> &percent, QWidget *owner = nullptr);
