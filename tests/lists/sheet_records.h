#pragma once
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// Reads back the records of a binary ".xls" file as the exporter writes
// them: type, length and data, and the cells they carry (BIFF8 texts, in
// UTF-16 or one byte a character).
struct SheetRecord {
    quint16 type = 0;
    QByteArray data;
};

struct SheetCell {
    bool number = false;
    double value = 0;
    QString text;
    int textLength = -1; // the UTF-16 units of a text cell, as stored
    int formatIndex = -1;
    int recordLength = 0;
};

struct SheetRecords {
    QList<SheetRecord> records;
    bool complete = false; // every record whole, nothing after the last
    // Cells by (row, column), and the positions in the order written.
    QMap<QPair<int, int>, SheetCell> cells;
    QList<QPair<int, int>> order;

    static SheetRecords read(const QByteArray &file);
    static SheetRecords readFile(const QString &path);

    bool has(int row, int column) const { return cells.contains({row, column}); }
    SheetCell at(int row, int column) const { return cells.value({row, column}); }
    QString text(int row, int column) const { return at(row, column).text; }
    int lastRow() const;
};
