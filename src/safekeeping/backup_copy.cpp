#include "safekeeping/backup_copy.h"

#include "platform/db/access_problem.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/sql_text.h"
#include "platform/files/file_problem.h"
#include "safekeeping/backup_rotation.h"
#include "safekeeping/file_shape.h"
#include "safekeeping/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStorageInfo>
#include <QStringList>

#include <cerrno>
#include <optional>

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

// The counts and the copy are of one moment: the counts are read in the
// read transaction that copies the last pages, which writers of other
// connections cannot change.
RowCounts copyWithCounts(Connection &source, const QString &target)
{
    RowCounts counts;
    source.copyTo(target, [&] { counts = rowCounts(source); });
    return counts;
}

// Every page of the copy is read back from the disk and decrypted, every
// tree of it walked (the engine's quick check), and every table counted:
// the copy is whole and holds every row of its moment. The engine's full
// check would also compare each index with its table, which the file had
// or had not before the copy: it proves nothing of the copy and grows
// worse than linearly.
void check(const QString &copyPath, const QByteArray &key, const RowCounts &expected)
{
    Connection copy(copyPath, key, Connection::OpenMode::ExistingOnly, Connection::CacheUse::OnePass);
    QString problem;
    try {
        problem = copy.query(QStringLiteral("PRAGMA quick_check(1)")).value(0, 0).toString();
    } catch (const FileDamaged &) {
        // Its words would speak of the data file.
        problem = QStringLiteral("读不出来");
    }
    if (problem != QStringLiteral("ok"))
        throw DbError(QStringLiteral("备份") + quotedPath(copyPath) + QStringLiteral("没有通过检查（") + problem
                      + QStringLiteral("），已删除。"));
    if (rowCounts(copy) != expected)
        throw DbError(QStringLiteral("备份") + quotedPath(copyPath) + QStringLiteral("的记录数与数据文件不符，已删除。"));
}

// The disk of the folder cannot hold the copy; empty when it can.
QString roomProblem(const QString &folder, qint64 needed)
{
    const QStorageInfo disk(folder);
    const qint64 available = disk.bytesAvailable();
    if (!disk.isValid() || available < 0 || available >= needed)
        return {};
    const auto megabytes = [](qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1); };
    return QStringLiteral("备份文件夹") + quotedPath(folder) + QStringLiteral("所在的磁盘空间不够：备份约需")
           + megabytes(needed) + QStringLiteral(" MB，只剩") + megabytes(available)
           + QStringLiteral(" MB。请删除不用的文件，或换一个文件夹（例如U盘）。");
}

// The sound companions beside the data file, written under temporary
// names in the folder of copies until the copy takes its name; what is
// still under such a name at the end goes.
class CompanionParts {
public:
    CompanionParts(const QString &dataFolder, const QString &folder, const Companions &companions)
    {
        try {
            for (const QString &name : companions.names) {
                QString damaged;
                const std::optional<QByteArray> bytes = readCompanion(QDir(dataFolder).filePath(name), companions, &damaged);
                if (!bytes)
                    continue;
                const QString part = partName(QDir(folder).filePath(name));
                writeCompanionPart(part, *bytes);
                parts_.append({part, name});
            }
        } catch (...) {
            removeAll();
            throw;
        }
    }
    ~CompanionParts() { removeAll(); }
    CompanionParts(const CompanionParts &) = delete;
    CompanionParts &operator=(const CompanionParts &) = delete;

    // Gives every companion its name beside `copy`, or none of them: a
    // name already taken (another program's copy of the same second)
    // takes back those given.
    bool nameBeside(const QString &copy)
    {
        for (qsizetype i = 0; i < parts_.size(); ++i) {
            const QString target = companionOfCopy(copy, parts_[i].name);
            if (renameIfFree(parts_[i].part, target))
                continue;
            const int cause = errno;
            takeBack(copy, i);
            // Only a name taken moves on to the next second's.
            if (cause != EEXIST && !QFile::exists(target))
                throw DbError(QStringLiteral("不能把收据格式的备份保存为") + quotedPath(target) + QStringLiteral("（")
                              + fileProblem::causeOf(cause) + QStringLiteral("）。"));
            return false;
        }
        return true;
    }
    // The copy could not take its name after all.
    void takeBack(const QString &copy) { takeBack(copy, parts_.size()); }
    // The copy has its name: the companions are its own now.
    void keep() { parts_.clear(); }

private:
    void takeBack(const QString &copy, qsizetype named)
    {
        for (qsizetype i = 0; i < named; ++i)
            ::rename(QFile::encodeName(companionOfCopy(copy, parts_[i].name)).constData(),
                     QFile::encodeName(parts_[i].part).constData());
    }
    void removeAll()
    {
        for (const Part &part : std::as_const(parts_))
            QFile::remove(part.part);
        parts_.clear();
    }

    struct Part {
        QString part, name;
    };
    QList<Part> parts_;
};

} // namespace

QString writeCheckedCopy(Connection &source, const QString &folder, const QDateTime &made, const FileShape &shape,
                         const Companions &companions)
{
    // A file that is no data file (empty, tables missing) would pass every
    // check of the copy, then rank as the newest good copy.
    if (const QString problem = shape.problemOf(source); !problem.isEmpty())
        throw DbError(problem + QStringLiteral("没有为它做备份。"));
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("不能建立备份文件夹") + quotedPath(folder)
                      + QStringLiteral("。请检查磁盘是否可写，或换一个文件夹。"));
    // The engine would only say it cannot open a file.
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        throw DbError(QStringLiteral("不能在备份文件夹") + quotedPath(folder) + QStringLiteral("中写入备份（")
                      + fileProblem::causeOf(errno) + QStringLiteral("）。请检查磁盘是否可写，或换一个文件夹。"));
    const QString partPath = partName(QDir(folder).filePath(backupFileName(made)));
    // What copies cut short left; one still being written by another
    // program is left alone.
    removeAbandonedParts(folder, QStringLiteral("*.dx.part*"));
    removeAbandonedCompanions(folder, companions);
    const qint64 needed = QFileInfo(source.path()).size();
    if (const QString problem = roomProblem(folder, needed); !problem.isEmpty())
        throw DbError(problem);
    try {
        RowCounts counts;
        try {
            counts = copyWithCounts(source, partPath);
        } catch (const DbError &error) {
            // A disk that filled up meanwhile: the engine's words would
            // speak of the data file.
            const QString problem = roomProblem(folder, needed - QFileInfo(partPath).size());
            throw DbError(problem.isEmpty() ? error.message() : problem);
        }
        check(partPath, source.key(), counts);
        flushToDisk(partPath);
        CompanionParts companionParts(QFileInfo(source.path()).absolutePath(), folder, companions);
        // Another program may have made a copy in the same second.
        for (int later = 0; later < 60; ++later) {
            const QString finalPath = QDir(folder).filePath(backupFileName(made.addSecs(later)));
            // The companions first: a copy under its name has them beside it.
            const bool companionsNamed = companionParts.nameBeside(finalPath);
            if (companionsNamed) {
                if (renameIfFree(partPath, finalPath)) {
                    companionParts.keep();
                    flushFolder(folder);
                    return finalPath;
                }
                companionParts.takeBack(finalPath);
            }
            if (companionsNamed && !QFile::exists(finalPath))
                throw DbError(QStringLiteral("不能把备份保存为") + quotedPath(finalPath) + QStringLiteral("。"));
        }
        throw DbError(QStringLiteral("备份文件夹") + quotedPath(folder) + QStringLiteral("里这一分钟的备份名都已被占用。"));
    } catch (...) {
        removePart(partPath);
        throw;
    }
}
