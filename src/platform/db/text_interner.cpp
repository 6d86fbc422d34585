/*
 * Gives each distinct UTF-8 text an id in order of first sight. Each entry keeps its text's full
 * hash, offset and size, so grow() re-slots the entries without rehashing them. A probe compares
 * the hash and size before any bytes. Texts are appended to one buffer and never removed, and the
 * table is never dropped.
 */
#include "platform/db/text_interner.h"

#include <cstring>

namespace {

quint64 load(const char *p, size_t n)
{
    quint64 k = 0;
    std::memcpy(&k, p, n);
    return k;
}

// A multiply-and-fold hash, eight bytes at a time: the texts are short and
// need no protection from chosen collisions.
quint64 hashBytes(const char *p, size_t n)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        h = (h ^ load(p, 8)) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h = (h ^ load(p, n)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

} // namespace

bool TextInterner::equals(const Entry &entry, quint64 hash, const char *utf8, int size) const
{
    return entry.hash == hash && entry.size == size
           && (size == 0 || std::memcmp(bytes_.data() + entry.offset, utf8, size_t(size)) == 0);
}

TextInterner::Found TextInterner::intern(const char *utf8, int size)
{
    if (!entries_.empty()) {
        // The previous text is tried before hashing, so a repeat of the row before costs one
        // compare and no hash.
        const Entry &last = entries_[lastId_];
        if (last.size == size && (size == 0 || std::memcmp(bytes_.data() + last.offset, utf8, size_t(size)) == 0))
            return {lastId_, false};
    }
    const quint64 hash = hashBytes(utf8, size_t(size));
    // The table is kept at most half full, so the probe loop always reaches a free slot. The first
    // call grows it from empty to 64 slots.
    if ((entries_.size() + 1) * 2 > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    size_t slot = size_t(hash) & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const quint32 id = slots_[slot] - 1;
        if (equals(entries_[id], hash, utf8, size))
            return {lastId_ = id, false};
    }
    // The loop ended on a free slot, which now takes the new id + 1.
    const quint32 id = quint32(entries_.size());
    entries_.push_back({hash, bytes_.size(), size});
    bytes_.insert(bytes_.end(), utf8, utf8 + size);
    slots_[slot] = id + 1;
    return {lastId_ = id, true};
}

void TextInterner::grow()
{
    std::vector<quint32> wider(slots_.empty() ? 64 : slots_.size() * 2, 0);
    const size_t mask = wider.size() - 1;
    for (quint32 id = 0; id < entries_.size(); ++id) {
        size_t slot = size_t(entries_[id].hash) & mask;
        // Linear probing is used here as in intern(), so a later lookup follows the same path and
        // finds each id.
        while (wider[slot] != 0)
            slot = (slot + 1) & mask;
        wider[slot] = id + 1;
    }
    slots_.swap(wider);
}
