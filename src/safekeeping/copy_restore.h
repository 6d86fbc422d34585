#pragma once
#include "safekeeping/companion_files.h"
#include "safekeeping/file_shape.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <functional>

class Connection;

// What the engine's quick check, and the shape a data file must have, find
// wrong with the file the connection names, in words; empty when nothing.
// A file that cannot be read at all is damaged too. Other failures
// (another program holding the file, a file that is not there) are thrown
// as DbError.
QString damageOf(Connection &db, const FileShape &shape);

// The newest copy in the folder of copies that opens under the key and
// is sound as damageOf() sees it; empty when there is none.
QString newestSoundCopy(const QString &folder, const QByteArray &key, const FileShape &shape);

// Which file a name stands for: another file put under the name (by a
// restore in another program, say) has another identity. Null when no
// file has the name.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};
FileIdentity identityOf(const QString &path);

// One copy put in place of the data file. Made, it has read the copy into
// a file of its own beside the data file and found it sound; from then on
// nothing can take the copy away (thinning out the folder of copies, say).
// putInPlace() then holds the data file against every other program from
// its first look to its last write, so that no save of theirs, and no
// journal of one, lands in the file being put in place; they are told in
// words that a restore is under way. At every moment the data file's name
// holds a whole file: the old one, then the new one, never neither.
class Replacement {
public:
    enum class Step {
        Held,     // every other program is held out of the data file
        Recorded, // the copy holds its record of the restore
        Checked,  // the copy passed the engine's integrity check
        InPlace,  // the copy has the data file's name
    };

    // `replacing` is the data file the user decided to replace, as it was
    // when he looked at it: if another file has its name by the time it is
    // held, nothing is replaced. Throws DbError with the reason when the
    // copy cannot be read or is not sound; nothing is left behind then.
    // The copy's sound companions are read beside the data file too; a
    // damaged one is left out (companionProblems()), and the one in use
    // stays, as it does for a companion the copy does not have.
    Replacement(const QString &copy, const QString &dataPath, const FileIdentity &replacing, const QByteArray &key,
                const FileShape &shape, const Companions &companions = {});
    ~Replacement();
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    // Told of each step as it is reached, while the file is held.
    std::function<void(Step)> reached;

    // Puts the copy in place of the data file, which this program must not
    // have open. `record` writes the restore into the copy (its log row,
    // naming where the old file is kept), while the copy is held. The data file (with a journal beside it, if
    // any) is kept as "<file>.<why>-yyyyMMdd-HHmmss", never deleted. Gives
    // that name. Throws DbError with the data file as it was when any step
    // fails or another program keeps the file past the engine's wait.
    QString putInPlace(const QDateTime &now, const QString &why, const std::function<void(Connection &, const QString &aside)> &record);

    // The companions of the copy that go in with it, by name; those in use
    // under these names are kept as "<name>.恢复前-yyyyMMdd-HHmmss".
    QStringList companionsRead() const;
    // Each of the copy's companions left out, naming it and what is wrong.
    QStringList companionProblems() const { return companionProblems_; }
    // After putInPlace(): where the companions it replaced are kept.
    QStringList companionsKeptAs() const { return companionsKeptAs_; }

private:
    struct CompanionRead {
        QString name, part;
    };
    void readCompanions(const QString &copy, const Companions &companions);
    void putCompanionsInPlace(const QDateTime &now);
    QList<CompanionRead> companions_;
    QStringList companionProblems_, companionsKeptAs_;
    QString dataPath_;
    FileIdentity replacing_;
    QString part_;
    QByteArray key_;
    FileShape shape_;
    bool placed_ = false;
};

// Removes what replacements cut short left beside the data file (their
// reads of a copy and of its companions), once nobody writes them any more.
void clearAbandonedParts(const QString &dataPath, const QStringList &companions = {});

// A data file missing where a replacement on a system that cannot give one
// file two names was cut short (or one of an earlier version of the
// program): what it left beside the data file's name.
struct Leftover {
    enum class Kind { None, ReadCopy, SetAside };
    Kind kind = Kind::None;
    QString path;
};
// Only when the data file is missing: a sound copy a replacement read
// (first) or, beside a copy it read that is not whole, the newest sound
// file one set aside.
Leftover replacementLeftover(const QString &dataPath, const QByteArray &key, const FileShape &shape);
// Gives the leftover the data file's name (with its journal when it was
// set aside with one). Throws DbError with the reason.
void takeBackLeftover(const Leftover &leftover, const QString &dataPath);
