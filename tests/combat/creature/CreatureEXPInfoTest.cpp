/*
 * Checks how far a creature has come within its level, as a fraction and as a whole percent. Build
 * takes the level table into state shared by the whole class and the two queries work from it, so
 * a test builds before it asks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "combat/creature/CreatureEXPInfo.h"

namespace {

using combat::CreatureEXPInfo;

std::vector<std::shared_ptr<CreatureEXPInfo>> Levels(std::vector<std::pair<int32_t, uint32_t>> rows) {
    std::vector<std::shared_ptr<CreatureEXPInfo>> out;
    for (auto [id, exp] : rows) {
        auto r = std::make_shared<CreatureEXPInfo>();
        r->ID = id;
        r->exp = exp;
        out.push_back(r);
    }
    return out;
}

class CreatureEXPInfoTest : public ::testing::Test {
protected:
    // The table outlives the test, so an empty one is built to keep its rows from later tests.
    void TearDown() override {
        std::vector<std::shared_ptr<CreatureEXPInfo>> none;
        CreatureEXPInfo::Build(none);
    }
};

TEST_F(CreatureEXPInfoTest, ProgressWithinALevel) {
    auto rows = Levels({{2, 100}, {1, 0}, {3, 300}});
    CreatureEXPInfo::Build(rows);
    EXPECT_EQ(rows.front()->ID, 3);  // the list stays sorted, highest level first

    struct Case {
        int32_t level;
        uint32_t exp;
        float progress;
        int32_t percent;
    };
    // Level 2 runs from 100 to 300, so 150 gives 50 / 200 = 0.25. Values outside the span are held
    // at 0 and 1.
    for (const Case& c : {Case{2, 150, 0.25f, 25}, Case{1, 50, 0.5f, 50}, Case{2, 50, 0, 0},  // below the start
                          Case{2, 900, 1, 100}, Case{3, 10, 1, 100},                          // the top level
                          Case{-1, 10, 1, 100}, Case{0, 10, 1, 100},                          // level 0: no record
                          Case{1, 0, 0, 0}}) {
        EXPECT_FLOAT_EQ(CreatureEXPInfo::GetExpGrogress(c.level, c.exp), c.progress) << c.level << " " << c.exp;
        EXPECT_EQ(CreatureEXPInfo::GetExpGrogressInt(c.level, c.exp), c.percent) << c.level << " " << c.exp;
    }

    auto fine = Levels({{1, 0}, {2, 1000}});
    CreatureEXPInfo::Build(fine);
    EXPECT_EQ(CreatureEXPInfo::GetExpGrogressInt(1, 999), 99);  // truncated, not rounded
}

TEST_F(CreatureEXPInfoTest, EmptyOrFallingTablesHaveNoSpans) {
    std::vector<std::shared_ptr<CreatureEXPInfo>> none;
    CreatureEXPInfo::Build(none);
    EXPECT_EQ(CreatureEXPInfo::GetExpGrogress(0, 5), 1);
    // Level 2 starts below level 1, so there is no span to divide by and the level counts as
    // complete.
    auto falling = Levels({{1, 500}, {2, 100}});
    CreatureEXPInfo::Build(falling);
    EXPECT_EQ(CreatureEXPInfo::GetExpGrogressInt(1, 300), 100);
}

}  // namespace
