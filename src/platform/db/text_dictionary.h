#pragma once
#include <QByteArrayView>
#include <QString>

#include <vector>

// The distinct texts of a column as the engine gave them (UTF-8), each
// with a small id in order of first sight. While a result is read, a text
// is hashed and compared as raw bytes, so one seen before costs no
// conversion and no allocation; a QString is made only when a text is read.
//
// A column whose texts rarely repeat (more than half of its first 65,536
// are new) stops looking them up: each further text gets an id of its own
// unless it repeats the one before. Ids then still name texts, but one
// text may have several.
class TextDictionary {
public:
    struct Found {
        quint32 id;
        bool isNew;
    };

    Found intern(const char *utf8, int size);
    // Drops the lookup table; the texts stay readable.
    void finish();

    int count() const { return int(starts_.size()) - 1; }
    QByteArrayView utf8(quint32 id) const
    {
        return QByteArrayView(bytes_.data() + starts_[id], qsizetype(starts_[id + 1] - starts_[id]));
    }
    // An empty text reads as empty, not null: NULL reads as null, and
    // startsWith() tells the two apart.
    QString text(quint32 id) const
    {
        const QByteArrayView bytes = utf8(id);
        return bytes.isEmpty() ? QString::fromUtf8("", 0) : QString::fromUtf8(bytes);
    }

private:
    bool holds(quint32 id, const char *utf8, int size) const;
    quint32 add(const char *utf8, int size);
    // Makes room for more texts, or gives up looking them up.
    void grow();

    std::vector<char> bytes_;
    std::vector<size_t> starts_{0}; // text id's bytes: [starts_[id], starts_[id + 1])
    // Per slot the hash's upper half and id + 1 (0: free), so a probe
    // reads no text unless the hashes agree. A power of two long.
    std::vector<quint64> slots_;
    quint32 lastId_ = 0; // results often repeat the text of the row before
    quint32 lookups_ = 0;
    bool lookingUp_ = true;
};
