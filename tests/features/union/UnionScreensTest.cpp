// The union screens' rules that do not need a window: the founding checks in their order, the search kind, the
// boss window's box markers, unlock keys and game days, the next opening day and the settings' minute rounding.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/union/Window_Unionboss.h"
#include "net/messages/Records.h"
#include "util/TimeDate.h"

namespace featuretest {
namespace {

using guild::Module_Union;
using guild::UnionBossSet;
using guild::Window_Union;
using guild::Window_Unionboss;

std::vector<std::shared_ptr<net::PPrice>> Prices(uint16_t coin, uint16_t diamond, uint16_t level) {
    std::vector<std::shared_ptr<net::PPrice>> out;
    for (auto [type, price] : {std::pair<uint16_t, uint16_t>{1, coin}, {2, diamond}, {0, level}}) {
        auto p = net::PacketObject::Create<net::PPrice>();
        p->itemTypeId = type;
        p->price = price;
        out.push_back(p);
    }
    return out;
}

int64_t At(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    return util::TimeFunctions::ToEpochSeconds({year, month, day, hour, minute, 0});
}

class UnionScreensTest : public FeatureTest {};

TEST_F(UnionScreensTest, FoundingChecksComeInTheirOrder) {
    const auto price = Prices(500, 10, 20);
    struct Case {
        const char* name;
        int32_t level;
        uint32_t coin, diamond;
        int32_t table, index;  // 0: the request may go
        bool clear;
    };
    const Case cases[] = {
        {"", 1, 0, 0, 221, 6, false},
        {"Two words", 20, 500, 10, 217, 15, true},
        {"0042", 20, 500, 10, 242, 182, true},
        {"\xC2\xB7", 20, 500, 10, 0, 0, false},  // the middle dot alone passes both patterns
        {"\xE7\x8B\xBC"
         "A1",
         20, 500, 10, 0, 0, false},             // an ideograph, a letter and a digit
        {"Wolves", 19, 0, 0, 242, 133, false},  // level and gold both short: the level speaks
        {"Wolves", 20, 499, 10, 242, 134, false},
        {"Wolves", 20, 500, 9, 200, 21, false},
        {"Wolves", 20, 500, 10, 0, 0, false},  // equal amounts pass
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Window_Union::CheckCreateName(c.name, c.level, c.coin, c.diamond, price);
        if (c.table == 0) {
            EXPECT_FALSE(r.has_value());
        } else {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->table, c.table);
            EXPECT_EQ(r->index, c.index);
            EXPECT_EQ(r->clear, c.clear);
        }
    }
    // A price list without the level entry is refused, never sent unchecked.
    EXPECT_TRUE(Window_Union::CheckCreateName("Wolves", 99, 9999, 9999, {price[0], price[1]}).has_value());
}

TEST_F(UnionScreensTest, DigitsOnlySearchIsAnIdSearch) {
    EXPECT_EQ(Window_Union::SearchType("0042"), 1);
    EXPECT_EQ(Window_Union::SearchType("A42"), 0);
    EXPECT_EQ(Window_Union::SearchType("4 2"), 0);
    EXPECT_EQ(Window_Union::SearchType("Wolves"), 0);
}

TEST_F(UnionScreensTest, BoxesSitOnTheBarAndOpenByAWideProduct) {
    EXPECT_FLOAT_EQ(Window_Unionboss::MarkerX(50), 225.0f);
    EXPECT_FLOAT_EQ(Window_Unionboss::MarkerX(100), 456.0f);
    EXPECT_FLOAT_EQ(Window_Unionboss::MarkerX(0), -6.0f);
    // 30 000 000 x 80 overflows 32 bits; the test is made in 64.
    EXPECT_TRUE(Module_Union::BoxReached(24'000'000, 80, 30'000'000));
    EXPECT_FALSE(Module_Union::BoxReached(24'000'001, 80, 30'000'000));
    EXPECT_TRUE(Module_Union::BoxReached(0, 0, 30'000'000));
}

TEST_F(UnionScreensTest, UnlockKeysAreDistinctAndPlayOncePerGameDay) {
    EXPECT_NE(Window_Unionboss::UnlockKey(12, 34), Window_Unionboss::UnlockKey(123, 4));
    const int64_t played = At(2026, 3, 4, 12, 0);
    EXPECT_TRUE(Window_Unionboss::FirstOpenToday("", played));
    EXPECT_TRUE(Window_Unionboss::FirstOpenToday("not a stamp", played));
    EXPECT_FALSE(Window_Unionboss::FirstOpenToday(std::to_string(played), At(2026, 3, 4, 23, 59)));
    EXPECT_FALSE(Window_Unionboss::FirstOpenToday(std::to_string(played), At(2026, 3, 5, 4, 59)));
    EXPECT_TRUE(Window_Unionboss::FirstOpenToday(std::to_string(played), At(2026, 3, 5, 5, 0)));
    // Before 05:00 the game day is still yesterday's.
    EXPECT_FALSE(Window_Unionboss::FirstOpenToday(std::to_string(At(2026, 3, 5, 1, 0)), At(2026, 3, 5, 4, 0)));
}

TEST_F(UnionScreensTest, NextOpeningDayCountsSundayAsDaySeven) {
    // 2026-03-03 is a Tuesday (day 2), 2026-03-08 a Sunday (day 7).
    EXPECT_EQ(Window_Unionboss::WeekDay(At(2026, 3, 2, 0, 0)), 1);
    EXPECT_EQ(Window_Unionboss::WeekDay(At(2026, 3, 8, 23, 0)), 7);
    const int32_t eight = 20 * 3600;
    const std::vector<int8_t> days = {4, 1};
    EXPECT_EQ(Window_Unionboss::NextOpenDay(At(2026, 3, 3, 19, 0), eight, 0, days), 4);
    EXPECT_EQ(Window_Unionboss::NextOpenDay(At(2026, 3, 3, 20, 30), eight, 0, days), 4);
    EXPECT_EQ(Window_Unionboss::NextOpenDay(At(2026, 3, 7, 21, 0), eight, 0, days), 1);  // Saturday after it
    EXPECT_EQ(Window_Unionboss::NextOpenDay(At(2026, 3, 5, 10, 0), eight, 1, days), 1);  // Thursday, fought today
    EXPECT_EQ(Window_Unionboss::NextOpenDay(At(2026, 3, 8, 10, 0), eight, 0, {7}), 7);   // a Sunday opening
    EXPECT_EQ(Window_Unionboss::NextOpenDay(At(2026, 3, 8, 10, 0), eight, 0, {}), 0);
}

TEST_F(UnionScreensTest, TheTimeBarSendsWholeMinutes) {
    EXPECT_EQ(UnionBossSet::WholeMinute(30599.0f), 30540);
    EXPECT_EQ(UnionBossSet::TimeText(30599), "8:29");
    EXPECT_EQ(UnionBossSet::TimeText(3600 * 20 + 5 * 60), "20:05");
    EXPECT_EQ(UnionBossSet::WholeMinute(59.9f), 0);
}

}  // namespace
}  // namespace featuretest
