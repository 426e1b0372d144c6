/*
 * Compares core::SmallVector with std::vector after growth, edits, copies and moves, at sizes from
 * empty to a few dozen. Whole contents are compared, so a value lost or reordered when storage
 * changes shows up at once.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/SmallVector.h"

namespace {

using Ints = core::SmallVector<int32_t>;

std::vector<int32_t> Values(const Ints& list) { return list; }

TEST(SmallVector, KeepsItsValuesInPlaceAndOnTheHeap) {
    // Keeping values in place must not make the list larger than a std::vector.
    static_assert(sizeof(Ints) == sizeof(std::vector<int32_t>));
    Ints list;
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 40; ++i) {
        list.push_back(i * 3);
        expected.push_back(i * 3);
        ASSERT_EQ(Values(list), expected);
        EXPECT_GE(list.capacity(), list.size());
    }
    // A value of its own, pushed as the list grows.
    Ints few{1, 2, 3, 4};
    // The argument refers to an element of the list itself, so its value must survive any move of
    // the storage during the push.
    few.push_back(few[0]);
    EXPECT_EQ(Values(few), (std::vector<int32_t>{1, 2, 3, 4, 1}));
    // Inserting the last value at index 1 gives 1, 1, 2, 3, 4, 1; erasing indexes 3 and 4 then
    // leaves 1, 1, 2, 1.
    few.insert(few.begin() + 1, few.back());
    few.erase(few.begin() + 3, few.begin() + 5);
    EXPECT_EQ(Values(few), (std::vector<int32_t>{1, 1, 2, 1}));
    few.resize(6, 9);
    EXPECT_EQ(Values(few), (std::vector<int32_t>{1, 1, 2, 1, 9, 9}));
    few.resize(1);
    EXPECT_EQ(few.back(), 1);
    EXPECT_THROW((void)few.at(1), std::out_of_range);
    // A part of its own values, on the heap and in place.
    list.assign(list.begin() + 1, list.begin() + 36);
    // Source and destination overlap: the 35 values from index 1 to 35 each shift down by one.
    EXPECT_EQ(Values(list), std::vector<int32_t>(expected.begin() + 1, expected.begin() + 36));
    Ints three{5, 6, 7};
    three.assign(three.begin() + 1, three.end());
    EXPECT_EQ(Values(three), (std::vector<int32_t>{6, 7}));
}

TEST(SmallVector, CopiesAndMovesLeaveEachListWhole) {
    for (const std::size_t n : {0u, 3u, 4u, 5u, 33u}) {
        SCOPED_TRACE(n);
        std::vector<int32_t> values;
        for (std::size_t i = 0; i < n; ++i) values.push_back(static_cast<int32_t>(i) - 7);
        Ints source(values);
        Ints copy = source;
        EXPECT_EQ(copy, source);
        Ints moved = std::move(copy);
        EXPECT_EQ(Values(moved), values);
        EXPECT_TRUE(copy.empty());  // a moved-from list is empty
        copy.push_back(5);
        EXPECT_EQ(Values(copy), (std::vector<int32_t>{5}));
        // Six values to start with, so the assignments below shrink the list for sizes up to 5 and
        // grow it for 33.
        Ints other{1, 2, 3, 4, 5, 6};
        other = source;
        EXPECT_EQ(Values(other), values);
        other = std::move(moved);
        EXPECT_EQ(Values(other), values);
        const Ints& same = other;
        // An assignment that cleared its target before reading the source would lose the values
        // here.
        other = same;  // assignment to itself keeps the list
        EXPECT_EQ(Values(other), values);
        EXPECT_EQ(Values(source), values);
    }
    EXPECT_LT((Ints{1, 2}), (Ints{1, 3}));
    EXPECT_NE((Ints{1, 2}), (Ints{1, 2, 0}));
}

}  // namespace
