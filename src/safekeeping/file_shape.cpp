/*
 * Judges whether an open database is a data file this program can use. It checks the size, then
 * the required tables, then the schema version, and stops at the first problem it finds.
 */
#include "safekeeping/file_shape.h"

#include "platform/db/access_problem.h"
#include "platform/db/connection.h"
#include "platform/db/sql_quote.h"

#include <QFileInfo>

QString FileShape::problemOf(Connection &db) const
{
    const QString named = QStringLiteral("数据文件") + quotedPath(db.path());
    if (QFileInfo(db.path()).size() == 0)
        return named + QStringLiteral("是空的（0字节），里面没有任何数据。");
    QStringList missing;
    for (const QString &table : tables)
        if (db.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=") + sqlQuote(table))
                .value(0, 0)
                .toInt()
            == 0)
            missing << QStringLiteral("“") + table + QStringLiteral("”");
    if (!missing.isEmpty())
        return named + QStringLiteral("不完整：缺少表") + missing.join(QStringLiteral("、"))
               + QStringLiteral("，不是本程序能用的数据文件。");
    const int version = db.query(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt();
    // Both bounds are inclusive. With oldestVersion 1 and newestVersion 1, version 0 and version 2
    // are both refused, and only version 2 makes newerThanKnown true.
    if (version < oldestVersion || version > newestVersion)
        return named + QStringLiteral("的版本号是") + QString::number(version) + QStringLiteral("，本程序只认识")
               + QString::number(oldestVersion) + QStringLiteral("到") + QString::number(newestVersion)
               + QStringLiteral("版，不能使用它。");
    return {};
}

bool FileShape::newerThanKnown(Connection &db) const
{
    // Reads the same user_version as problemOf, so this is true exactly for the files refused
    // there as above the newest version.
    return db.query(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt() > newestVersion;
}
