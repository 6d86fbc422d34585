#pragma once
#include "platform/sheet/sheet_writer.h"

#include <QByteArray>

class QIODevice;

// The minimal binary worksheet that spreadsheet programs read as ".xls":
// a begin-of-file record, a code-page record (936, so that readers take
// the texts as GBK), one record per cell and an end-of-file record. Texts
// are stored in GBK. Records are gathered in memory and handed to the
// device in blocks of about 64 KB.
class BiffWriter final : public SheetWriter {
public:
    // Rows are stored as 16-bit numbers.
    static constexpr int rowLimit = 0x10000;
    // A record's length is a 16-bit number and a text record has 8 bytes
    // before its text.
    static constexpr int textByteLimit = 0xFFFF - 8;

    // Starts the sheet at once: the first records go to the buffer.
    explicit BiffWriter(QIODevice &device);

    int maxRows() const override { return rowLimit; }
    bool textFits(const QString &text) const override;
    int textAlwaysFitsLength() const override { return textByteLimit / 2; }
    bool keepsCharacters(const QString &text) const override;
    QString textLimitText() const override;

    void writeLabel(int row, int column, const QString &text) override;
    void writeNumber(int row, int column, double value) override;
    bool finish() override;

private:
    bool placeFits(int row, int column);
    void appendHeader(quint16 type, quint16 length);
    void append16(quint16 value);
    void flushWhenFull();
    void flush();

    QIODevice &device_;
    QByteArray buffer_;
};
