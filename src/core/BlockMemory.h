#pragma once
// Fixed-size blocks for objects made and let go by the thousand (logic objects, event listeners): each size has a
// free list of its own, and the block let go last is the one handed out next, still warm. Blocks are carved from
// slabs that are kept for the whole run, so the general heap never sees the churn (its free chunks would coalesce
// and be split again, at a cost that grows with the number let go). Under AddressSanitizer every block comes from
// the heap, which must see each one.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define GAME_BLOCK_MEMORY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAME_BLOCK_MEMORY 0
#endif
#endif
#ifndef GAME_BLOCK_MEMORY
#define GAME_BLOCK_MEMORY 1
#endif

namespace core {

namespace block_memory {
inline constexpr std::size_t kAlign = 16;      // every block's alignment
inline constexpr std::size_t kLargest = 1024;  // larger blocks come from the heap
inline constexpr bool kFreeLists = GAME_BLOCK_MEMORY;
void* Allocate(std::size_t bytes);
void Deallocate(void* p, std::size_t bytes) noexcept;
}  // namespace block_memory

// A stateless allocator over the block memory, for std::allocate_shared: the object and its reference count in
// one block, and no allocator stored beside them.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > block_memory::kAlign)
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        else return static_cast<T*>(block_memory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > block_memory::kAlign) ::operator delete(p, std::align_val_t(alignof(T)));
        else block_memory::Deallocate(p, n * sizeof(T));
    }
    template <class U>
    friend bool operator==(const BlockAllocator&, const BlockAllocator<U>&) noexcept {
        return true;
    }
};

template <class T, class... A>
std::shared_ptr<T> MakeBlockShared(A&&... args) {
    return std::allocate_shared<T>(BlockAllocator<T>(), std::forward<A>(args)...);
}

}  // namespace core
