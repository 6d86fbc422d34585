/*
 * Keeps one opener for the whole process in a function-local static; openWithAssociatedApp calls
 * it when one is set and otherwise asks QDesktopServices to open the local file.
 */
#include "lists/file_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
FileOpener &installed()
{
    static FileOpener opener;
    return opener;
}
} // namespace

void setFileOpener(FileOpener opener)
{
    installed() = std::move(opener);
}

void openWithAssociatedApp(const QString &path)
{
    if (installed())
        installed()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
