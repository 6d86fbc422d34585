#include "platform/db/sql_functions.h"

#include "platform/db/app_clock.h"

#include <sqlcipher/sqlite3.h>

void StatementClock::stamp()
{
    text_ = AppClock::nowText().toUtf8();
}

namespace {

void iif(sqlite3_context *context, int, sqlite3_value **argv)
{
    // NULL and zero are false, as in a WHERE clause.
    const bool condition = sqlite3_value_type(argv[0]) != SQLITE_NULL
                           && sqlite3_value_double(argv[0]) != 0.0;
    sqlite3_result_value(context, condition ? argv[1] : argv[2]);
}

void now(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray &text = static_cast<const StatementClock *>(sqlite3_user_data(context))->text();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

void registerSqlFunctions(sqlite3 *db, const StatementClock *clock)
{
    sqlite3_create_function_v2(db, "IIF", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, iif,
                               nullptr, nullptr, nullptr);
    // Constant within a statement, which lets the engine compute it, and
    // the date functions around it, once per statement instead of per row.
    sqlite3_create_function_v2(db, "NOW", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, const_cast<StatementClock *>(clock),
                               now, nullptr, nullptr, nullptr);
}
