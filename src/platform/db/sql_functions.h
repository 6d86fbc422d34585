#pragma once
#include <QByteArray>

struct sqlite3;

// The moment NOW() gives to one statement: taken from the application clock
// and formatted once when the statement starts, so every row of it sees the
// same time.
class StatementClock {
public:
    void stamp();
    const QByteArray &text() const { return text_; }

private:
    QByteArray text_;
};

// Registers the functions the statements use beyond the engine's own:
// IIF(condition, a, b) and NOW(), which gives the clock's stamp. The clock
// must outlive the connection.
void registerSqlFunctions(sqlite3 *db, const StatementClock *clock);
