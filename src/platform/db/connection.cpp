#include "platform/db/connection.h"

#include "platform/db/access_problem.h"
#include "platform/db/db_error.h"
#include "platform/db/page_cache.h"
#include "platform/db/replacement_mark.h"
#include "platform/db/snapshot_reader.h"
#include "platform/db/sql_quote.h"

#include <QFileInfo>
#include <QStringList>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <numeric>

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

namespace {

// The engine names the fields of a unique key in English ("UNIQUE
// constraint failed: 收款人.收款人"); the user reads which field repeats.
QString duplicateWords(const QString &engineText)
{
    QStringList fields;
    const int colon = engineText.indexOf(u':');
    for (const QString &column : engineText.mid(colon + 1).split(u','))
        fields << QStringLiteral("“") + column.section(u'.', -1).trimmed() + QStringLiteral("”");
    return fields.join(u'、') + QStringLiteral("已有相同的记录，不能重复。");
}

// The engine's own busy timeout, except that a file being replaced is not
// waited for: the program replacing it holds it until the copy in its place
// is checked, and the words say so at once.
int waitWhileBusy(void *connection, int calls)
{
    static constexpr int pauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int count = int(std::size(pauses));
    const int waited = calls < count ? std::accumulate(pauses, pauses + calls, 0)
                                     : std::accumulate(pauses, pauses + count, 0) + (calls - count) * pauses[count - 1];
    const int pause = pauses[std::min(calls, count - 1)];
    if (waited + pause > Connection::busyTimeoutMs)
        return 0;
    if (ReplacementMark::underWay(static_cast<const Connection *>(connection)->path()))
        return 0;
    sqlite3_sleep(pause);
    return 1;
}

} // namespace

Connection::Connection(QString path, QByteArray key, OpenMode mode, CacheUse cache)
    : path_(std::move(path)), key_(std::move(key)), mode_(mode), cache_(cache)
{
}

Connection::~Connection()
{
    close();
}

void Connection::fail(const char *fallback) const
{
    if (db_) {
        const int code = sqlite3_extended_errcode(db_);
        // The engine keeps a file it found write-protected (or moved away)
        // open for reading only; once the user has put that right, only a
        // new opening writes again.
        if ((code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_CANTOPEN)
            reopenBeforeNextStatement_ = true;
        const QString words = accessProblem(path_, code, ready_);
        if (!words.isEmpty())
            throw DbError(words);
    }
    const char *message = db_ ? sqlite3_errmsg(db_) : fallback;
    const QString text = QString::fromUtf8(message ? message : "database error");
    if (db_) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
            throw FileDamaged(QStringLiteral("数据文件") + quotedPath(path_) + QStringLiteral("已损坏，读不出来（")
                              + text + QStringLiteral("）。"));
    }
    if (db_ && sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE)
        throw DbError(duplicateWords(text));
    throw DbError(text);
}

namespace {
// True on the thread that opens a connection beside: its statements wait
// for nothing.
thread_local bool openingBeside = false;
} // namespace

void Connection::settle() const
{
    if (!openingBeside && opener_.joinable())
        opener_.join();
}

void Connection::openBeside()
{
    settle();
    if (db_)
        return;
    opener_ = std::thread([this] {
        openingBeside = true;
        try {
            open();
        } catch (...) {
            // Told when the connection is first used, which opens again.
        }
    });
}

void Connection::open()
{
    settle();
    if (db_)
        return;
    // A connection is used by one thread at a time; the engine's own lock
    // around every call would cost a tenth of reading a large result.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode_ == OpenMode::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(message);
    }
    db_ = db;
    try {
        sqlite3_extended_result_codes(db_, 0);
        // Before the first read: a file another program is writing is
        // waited for here as on every later statement.
        sqlite3_busy_handler(db_, &waitWhileBusy, this);
        execute(QStringLiteral("PRAGMA key = ") + sqlQuote(QString::fromUtf8(key_)));
        // The key is only checked when the first page is read.
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (cache_ == CacheUse::Work)
            execute(QStringLiteral("PRAGMA cache_size = -") + QString::number(pageCacheKiB(QFileInfo(path_).size())));
        registerSqlFunctions(db_, &clock_);
        ready_ = true;
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
    if (afterOpen_)
        afterOpen_(*this);
}

void Connection::close()
{
    settle();
    for (sqlite3_stmt *statement : std::as_const(prepared_))
        sqlite3_finalize(statement);
    prepared_.clear();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    ready_ = false;
}

bool Connection::inTransaction() const
{
    settle();
    return db_ && !sqlite3_get_autocommit(db_);
}

