#pragma once
#include "platform/db/snapshot.h"

struct sqlite3_stmt;

// Steps a prepared statement to its end and keeps every row in `into`;
// false when a step failed, the engine's error being left for the caller to
// report.
bool readSnapshot(sqlite3_stmt *statement, Snapshot &into);
