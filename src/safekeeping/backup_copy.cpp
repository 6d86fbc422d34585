#include "safekeeping/backup_copy.h"

#include "platform/db/access_problem.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "safekeeping/backup_rotation.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <unistd.h>

namespace {

using RowCounts = QHash<QString, qint64>;

RowCounts rowCounts(Connection &db)
{
    RowCounts counts;
    const Snapshot tables = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    for (int row = 0; row < tables.rowCount(); ++row) {
        const QString table = tables.value(row, 0).toString();
        counts.insert(table, db.query(SqlText(u"SELECT count(*) FROM ").name(table)).value(0, 0).toLongLong());
    }
    return counts;
}

// The counts and the copy are of one moment: both are read in one read
// transaction, which writers of other connections cannot change.
RowCounts copyWithCounts(Connection &source, const QString &target)
{
    source.execute(QStringLiteral("BEGIN"));
    try {
        const RowCounts counts = rowCounts(source);
        source.copyTo(target);
        source.execute(QStringLiteral("COMMIT"));
        return counts;
    } catch (...) {
        if (source.inTransaction())
            source.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void check(const QString &copyPath, const QByteArray &key, const RowCounts &expected)
{
    Connection copy(copyPath, key);
    const QString integrity = copy.query(QStringLiteral("PRAGMA integrity_check")).value(0, 0).toString();
    if (integrity != QStringLiteral("ok"))
        throw DbError(QStringLiteral("备份") + quotedPath(copyPath) + QStringLiteral("没有通过检查（") + integrity
                      + QStringLiteral("），已删除。"));
    if (rowCounts(copy) != expected)
        throw DbError(QStringLiteral("备份") + quotedPath(copyPath) + QStringLiteral("的记录数与数据文件不符，已删除。"));
}

// What was written reaches the disk before the copy takes its name.
void flushToDisk(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        ::fsync(file.handle());
}

} // namespace

QString writeCheckedCopy(Connection &source, const QString &folder, const QDateTime &made)
{
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("不能建立备份文件夹") + quotedPath(folder)
                      + QStringLiteral("。请检查磁盘是否可写，或换一个文件夹。"));
    const QString finalPath = QDir(folder).filePath(backupFileName(made));
    const QString partPath = finalPath + QStringLiteral(".part");
    QFile::remove(partPath);
    try {
        const RowCounts counts = copyWithCounts(source, partPath);
        check(partPath, source.key(), counts);
        flushToDisk(partPath);
        if (QFile::exists(finalPath) || !QFile::rename(partPath, finalPath))
            throw DbError(QStringLiteral("不能把备份保存为") + quotedPath(finalPath) + QStringLiteral("。"));
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
    return finalPath;
}
