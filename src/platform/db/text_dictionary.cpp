/*
 * Interns UTF-8 texts into one byte buffer plus an offsets array. A repeat is first checked
 * against the previous text, then looked up in an open-addressed table probed linearly, whose
 * slots pack the hash's upper 32 bits with id + 1. The table doubles before it gets half full. At
 * one of those points, once enough lookups have come and most of them were new, the table is
 * dropped for good and texts are only appended; finish() drops it too.
 */
#include "platform/db/text_dictionary.h"

#include <algorithm>
#include <cstring>

namespace {

quint64 load(const char *p, size_t n)
{
    quint64 k = 0;
    // Fewer than eight bytes land in a zeroed word, so a tail is read without passing the text's
    // end.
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
    // The tail, possibly empty, is folded in last. Because the length was mixed into the seed, "a"
    // and "a" followed by a zero byte still hash apart.
    h = (h ^ load(p, n)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

quint64 tagOf(quint64 hash)
{
    return hash & 0xFFFFFFFF00000000ull;
}

} // namespace

inline bool TextDictionary::holds(quint32 id, const char *utf8, int size) const
{
    const size_t start = starts_[id];
    return starts_[id + 1] - start == size_t(size)
           && (size == 0 || std::memcmp(bytes_.data() + start, utf8, size_t(size)) == 0);
}

TextDictionary::Found TextDictionary::intern(const char *utf8, int size)
{
    // Runs of one text cost a single compare here, and this is the only repeat check left once
    // lookups stop.
    if (count() > 0 && holds(lastId_, utf8, size))
        return {lastId_, false};
    // Growing before the probe keeps the table under half full, so the probe below always ends at
    // a free slot.
    if (lookingUp_ && size_t(count() + 1) * 2 > slots_.size())
        grow();
    if (!lookingUp_)
        return {lastId_ = add(utf8, size), true};
    ++lookups_;
    const quint64 hash = hashBytes(utf8, size_t(size));
    const size_t mask = slots_.size() - 1;
    size_t slot = size_t(hash) & mask;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
        // Only the tags are compared at first, and text bytes are read only when they agree.
        if (tagOf(slots_[slot]) != tagOf(hash))
            continue;
        // The lower 32 bits hold id + 1, so that 0 can mark a free slot.
        const quint32 id = quint32(slots_[slot]) - 1;
        if (holds(id, utf8, size))
            return {lastId_ = id, false};
    }
    const quint32 id = add(utf8, size);
    slots_[slot] = tagOf(hash) | (id + 1);
    return {lastId_ = id, true};
}

quint32 TextDictionary::add(const char *utf8, int size)
{
    bytes_.insert(bytes_.end(), utf8, utf8 + size);
    starts_.push_back(bytes_.size());
    return quint32(count() - 1);
}

void TextDictionary::grow()
{
    // Lookups that mostly miss cost a cache miss each and save little.
    constexpr quint32 sample = 65536;
    // Example: with 40,000 distinct texts after 65,536 probed lookups, 80,000 > 65,536, so lookups
    // stop. Hits on the previous text are not counted.
    if (lookups_ >= sample && quint32(count()) * 2 > lookups_) {
        lookingUp_ = false;
        slots_ = {};
        return;
    }
    std::vector<quint64> wider(slots_.empty() ? 64 : slots_.size() * 2, 0);
    const size_t mask = wider.size() - 1;
    // Each text is rehashed from its bytes, since the slots keep only the upper half of the hash.
    for (quint32 id = 0; id < quint32(count()); ++id) {
        const QByteArrayView text = utf8(id);
        const quint64 hash = hashBytes(text.data(), size_t(text.size()));
        size_t slot = size_t(hash) & mask;
        while (wider[slot] != 0)
            slot = (slot + 1) & mask;
        wider[slot] = tagOf(hash) | (id + 1);
    }
    slots_.swap(wider);
}

void TextDictionary::finish()
{
    slots_ = {};
    bytes_.shrink_to_fit();
    starts_.shrink_to_fit();
}
