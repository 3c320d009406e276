// Storage of record sets' values, kept for reuse. On these machines the
// first write to a fresh page of memory costs far more than filling it (a
// trap for every page), so a result read after another reuses the chunks
// the earlier one gave back. PooledArray is a growing array in chunks: it
// never moves what it holds, so a large result leaves no grown-out copies.
#pragma once
#include <QList>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace qv::data {

namespace memory {

// The size of a pooled chunk.
inline constexpr size_t kChunkBytes = 64 * 1024;
// Chunks kept for reuse beyond this are given back to the system.
inline constexpr size_t kKeptBytes = size_t(256) << 20;

// A chunk of kChunkBytes; throws std::bad_alloc when the system has none.
void *takeChunk();
void giveChunk(void *chunk);
// Bytes of chunks given back and kept for reuse (for tests and benchmarks).
size_t keptBytes();

} // namespace memory

// A growing array of T: a first part that grows by doubling up to a chunk,
// then whole chunks. T is moved by copying its bytes while the first part
// grows (Qt's relocatable types: numbers, QDateTime).
template <class T>
class PooledArray
{
    static constexpr size_t kPerChunk = memory::kChunkBytes / sizeof(T);
    static_assert((kPerChunk & (kPerChunk - 1)) == 0, "a chunk holds a power of two of T");
    static constexpr int kShift = std::countr_zero(kPerChunk);

public:
    PooledArray() = default;
    PooledArray(const PooledArray &other) { *this = other; }
    PooledArray(PooledArray &&other) noexcept { swap(other); }
    ~PooledArray() { release(); }
    PooledArray &operator=(const PooledArray &other)
    {
        if (this != &other) {
            release();
            for (size_t i = 0; i < other.m_size; ++i)
                push_back(other[i]);
        }
        return *this;
    }
    PooledArray &operator=(PooledArray &&other) noexcept
    {
        PooledArray moved(std::move(other));
        swap(moved);
        return *this;
    }
    void swap(PooledArray &other) noexcept
    {
        std::swap(m_first, other.m_first);
        std::swap(m_firstCapacity, other.m_firstCapacity);
        m_chunks.swap(other.m_chunks);
        std::swap(m_size, other.m_size);
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T &operator[](size_t i) { return i < kPerChunk ? m_first[i] : m_chunks[(i >> kShift) - 1][i & (kPerChunk - 1)]; }
    const T &operator[](size_t i) const
    {
        return i < kPerChunk ? m_first[i] : m_chunks[(i >> kShift) - 1][i & (kPerChunk - 1)];
    }

    void push_back(const T &value)
    {
        if (m_size < m_firstCapacity || m_size >= kPerChunk) {
            new (slot()) T(value);
        } else {
            const T kept(value); // `value` may lie in the part that moves
            growFirst();
            new (m_first + m_size) T(kept);
        }
        ++m_size;
    }
    // Appends `count` values that stay together (T trivially copyable, at
    // most a chunk); the rest of a chunk they do not fit in stays unused.
    // Returns where they start.
    size_t appendTogether(const T *from, size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (count == 0)
            return m_size;
        if (m_size < kPerChunk && m_size + count > kPerChunk)
            m_size = kPerChunk;
        else if (m_size >= kPerChunk && ((m_size + count - 1) >> kShift) != (m_size >> kShift))
            m_size = ((m_size >> kShift) + 1) << kShift;
        while (m_size + count > m_firstCapacity && m_firstCapacity < kPerChunk)
            growFirst();
        while (m_size + count > kPerChunk * (m_chunks.size() + 1))
            m_chunks.append(static_cast<T *>(memory::takeChunk()));
        const size_t at = m_size;
        if (count)
            std::memcpy(static_cast<void *>(&(*this)[at]), from, count * sizeof(T));
        m_size += count;
        return at;
    }
    // Grows to `count`, new values as `fill`.
    void grow(size_t count, const T &fill = T())
    {
        while (m_size < count)
            push_back(fill);
    }

    static constexpr size_t chunkCapacity() { return kPerChunk; }

private:
    T *slot()
    {
        if (m_size >= kPerChunk && (m_size & (kPerChunk - 1)) == 0 && (m_size >> kShift) > size_t(m_chunks.size()))
            m_chunks.append(static_cast<T *>(memory::takeChunk()));
        return &(*this)[m_size];
    }
    void growFirst()
    {
        const size_t capacity = m_firstCapacity ? m_firstCapacity * 2 : 16;
        T *grown = static_cast<T *>(capacity >= kPerChunk ? memory::takeChunk() : std::malloc(capacity * sizeof(T)));
        if (!grown)
            throw std::bad_alloc();
        if (m_first) {
            std::memcpy(static_cast<void *>(grown), static_cast<const void *>(m_first), std::min(m_size, m_firstCapacity) * sizeof(T));
            std::free(m_first);
        }
        m_first = grown;
        m_firstCapacity = capacity >= kPerChunk ? kPerChunk : capacity;
    }
    void release()
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t i = 0; i < m_size; ++i)
                (*this)[i].~T();
        if (m_firstCapacity >= kPerChunk)
            memory::giveChunk(m_first);
        else
            std::free(m_first);
        for (T *chunk : m_chunks)
            memory::giveChunk(chunk);
        m_chunks.clear();
        m_first = nullptr;
        m_firstCapacity = m_size = 0;
    }

    T *m_first = nullptr;      // the first chunk, or less while small
    size_t m_firstCapacity = 0;
    QList<T *> m_chunks;       // the chunks after the first
    size_t m_size = 0;
};

} // namespace qv::data
