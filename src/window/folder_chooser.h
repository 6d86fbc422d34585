#pragma once
#include <QString>

#include <functional>

class QWidget;

// Where a copy goes, or where copies are looked for: the folder the user
// chose, or an empty text when he gave up. The program asks with a folder
// dialog; tests answer in its place.
using FolderChooser = std::function<QString(QWidget *parent, const QString &title)>;
// An empty chooser brings the dialog back.
void setFolderChooser(FolderChooser chooser);
QString chooseFolder(QWidget *parent, const QString &title);
