#include "platform/db/transaction.h"

#include "platform/db/connection.h"

#include <QString>

namespace {
// Savepoints of one name nest: each RELEASE or ROLLBACK TO takes the
// innermost, as the scopes of Transaction objects do.
const QString savepoint = QStringLiteral("tv_unit");
} // namespace

Transaction::Transaction(Connection &connection) : connection_(connection)
{
    connection_.open();
    nested_ = connection_.inTransaction();
    // IMMEDIATE takes the write lock at once, so a second process waits on
    // the busy timeout here instead of failing half-way through.
    connection_.execute(nested_ ? QStringLiteral("SAVEPOINT ") + savepoint : QStringLiteral("BEGIN IMMEDIATE"));
    connection_.enterUnit();
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    connection_.leaveUnit();
    try {
        if (nested_)
            connection_.execute(QStringLiteral("ROLLBACK TO ") + savepoint + QStringLiteral("; RELEASE ") + savepoint);
        else
            connection_.execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The engine may already have rolled back after a failure.
    }
}

void Transaction::commit()
{
    connection_.execute(nested_ ? QStringLiteral("RELEASE ") + savepoint : QStringLiteral("COMMIT"));
    open_ = false;
    connection_.leaveUnit();
}
