#include "platform/sheet/biff_writer.h"

#include "platform/files/file_problem.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 bofRecord = 0x0809;
constexpr quint16 codePageRecord = 0x0042;
constexpr quint16 fontRecord = 0x0031;
constexpr quint16 cellFormatRecord = 0x00E0;
constexpr quint16 sheetPlaceRecord = 0x0085;
constexpr quint16 columnWidthRecord = 0x0055;
constexpr quint16 labelRecord = 0x0204;
constexpr quint16 numberRecord = 0x0203;
constexpr quint16 eofRecord = 0x000A;

constexpr quint16 biff8 = 0x0600;
constexpr quint16 workbookPart = 0x0005;
constexpr quint16 worksheetPart = 0x0010;
constexpr quint16 utf16CodePage = 1200;

// Readers expect the 15 style formats before the first cell format, and
// the cells in the 16th, the default one.
constexpr int styleFormats = 15;
constexpr quint16 cellFormat = styleFormats;

constexpr int blockSize = 64 * 1024;
// Row, column and cell format before a cell's value.
constexpr quint16 cellPlaceLength = 6;
// Then a text's length and its flags (1: two bytes a character).
constexpr quint16 textHeadLength = 3;

const QString fontName = QStringLiteral("宋体");
const QString sheetName = QStringLiteral("Sheet1");

} // namespace

BiffWriter::BiffWriter(QIODevice &device) : device_(device)
{
    buffer_.reserve(blockSize + 0x10000);
    appendWorkbookPart();
    appendHeader(bofRecord, 16);
    append16(biff8);
    append16(worksheetPart);
    append32(0);
    append32(0);
    append32(biff8 >> 8);
    // LibreOffice passes over the record after the sheet's start: one
    // that changes nothing (the usual column width).
    appendHeader(columnWidthRecord, 2);
    append16(8);
}

void BiffWriter::appendWorkbookPart()
{
    appendHeader(bofRecord, 16);
    append16(biff8);
    append16(workbookPart);
    append32(0);
    append32(0);
    append32(biff8 >> 8);
    appendHeader(codePageRecord, 2);
    append16(utf16CodePage);

    // 11 points, regular weight, the GB2312 character set.
    appendHeader(fontRecord, quint16(16 + 2 * fontName.size()));
    append16(220);
    append16(0);
    append16(0x7FFF);
    append16(400);
    append16(0);
    buffer_.append(char(0));
    buffer_.append(char(0));
    buffer_.append(char(134));
    buffer_.append(char(0));
    buffer_.append(char(fontName.size()));
    buffer_.append(char(1));
    appendUtf16(fontName);

    for (int format = 0; format <= styleFormats; ++format) {
        const bool style = format < styleFormats;
        appendHeader(cellFormatRecord, 20);
        append16(0); // font
        append16(0); // number format: general
        append16(style ? 0xFFF5 : 0x0001); // a style of its own, or a locked cell of style 0
        append16(0x0020); // bottom aligned
        append16(style ? 0 : 0xF800); // a cell's own settings stand
        append32(0);
        append32(0);
        append16(0x20C0); // no fill, default colours
    }

    appendHeader(sheetPlaceRecord, quint16(8 + 2 * sheetName.size()));
    const qsizetype sheetStartField = buffer_.size();
    append32(0); // where the sheet starts, known at the end of this part
    append16(0); // visible worksheet
    buffer_.append(char(sheetName.size()));
    buffer_.append(char(1));
    appendUtf16(sheetName);
    appendHeader(eofRecord, 0);
    qToLittleEndian(quint32(buffer_.size()), buffer_.data() + sheetStartField);
}

QString BiffWriter::textLimitText() const
{
    return QString::number(textUnitLimit) + QStringLiteral(" 个字");
}

bool BiffWriter::placeFits(int row, int column)
{
    if (failed())
        return false;
    if (row < 0 || row >= rowLimit || column < 0 || column >= columnLimit) {
        fail(QStringLiteral("单元格（第 %1 行，第 %2 列）超出 .xls 文件的范围").arg(row + 1).arg(column + 1));
        return false;
    }
    return true;
}

void BiffWriter::writeLabel(int row, int column, const QString &text)
{
    if (!placeFits(row, column))
        return;
    if (!textFits(text)) {
        fail(QStringLiteral("第 %1 行第 %2 列的文字超过 %3").arg(row + 1).arg(column + 1).arg(textLimitText()));
        return;
    }
    const auto units = quint16(text.size());
    appendCellPlace(labelRecord, quint16(cellPlaceLength + textHeadLength + 2 * units), row, column);
    append16(units);
    buffer_.append(char(1));
    appendUtf16(text);
    flushWhenFull();
}

void BiffWriter::writeNumber(int row, int column, double value)
{
    if (!placeFits(row, column))
        return;
    appendCellPlace(numberRecord, cellPlaceLength + 8, row, column);
    quint64 bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    buffer_.append(bytes, 8);
    flushWhenFull();
}

bool BiffWriter::finish()
{
    if (!failed()) {
        appendHeader(eofRecord, 0);
        flush();
    }
    return !failed();
}

void BiffWriter::appendCellPlace(quint16 type, quint16 length, int row, int column)
{
    appendHeader(type, length);
    append16(quint16(row));
    append16(quint16(column));
    append16(cellFormat);
}

void BiffWriter::appendHeader(quint16 type, quint16 length)
{
    append16(type);
    append16(length);
}

void BiffWriter::append16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    buffer_.append(bytes, 2);
}

void BiffWriter::append32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    buffer_.append(bytes, 4);
}

void BiffWriter::appendUtf16(const QString &text)
{
    const qsizetype start = buffer_.size();
    buffer_.resize(start + 2 * text.size());
    qToLittleEndian<quint16>(text.utf16(), text.size(), buffer_.data() + start);
}

void BiffWriter::flushWhenFull()
{
    if (buffer_.size() >= blockSize)
        flush();
}

void BiffWriter::flush()
{
    if (failed() || buffer_.isEmpty())
        return;
    if (const QString problem = fileProblem::writeAll(device_, buffer_); !problem.isEmpty())
        fail(problem);
    buffer_.resize(0); // keeps the block's room
}
