/*
 * Opens an encrypted database through the engine's C API, sets its key and its page cache size,
 * and runs statements through a small Statement wrapper that prepares, steps and finalises.
 * readAll folds every column value into sink_ according to its stored type and counts the rows.
 * texts collects one column as UTF-8 strings. Any failure of the engine throws std::runtime_error
 * carrying the engine's message.
 */
#include "c_api_reader.h"

#include <sqlcipher/sqlite3.h>

#include <stdexcept>

namespace {

// SQLITE_STATIC tells the engine not to copy or free the text, which a string literal allows
// because it lives for the whole run.
void fixedNow(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_text(context, "2026-12-12 10:00:00", -1, SQLITE_STATIC);
}

// One statement, prepared and stepped row by row, finalised at the end of
// its scope. Every failure of the engine throws its message.
class Statement {
public:
    Statement(sqlite3 *db, const QByteArray &sql) : db_(db)
    {
        // Passing the byte length spares the engine a search for a terminator. With no tail
        // pointer, only the first statement in sql is compiled.
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &statement_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // Steps to the next row; false after the last.
    bool next()
    {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_ROW)
            return true;
        // Any code other than ROW or DONE, such as busy or error, is treated as a failure.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return false;
    }
    sqlite3_stmt *get() const { return statement_; }

private:
    sqlite3 *db_;
    sqlite3_stmt *statement_ = nullptr;
};

} // namespace

CApiReader::CApiReader(const QByteArray &path, const QByteArray &key, int cacheSize)
{
    // The connection's own flags: no lock around each call.
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    const QByteArray setup = "PRAGMA key = '" + key + "'; PRAGMA cache_size = " + QByteArray::number(cacheSize) + ";";
    if (sqlite3_exec(db_, setup.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    // Registered with zero arguments, so only NOW() called without arguments resolves to fixedNow.
    // The return code is not checked.
    sqlite3_create_function_v2(db_, "NOW", 0, SQLITE_UTF8, nullptr, fixedNow, nullptr, nullptr, nullptr);
}

CApiReader::~CApiReader()
{
    sqlite3_close_v2(db_);
}

int CApiReader::readAll(const QByteArray &sql)
{
    Statement statement(db_, sql);
    sqlite3_stmt *s = statement.get();
    // The column count is fixed once the statement is prepared, so it is read once outside the
    // loop.
    const int columns = sqlite3_column_count(s);
    int rows = 0;
    while (statement.next()) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER:
                sink_ += double(sqlite3_column_int64(s, c));
                break;
            case SQLITE_FLOAT:
                sink_ += sqlite3_column_double(s, c);
                break;
            case SQLITE_TEXT:
                // Touches the first byte and adds the length. For example, "abc" adds 97 + 3 =
                // 100.
                sink_ += *sqlite3_column_text(s, c) + sqlite3_column_bytes(s, c);
                break;
            case SQLITE_BLOB:
                // A zero-length blob comes back as a null pointer and adds nothing.
                sink_ += sqlite3_column_blob(s, c) ? sqlite3_column_bytes(s, c) : 0;
                break;
            default:
                break;
            }
        }
    }
    return rows;
}

QStringList CApiReader::texts(const QByteArray &sql, int column)
{
    Statement statement(db_, sql);
    sqlite3_stmt *s = statement.get();
    QStringList result;
    // A NULL value gives a null pointer and length 0, and so an empty string in the list.
    while (statement.next())
        result << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)),
                                    sqlite3_column_bytes(s, column));
    return result;
}
