#pragma once
// Counts every heap allocation of the program that includes it (once, in its one source
// file): the global operator new is replaced by one that counts, then takes from malloc.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {

inline std::atomic<long> allocations{0};

}  // namespace benchalloc

void* operator new(std::size_t size) {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The no-throw form too (std::stable_sort's buffer): left to a sanitizer's own, its block would reach the free()
// below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    benchalloc::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Inlined into a caller, g++ sees free() given a pointer from operator new and warns; here new is malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
