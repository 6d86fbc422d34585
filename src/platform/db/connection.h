#pragma once
#include "platform/db/snapshot.h"
#include "platform/db/sql_functions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

// One connection to an encrypted database file. It opens on first use, so
// creating it touches no file. Every failure of the engine is thrown as a
// DbError with the engine's message, except where the file cannot be used
// for a reason the user can remedy (another program holds it, it or its
// folder cannot be written): those say so in words. A connection is used by
// one thread at a time.
class Connection {
public:
    enum class OpenMode { ExistingOnly, CreateIfMissing };
    // What the connection's page cache is for: the user's work keeps the
    // pages it reads (up to a cap, see pageCacheKiB); a check or a copy
    // reads each page once and keeps only the engine's small default, so
    // that it never leaves the file's pages in memory.
    enum class CacheUse { Work, OnePass };

    Connection(QString path, QByteArray key, OpenMode mode = OpenMode::ExistingOnly, CacheUse cache = CacheUse::Work);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &path() const { return path_; }
    const QByteArray &key() const { return key_; }
    // Runs once each time the file has been opened and its key proved,
    // before the statement that opened it. Its failures are its own.
    void setAfterOpen(std::function<void(Connection &)> action) { afterOpen_ = std::move(action); }
    bool isOpen() const
    {
        settle();
        return db_ != nullptr;
    }
    // Opens the file, proves the key and prepares the connection; does
    // nothing when already open.
    void open();
    // Opens the file on a thread of its own meanwhile (deriving the key
    // from the password takes a while); whatever uses the connection first
    // waits for it. A failure there is forgotten: the first statement
    // opens again and throws as ever.
    void openBeside();
    void close();

    // Every statement sees one "now" (NOW()) from the moment it starts.

    // Runs a statement that returns rows and keeps them all.
    Snapshot query(const QString &sql);
    // Runs one or more statements that return no rows; gives the number of
    // rows the last one changed.
    int execute(const QString &sql);
    // Runs one statement with its ? placeholders bound to the values, in
    // order; the prepared statement is kept for the next call with the same
    // text. For bulk writes whose values do not come from the user's typing.
    int execute(const QString &sql, const QList<QVariant> &values);
    qint64 lastInsertId() const;
    // Writes a copy of the whole database, with the same key, to a new
    // file through the engine's online backup: consistent even while
    // other connections write. Within this connection's transaction, when
    // one is open, the copy is of that transaction's moment, in one step.
    // Otherwise it copies a few pages at a time and lets writers in
    // between (a write starts the copy again); its last pages are copied
    // in one read transaction in which `atTheMoment` runs first, so that
    // what it reads is of the copy's moment. After a few restarts the rest
    // is copied in one step. The new file is written without a journal or
    // syncs: the caller checks and flushes it before it counts as a copy.
    // Waits out another program's lock as a statement does. A failure
    // throws DbError; the caller removes what was written.
    void copyTo(const QString &target, const std::function<void()> &atTheMoment = {});
    // True between BEGIN and COMMIT or ROLLBACK.
    bool inTransaction() const;
    // Kept by Transaction: how many units of work are open on the connection.
    void enterUnit();
    void leaveUnit();

    static constexpr int busyTimeoutMs = 5000;

private:
    [[noreturn]] void fail(const char *fallback = nullptr) const;
    // Waits for an opening begun by openBeside().
    void settle() const;
    // Opens when needed and stamps the moment NOW() gives.
    void beginStatement();

    QString path_;
    QByteArray key_;
    OpenMode mode_;
    CacheUse cache_;
    sqlite3 *db_ = nullptr;
    bool ready_ = false; // opened and the key proved
    mutable bool reopenBeforeNextStatement_ = false;
    int openUnits_ = 0;
    QHash<QString, sqlite3_stmt *> prepared_;
    std::function<void(Connection &)> afterOpen_;
    StatementClock clock_;
    mutable std::thread opener_;
};
