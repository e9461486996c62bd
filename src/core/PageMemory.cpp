#include "core/PageMemory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

namespace PageMemory {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
// Made usable in steps: the rest of the region stays reserved address space only.
constexpr size_t kStep = size_t(8) << 20;
constexpr size_t kPageSize = 4096;

struct Free {
    Free* next;
};

struct Region {
    char* mapping = nullptr;
    size_t mappingSize = 0;
    char* start = nullptr;  // aligned to a huge page
    char* end = nullptr;    // of the reserved part
    char* usable = nullptr; // end of the part made readable and writable
    char* next = nullptr;   // the first buffer never handed out
    size_t slot = 0;        // bytes per buffer
    Free* free = nullptr;
    size_t inUse = 0;
    std::mutex lock;
    sqlite3_mem_methods system{};
    bool installed = false;
};

Region& region()
{
    static Region r;
    return r;
}

bool owns(const void* p)
{
    const Region& r = region();
    return p >= r.start && p < r.end;
}

// A page buffer: a page and the engine's header for it, never much more.
bool fits(int n)
{
    const Region& r = region();
    return n >= static_cast<int>(kPageSize) && static_cast<size_t>(n) <= r.slot;
}

void* take()
{
    Region& r = region();
    std::lock_guard<std::mutex> guard(r.lock);
    void* p = nullptr;
    if (r.free) {
        p = r.free;
        r.free = r.free->next;
    } else if (r.next + r.slot <= r.end) {
        if (r.next + r.slot > r.usable) {
            const size_t step = std::min<size_t>(kStep, static_cast<size_t>(r.end - r.usable));
            if (::mprotect(r.usable, step, PROT_READ | PROT_WRITE) != 0)
                return nullptr;
            r.usable += step;
        }
        p = r.next;
        r.next += r.slot;
    }
    if (p)
        ++r.inUse;
    return p;
}

void give(void* p)
{
    Region& r = region();
    std::lock_guard<std::mutex> guard(r.lock);
    auto* f = static_cast<Free*>(p);
    f->next = r.free;
    r.free = f;
    --r.inUse;
}

void* xMalloc(int n)
{
    if (fits(n))
        if (void* p = take())
            return p;
    return region().system.xMalloc(n);
}

void xFree(void* p)
{
    if (owns(p))
        give(p);
    else
        region().system.xFree(p);
}

void* xRealloc(void* p, int n)
{
    if (!owns(p))
        return region().system.xRealloc(p, n);
    const size_t slot = region().slot;
    if (n > 0 && static_cast<size_t>(n) <= slot)
        return p;
    void* q = region().system.xMalloc(n);
    if (!q)
        return nullptr;
    std::memcpy(q, p, slot);
    give(p);
    return q;
}

int xSize(void* p)
{
    return owns(p) ? static_cast<int>(region().slot) : region().system.xSize(p);
}

int xRoundup(int n)
{
    return fits(n) ? static_cast<int>(region().slot) : region().system.xRoundup(n);
}

int xInit(void*)
{
    return region().system.xInit(region().system.pAppData);
}

void xShutdown(void*)
{
    region().system.xShutdown(region().system.pAppData);
}

bool reserve(Region& r)
{
    // A quarter of the memory at most, as the page caches themselves; address space only.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    const size_t memory = pages > 0 && pageBytes > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(pageBytes)
                                                     : size_t(4) << 30;
    const size_t size = std::clamp<size_t>(memory / 4 / kHugePage * kHugePage, kHugePage, size_t(16) << 30);
    void* m = ::mmap(nullptr, size + kHugePage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED)
        return false;
    r.mapping = static_cast<char*>(m);
    r.mappingSize = size + kHugePage;
    const auto aligned = (reinterpret_cast<uintptr_t>(m) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
    r.start = r.next = r.usable = reinterpret_cast<char*>(aligned);
    r.end = r.start + size;
    // Without huge pages (a kernel without them, or turned off) the region still serves.
    ::madvise(r.start, size, MADV_HUGEPAGE);
    return true;
}
}

bool Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Region& r = region();
        int header = 0;
        if (sqlite3_config(SQLITE_CONFIG_PCACHE_HDRSZ, &header) != SQLITE_OK || header <= 0)
            return;
        if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &r.system) != SQLITE_OK || !r.system.xMalloc)
            return;
        // Room for the header the page cache asks for on top of it, in whole cache lines.
        r.slot = (kPageSize + static_cast<size_t>(header) + 64 + 63) / 64 * 64;
        if (!reserve(r))
            return;
        static const sqlite3_mem_methods methods = {xMalloc, xFree, xRealloc, xSize, xRoundup, xInit, xShutdown, nullptr};
        // Refused once the engine is in use: it then keeps its own allocator.
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
            ::munmap(r.mapping, r.mappingSize);
            r.mapping = r.start = r.end = r.usable = r.next = nullptr;
            return;
        }
        r.installed = true;
    });
    return region().installed;
}

bool Installed()
{
    return region().installed;
}

size_t BuffersInUse()
{
    Region& r = region();
    std::lock_guard<std::mutex> guard(r.lock);
    return r.inUse;
}

size_t BufferCapacity()
{
    const Region& r = region();
    return r.slot ? static_cast<size_t>(r.end - r.start) / r.slot : 0;
}

}
