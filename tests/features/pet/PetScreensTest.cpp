// The rules of the pet screens: the feeding preview and its count limit, the training task times and start
// conditions with the one-key choice, the grade caption, and the summon's stone shortfall, purchase check and
// price colour.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetSelect.h"
#include "features/pet/Window_Sprite.h"
#include "features/pet/Window_Summon.h"
#include "features/pet/Window_Train.h"
#include "net/messages/Records.h"

namespace featuretest {
namespace {

using pet::PetProcess_Feed;
using pet::PetProcess_Train;

// Checks the arithmetic and start rules behind the pet screens, mostly through static functions
// that need no open window. The feeding and summon rules take plain numbers, with level rows built
// here in memory: the row at index 0 is level 1, and its exp is the cost of leaving that level.
// The training rules need real pet records, so their fixture loads an item table first and builds
// tasks directly from a config object. Conditions are tested once without widgets for their
// verdict, and once with a label and a check mark for what the player sees.
PetProcess_Feed::LevelRows Rows(std::vector<uint32_t> needs) {
    PetProcess_Feed::LevelRows rows;
    for (size_t i = 0; i < needs.size(); ++i) {
        auto r = std::make_shared<pet::PetAttributeInfo::PetAttribute>();
        r->level = static_cast<int32_t>(i + 1);
        r->exp = needs[i];
        rows.push_back(r);
    }
    return rows;
}

// Experience is spent row by row. With 260 points from level 1, 100 and 150 are used up and 10
// remain in level 3. In the capped case the same 260 points stop at the player's level 2, with an
// empty bar and the need of row 3. Where 150 is held against a need of 100, the level is passed at
// no cost and the surplus 50 is not carried on, so the fragment is just the 10 fed.
TEST(PetFeedPreview, LevelsProgressAndCapsByTheTable) {
    const auto rows = Rows({100, 150, 200});
    struct Case {
        const char* what;
        int32_t L;
        uint32_t E;
        int32_t P;
        uint64_t total;
        int32_t level;
        uint32_t need, fragment;
    } cases[] = {
        {"inside the level, with what it had", 1, 30, 10, 50, 1, 100, 80},
        {"an exact fill passes the level", 1, 0, 10, 100, 2, 150, 0},
        {"two levels and some", 1, 0, 10, 260, 3, 200, 10},
        {"past the table: a full bar of the last row", 1, 0, 10, 5000, 3, 200, 200},
        {"capped at the player's level with no progress", 1, 0, 2, 260, 2, 200, 0},
        {"more experience held than the row needs does not wrap", 1, 150, 10, 10, 2, 150, 10},
    };
    for (const auto& c : cases) {
        // Starts at a value that no case expects, so a preview that leaves it unwritten fails.
        uint32_t fragment = 99;
        const auto p = PetProcess_Feed::PreviewOf(rows, c.L, c.E, c.P, c.total, fragment);
        EXPECT_EQ(p.level, c.level) << c.what;
        EXPECT_EQ(p.need, c.need) << c.what;
        EXPECT_EQ(fragment, c.fragment) << c.what;
    }
    uint32_t fragment = 7;
    // Without rows the level is 1, whatever level was passed in, and the fragment is still
    // written, from 7 to 0.
    const auto none = PetProcess_Feed::PreviewOf({}, 3, 0, 10, 500, fragment);
    EXPECT_EQ(none.level, 1);
    EXPECT_EQ(none.need, 0u);
    EXPECT_EQ(fragment, 0u);
}

TEST(PetFeedPreview, TheCountLimitFillsUpToThePlayersLevel) {
    // A player of level 3 needs rows 1 and 2 only, as row 3 is the cost of leaving level 3. That
    // makes 250 points, or 5 foods of 60. With all four rows it is 750 points, or 8 foods of 100.
    const auto rows = Rows({100, 150, 200, 300});
    EXPECT_EQ(PetProcess_Feed::LimitOf(rows, 1, 0, 3, 60), 5) << "100 + 150 in foods of 60, rounded up";
    EXPECT_EQ(PetProcess_Feed::LimitOf(rows, 1, 40, 3, 60), 4) << "what the level holds already is left out";
    EXPECT_EQ(PetProcess_Feed::LimitOf(rows, 1, 0, 99, 100), 8) << "no further than the table";
    EXPECT_EQ(PetProcess_Feed::LimitOf(rows, 3, 0, 3, 60), 0) << "at the player's level";
    EXPECT_EQ(PetProcess_Feed::LimitOf(rows, 1, 0, 3, 0), 0) << "a food without experience";
    EXPECT_EQ(PetProcess_Feed::LimitOf(rows, 1, 500, 3, 60), 3) << "held above the need: 150 left, no wrap";
}

TEST(PetTrainTime, WholeHoursMinutesAndSecondsNeverBelowZero) {
    // Hours are not folded into days, so 90000 seconds read 25:00:00, and they may take three
    // digits. Fractions of a second are cut off, not rounded: 59.9 shows as 59.
    EXPECT_EQ(pet::TrainTime(1500 * 60.0), "25:00:00");
    EXPECT_EQ(pet::TrainTime(3661.0), "01:01:01");
    EXPECT_EQ(pet::TrainTime(100 * 3600.0 + 59.9), "100:00:59");
    EXPECT_EQ(pet::TrainTime(-12.0), "00:00:00");
}

TEST(PetSummonRules, TheShortfallCountsEverySummonsStones) {
    EXPECT_EQ(pet::Window_Summon::Shortfall(10, 1, 9), 1);
    EXPECT_EQ(pet::Window_Summon::Shortfall(10, 1, 10), 0);
    // Ten summons at 2 stones each need 20, and 3 are held, so 17 are missing. The product has to
    // be formed in 64 bits, as the last case goes past the 32-bit range.
    EXPECT_EQ(pet::Window_Summon::Shortfall(10, 2, 3), 17);
    EXPECT_EQ(pet::Window_Summon::Shortfall(1, 2, 3), 0);
    EXPECT_EQ(pet::Window_Summon::Shortfall(10, -5, 0), 0) << "a negative setting costs nothing, not less";
    EXPECT_EQ(pet::Window_Summon::Shortfall(10, 2000000000, 0), 20000000000) << "no overflow";

    EXPECT_TRUE(pet::Window_Summon::CanBuy(250, 50, 5));
    EXPECT_FALSE(pet::Window_Summon::CanBuy(249, 50, 5)) << "the diamonds must cover all the stones, not one";
    // Five missing stones at 50 diamonds cost 250, so 249 is one short. With no stones missing
    // there is nothing to buy, and the answer is false however many diamonds there are.
    EXPECT_FALSE(pet::Window_Summon::CanBuy(1000, 50, 0));

    // The colour is written as eight hex digits with leading zeros kept, so 0x000000FF does not
    // shrink to FF.
    EXPECT_EQ(pet::Window_Summon::PriceMarkup(0x00FF00FFu, 500), "<color=#00FF00FF>x500</color>");
    EXPECT_EQ(pet::Window_Summon::PriceMarkup(0x000000FFu, 0), "<color=#000000FF>x0</color>");
}

class PetTrainRules : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        pets = core::Module::Create<pet::Module_Pet>("module_pet");
        AddItem(60, items::PropType::Pet, 0);
        LoadTables();
    }
    pet::PetPtr Pet(int32_t level, uint8_t status = 0) {
        // Reads item 60 from the loaded table, so it can only be called after SetUp has run
        // LoadTables.
        auto p = pet::PetInfo::Create(boot::ConfigManager::Get<items::PropItemInfo>(60));
        p->Level(level);
        p->Status(status);
        return p;
    }
    static pet::TaskPtr Task(int petCountMin, int level, int daily, int week, int count) {
        auto t = std::make_shared<pet::PetTask>();
        t->ID = 7;
        t->petCountMin = static_cast<uint8_t>(petCountMin);
        t->level = static_cast<uint8_t>(level);
        t->daily = daily;
        t->week = week;
        // The limits come from the config object, while the number of times done arrives
        // separately as a task info, the way a server update would bring it. Both use id 7.
        auto task = std::make_shared<pet::SealPetTaskInfo>(t);
        net::PPetTaskInfo info;
        info.taskId = 7;
        info.count = static_cast<uint8_t>(count);
        task->SetPetTaskInfo(info);
        return task;
    }
    static bool Holds(PetProcess_Train::ConditionKind kind, const PetProcess_Train::ConditionSourceData& data) {
        // Null label and mark: the check must give its verdict without any widget to write to.
        PetProcess_Train::Condition c{kind, nullptr, nullptr, {}};
        return c.Check(data);
    }