void Connection::beginStatement()
{
    settle();
    // Only between units of work: reopening inside one would end it.
    if (reopenBeforeNextStatement_ && openUnits_ == 0 && !inTransaction()) {
        reopenBeforeNextStatement_ = false;
        close();
    }
    open();
    // A unit of work whose transaction the engine has rolled back after a
    // failure (a full disk, a RAISE(ROLLBACK)) must not go on statement by
    // statement, each landing on its own: every statement fails until the
    // unit has ended.
    if (openUnits_ > 0 && sqlite3_get_autocommit(db_))
        throw DbError(QStringLiteral("这次保存因出错已被整体撤销，没有写入任何内容。"));
    clock_.stamp();
}

void Connection::enterUnit()
{
    ++openUnits_;
}

void Connection::leaveUnit()
{
    --openUnits_;
}

Snapshot Connection::query(const QString &sql)
{
    beginStatement();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        fail();
    if (!raw)
        throw DbError(QStringLiteral("empty query"));
    Statement statement(raw);
    Snapshot snapshot;
    if (!readSnapshot(raw, snapshot))
        fail();
    return snapshot;
}

int Connection::execute(const QString &sql)
{
    beginStatement();
    const QByteArray text = sql.toUtf8();
    const char *next = text.constData();
    const char *end = next + text.size();
    while (next < end) {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db_, next, int(end - next), &raw, &next) != SQLITE_OK)
            fail();
        if (!raw)
            break; // only blanks or comments were left
        Statement statement(raw);
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail();
    }
    return sqlite3_changes(db_);
}

int Connection::execute(const QString &sql, const QList<QVariant> &values)
{
    beginStatement();
    sqlite3_stmt *statement = prepared_.value(sql);
    if (!statement) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
            fail();
        prepared_.insert(sql, statement);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(statement, i + 1);
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
        } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
            rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
        } else {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text(statement, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            fail();
    }
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(); // reset happens on the next use; it would clear the message now
    sqlite3_reset(statement);
    return sqlite3_changes(db_);
}

namespace {

// Pages copied per step between which writers get in: a few milliseconds
// of reading, so a save waits no longer than for another save.
constexpr int pagesPerStep = 1024;
// A copy started again this often by writes is finished in one step.
constexpr int restartsBeforeOneStep = 3;

} // namespace

void Connection::copyTo(const QString &target, const std::function<void()> &atTheMoment)
{
    beginStatement();
    Connection copy(target, key_, OpenMode::CreateIfMissing, CacheUse::OnePass);
    copy.open();
    copy.execute(QStringLiteral("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF"));
    sqlite3_backup *backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
    if (!backup)
        copy.fail();
    // A writer in the way is waited for, as elsewhere.
    const auto step = [&](int pages) {
        for (int waited = 0;; waited += 50) {
            const int rc = sqlite3_backup_step(backup, pages);
            if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= busyTimeoutMs || ReplacementMark::underWay(path_))
                return rc;
            sqlite3_sleep(50);
        }
    };
    int rc = SQLITE_OK;
    const bool ownMoment = !inTransaction();
    try {
        if (ownMoment) {
            int restarts = 0;
            int remaining = query(QStringLiteral("PRAGMA page_count")).value(0, 0).toInt();
            while (remaining > pagesPerStep && restarts < restartsBeforeOneStep) {
                rc = step(pagesPerStep);
                if (rc == SQLITE_DONE) {
                    // The file shrank meanwhile: the copy ended outside the
                    // moment below, so it is made again, whole, in it.
                    sqlite3_backup_finish(backup);
                    backup = sqlite3_backup_init(copy.db_, "main", db_, "main");
                    if (!backup)
                        copy.fail();
                    rc = SQLITE_OK;
                    break;
                }
                if (rc != SQLITE_OK)
                    break;
                const int left = sqlite3_backup_remaining(backup);
                if (left > remaining - pagesPerStep)
                    ++restarts; // a write started it again
                remaining = left;
            }
            if (rc == SQLITE_OK) {
                // The last pages and what the caller reads are of one moment.
                execute(QStringLiteral("BEGIN"));
                if (atTheMoment)
                    atTheMoment();
                rc = step(-1);
                execute(QStringLiteral("COMMIT"));
            }
        } else {
            if (atTheMoment)
                atTheMoment();
            rc = step(-1);
        }
    } catch (...) {
        sqlite3_backup_finish(backup);
        if (ownMoment && inTransaction())
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    const int finished = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE && finished == SQLITE_OK)
        return;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw DbError(accessProblem(path_, SQLITE_BUSY, ready_));
    copy.fail();
}

qint64 Connection::lastInsertId() const
{
    settle();
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}
