/*
 * Holds one folder chooser for the whole program, built on first use; chooseFolder asks it when
 * one is set, and otherwise opens the standard folder dialog.
 */
#include "window/folder_chooser.h"

#include <QFileDialog>

namespace {

FolderChooser &installed()
{
    static FolderChooser chooser;
    return chooser;
}

} // namespace

void setFolderChooser(FolderChooser chooser)
{
    installed() = std::move(chooser);
}

QString chooseFolder(QWidget *parent, const QString &title)
{
    if (installed())
        return installed()(parent, title);
    return QFileDialog::getExistingDirectory(parent, title);
}