    std::shared_ptr<pet::Module_Pet> pets;
};

TEST_F(PetTrainRules, TheStartConditions) {
    using K = PetProcess_Train::ConditionKind;
    // The empty slot sits between two pets on purpose. If it were counted, there would be three
    // pets and a mean of 10, and both the count of 3 and the level of 15 would come out wrong.
    const pet::PetList two = {Pet(10), nullptr, Pet(21)};
    EXPECT_TRUE(Holds(K::Count, {two, Task(2, 0, 0, 0, 0)}));
    EXPECT_FALSE(Holds(K::Count, {two, Task(3, 0, 0, 0, 0)})) << "empty slots do not count";
    EXPECT_TRUE(Holds(K::AvgLevel, {two, Task(1, 15, 0, 0, 0)})) << "a mean of 15 (31 / 2, truncated)";
    EXPECT_FALSE(Holds(K::AvgLevel, {two, Task(1, 16, 0, 0, 0)}));
    EXPECT_FALSE(Holds(K::Time, {two, Task(1, 0, 2, 0, 2)})) << "daily 2, done twice";
    EXPECT_TRUE(Holds(K::Time, {two, Task(1, 0, 2, 0, 1)}));
    EXPECT_TRUE(Holds(K::Time, {two, Task(1, 0, 0, 0, 0)})) << "no limit";
    EXPECT_TRUE(Holds(K::Time, {two, Task(1, 0, 0, 0, 3)})) << "no limit, done three times";
}

