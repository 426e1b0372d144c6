/*
 * Checks the union boss level against the guild state it shares with the guild module. Begin fills
 * that state, the script's CreateMonster row makes the boss from it, and from then on damage flows
 * out through the sendMyAttack hook while the guild's blood flows in by way of module events. The
 * guild object is shared by all tests, so each starts with Begin to set its values afresh.
 */
#include <gtest/gtest.h>

#include "OtherLevelFixture.h"
#include "OwnRole.h"
#include "core/Game.h"
#include "stage/levels/Level_PveTeam.h"
#include "stage/levels/Level_PveUnionBoss.h"

using namespace pvetest;
using stage::Level_PveUnionBoss;
using stage::UnionBossGuild;

namespace {

class UnionBossLevelTest : public OtherLevelTest<Level_PveUnionBoss> {
protected:
    std::vector<int32_t> reports;

    void Begin() {
        StartWith(
            {{"config_monsterinfos",
              Item(101,
                   "name=\"boss\" models=\"monster_dummy;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\"")}});
        // The guild module's side (its own tests send them on): the damage reports the fight hands it.
        stage::UnionBossGuild::sendMyAttack.Set([this](int32_t myhurt) { reports.push_back(myhurt); });
        auto& g = UnionBossGuild::Get();
        g.m_isUnionBossTask = true;
        g.bossstate = 1;
        // The full blood and the blood left differ on purpose, so a boss that took the wrong one,
        // or the values of its monster record, is noticed.
        g.bossHP = 9000;
        g.remianblood = 4000;
    }
    // Sends the script row for monster 101 and returns the newest monster of the first group that
    // has one, or null when none was made.
    std::shared_ptr<combat::MonsterCreature> Boss() {
        Send(Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {101, 1, 1, 1, 0, 0, 0, 0}, {3, 0, 0, 0}));
        for (const auto& [g, list] : other->groupMonsters())
            if (!list.empty()) return list.back();
        return nullptr;
    }
};

TEST_F(UnionBossLevelTest, TheScriptsBossTakesTheGuildsBloodAndDamageIsReportedEachSecond) {
    Begin();
    EXPECT_FALSE(other->canPause());
    EXPECT_EQ(other->pveLevelType(), stage::EnumPveLevelType::UnionBoss);
    auto boss = Boss();
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->maxHealth(), 9000);
    EXPECT_EQ(boss->health(), 4000);
    EXPECT_TRUE(UnionBossGuild::Get().m_bossOpen);
    EXPECT_TRUE(UnionBossGuild::Get().m_inUnionPve);
    pve->SetPveGameData(stage::EnumPVEDataType::Attack, 120);
    // Thirty updates of 33 ms make 990 ms, just under the second. The next one reaches 1023 ms and
    // sends the report.
    for (int i = 0; i < 30; ++i) other->OnUpdate(33);
    EXPECT_TRUE(reports.empty());
    other->OnUpdate(33);
    EXPECT_EQ(reports, std::vector<int32_t>{120});

    // The server's blood lowers the boss; the boss's death reports the rest at once.
    UnionBossGuild::Get().remianblood = 3500;
    // The blood is written first and the event sent second, as the level reads the guild's value
    // when the event arrives.
    other->_ME(Level_PveUnionBoss::EventBossHurtChange);
    EXPECT_EQ(boss->health(), 3500);
    pve->SetPveGameData(stage::EnumPVEDataType::Attack, 200);
    boss->Kill();
    // The attack value is a running total and a report carries what is new since the last: 200
    // less the 120 already sent leaves 80.
    EXPECT_EQ(reports, (std::vector<int32_t>{120, 80}));
}

TEST_F(UnionBossLevelTest, TheGuildsCloseSendsTheResultByTheBloodLeft) {
    Begin();
    other->_ME(Level_PveUnionBoss::EventUnionBossClose);
    EXPECT_EQ(pve->lastSendState, stage::PVEOverState::None) << "outside the boss stage";
    Boss();
    UnionBossGuild::Get().remianblood = 0;
    other->_ME("");
    // The same event that sent nothing before the boss existed now ends the stage; with no blood
    // left the result is a success.
    other->_ME(Level_PveUnionBoss::EventUnionBossClose);
    EXPECT_TRUE(events->pauseCountDown);
    EXPECT_EQ(pve->lastSendState, stage::PVEOverState::Success);
    other->OnDestroy();
    EXPECT_FALSE(UnionBossGuild::Get().m_bossOpen);
}

TEST_F(UnionBossLevelTest, ThePlayerPassesThroughForTheWholeFight) {
    Begin();
    // The role has to exist before OnCreateCreatures, which makes the level's player.
    const auto role = testsupport::OwnRole(1);  // the sample's sword fighter
    other->OnCreateCreatures();
    auto player = other->player();
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->bodyColliderEnabled);
    // An ethereal spell ending gives the body back to other creatures, not to this one.
    player->etherealCount(1);
    player->etherealCount(0);
    EXPECT_FALSE(player->bodyColliderEnabled);
    if (role) role->Destroy();
}

TEST_F(UnionBossLevelTest, TheTeamAndBossLevelsAreRegisteredUnderTheirNames) {
    Begin();
    // Names resolve after registration, so this must precede the lookups.
    core::Game::RegisterTypes();
    EXPECT_EQ(core::Game::GetType("level_pveTeam"), &core::LogicClassOf<stage::Level_PveTeam>());
    EXPECT_EQ(core::Game::GetType("level_pveUnionBoss"), &core::LogicClassOf<Level_PveUnionBoss>());
}

}  // namespace
