/*
 * Reads a prepared statement's whole result into a Snapshot. The column names and upper-cased
 * declared types are taken first. Then each step's row is appended, one cell per column, to that
 * column's SnapshotColumn, which picks its storage from each value's engine type.
 */
#include "platform/db/snapshot_reader.h"

#include <sqlcipher/sqlite3.h>

namespace {

// One call for the cell's value, then reads of it: the column_* calls
// would each find the cell again.
void appendCell(SnapshotColumn &column, sqlite3_value *value)
{
    // The type is asked once per cell, and SQLITE_NULL falls to the default branch.
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        column.appendInteger(sqlite3_value_int64(value));
        break;
    case SQLITE_FLOAT:
        column.appendReal(sqlite3_value_double(value));
        break;
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        // The byte count is read after the text so that it measures the UTF-8 form just returned.
        column.appendText(text, sqlite3_value_bytes(value));
        break;
    }
    case SQLITE_BLOB: {
        const auto *bytes = static_cast<const char *>(sqlite3_value_blob(value));
        column.appendBlob(bytes, sqlite3_value_bytes(value));
        break;
    }
    default:
        column.appendNull();
        break;
    }
}

} // namespace

bool readSnapshot(sqlite3_stmt *statement, Snapshot &into)
{
    const int columnCount = sqlite3_column_count(statement);
    QStringList names;
    QList<QByteArray> declaredTypes;
    for (int c = 0; c < columnCount; ++c) {
        names << QString::fromUtf8(sqlite3_column_name(statement, c));
        const char *declared = sqlite3_column_decltype(statement, c);
        // A NULL decltype, as for an expression column, is kept as an empty type.
        declaredTypes << QByteArray(declared ? declared : "").toUpper();
    }
    std::vector<SnapshotColumn> columns(static_cast<size_t>(columnCount));
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        // Any other result code ends the read at once: the rows read so far are dropped and into
        // keeps its old contents.
        if (rc != SQLITE_ROW)
            return false;
        for (int c = 0; c < columnCount; ++c)
            appendCell(columns[size_t(c)], sqlite3_column_value(statement, c));
    }
    for (SnapshotColumn &column : columns)
        column.finish();
    // into is assigned only after every step succeeded.
    into = Snapshot(std::move(names), std::move(declaredTypes), std::move(columns));
    return true;
}
