#pragma once
#include <QString>

#include <functional>

// Opens a finished file with the application the desktop associates with
// it. Tests put a recorder in its place, so that no test starts a program.
using FileOpener = std::function<void(const QString &path)>;

// An empty opener brings back the desktop's.
void setFileOpener(FileOpener opener);
void openWithAssociatedApp(const QString &path);