// The tries line names the one try a limited task needs left; a task without a limit shows "no limit" (235/24), not
// a count of 0 tries, whether it was never done or done often.
TEST_F(PetTrainRules, TheTriesLineOfATaskWithoutLimitNamesNoCount) {
    // The tables are loaded a second time because the texts of group 235 are added after SetUp has
    // already loaded them. Each text then reads as its group and number, such as 235:24.
    AddTexts(235);
    LoadTables();
    using K = PetProcess_Train::ConditionKind;
    const struct {
        int daily, count;
        const char* line;
        bool holds;
    } cases[] = {{0, 0, "235:24", true}, {0, 3, "235:24", true}, {2, 1, "235:21", true}, {2, 2, "235:21", false}};
    for (const auto& c : cases) {
        // A new label and mark for each case, so nothing written by an earlier case can satisfy a
        // later one.
        auto label = engine::GameObject::Create("conditions_txt")->AddComponent<engine::Text>();
        auto mark = engine::GameObject::Create("check");
        PetProcess_Train::Condition condition{K::Time, label, mark, {}};
        EXPECT_EQ(condition.Check({{Pet(10)}, Task(1, 0, c.daily, 0, c.count), true}), c.holds) << c.daily << c.count;
        EXPECT_EQ(label->text(), c.line) << "daily " << c.daily << ", done " << c.count;
        EXPECT_EQ(mark->activeSelf(), c.holds);
    }
}

TEST_F(PetTrainRules, TheOneKeyChoice) {
    bool fits = true;
    // Count 3, level 20; idle pets of 30, 15 and 14: 14 goes again (mean 19), the count still fails.
    auto chosen = PetProcess_Train::OneKeyChoice({Pet(15), Pet(30), Pet(14)}, Task(3, 20, 0, 0, 0), fits);
    EXPECT_FALSE(fits);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0]->Level(), 30);
    EXPECT_EQ(chosen[1]->Level(), 15);

    // One pet of any level: the highest idle one; a pet in training is passed over.
    chosen = PetProcess_Train::OneKeyChoice({Pet(5), Pet(40, 2), Pet(9)}, Task(1, 0, 0, 0, 0), fits);
    EXPECT_TRUE(fits);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->Level(), 9);

    // A task asking for more pets than slots never takes more than three, and does not fit.
    chosen = PetProcess_Train::OneKeyChoice({Pet(1), Pet(2), Pet(3), Pet(4), Pet(5)}, Task(5, 0, 0, 0, 0), fits);
    EXPECT_FALSE(fits);
    EXPECT_EQ(chosen.size(), 3u);
}

TEST_F(PetTrainRules, TheGradeCaptionsNumeral) {
    pet::PetUpGradeInfo::UpGradeInfo grade;
    grade.grade = 1;
    // Only the end is compared, so the grade name before the numeral may be any text. The size
    // test comes first because the subtraction would wrap for a string shorter than the tail.
    const auto ends = [](const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(ends(pet::GradeInfoExpend::CombineGradeName(&grade, 0), "Ⅰ"));
    EXPECT_TRUE(ends(pet::GradeInfoExpend::CombineGradeName(&grade, 3), "Ⅲ"));
    // The star is held within the numerals from one to nine, so 0 gives the first and 12 the last.
    EXPECT_TRUE(ends(pet::GradeInfoExpend::CombineGradeName(&grade, 12), "Ⅸ"));
    EXPECT_EQ(pet::GradeInfoExpend::CombineGradeName(nullptr, 3), "");
}

}  // namespace
}  // namespace featuretest
