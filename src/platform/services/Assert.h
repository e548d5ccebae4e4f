#pragma once
// Programmer-error checks. A failed check prints where and why, then aborts.
// RAMPART_ASSERT is always on (cheap checks at API boundaries);
// RAMPART_DEBUG_ASSERT only in builds without NDEBUG (hot paths).
#include <cstdio>
#include <cstdlib>

namespace Engine::Detail {
[[noreturn]] inline void AssertFailed(const char* file, int line, const char* expr, const char* message) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, expr);
    std::fflush(stderr);
    std::abort();
}
} // namespace Engine::Detail

#define RAMPART_ASSERT(cond, message)                                                                        \
    do {                                                                                                     \
        if (!(cond)) ::Engine::Detail::AssertFailed(__FILE__, __LINE__, #cond, message);                     \
    } while (false)

#ifdef NDEBUG
#define RAMPART_DEBUG_ASSERT(cond, message) ((void)0)
#else
#define RAMPART_DEBUG_ASSERT(cond, message) RAMPART_ASSERT(cond, message)
#endif
