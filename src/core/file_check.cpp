#include "core/file_check.h"

#include "core/data_module.h"

#include <QFileInfo>

#include <algorithm>

FileCheck::FileCheck(const TDM1 &dm, QObject *parent)
    : FileCheck([&dm] { return dm.damage(); }, QFileInfo(dm.filePath()).size(), parent)
{
}

FileCheck::FileCheck(std::function<QString()> check, qint64 fileBytes, QObject *parent)
    : QObject(parent), fileBytes_(fileBytes)
{
    connect(&work_, &BackgroundWork::finished, this, &FileCheck::finished);
    work_.start([this, check = std::move(check)] {
        try {
            damage_ = check();
        } catch (const DbError &) {
            // Not damage: told where the file is first used, as ever.
        }
    });
}

int FileCheck::percent() const
{
    if (done())
        return 100;
    // The check reads every page once.
    return std::max(0, work_.percentRead(fileBytes_));
}
