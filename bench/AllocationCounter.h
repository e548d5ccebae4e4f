#pragma once
// Counts heap allocations through the global operator new, so benchmarks can report how many a pass
// makes. Include it in exactly one source file of a benchmark program: it replaces the global
// operator new and delete for that program.
// Limitation: only C++ allocations are counted; direct malloc calls (C libraries) are not.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Allocations made so far.
std::atomic<std::int64_t> AllocationCount{0};
// While set, every counted allocation writes its call stack to standard error (for finding them).
std::atomic<bool> AllocationTrace{false};

void TraceAllocation() noexcept {
    AllocationTrace.store(false);
    void* frames[24];
    const int count = backtrace(frames, 24);
    static const char banner[] = "--- allocation\n";
    [[maybe_unused]] const auto written = write(2, banner, sizeof banner - 1);
    backtrace_symbols_fd(frames, count, 2);
    AllocationTrace.store(true);
}

void* CountedAlloc(std::size_t size, std::size_t align) noexcept {
    AllocationCount.fetch_add(1, std::memory_order_relaxed);
    if (AllocationTrace.load(std::memory_order_relaxed)) TraceAllocation();
    if (size == 0) size = 1;
    if (align <= alignof(std::max_align_t)) return std::malloc(size);
    void* p = nullptr;
    return posix_memalign(&p, align, size) == 0 ? p : nullptr;
}

void* CountedAllocOrThrow(std::size_t size, std::size_t align) {
    if (void* p = CountedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return CountedAllocOrThrow(size, 0);
}
void* operator new[](std::size_t size) {
    return CountedAllocOrThrow(size, 0);
}
void* operator new(std::size_t size, std::align_val_t al) {
    return CountedAllocOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return CountedAllocOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size, 0);
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return CountedAlloc(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return CountedAlloc(size, static_cast<std::size_t>(al));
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
