#include "safekeeping/copy_restore.h"

#include "platform/db/access_problem.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "safekeeping/backup_rotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The engine lists at most this many problems; a message shows a few.
constexpr int problemsShown = 3;

const QString journalSuffix = QStringLiteral("-journal");

// A rename reaches the disk with the folder that records it.
void flushFolder(const QString &path)
{
    const int folder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

QString cannot(const QString &what, const QString &path, const QFile &file)
{
    return what + quotedPath(path) + QStringLiteral("（") + file.errorString() + QStringLiteral("）。");
}

} // namespace

QString damageOf(Connection &db)
{
    try {
        const Snapshot found = db.query(QStringLiteral("PRAGMA quick_check(") + QString::number(problemsShown)
                                        + QStringLiteral(")"));
        QStringList problems;
        for (int row = 0; row < found.rowCount(); ++row)
            problems << found.value(row, 0).toString();
        if (problems == QStringList{QStringLiteral("ok")})
            return {};
        return QStringLiteral("数据文件") + quotedPath(db.path()) + QStringLiteral("已损坏（")
               + problems.join(QStringLiteral("；")) + QStringLiteral("）。");
    } catch (const FileDamaged &damage) {
        db.close();
        return damage.message();
    }
}

QString newestSoundCopy(const QString &folder, const QByteArray &key)
{
    const QStringList oldestFirst = copiesIn(folder).values();
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it) {
        Connection copy(*it, key);
        try {
            if (damageOf(copy).isEmpty())
                return *it;
        } catch (const DbError &) {
            // A copy that cannot be opened is no better than a damaged one.
        }
    }
    return {};
}

QString putCopyInPlace(const QString &copy, const QString &dataPath, const QDateTime &now, const QString &why)
{
    const QString aside = dataPath + QLatin1Char('.') + why + QLatin1Char('-') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString part = dataPath + QStringLiteral(".part");
    // The journal belongs to the damaged file: replayed over the copy it
    // would damage that too.
    const bool hasJournal = QFile::exists(dataPath + journalSuffix);

    QFile::remove(part);
    QFile source(copy);
    if (!source.copy(part)) {
        QFile::remove(part);
        throw DbError(cannot(QStringLiteral("不能复制备份"), copy, source));
    }
    flushToDisk(part);

    QFile data(dataPath);
    if (QFile::exists(dataPath) && !data.rename(aside)) {
        QFile::remove(part);
        throw DbError(cannot(QStringLiteral("不能把数据文件改名保留"), dataPath, data));
    }
    QFile journal(dataPath + journalSuffix);
    if (hasJournal && !journal.rename(aside + journalSuffix)) {
        QFile::rename(aside, dataPath);
        QFile::remove(part);
        throw DbError(cannot(QStringLiteral("不能把数据文件的临时文件改名保留"), dataPath + journalSuffix, journal));
    }
    QFile placed(part);
    if (!placed.rename(dataPath)) {
        const QString reason = cannot(QStringLiteral("不能把备份放到数据文件的位置"), dataPath, placed);
        if (hasJournal)
            QFile::rename(aside + journalSuffix, dataPath + journalSuffix);
        QFile::rename(aside, dataPath);
        QFile::remove(part);
        throw DbError(reason);
    }
    flushFolder(QFileInfo(dataPath).absolutePath());
    return aside;
}
