#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can show that a query or
// a step makes none. Include it in exactly one source file of a benchmark executable: it replaces
// the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long long> count{0};
}

// Out of line, so the compiler never pairs these malloc/free calls with a new/delete it sees.
__attribute__((noinline)) void* operator new(std::size_t n) {
    benchalloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept {
    std::free(p);
}
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
