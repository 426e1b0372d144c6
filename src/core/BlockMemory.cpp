#include "core/BlockMemory.h"

#include <array>
#include <mutex>

#include "core/Pool.h"

namespace core::block_memory {

namespace {

constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;  // the block let go last first
    std::byte* next = nullptr;  // the current slab's part not handed out yet
    std::byte* end = nullptr;
};

// Locked, since the last holder of an object may let go of it on any thread.
struct Blocks {
    SpinLock lock;
    std::array<SizeClass, kLargest / kAlign> classes;
};

Blocks& B() {
    static Blocks* blocks = new Blocks();  // lives for the whole run, also during static destruction
    return *blocks;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign - 1; }

}  // namespace

void* Allocate(std::size_t bytes) {
    if (!kFreeLists || bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    auto& blocks = B();
    const std::size_t size = (ClassOf(bytes) + 1) * kAlign;
    std::lock_guard guard(blocks.lock);
    SizeClass& c = blocks.classes[ClassOf(bytes)];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    if (static_cast<std::size_t>(c.end - c.next) < size) {
        c.next = static_cast<std::byte*>(::operator new(kSlabBytes));  // kept for the whole run
        c.end = c.next + (kSlabBytes / size) * size;
    }
    void* p = c.next;
    c.next += size;
    return p;
}

void Deallocate(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (!kFreeLists || bytes == 0 || bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    auto& blocks = B();
    std::lock_guard guard(blocks.lock);
    SizeClass& c = blocks.classes[ClassOf(bytes)];
    c.free = new (p) FreeBlock{c.free};
}

}  // namespace core::block_memory
