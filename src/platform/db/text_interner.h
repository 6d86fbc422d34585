#pragma once
#include <QtGlobal>

#include <vector>

// Gives each distinct UTF-8 text one small id, in order of first sight.
// Used while a result is read: the raw bytes are hashed and compared, so a
// text seen before costs no conversion and no allocation.
class TextInterner {
public:
    struct Found {
        quint32 id;
        bool isNew;
    };

    Found intern(const char *utf8, int size);
    int count() const { return int(entries_.size()); }

private:
    struct Entry {
        quint64 hash;
        size_t offset; // into bytes_
        int size;
    };

    bool equals(const Entry &entry, quint64 hash, const char *utf8, int size) const;
    void grow();

    std::vector<char> bytes_;
    std::vector<Entry> entries_;
    std::vector<quint32> slots_; // id + 1 per slot, 0 when free; a power of two long
    quint32 lastId_ = 0;         // results often repeat the text of the row before
};
