#pragma once
#include <QtGlobal>

// The page cache of a connection, in KiB of memory (the engine's
// `PRAGMA cache_size = -KiB`), chosen from the size of the database file.
int pageCacheKiB(qint64 fileBytes);
