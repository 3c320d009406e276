// The pool of record-set chunks: carved from 2 MB slabs that ask for huge
// pages (one trap for 2 MB instead of one for every 4 KB), kept when given
// back; past kKeptBytes of slabs a chunk is its own allocation and goes back
// to the system.
#include "data/RecordMemory.h"

#include <QMutex>

#include <sys/mman.h>

namespace qv::data::memory {

namespace {

constexpr size_t kSlabBytes = size_t(2) << 20;

struct Pool
{
    QMutex lock;
    QList<void *> free;
    QList<char *> slabs; // in order of address
    char *carving = nullptr;
    size_t carved = kSlabBytes;
};

Pool &pool()
{
    static Pool *p = new Pool; // outlives static record sets that give chunks back at exit
    return *p;
}

bool inSlab(const Pool &p, void *chunk)
{
    const char *c = static_cast<const char *>(chunk);
    const auto after = std::upper_bound(p.slabs.cbegin(), p.slabs.cend(), c, std::less<>());
    return after != p.slabs.cbegin() && c < *(after - 1) + kSlabBytes;
}

} // namespace

void *takeChunk()
{
    Pool &p = pool();
    QMutexLocker hold(&p.lock);
    if (!p.free.isEmpty())
        return p.free.takeLast();
    if (p.carved == kSlabBytes && size_t(p.slabs.size()) * kSlabBytes < kKeptBytes) {
        char *slab = static_cast<char *>(std::aligned_alloc(kSlabBytes, kSlabBytes));
        if (slab) {
            madvise(slab, kSlabBytes, MADV_HUGEPAGE);
            p.slabs.insert(std::upper_bound(p.slabs.begin(), p.slabs.end(), slab, std::less<>()), slab);
            p.carving = slab;
            p.carved = 0;
        }
    }
    if (p.carved < kSlabBytes) {
        void *chunk = p.carving + p.carved;
        p.carved += kChunkBytes;
        return chunk;
    }
    void *chunk = std::aligned_alloc(kChunkBytes, kChunkBytes);
    if (!chunk)
        throw std::bad_alloc();
    return chunk;
}

void giveChunk(void *chunk)
{
    if (!chunk)
        return;
    Pool &p = pool();
    QMutexLocker hold(&p.lock);
    if (inSlab(p, chunk))
        p.free.append(chunk);
    else
        std::free(chunk);
}

size_t keptBytes()
{
    Pool &p = pool();
    QMutexLocker hold(&p.lock);
    return size_t(p.free.size()) * kChunkBytes;
}

} // namespace qv::data::memory
