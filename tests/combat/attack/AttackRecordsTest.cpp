/*
 * Checks what the attack, sound and flying effect records work out from their rows once loaded.
 * Load() puts four linked config tables in place, because attacks name creature states and flying
 * effects name attacks, which in turn name buffs. The tests then fetch records by ID and look at
 * resolved state IDs, lookups by group, weighted sound draws and the asset names gathered along
 * the links between records. The sound tests build their lists in memory instead of reading them
 * from a table.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../ConfigRows.h"
#include "boot/StateMachineInfo.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "game/Composition.h"

namespace {

using action::AttackInfo;
using SMI = action::StateMachineInfo;
using action::FlyingEffectInfo;

class AttackRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterAll(); }
    static void Load(const std::string& attacks, const std::string& flying = "", const std::string& buffs = "") {
        // Both state tables list hit, with IDs 11 and 22, while fly is only in the second; that
        // tells a search that stops at the first find from one that runs on. The buff and flying
        // effect tables start with a row of their own, so neither is left without rows.
        testsupport::LoadConfigRows(
            {{"config_creaturestateinfos", "CreatureStateInfo",
              "<item ID=\"1\"><states><state ID=\"11\" name=\"hit\" /><state ID=\"1\" name=\"StateProtect\" /></states></item>"
              "<item ID=\"2\"><states><state ID=\"22\" name=\"hit\" /><state ID=\"23\" name=\"fly\" /></states></item>"},
             {"config_buffinfos", "BuffInfo", "<item ID=\"1\" />" + buffs},
             {"config_attackinfos", "AttackInfo", attacks},
             {"config_flyingeffectinfos", "FlyingEffectInfo", "<item ID=\"999\" />" + flying}});
    }
};

SMI::SingleSound Sound(int32_t proto, const char* name, int32_t weight) {
    SMI::SingleSound s;
    s.proto = proto;
    s.sound = name;
    s.weight = weight;
    return s;
}

TEST_F(AttackRecordsTest, ReactionsResolveAndLookupsFallBack) {
    Load(
        "<item ID=\"5\" comboLimit=\"2\" targetLimit=\"3\" damage=\"1.5\"><targetStates>"
        "<targetState fromGroup=\"4\" toState=\"hit\" toToughState=\"fly\" />"
        "<targetState fromGroup=\"33\" toState=\"nothing\" toToughState=\"\" /></targetStates></item>"
        "<item ID=\"6\" />");
    EXPECT_FALSE(AttackInfo::Get(77));
    auto hit = AttackInfo::Get(5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->comboLimit, 2);
    EXPECT_EQ(hit->targetLimit, 3);
    ASSERT_EQ(hit->targetStates.size(), 2u);
    EXPECT_EQ(hit->targetStates[0].toStateID, 11) << "the first table that lists the name";
    EXPECT_EQ(hit->targetStates[0].toToughStateID, 23);
    EXPECT_EQ(hit->targetStates[1].toStateID, 0) << "an unknown name keeps the loaded ID";
    EXPECT_EQ(hit->targetStates[1].toToughStateID, 0);

    // The argument is a bit mask of groups and a reaction fits if its group's bit is set. Group 33
    // gives bit 33 - 32 = 1.
    EXPECT_EQ(hit->FindTransition(1 << 4), &hit->targetStates[0]);
    EXPECT_EQ(hit->FindTransition(1 << 1), &hit->targetStates[1]) << "group 33 is bit 1, as shifts wrap";
    EXPECT_EQ(hit->FindTransition(1 << 7), nullptr);

    auto bare = AttackInfo::Get(6);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->targetStates.empty());
    ASSERT_TRUE(bare->soundEffect);
    EXPECT_TRUE(bare->soundEffect->isEmpty());
    // A mask of -1 has every bit set, so a null result can only come from the missing reactions.
    EXPECT_EQ(bare->FindTransition(-1), nullptr) << "no reactions: the attack hits nobody";

    const auto& protect = AttackInfo::hitProtectTrans();
    EXPECT_EQ(protect.toState, "StateProtect");
    EXPECT_EQ(protect.toStateID, 1);
}

TEST_F(AttackRecordsTest, SoundsAreDrawnByRunningWeight) {
    SMI::SoundEffect e;
    // Given out of order to show that Initialize sorts them: a 10, b 30, c 60, with running totals
    // 10, 40 and 100. A draw w picks the first sound whose total is not below w of 100.
    e.sounds = std::vector{Sound(0, "c", 60), Sound(0, "a", 10), Sound(0, "b", 30)};
    e.femaleSounds = std::vector{Sound(5, "her", 1)};
    e.Initialize();
    struct Case {
        double w;
        const char* sound;
    };
    // The pairs sit on both sides of the borders: 0.1 is still a and 0.11 already b, while 0.41 is
    // past the 40 and gives c. The draw 1.0 must still find the last sound.
    for (Case c : {Case{0.25, "b"}, Case{1.0, "c"}, Case{0.0, "a"}, Case{0.1, "a"}, Case{0.11, "b"}, Case{0.41, "c"}})
        EXPECT_EQ(e.SelectSound(c.w, 0, 1).sound, c.sound) << c.w;
    EXPECT_EQ(e.SelectSound(0.9, 7, 1).sound, "c") << "without checkProto every class hears class 0";
    EXPECT_EQ(e.SelectSound(0.9, 7, 0).sound, "c") << "without checkGender every gender hears the same list";

    // The same lists are now split by class and gender. Class 7 has no files, and the only file of
    // class 5 is in the female list, which gender 0 hears.
    e.checkProto = true;
    e.checkGender = true;
    EXPECT_TRUE(e.SelectSound(0.5, 7, 1).isEmpty());
    EXPECT_TRUE(e.IsEmpty(7, 1));
    EXPECT_EQ(e.SelectSound(0.5, 5, 0).sound, "her") << "a class with only files for other genders plays them";
    EXPECT_TRUE(e.SelectSound(0.5, 5, 1).isEmpty());
    std::vector<std::string> assets;
    // The filter covers the asset list too: class 0 with gender 1 gets the general list, and the
    // female sound of class 5 stays out.
    e.GetAllAssets(assets, 0, 1);
    EXPECT_EQ(assets, (std::vector<std::string>{"a", "b", "c"}));

    SMI::SoundEffect zeroFirst;
    // The total is 5. A draw of 0.1 gives 0.5, which still counts as 0 and falls to the sound of
    // weight 0; 0.3 gives 1.5 and moves on to the next.
    zeroFirst.sounds = std::vector{Sound(0, "z", 0), Sound(0, "y", 5)};
    zeroFirst.Initialize();
    EXPECT_EQ(zeroFirst.SelectSound(0.0, 0, 1).sound, "z");
    EXPECT_EQ(zeroFirst.SelectSound(0.1, 0, 1).sound, "z") << "a = 0";
    EXPECT_EQ(zeroFirst.SelectSound(0.3, 0, 1).sound, "y");
}

TEST_F(AttackRecordsTest, FlyingEffectsSortAndCollectAssetsOnce) {
    // The rows form a loop: 1 starts itself and 2, and the hit effect of 2 starts 1. The attack
    // box of 1 leads through attack 5 and buff 3 to the effect glow. Sub-effects and sections are
    // written latest first, so the order checked below must come from loading.
    Load("<item ID=\"5\"><selfBuff buff=\"3\" /></item>",
         "<item ID=\"1\" effect=\"arrow\" lifeTime=\"0\" removeOnHit=\"2\"><subEffects>"
         "<subEffect startFrame=\"50\" effect=\"2\" /><subEffect startFrame=\"10\" effect=\"1\" /></subEffects>"
         "<sections><section startTime=\"300\" endTime=\"400\" /><section startTime=\"100\" endTime=\"200\">"
         "<attackBox type=\"1\" attackInfo=\"5\" /></section></sections></item>"
         "<item ID=\"2\" effect=\"spark\"><hitEffect startFrame=\"0\" effect=\"1\" /></item>",
         "<item ID=\"3\"><effects><effect startFrame=\"0\" effect=\"glow\" /></effects></item>");
    auto arrow = boot::ConfigManager::Get<FlyingEffectInfo>(1);
    ASSERT_TRUE(arrow);
    ASSERT_EQ(arrow->subEffects.size(), 2u);
    EXPECT_EQ(arrow->subEffects[0].startFrame, 10);
    EXPECT_EQ(arrow->sections[0].startTime, 100);
    std::vector<std::string> assets;
    // A record adds its own name after those it links to, as arrow at the end shows. It therefore
    // has to be marked as visited before its links are followed, or the loop would never finish.
    arrow->GetAllAssets(assets);
    // Record 1 names itself and record 2, which names record 1 again: each is visited once.
    EXPECT_EQ(assets, (std::vector<std::string>{"spark", "glow", "arrow"}));

    // With removeOnHit 2 the answer depends on the flag: only a hit passed as true ends the
    // flight.
    EXPECT_FALSE(arrow->EndsOnHit(false));
    EXPECT_TRUE(arrow->EndsOnHit(true));
    EXPECT_FALSE(arrow->EndsByTime(1000000)) << "life time 0 never ends by time";
}

}  // namespace
