#pragma once
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

// An append-only array of plain values kept in chunks of fixed size, so
// that growing it never copies what it holds and never needs twice its
// memory at once. The last chunk is cut to fit when building ends.
template <typename T>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr size_t chunkBits = 10;
    static constexpr size_t chunkSize = size_t(1) << chunkBits;

    size_t size() const { return size_; }
    const T &operator[](size_t i) const { return chunks_[i >> chunkBits][i & (chunkSize - 1)]; }

    void push_back(T value)
    {
        if (next_ == end_)
            addChunk();
        *next_++ = value;
        ++size_;
    }

    void fill(size_t count, T value)
    {
        while (count-- > 0)
            push_back(value);
    }

    // Frees the unused tail of the last chunk; nothing is appended after.
    void squeeze()
    {
        const size_t used = size_ & (chunkSize - 1);
        if (used == 0)
            return;
        auto exact = std::make_unique_for_overwrite<T[]>(used);
        std::memcpy(exact.get(), chunks_.back().get(), used * sizeof(T));
        chunks_.back() = std::move(exact);
        chunks_.shrink_to_fit();
        next_ = end_ = nullptr;
    }

    void clear()
    {
        chunks_.clear();
        size_ = 0;
        next_ = end_ = nullptr;
    }

private:
    void addChunk()
    {
        chunks_.push_back(std::make_unique_for_overwrite<T[]>(chunkSize));
        next_ = chunks_.back().get();
        end_ = next_ + chunkSize;
    }

    std::vector<std::unique_ptr<T[]>> chunks_;
    size_t size_ = 0;
    T *next_ = nullptr; // where the next value goes in the last chunk
    T *end_ = nullptr;
};
