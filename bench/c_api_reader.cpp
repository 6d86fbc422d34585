#include "c_api_reader.h"

#include <sqlcipher/sqlite3.h>

#include <stdexcept>

namespace {

void fixedNow(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_text(context, "2026-12-12 10:00:00", -1, SQLITE_STATIC);
}

} // namespace

CApiReader::CApiReader(const QByteArray &path, const QByteArray &key, int cacheSize)
{
    // The connection's own flags: no lock around each call.
    if (sqlite3_open_v2(path.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    const QByteArray setup = "PRAGMA key = '" + key + "'; PRAGMA cache_size = " + QByteArray::number(cacheSize) + ";";
    if (sqlite3_exec(db_, setup.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_create_function_v2(db_, "NOW", 0, SQLITE_UTF8, nullptr, fixedNow, nullptr, nullptr, nullptr);
}

CApiReader::~CApiReader()
{
    sqlite3_close_v2(db_);
}

int CApiReader::readAll(const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db_));
    const int columns = sqlite3_column_count(statement);
    int rows = 0;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
            case SQLITE_INTEGER:
                sink_ += double(sqlite3_column_int64(statement, c));
                break;
            case SQLITE_FLOAT:
                sink_ += sqlite3_column_double(statement, c);
                break;
            case SQLITE_TEXT:
                sink_ += *sqlite3_column_text(statement, c) + sqlite3_column_bytes(statement, c);
                break;
            case SQLITE_BLOB:
                sink_ += sqlite3_column_blob(statement, c) ? sqlite3_column_bytes(statement, c) : 0;
                break;
            default:
                break;
            }
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(db_));
    return rows;
}
