#include "safekeeping/copy_restore.h"

#include "platform/db/access_problem.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/replacement_mark.h"
#include "platform/files/file_problem.h"
#include "safekeeping/backup_rotation.h"
#include "safekeeping/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The engine lists at most this many problems; a message shows a few.
constexpr int problemsShown = 3;

const QString journalSuffix = QStringLiteral("-journal");

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void cannot(const QString &what, const QString &path, int cause)
{
    throw DbError(what + quotedPath(path) + QStringLiteral("（") + fileProblem::causeOf(cause) + QStringLiteral("）。"));
}

QString problemsOf(Connection &db, const QString &pragma)
{
    const Snapshot found = db.query(pragma);
    QStringList problems;
    for (int row = 0; row < found.rowCount(); ++row)
        problems << found.value(row, 0).toString();
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    return QStringLiteral("数据文件") + quotedPath(db.path()) + QStringLiteral("已损坏（") + problems.join(QStringLiteral("；"))
           + QStringLiteral("）。");
}

// The old file under its kept name, with its journal. Both names hold it
// until the copy takes the data file's name; only a file system that
// cannot give a file two names leaves the data file's name empty between
// the two renames (and the next start finds what was left).
class KeptAside {
public:
    KeptAside(const QString &dataPath, const QString &aside) : dataPath_(dataPath), aside_(aside)
    {
        if (!QFile::exists(dataPath_))
            return;
        moved_ = keep(dataPath_, aside_);
        if (!QFile::exists(dataPath_ + journalSuffix))
            return;
        // The journal belongs to the old file: beside the copy it would be
        // played back into it.
        try {
            if (!keep(dataPath_ + journalSuffix, aside_ + journalSuffix))
                ::unlink(native(dataPath_ + journalSuffix).constData());
        } catch (...) {
            undo();
            throw;
        }
        journalKept_ = true;
    }

    void undo()
    {
        if (journalKept_)
            ::rename(native(aside_ + journalSuffix).constData(), native(dataPath_ + journalSuffix).constData());
        if (moved_)
            ::rename(native(aside_).constData(), native(dataPath_).constData());
        else if (QFile::exists(dataPath_))
            ::unlink(native(aside_).constData());
    }

private:
    // True when the file had to be moved rather than given a second name.
    static bool keep(const QString &from, const QString &to)
    {
        if (::link(native(from).constData(), native(to).constData()) == 0)
            return false;
        if (errno == EEXIST)
            cannot(QStringLiteral("不能把数据文件改名保留：已有文件"), to, EEXIST);
        if (!renameIfFree(from, to))
            cannot(QStringLiteral("不能把数据文件改名保留为"), to, errno);
        return true;
    }

    QString dataPath_, aside_;
    bool moved_ = false;
    bool journalKept_ = false;
};

// The companions read from a copy, put in place of those in use, which
// keep a second name until the restore is done (or are copied to it where
// the file system has no second names): undone, they are as they were.
class CompanionsPut {
public:
    struct Read {
        QString part, target;
    };

    CompanionsPut(const QList<Read> &read, const QString &stamp)
    {
        try {
            for (const Read &companion : read) {
                Placed placed{companion.target, {}};
                if (QFile::exists(companion.target)) {
                    placed.keptAs = companion.target + QStringLiteral(".恢复前-") + stamp;
                    keep(companion.target, placed.keptAs);
                }
                if (::rename(native(companion.part).constData(), native(companion.target).constData()) != 0) {
                    const int cause = errno;
                    if (!placed.keptAs.isEmpty())
                        ::unlink(native(placed.keptAs).constData());
                    cannot(QStringLiteral("不能把备份中的格式文件放到"), companion.target, cause);
                }
                placed_ << placed;
            }
        } catch (...) {
            undo();
            throw;
        }
    }

    QStringList keptAs() const
    {
        QStringList kept;
        for (const Placed &placed : placed_)
            if (!placed.keptAs.isEmpty())
                kept << placed.keptAs;
        return kept;
    }

    void undo()
    {
        for (const Placed &placed : std::as_const(placed_)) {
            if (placed.keptAs.isEmpty())
                ::unlink(native(placed.target).constData());
            else
                ::rename(native(placed.keptAs).constData(), native(placed.target).constData());
        }
        placed_.clear();
    }

private:
    struct Placed {
        QString target, keptAs;
    };

    static void keep(const QString &from, const QString &to)
    {
        if (::link(native(from).constData(), native(to).constData()) == 0)
            return;
        if (errno == EEXIST)
            cannot(QStringLiteral("不能把格式文件改名保留：已有文件"), to, EEXIST);
        if (const QString problem = fileProblem::copyWhole(from, to); !problem.isEmpty())
            throw DbError(QStringLiteral("不能保留原来的格式文件：") + problem + QStringLiteral("。"));
    }

    QList<Placed> placed_;
};

