// The choice of strengthen materials: the step rule on plain sources, and the bag-record form, which works on
// sources of its own per item type so that shared item records are never written.
#include <gtest/gtest.h>

#include "ItemWindowsFixture.h"
#include "features/items/ExpUtil.h"

namespace itemtest {
namespace {

using items::ExpList;
using items::ExpSource;
using items::ExpUtil;

std::vector<int32_t> Uses(const std::vector<std::shared_ptr<ExpSource>>& sources) {
    std::vector<int32_t> uses;
    for (const auto& s : sources) uses.push_back(s->useNum());
    return uses;
}

TEST(ExpChoice, TheStepRuleOnPlainSources) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> sources;  // experience per unit, units held
        uint32_t wanted;
        std::vector<int32_t> uses;
    };
    const Case cases[] = {
        {"two 100s then two 30s: 260 for 250", {{100, 2}, {30, 5}}, 250, {2, 2}},
        {"nothing wanted, nothing chosen", {{100, 2}, {30, 5}}, 0, {0, 0}},
        {"not enough held: everything", {{100, 1}, {30, 2}}, 1000, {1, 2}},
        {"one unit overshoots less than the rest miss", {{500, 3}}, 120, {1}},
        {"a source giving nothing is left out", {{0, 9}, {50, 4}}, 100, {0, 2}},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<ExpSource>> sources;
        for (auto [gain, own] : c.sources) sources.push_back(std::make_shared<ExpSource>(0, gain, own));
        const auto chosen = ExpUtil::GetValidExps(ExpList(sources.begin(), sources.end()), c.wanted);
        EXPECT_EQ(Uses(sources), c.uses) << c.what;
        for (const auto& e : chosen) EXPECT_GT(e->useNum(), 0) << c.what << ": only used sources are listed";
    }
}

class ExpChoiceTest : public ItemWindowsTest {};

TEST_F(ExpChoiceTest, RecordsOfOneTypeCountTogetherAndTheUnitsAreSplitOverThem) {
    // 10101 gives 100, 10102 gives 30 and 11001 nothing; two stacks of 10102 hold 2 and 3.
    const ItemList bag = {Item(1, 10101, 2), Item(2, 10102, 2), Item(3, 11001, 5), Item(4, 10102, 3)};
    const auto choice = ExpUtil::GetValidPItems(bag, 250);
    ASSERT_EQ(choice.size(), 2u);
    EXPECT_EQ(choice[0].first->itemId, 1u);
    EXPECT_EQ(choice[0].second, 2);
    EXPECT_EQ(choice[1].first->itemId, 2u);
    EXPECT_EQ(choice[1].second, 2);
    // With more wanted the 30s run into the second stack, never beyond a stack's count.
    const auto more = ExpUtil::GetValidPItems(bag, 390);
    ASSERT_EQ(more.size(), 3u);
    EXPECT_EQ(more[1].second, 2);
    EXPECT_EQ(more[2].first->itemId, 4u);
    EXPECT_EQ(more[2].second, 3);
    // The shared item records keep their counts untouched.
    for (int32_t id : {10101, 10102, 11001}) {
        const auto info = items::PropItemInfo::Find(id);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->ownNum, 0u);
        EXPECT_EQ(info->useNum, 0);
    }
}

}  // namespace
}  // namespace itemtest
