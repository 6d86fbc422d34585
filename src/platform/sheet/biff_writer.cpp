#include "platform/sheet/biff_writer.h"

#include "platform/files/file_problem.h"
#include "platform/text/gbk.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 bofRecord = 0x0809;
constexpr quint16 codePageRecord = 0x0042;
constexpr quint16 labelRecord = 0x0204;
constexpr quint16 numberRecord = 0x0203;
constexpr quint16 eofRecord = 0x000A;

constexpr quint16 worksheet = 0x0010;
constexpr quint16 gbkCodePage = 936;

constexpr int blockSize = 64 * 1024;
// Row, column and cell format before a cell's value.
constexpr quint16 cellPlaceLength = 6;

} // namespace

BiffWriter::BiffWriter(QIODevice &device) : device_(device)
{
    buffer_.reserve(blockSize + 0x10000);
    appendHeader(bofRecord, 8);
    append16(0); // version
    append16(worksheet);
    append16(0);
    append16(0);
    appendHeader(codePageRecord, 2);
    append16(gbkCodePage);
}

bool BiffWriter::keepsCharacters(const QString &text) const
{
    return gbk::encodable(text);
}

bool BiffWriter::textFits(const QString &text) const
{
    return text.size() <= textAlwaysFitsLength() || gbk::byteLength(text) <= textByteLimit;
}

QString BiffWriter::textLimitText() const
{
    return QString::number(textByteLimit) + QStringLiteral(" 字节");
}

bool BiffWriter::placeFits(int row, int column)
{
    if (failed())
        return false;
    if (row < 0 || row >= rowLimit || column < 0 || column > 0xFFFF) {
        fail(QStringLiteral("单元格（第 %1 行，第 %2 列）超出 .xls 文件的范围").arg(row + 1).arg(column + 1));
        return false;
    }
    return true;
}

void BiffWriter::writeLabel(int row, int column, const QString &text)
{
    if (!placeFits(row, column))
        return;
    const qsizetype start = buffer_.size();
    appendHeader(labelRecord, 0); // the length follows once the text is encoded
    append16(quint16(row));
    append16(quint16(column));
    append16(0); // cell format
    append16(0); // text length, likewise
    const int bytes = gbk::appendEncoded(buffer_, text);
    if (bytes > textByteLimit) {
        buffer_.truncate(start);
        fail(QStringLiteral("第 %1 行第 %2 列的文字超过 %3").arg(row + 1).arg(column + 1).arg(textLimitText()));
        return;
    }
    char *record = buffer_.data() + start;
    qToLittleEndian(quint16(cellPlaceLength + 2 + bytes), record + 2);
    qToLittleEndian(quint16(bytes), record + 4 + cellPlaceLength);
    flushWhenFull();
}

void BiffWriter::writeNumber(int row, int column, double value)
{
    if (!placeFits(row, column))
        return;
    appendHeader(numberRecord, cellPlaceLength + 8);
    append16(quint16(row));
    append16(quint16(column));
    append16(0); // cell format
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