// Every other program is held out of the file until the connection ends:
// the engine's exclusive lock, which also plays back (and so removes) the
// journal of a save cut short. A file the engine cannot read at all no
// program can write either; it is not held. Another program that keeps
// the file past the engine's wait is thrown as DbError.
void holdOut(Connection &current)
{
    if (!QFile::exists(current.path()))
        return;
    try {
        current.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    } catch (const FileDamaged &) {
        current.close();
    }
}

} // namespace

QString damageOf(Connection &db, const FileShape &shape)
{
    try {
        const QString damage = problemsOf(db, QStringLiteral("PRAGMA quick_check(") + QString::number(problemsShown)
                                                  + QStringLiteral(")"));
        return damage.isEmpty() ? shape.problemOf(db) : damage;
    } catch (const FileDamaged &damage) {
        db.close();
        return damage.message();
    }
}

QString newestSoundCopy(const QString &folder, const QByteArray &key, const FileShape &shape)
{
    const QStringList oldestFirst = copiesIn(folder).values();
    for (auto it = oldestFirst.crbegin(); it != oldestFirst.crend(); ++it) {
        Connection copy(*it, key);
        try {
            if (damageOf(copy, shape).isEmpty())
                return *it;
        } catch (const DbError &) {
            // A copy that cannot be opened is no better than a damaged one.
        }
    }
    return {};
}

void clearAbandonedParts(const QString &dataPath, const QStringList &companions)
{
    const QFileInfo data(dataPath);
    for (const QString &name : QStringList{data.fileName()} + companions)
        removeAbandonedParts(data.absolutePath(), name + QStringLiteral(".part*"));
}

FileIdentity identityOf(const QString &path)
{
    struct stat file {};
    if (::stat(native(path).constData(), &file) != 0)
        return {};
    return {quint64(file.st_dev), quint64(file.st_ino)};
}

Replacement::Replacement(const QString &copy, const QString &dataPath, const FileIdentity &replacing,
                         const QByteArray &key, const FileShape &shape, const Companions &companions)
    : dataPath_(dataPath), replacing_(replacing), part_(partName(dataPath)), key_(key), shape_(shape)
{
    clearAbandonedParts(dataPath_, companions.names);
    removePart(part_);
    if (const QString problem = fileProblem::copyWhole(copy, part_); !problem.isEmpty()) {
        removePart(part_);
        throw DbError(QStringLiteral("不能复制备份：") + problem + QStringLiteral("。"));
    }
    try {
        Connection read(part_, key_);
        // Told of the copy the user chose, not of its read beside the file.
        if (const QString damage = damageOf(read, shape_); !damage.isEmpty())
            throw DbError(QString(damage).replace(quotedPath(part_), quotedPath(copy)));
        readCompanions(copy, companions);
    } catch (...) {
        removePart(part_);
        for (const CompanionRead &companion : std::as_const(companions_))
            QFile::remove(companion.part);
        throw;
    }
}

Replacement::~Replacement()
{
    if (placed_)
        QFile::remove(part_ + journalSuffix);
    else
        removePart(part_);
    for (const CompanionRead &companion : std::as_const(companions_))
        QFile::remove(companion.part);
}

void Replacement::readCompanions(const QString &copy, const Companions &companions)
{
    const QDir beside = QFileInfo(dataPath_).absoluteDir();
    for (const QString &name : companions.names) {
        QString problem;
        const std::optional<QByteArray> bytes = readCompanion(companionOfCopy(copy, name), companions, &problem);
        if (!bytes) {
            if (!problem.isEmpty())
                companionProblems_ << problem;
            continue;
        }
        // Read beside the file it replaces, so that the rename puts it in
        // place in one step.
        const CompanionRead read{name, partName(beside.filePath(name))};
        writeCompanionPart(read.part, *bytes);
        companions_ << read;
    }
}

QStringList Replacement::companionsRead() const
{
    QStringList names;
    for (const CompanionRead &companion : companions_)
        names << companion.name;
    return names;
}

