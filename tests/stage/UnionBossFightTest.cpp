/*
 * Drives UnionBossFight by hand, with the boss fields of UnionBossGuild and the damage total of
 * Module_PVE as its inputs. What the fight does is read back from two recorders, one for the
 * damage it reports and one for the results it announces, and from the health of the monster given
 * to AfterCreateMonster. That call comes before the blood updates, since it makes a monster the
 * boss. The guild object is shared through Get(), so SetUp writes its boss fields again before a
 * test runs.
 */
#include <gtest/gtest.h>

#include "../combat/CombatData.h"
#include "../core/CoreFixture.h"
#include "combat/monster/MonsterCreature.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/levels/UnionBossFight.h"

using namespace stage;
using level::battle::PVEOverState;

namespace {

class UnionBossFightTest : public CoreTest {
protected:
    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Module_PVE> pve;
    std::vector<int32_t> reports;
    std::vector<PVEOverState> results;
    std::unique_ptr<UnionBossFight> fight;

    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
        pve = core::Module::Create<Module_PVE>("module_pve");
        // The guild module's side (its own tests send them on): the damage reports the fight hands it.
        stage::UnionBossGuild::sendMyAttack.Set([this](int32_t myhurt) { reports.push_back(myhurt); });
        // The callback captures the fixture, so TearDown drops the fight first, while results and
        // the module still exist.
        fight = std::make_unique<UnionBossFight>([this](PVEOverState s) { results.push_back(s); });
        // A boss that is up with 3000 of its 5000 health left; AfterCreateMonster puts both
        // numbers on the monster.
        auto& g = UnionBossGuild::Get();
        g.m_isUnionBossTask = true;
        g.bossstate = 1;
        g.bossHP = 5000;
        g.remianblood = 3000;
    }
    void TearDown() override {
        fight.reset();
        if (pve) pve->Destroy();
        pve.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    std::shared_ptr<combat::MonsterCreature> Boss() {
        return combat::MonsterCreature::CreateMonster(101, 1, 1, engine::Vector3{}, engine::Vector3{0, 90, 0},
                                                      std::nullopt, "", "");
    }
};

TEST_F(UnionBossFightTest, ReportsComeAtTheFirstFrameAfterEachFullSecond) {
    auto boss = Boss();
    fight->AfterCreateMonster(boss);
    EXPECT_TRUE(UnionBossGuild::Get().m_bossOpen);
    EXPECT_EQ(boss->maxHealth(), 5000);
    EXPECT_EQ(boss->health(), 3000);
    std::vector<int> reportFrames;
    // 30 frames give 990 ms and the 31st 1023 ms. Carrying the extra 23 ms over would bring the
    // later reports to frames 61 and 91.
    for (int frame = 1; frame <= 93; ++frame) {
        pve->SetPveGameData(EnumPVEDataType::Attack, frame * 10.0);
        const auto before = reports.size();
        fight->OnCountDown(33 * 0.001);
        if (reports.size() != before) reportFrames.push_back(frame);
    }
    // 31 frames of 33 ms pass the second; what went past it is dropped, not carried.
    EXPECT_EQ(reportFrames, (std::vector<int>{31, 62, 93}));
    // Attack is a running total, 310 at frame 31 and 620 at frame 62, and a report holds just the
    // growth since the one before.
    EXPECT_EQ(reports, (std::vector<int32_t>{310, 310, 310}));
}

TEST_F(UnionBossFightTest, TheIncrementIsTruncatedAndNothingNewSendsNothing) {
    UnionBossGuild::Get().lastTime = 1000;
    pve->SetPveGameData(EnumPVEDataType::Attack, 1234.9);
    fight->SetHurt();
    EXPECT_EQ(reports, (std::vector<int32_t>{234}));
    EXPECT_EQ(UnionBossGuild::Get().lastTime, 1234);
    // The 0.9 left above the stored 1234 truncates to zero, and a zero increment is not sent.
    fight->SetHurt();
    EXPECT_EQ(reports.size(), 1u);
    // The boss's death reports the rest at once.
    pve->SetPveGameData(EnumPVEDataType::Attack, 1300);
    fight->UnionBossRealDeath();
    EXPECT_EQ(reports, (std::vector<int32_t>{234, 66}));
}

TEST_F(UnionBossFightTest, TheServersBloodOnlyLowersTheBoss) {
    auto boss = Boss();
    fight->AfterCreateMonster(boss);
    auto& g = UnionBossGuild::Get();
    // 3500 is above the boss's 3000 and is ignored; applying it would heal the boss.
    g.remianblood = 3500;
    fight->OnBossHurtChange();
    EXPECT_EQ(boss->health(), 3000);
    g.remianblood = 1200;
    fight->OnBossHurtChange();
    EXPECT_EQ(boss->health(), 1200);
    boss->health(0);
    g.remianblood = 10;
    fight->OnBossHurtChange();
    EXPECT_EQ(boss->health(), 0) << "a dead boss stays as it is";

    // The second creature becomes the boss and restarts the clock.
    fight->OnCountDown(0.5);
    auto second = Boss();
    fight->AfterCreateMonster(second);
    EXPECT_EQ(fight->monsterBoss(), second);
    EXPECT_EQ(fight->times(), 0);
}

TEST_F(UnionBossFightTest, ADestroyedBossesNextLifeIsNotTheBoss) {
    auto boss = Boss();
    fight->AfterCreateMonster(boss);
    boss->Destroy();
    // The pooled monster comes back as a monster the level made without telling the fight (a summoned one).
    auto next = Boss();
    // With the same pointer handed out again, comparing addresses could not tell the new monster
    // from the old boss; the fight has to let go of it at Destroy.
    ASSERT_EQ(next, boss) << "the pool hands the same monster out again";
    next->maxHealth(800);
    next->health(800);
    UnionBossGuild::Get().remianblood = 100;
    fight->OnBossHurtChange();
    EXPECT_EQ(next->health(), 800);
    EXPECT_FALSE(fight->monsterBoss());
}

TEST_F(UnionBossFightTest, CloseAndLateEntrySendTheResultByTheBloodLeft) {
    auto engine = core::Module::Create<Module_PVEEvent>("module_pveEvent");
    engine->Initialize();
    fight->OnUnionBossClose();
    EXPECT_TRUE(results.empty()) << "outside the boss stage";
    EXPECT_FALSE(engine->pauseCountDown);

    fight->AfterCreateMonster(Boss());
    // No blood left means Success; the 40 left further down gives GameOver.
    UnionBossGuild::Get().remianblood = 0;
    fight->OnUnionBossClose();
    EXPECT_TRUE(engine->pauseCountDown);
    EXPECT_EQ(results, (std::vector<PVEOverState>{PVEOverState::Success}));

    // A boss that is no longer up ends the stage at its first monster.
    results.clear();
    UnionBossGuild::Get().bossstate = 0;
    UnionBossGuild::Get().remianblood = 40;
    fight->AfterCreateMonster(Boss());
    EXPECT_EQ(results, (std::vector<PVEOverState>{PVEOverState::GameOver}));
    fight->OnDestroy();
    EXPECT_FALSE(UnionBossGuild::Get().m_bossOpen);
    engine->Destroy();
}

}  // namespace
