#pragma once
#include "platform/sheet/sheet_writer.h"

#include <QByteArray>

class QIODevice;

// The binary worksheet that spreadsheet programs read as ".xls", in the
// BIFF8 form (the one of 65,536 rows), as a bare record stream: a
// workbook part (the code page, one font, the cell formats readers look
// for and the sheet's name and place) followed by the sheet, one record
// per cell. Texts are stored in UTF-16. Records are gathered in memory
// and handed to the device in blocks of about 64 KB.
class BiffWriter final : public SheetWriter {
public:
    // Rows are stored as 16-bit numbers.
    static constexpr int rowLimit = 0x10000;
    static constexpr int columnLimit = 0x100;
    // A record holds at most 8,224 bytes; a text record has 9 before its
    // text, two for each UTF-16 unit.
    static constexpr int textUnitLimit = (8224 - 9) / 2;

    // Starts the sheet at once: the first records go to the buffer.
    explicit BiffWriter(QIODevice &device);

    int maxRows() const override { return rowLimit; }
    bool textFits(const QString &text) const override { return text.size() <= textUnitLimit; }
    int textAlwaysFitsLength() const override { return textUnitLimit; }
    QString textLimitText() const override;

    void writeLabel(int row, int column, const QString &text) override;
    void writeNumber(int row, int column, double value) override;
    bool finish() override;

private:
    void appendWorkbookPart();
    bool placeFits(int row, int column);
    void appendCellPlace(quint16 type, quint16 length, int row, int column);
    void appendHeader(quint16 type, quint16 length);
    void append16(quint16 value);
    void append32(quint32 value);
    void appendUtf16(const QString &text);
    void flushWhenFull();
    void flush();

    QIODevice &device_;
    QByteArray buffer_;
};
