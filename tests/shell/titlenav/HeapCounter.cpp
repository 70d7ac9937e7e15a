// The global operator new and delete of this test program, counting what is held. Each block
// carries its size in front of it (16 bytes, so the alignment malloc gives is kept).
#include "tests/shell/titlenav/HeapCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Wraps malloc and free so that the bytes asked for and still held, and their highest total, can
// be read at any time. Take writes the size in front of each block and Give reads it back, so
// every form of new and delete here has to go through this pair.
constexpr size_t kHeader = 16;
std::atomic<size_t> g_held{0};
std::atomic<size_t> g_peak{0};

void* Take(size_t size)
{
    void* block = std::malloc(size + kHeader);
    if (!block)
        throw std::bad_alloc();
    *static_cast<size_t*>(block) = size;
    // fetch_add returns the old total, so the size is added once more to get the new one.
    const size_t held = g_held.fetch_add(size) + size;
    size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored a higher one.
    while (held > peak && !g_peak.compare_exchange_weak(peak, held)) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Give(void* pointer) noexcept
{
    if (!pointer)
        return;
    void* block = static_cast<char*>(pointer) - kHeader;
    g_held.fetch_sub(*static_cast<size_t*>(block));
    std::free(block);
}

} // namespace

namespace heapcounter {

size_t HeldNow()
{
    return g_held.load();
}
size_t Peak()
{
    return g_peak.load();
}
void ResetPeak()
{
    // The peak restarts from what is held now, not from 0, so it is not below the current total.
    g_peak.store(g_held.load());
}

} // namespace heapcounter

void* operator new(size_t size)
{
    return Take(size);
}
void* operator new[](size_t size)
{
    return Take(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Take(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* pointer) noexcept
{
    Give(pointer);
}
void operator delete[](void* pointer) noexcept
{
    Give(pointer);
}
void operator delete(void* pointer, size_t) noexcept
{
    Give(pointer);
}
void operator delete[](void* pointer, size_t) noexcept
{
    Give(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    Give(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    Give(pointer);
}
