#pragma once
#include <QString>

// What keeps an export from writing its file, in words that name the file:
// empty when nothing does. Asked before the file is made, so that a target
// that must not be replaced (a folder, a device, a read-only file) is left
// alone and a missing folder is named as such.
QString sheetFileProblem(const QString &path);

// The messages of a file that could not be made or written; the reason is
// the system's. Nothing stands under the name afterwards.
QString sheetFileNotCreated(const QString &path, const QString &reason);
QString sheetFileNotWritten(const QString &path, const QString &reason);
