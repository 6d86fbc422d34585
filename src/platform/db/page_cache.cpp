#include "platform/db/page_cache.h"

#include <algorithm>

// Every page read from the file is decrypted and checked; a page held in
// the cache is not. Pages only take memory once read, so the cache is
// sized to hold the whole file: twice its size, since a cached page of
// 1 KiB takes about 1.3 KiB and the file grows while the program runs.
// It is capped at 128 MiB: the program after a login takes about 60 MB,
// so even with every page cached it stays within 250 MB; at 240,000 bills
// the cap still holds the bill table and every index the lists read.
// Below the engine's default of 2,000 KiB it never goes.
int pageCacheKiB(qint64 fileBytes)
{
    constexpr qint64 engineDefaultKiB = 2000;
    constexpr qint64 capKiB = 128 * 1024;
    return int(std::clamp(fileBytes * 2 / 1024, engineDefaultKiB, capKiB));
}