QString Replacement::putInPlace(const QDateTime &now, const QString &why, const std::function<void(Connection &, const QString &aside)> &record)
{
    const auto step = [this](Step reachedStep) {
        if (reached)
            reached(reachedStep);
    };
    const QString aside = dataPath_ + QLatin1Char('.') + why + QLatin1Char('-') + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const ReplacementMark mark(dataPath_);
    Connection current(dataPath_, key_);
    holdOut(current);
    // Two programs that found the file damaged at the same start must not
    // both put a copy in its place: the second would replace the first's
    // restored file, and the work done on it since.
    if (identityOf(dataPath_) != replacing_)
        throw DbError(QStringLiteral("数据文件") + quotedPath(dataPath_)
                      + QStringLiteral("在这期间已被另一个程序换成了别的文件（可能已用备份恢复过），这次没有恢复。"
                                       "请关闭程序再重新打开，看看是否还需要恢复。"));
    step(Step::Held);

    // The copy is held from its first write until this connection ends:
    // under the data file's name it is nobody else's before it is checked.
    Connection restored(part_, key_);
    restored.execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    restored.execute(QStringLiteral("BEGIN EXCLUSIVE"));
    try {
        record(restored, aside);
        restored.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        if (restored.inTransaction())
            restored.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
    step(Step::Recorded);
    QString damage = problemsOf(restored, QStringLiteral("PRAGMA integrity_check(") + QString::number(problemsShown)
                                              + QStringLiteral(")"));
    if (damage.isEmpty())
        damage = shape_.problemOf(restored);
    if (!damage.isEmpty())
        throw DbError(QStringLiteral("恢复后的文件没有通过检查：") + damage);
    step(Step::Checked);

    KeptAside kept(dataPath_, aside);
    if (::rename(native(part_).constData(), native(dataPath_).constData()) != 0) {
        const int cause = errno;
        kept.undo();
        cannot(QStringLiteral("不能把备份放到数据文件的位置"), dataPath_, cause);
    }
    placed_ = true;
    // The layouts follow the file, never go before it: a restore cut short
    // in between leaves the layouts in use beside the restored file, not
    // the copy's beside the file it was to replace.
    putCompanionsInPlace(now);
    flushFolder(QFileInfo(dataPath_).absolutePath());
    step(Step::InPlace);
    return aside;
}

void Replacement::putCompanionsInPlace(const QDateTime &now)
{
    QList<CompanionsPut::Read> parts;
    const QDir beside = QFileInfo(dataPath_).absoluteDir();
    for (const CompanionRead &companion : std::as_const(companions_))
        parts.append({companion.part, beside.filePath(companion.name)});
    try {
        companionsKeptAs_ = CompanionsPut(parts, now.toString(QStringLiteral("yyyyMMdd-HHmmss"))).keptAs();
    } catch (const DbError &error) {
        // The file is restored; its layouts stay those in use, and the
        // message says why.
        companionProblems_ << QStringLiteral("没能放回原处（") + error.message() + QStringLiteral("）");
        for (const CompanionRead &companion : std::as_const(companions_))
            QFile::remove(companion.part);
        companions_.clear();
    }
}

Leftover replacementLeftover(const QString &dataPath, const QByteArray &key, const FileShape &shape)
{
    if (QFile::exists(dataPath))
        return {};
    const QFileInfo data(dataPath);
    const QDir beside = data.absoluteDir();
    const auto soundOf = [&](const QFileInfoList &files) {
        for (const QFileInfo &file : files) {
            if (file.fileName().endsWith(journalSuffix))
                continue;
            try {
                Connection candidate(file.absoluteFilePath(), key);
                if (damageOf(candidate, shape).isEmpty())
                    return file.absoluteFilePath();
            } catch (const DbError &) {
                // Not readable: not on offer.
            }
        }
        return QString();
    };
    const QFileInfoList parts = beside.entryInfoList({data.fileName() + QStringLiteral(".part*")}, QDir::Files, QDir::Time);
    if (const QString read = soundOf(parts); !read.isEmpty())
        return {Leftover::Kind::ReadCopy, read};
    // Without a read copy beside it no restore was under way: a file kept
    // aside long ago is not offered for a data file removed since.
    if (parts.isEmpty())
        return {};
    // Kept names end in the moment they were kept: newest first by name.
    const QRegularExpression keptName(QRegularExpression::anchoredPattern(QRegularExpression::escape(data.fileName())
                                                                          + QStringLiteral("\\.[^.]+-\\d{8}-\\d{6}")));
    QFileInfoList kept;
    for (const QFileInfo &file : beside.entryInfoList(QDir::Files))
        if (keptName.match(file.fileName()).hasMatch())
            kept << file;
    std::sort(kept.begin(), kept.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName().right(15) > b.fileName().right(15);
    });
    if (const QString aside = soundOf(kept); !aside.isEmpty())
        return {Leftover::Kind::SetAside, aside};
    return {};
}

void takeBackLeftover(const Leftover &leftover, const QString &dataPath)
{
    const QString dataJournal = dataPath + journalSuffix;
    // A journal under the data file's name would be played back into the
    // file taken back, which it does not belong to.
    if (QFile::exists(dataJournal))
        throw DbError(QStringLiteral("数据文件旁还有它的临时文件") + quotedPath(dataJournal)
                      + QStringLiteral("，它不属于要改回的文件，所以没有改动任何文件。请先把它移到别的文件夹，再启动程序。"));
    // A kept file's journal first: a journal without its file is never
    // played back, a file without its journal may be half a save.
    const bool withJournal = leftover.kind == Leftover::Kind::SetAside && QFile::exists(leftover.path + journalSuffix);
    if (withJournal && !renameIfFree(leftover.path + journalSuffix, dataJournal))
        cannot(QStringLiteral("不能把文件改回数据文件的临时文件"), dataJournal, errno);
    if (!renameIfFree(leftover.path, dataPath)) {
        const int cause = errno;
        if (withJournal)
            ::rename(native(dataJournal).constData(), native(leftover.path + journalSuffix).constData());
        cannot(QStringLiteral("不能把文件改回数据文件"), dataPath, cause);
    }
    if (leftover.kind == Leftover::Kind::ReadCopy)
        QFile::remove(leftover.path + journalSuffix);
    flushFolder(QFileInfo(dataPath).absolutePath());
}
