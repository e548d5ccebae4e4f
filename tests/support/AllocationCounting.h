#pragma once
// Counts the C++ heap allocations a piece of code makes: replaces the global operator new and delete
// of the program that includes it (a test program or a benchmark). Include it in exactly one source
// file per program. While Tracing is on (from the start when RAMPART_TRACE_ALLOCATIONS is set in the
// environment), each counted allocation also writes its call stack to standard error.
// Limitations: only C++ allocations are counted (malloc calls of C libraries are not); the counting
// is process-wide, so only one thread may allocate while a count runs.
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace TestAllocations {

inline std::atomic<bool> Counting{false};
inline std::atomic<long> Count{0};
inline std::atomic<bool> Tracing{std::getenv("RAMPART_TRACE_ALLOCATIONS") != nullptr};

inline void Counted() {
    Count.fetch_add(1, std::memory_order_relaxed);
    if (!Tracing.load(std::memory_order_relaxed)) return;
    Counting = false; // the trace itself must not count
    void* frames[32];
    const int depth = backtrace(frames, 32);
    static const char banner[] = "--- allocation\n";
    [[maybe_unused]] const auto written = write(2, banner, sizeof banner - 1);
    backtrace_symbols_fd(frames, depth, 2);
    Counting = true;
}

// Counts the allocations made while it lives.
class Scope {
public:
    Scope() {
        Count = 0;
        Counting = true;
    }
    ~Scope() { Counting = false; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    // Allocations so far.
    long Made() const { return Count.load(); }
    // Ends the count (before anything else allocates) and returns it.
    long Stop() {
        Counting = false;
        return Count.load();
    }
};

inline void* Allocate(std::size_t size) {
    if (Counting.load(std::memory_order_relaxed)) Counted();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (Counting.load(std::memory_order_relaxed)) Counted();
    const auto alignment = static_cast<std::size_t>(align);
    const std::size_t rounded = (std::max<std::size_t>(size, 1) + alignment - 1) / alignment * alignment;
    if (void* p = std::aligned_alloc(alignment, rounded)) return p;
    throw std::bad_alloc();
}

inline void* AllocateOrNull(std::size_t size) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}

} // namespace TestAllocations

// malloc pairs with free on purpose; the rest of the file may follow in the same unity batch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    return TestAllocations::Allocate(size);
}
void* operator new[](std::size_t size) {
    return TestAllocations::Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return TestAllocations::AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return TestAllocations::AllocateOrNull(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return TestAllocations::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return TestAllocations::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
