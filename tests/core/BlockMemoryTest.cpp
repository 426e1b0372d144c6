/*
 * Tests the block allocator for three promises: the block freed last is the next one handed out
 * for its size class, blocks are aligned and do not overlap, and two threads never hold the same
 * one. Blocks are filled with a known byte and checked later, so an overlap shows up as a changed
 * byte. Deallocate is passed the same byte count as the matching Allocate.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "core/BlockMemory.h"

namespace {

namespace bm = core::block_memory;

bool Aligned(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

TEST(BlockMemory, TheBlockLetGoLastIsHandedOutNextOfItsSizeOnly) {
    if (!bm::kFreeLists) GTEST_SKIP() << "every block comes from the heap under AddressSanitizer";
    // The edges of the size classes: 16 bytes is the first, 17 the second, 1024 the last.
    for (std::size_t bytes : {std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{368}, bm::kLargest}) {
        SCOPED_TRACE(bytes);
        void* a = bm::Allocate(bytes);
        void* b = bm::Allocate(bytes);
        EXPECT_NE(a, b);
        bm::Deallocate(a, bytes);
        bm::Deallocate(b, bytes);
        void* other = bm::Allocate(bytes + bm::kAlign);  // the next class up does not take them
        EXPECT_NE(other, a);
        EXPECT_NE(other, b);
        // b was given back last, so it comes out first, and a after it.
        EXPECT_EQ(bm::Allocate(bytes), b);
        EXPECT_EQ(bm::Allocate(bytes), a);
        for (void* p : {a, b}) bm::Deallocate(p, bytes);
        bm::Deallocate(other, bytes + bm::kAlign);
    }
}

TEST(BlockMemory, BlocksAreAlignedAndApartAcrossSlabs) {
    for (std::size_t bytes : {std::size_t{16}, std::size_t{48}, std::size_t{368}, bm::kLargest, bm::kLargest + 1}) {
        SCOPED_TRACE(bytes);
        // For 16 bytes this makes 131072 / 16 + 3 = 8195 blocks.
        const std::size_t count = 2 * 64 * 1024 / bytes + 3;  // more than two slabs' worth
        std::vector<unsigned char*> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            auto* p = static_cast<unsigned char*>(bm::Allocate(bytes));
            ASSERT_TRUE(Aligned(p, bm::kAlign));
            std::memset(p, static_cast<int>(i & 0xff), bytes);
            blocks.push_back(p);
        }
        // Checked only once all blocks are filled, because it is a later fill that would spoil an
        // earlier block at its start or end.
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(blocks[i][0], i & 0xff);
            ASSERT_EQ(blocks[i][bytes - 1], i & 0xff);
        }
        for (unsigned char* p : blocks) bm::Deallocate(p, bytes);
    }
    // The alignment rounds the 80 bytes up to a size of 128.
    struct alignas(64) Wide {
        char c[80];
    };
    auto wide = core::MakeBlockShared<Wide>();
    EXPECT_TRUE(Aligned(wide.get(), 64));
}

TEST(BlockMemory, NeverHandsOneBlockToTwoThreads) {
    constexpr int kThreads = 4, kRounds = 20000;
    std::atomic<bool> clash{false};
    auto work = [&clash](unsigned char tag) {
        std::vector<unsigned char*> held;
        for (int i = 0; i < kRounds; ++i) {
            auto* p = static_cast<unsigned char*>(bm::Allocate(96));
            std::memset(p, tag, 96);
            held.push_back(p);
            // Holding eight blocks at a time leaves room for another thread to write into a shared
            // one; the second condition returns whatever is held after the final round.
            if (held.size() == 8 || i + 1 == kRounds) {
                for (unsigned char* q : held) {
                    if (q[0] != tag || q[95] != tag) clash = true;
                    bm::Deallocate(q, 96);
                }
                held.clear();
            }
        }
    };
    std::vector<std::thread> threads;
    // Tags run from 1 to 4, so zeroed memory never passes for a thread's own fill.
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(work, static_cast<unsigned char>(t + 1));
    for (auto& t : threads) t.join();
    EXPECT_FALSE(clash);
}

}  // namespace
