#pragma once
#include "platform/db/snapshot.h"

struct sqlite3_stmt;

// Steps a prepared statement to its end and keeps every row; an error of
// the engine is thrown as DbError with its message.
Snapshot readSnapshot(sqlite3_stmt *statement);
