/*
 * Splits a byte array into little-endian records of a two-byte type, a two-byte length and that
 * many data bytes, keeping each whole record in order. Records of type 0x0203 or 0x0204 also yield
 * a SheetCell, kept by (row, column) in cells, with its position appended to order, which lastRow
 * reads; readFile just feeds a file's bytes to read.
 */
#include "sheet_records.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {

quint16 word(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

} // namespace

SheetRecords SheetRecords::read(const QByteArray &file)
{
    SheetRecords sheet;
    int at = 0;
    while (at + 4 <= file.size()) {
        SheetRecord record;
        record.type = word(file, at);
        const int length = word(file, at + 2);
        // A record cut short ends the read without being kept, so complete stays false.
        if (at + 4 + length > file.size())
            return sheet;
        record.data = file.mid(at + 4, length);
        at += 4 + length;
        if ((record.type == 0x0204 || record.type == 0x0203) && length >= 6) {
            SheetCell cell;
            cell.recordLength = length;
            const QPair<int, int> place{word(record.data, 0), word(record.data, 2)};
            cell.formatIndex = word(record.data, 4);
            if (record.type == 0x0203 && length == 14) {
                cell.number = true;
                const quint64 bits = qFromLittleEndian<quint64>(record.data.constData() + 6);
                std::memcpy(&cell.value, &bits, sizeof bits);
            } else if (record.type == 0x0204 && length >= 9) {
                cell.textLength = word(record.data, 6);
                const QByteArray stored = record.data.mid(9);
                // Bit 0 of byte 8 set means two bytes per unit: 10 stored bytes give 5 UTF-16
                // units, and an odd last byte is dropped.
                if (record.data.at(8) & 1) {
                    cell.text.resize(stored.size() / 2);
                    qFromLittleEndian<quint16>(stored.constData(), cell.text.size(), cell.text.data());
                } else {
                    cell.text = QString::fromLatin1(stored);
                }
            }
            // A repeated position replaces the cell in cells but is appended to order again.
            sheet.cells.insert(place, cell);
            sheet.order.append(place);
        }
        sheet.records.append(record);
    }
    // One to three bytes left after the last record make complete false.
    sheet.complete = at == file.size();
    return sheet;
}

SheetRecords SheetRecords::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(file.readAll());
}

int SheetRecords::lastRow() const
{
    // Gives -1 when no cell was read; otherwise the row of the last cell written, which need not
    // be the largest row.
    return order.isEmpty() ? -1 : order.last().first;
}
