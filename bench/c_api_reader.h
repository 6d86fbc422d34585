#pragma once
#include <QByteArray>
#include <QStringList>

struct sqlite3;

// The engine's own C API with nothing of ours around it: the baseline our
// layer is measured against. Same file, same key, same page cache size;
// NOW() is a trivial function that returns a fixed text.
class CApiReader {
public:
    CApiReader(const QByteArray &path, const QByteArray &key, int cacheSize);
    ~CApiReader();
    CApiReader(const CApiReader &) = delete;
    CApiReader &operator=(const CApiReader &) = delete;

    // Prepares and steps the statement, reading every column of every row
    // as the engine types it; gives the number of rows.
    int readAll(const QByteArray &sql);
    // The texts of one column over every row, as a caller that builds its
    // next statement from them reads them.
    QStringList texts(const QByteArray &sql, int column);

private:
    sqlite3 *db_ = nullptr;
    double sink_ = 0; // keeps the reads from being optimised away
};
