#include "platform/text/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace gbk {
namespace {

// One iconv descriptor per direction, opened on first use.
class Converter {
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert between GBK and UTF-8");
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts one unit of input; returns false when the input has no
    // representation in the target code page.
    bool convert(const QByteArray &in, QByteArray &out)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr); // reset shift state
        char buffer[16];
        char *src = const_cast<char *>(in.constData());
        size_t srcLeft = size_t(in.size());
        char *dst = buffer;
        size_t dstLeft = sizeof buffer;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == size_t(-1))
            return false;
        out.append(buffer, int(sizeof buffer - dstLeft));
        return true;
    }

private:
    iconv_t cd_;
};

Converter &toGbk()
{
    static Converter c("CP936", "UTF-8");
    return c;
}

// Calls f(characterText, gbkBytes) for each code point of text, in order.
template <typename F> void forEachCharacter(const QString &text, F f)
{
    for (int i = 0; i < text.size();) {
        const int width = (text.at(i).isHighSurrogate() && i + 1 < text.size()
                           && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString character = text.mid(i, width);
        QByteArray bytes;
        if (!toGbk().convert(character.toUtf8(), bytes))
            bytes = "?";
        if (!f(character, bytes))
            return;
        i += width;
    }
}

// The GBK form of each character of the Basic Multilingual Plane, asked of
// iconv once per character and kept: a spreadsheet export encodes millions
// of cells, and iconv per character costs a reset, a UTF-8 copy and two
// allocations. An entry holds the bytes in its low 16 bits (lead byte
// first) and their count above; 0 means not asked yet.
class BmpTable {
public:
    // Appends the GBK form of a character that is not a surrogate.
    void append(char16_t unit, QByteArray &out)
    {
        const quint32 entry = entryOf(unit);
        const quint32 count = entry >> 16;
        if (count == 2)
            out.append(char(entry >> 8));
        out.append(char(entry & 0xFF));
    }

    // Whether the code page has a character that is not ASCII nor a
    // surrogate ('?' stands in for those it lacks).
    bool has(char16_t unit) { return entryOf(unit) != ((1u << 16) | quint32('?')); }

private:
    quint32 entryOf(char16_t unit)
    {
        if (!entries_)
            entries_ = std::make_unique<quint32[]>(0x10000);
        quint32 &entry = entries_[unit];
        if (entry == 0)
            entry = lookUp(unit);
        return entry;
    }

    static quint32 lookUp(char16_t unit)
    {
        QByteArray bytes;
        if (!toGbk().convert(QString(QChar(unit)).toUtf8(), bytes) || bytes.isEmpty() || bytes.size() > 2)
            bytes = "?";
        const auto byte = [&](int i) { return quint32(static_cast<unsigned char>(bytes.at(i))); };
        return bytes.size() == 2 ? (2u << 16) | (byte(0) << 8) | byte(1) : (1u << 16) | byte(0);
    }

    std::unique_ptr<quint32[]> entries_;
};

BmpTable &bmpTable()
{
    static BmpTable table;
    return table;
}

} // namespace

int appendEncoded(QByteArray &out, const QString &text)
{
    const qsizetype before = out.size();
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            out.append(char(unit));
            ++i;
        } else if (!QChar::isSurrogate(unit)) {
            bmpTable().append(unit, out);
            ++i;
        } else {
            // Pairs and lone halves keep the general path; they are rare.
            const qsizetype width = QChar::isHighSurrogate(unit) && i + 1 < size
                                            && QChar::isLowSurrogate(units[i + 1]) ? 2 : 1;
            forEachCharacter(text.mid(i, width), [&](const QString &, const QByteArray &bytes) {
                out.append(bytes);
                return true;
            });
            i += width;
        }
    }
    return int(out.size() - before);
}

bool encodable(const QString &text)
{
    const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80)
            continue;
        if (!QChar::isSurrogate(unit)) {
            if (!bmpTable().has(unit))
                return false;
            continue;
        }
        // Beyond the first plane: GBK has none of these.
        return false;
    }
    return true;
}

QByteArray encode(const QString &text)
{
    QByteArray result;
    result.reserve(text.size() * 2);
    appendEncoded(result, text);
    return result;
}

QString decode(const QByteArray &bytes)
{
    QString result;
    for (int i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes.at(i));
        if (lead < 0x80) {
            result.append(QChar(lead));
            ++i;
            continue;
        }
        // A lead byte of 0x81-0xFE starts a double-byte character; 0x80 is the euro sign.
        static Converter fromGbk("UTF-8", "CP936");
        const int width = (lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
        QByteArray utf8;
        if (fromGbk.convert(bytes.mid(i, width), utf8))
            result.append(QString::fromUtf8(utf8));
        else
            result.append(QChar::ReplacementCharacter);
        i += width;
    }
    return result;
}

int byteLength(const QString &text)
{
    int length = 0;
    forEachCharacter(text, [&](const QString &, const QByteArray &bytes) {
        length += int(bytes.size());
        return true;
    });
    return length;
}

QString leftBytes(const QString &text, int maxBytes)
{
    QString result;
    int used = 0;
    forEachCharacter(text, [&](const QString &character, const QByteArray &bytes) {
        if (used + bytes.size() > maxBytes)
            return false;
        used += int(bytes.size());
        result.append(character);
        return true;
    });
    return result;
}

} // namespace gbk
