// The PVP lobby from its bundle on the composed client: the rank text and dan emblem, the matching and
// match-found countdowns (a timed-out match leaves the record alone), the friends' invitation cool-downs that
// follow real time, the five-friend bound, and the UI lock released when the opponent's assets fail to prepare.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../ui/window/WindowFixture.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/GameObject.h"
#include "features/battleui/Window_PVP.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/PacketObject.h"
#include "net/messages/Catalogue.h"

namespace {

using battleui::Window_PVP;
using level::battle::Module_Match;
using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;
using State = Window_PVP::State;

std::string ReadData(const std::string& file) {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/data/bundles/data/" + file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::shared_ptr<net::PMatchInfo> Player(uint64_t id, const std::string& name, uint16_t weapon = 0) {
    auto p = net::PacketObject::Create<net::PMatchInfo>();
    p->roleId = id;
    p->roleName = name;
    p->level = 12;
    p->pvpTimes = 4;
    p->pvpWinTimes = 1;
    p->fashion = net::PacketObject::Create<net::PFashion>();
    p->fashion->weapon = weapon;
    return p;
}

class PvpLobbyTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                        ReadData("config_configtexts.xml")),
             std::make_shared<engine::ConfigTableAsset>("config_pvplolinfos", "PvpLolInfo",
                                                        ReadData("config_pvplolinfos.xml")),
             std::make_shared<engine::ConfigTableAsset>("config_propiteminfos", "PropItemInfo",
                                                        ReadData("config_propiteminfos.xml"))});
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleName = "tester";
        role->role->level = 9;
        role->role->pvpTimes = 3;
        role->role->pvpWinTimes = 2;
        player::Module_Player::instance()->_Packet_999(*role);
    }
    void TearDown() override {
        level::battle::RoomServices::friendList.Reset();
        WindowTest::TearDown();
    }
    std::shared_ptr<Window_PVP> Open(OpenWhichPvP kind) {
        Module_PVP::instance()->opType = kind;
        auto w = OpenAndWait<Window_PVP>(Window_PVP::kName);
        Settle();
        return w;
    }
    static void Found(std::vector<std::shared_ptr<net::PMatchInfo>> players) {
        net::ScMatchInfo info;
        info.infoList = std::move(players);
        Module_Match::instance()->_Packet(info);
    }
    static void MatchingStarted(uint16_t estimated) {
        net::ScMatchSingle m;
        m.result = 0;
        m.estimated = estimated;
        Module_Match::instance()->_Packet(m);
    }
    static const net::PRoleInfo& Role() { return *player::Module_Player::instance()->roleInfo(); }
    static uint64_t OwnId() { return player::Module_Player::instance()->id_(); }
};

TEST_F(PvpLobbyTest, RankTextAndDanOfAScore) {
    struct Case {
        uint16_t rank;
        bool inMain;
        std::string shown;
    } cases[] = {{0, true, "Rank 1000+"},    {1, true, "Rank 1"},         {100, true, "Rank 100"},
                 {100, false, "100"},        {101, true, "Rank 100+"},    {345, false, "Rank 300+"},
                 {1000, true, "Rank 1000+"}, {65535, true, "Rank 60000+"}};
    for (const auto& c : cases) EXPECT_EQ(Window_PVP::SetTargetRank(c.rank, c.inMain), c.shown) << c.rank;

    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->allPvpLolInfo.size(), 5u);
    // The tiers end at 1000, 1300, 1600, 2000, 2500.
    for (auto [score, dan] :
         std::vector<std::pair<uint32_t, int32_t>>{{0, 1}, {999, 1}, {1000, 2}, {2499, 5}, {2500, 5}, {90000, 5}})
        EXPECT_EQ(w->DanOfScore(score), dan) << score;
    w->RefreshEnemyLogo(1300);
    ASSERT_EQ(w->enemySide.logos->childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->enemySide.logos->GetChild(i)->activeSelf(), i == 2) << i;
    EXPECT_EQ(Window_PVP::WinRate(0, 0), "0 %");
    EXPECT_EQ(w->mine.matches->text(), "Matches: 3");
    EXPECT_EQ(w->mine.name->text(), "tester");
    EXPECT_EQ(w->mine.level->text(), "LV:9");
}

TEST_F(PvpLobbyTest, MatchingCountsDownAtFourFifthsAndAFoundMatchThatTimesOutLeavesTheRecord) {
    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->state, State::Normal);
    EXPECT_TRUE(w->freePanel->activeSelf());
    MatchingStarted(10);
    EXPECT_EQ(w->state, State::Matching);
    EXPECT_TRUE(w->timerFrame->activeSelf());
    EXPECT_FALSE(w->freePanel->activeSelf());
    // 10 counted at 0.8 a second falls below 1 after 11.25 s.
    Frames(220);
    EXPECT_EQ(w->state, State::Matching);
    Frames(10);
    EXPECT_EQ(w->state, State::Normal);

    // An opponent found: the match-found arrangement, then the countdown ends with no room loading.
    Found({Player(OwnId(), "tester"), Player(77, "rival")});
    EXPECT_EQ(w->state, State::MatchSuccess);
    EXPECT_TRUE(w->enemySide.root->activeSelf());
    EXPECT_EQ(w->enemySide.name->text(), "rival");
    EXPECT_EQ(w->enemySide.matches->text(), "Matches: 4");
    // Matching started again meanwhile changes nothing.
    MatchingStarted(30);
    EXPECT_EQ(w->state, State::MatchSuccess);
    Frames(150);
    EXPECT_EQ(w->state, State::Normal);
    EXPECT_EQ(Role().pvpTimes, 3u);
    EXPECT_EQ(Role().pvpWinTimes, 2u);
    EXPECT_TRUE(w->freePanel->activeSelf());
}

TEST_F(PvpLobbyTest, AFriendMatchWithNoAnswerFallsBackToFreeMatching) {
    auto w = Open(OpenWhichPvP::FriendPvP);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->state, State::Matching);
    EXPECT_TRUE(w->Is_Filed);
    // The wait started when the lobby showed, a few fade frames ago; counted from 15 again here.
    EXPECT_LE(w->timeForCountDown, 15.0f);
    w->timeForCountDown = 15.0f;
    // 15 at 0.8 a second falls below 1 after 17.5 s; the attempt ends and the lobby serves free matches.
    Frames(345);
    EXPECT_EQ(w->state, State::Matching);
    Frames(10);
    EXPECT_FALSE(w->Is_Filed);
    EXPECT_EQ(Module_PVP::instance()->opType, OpenWhichPvP::FreePvP);
    EXPECT_TRUE(w->freePanel->activeSelf());
}

TEST_F(PvpLobbyTest, InvitationCoolDownsFollowRealTimeAndTheBoundIsFive) {
    // The friend module is not built: its list stands in.
    std::vector<std::shared_ptr<net::PPlayerInfo>> friends;
    for (uint64_t id = 1; id <= 6; ++id) {
        auto f = net::PacketObject::Create<net::PPlayerInfo>();
        f->roleId = id;
        f->name = "friend" + std::to_string(id);
        f->state = 1;
        friends.push_back(f);
    }
    level::battle::RoomServices::friendList.Set([&friends] { return friends; });
    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    w->OpenInvitePanel();
    auto m = Module_Match::instance();
    ASSERT_EQ(w->friendRows().size(), 6u);
    m->m_remainTime[1] = 50;
    m->m_remainTime[2] = 1;
    w->RefreshFriendRows();
    auto remain = [&](size_t row) { return w->friendRows()[row]->Find("remain")->GetComponent<engine::Text>(); };
    auto button = [&](size_t row) { return w->friendRows()[row]->GetComponent<engine::Button>(); };
    EXPECT_EQ(remain(0)->text(), "Invite again in 50 s");
    EXPECT_FALSE(button(0)->interactable());
    // 9.3 s in frames of 0.3 s: nine whole seconds, not one second per 1.2 s.
    Frames(31, 0.3f);
    EXPECT_EQ(m->m_remainTime[1], 41);
    EXPECT_EQ(remain(0)->text(), "Invite again in 41 s");
    EXPECT_FALSE(remain(1)->gameObject()->activeSelf());
    EXPECT_TRUE(button(1)->interactable());

    // Ticking six and sending: the bound's toast, nothing sent.
    EXPECT_FALSE(w->inviteBtn->interactable());
    for (size_t i = 0; i < 6; ++i) w->FriendClick(w->friendRows()[i], m->m_friendOnline[i]);
    EXPECT_EQ(m->m_invateCheck.size(), 6u);
    Frames(1);
    EXPECT_TRUE(w->inviteBtn->interactable());
    w->Oncheckfried();
    EXPECT_EQ(w->state, State::Normal);
    EXPECT_EQ(m->m_invateCheck.size(), 6u);
    // Five: the invitations go out and the lobby waits for the friends.
    w->FriendClick(w->friendRows()[5], m->m_friendOnline[5]);
    w->Oncheckfried();
    EXPECT_EQ(w->state, State::Matching);
    EXPECT_TRUE(w->Is_Filed);
    EXPECT_TRUE(m->m_invateCheck.empty());
}

TEST_F(PvpLobbyTest, AFailedPreparationOfTheOpponentReleasesTheLock) {
    LoadLevel("level_lobbytest", "map_lobbytest");
    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    // A weapon with an item record but no assets to prepare.
    Found({Player(OwnId(), "tester"), Player(77, "rival", 1)});
    EXPECT_EQ(w->state, State::MatchSuccess);
    EXPECT_TRUE(Until([] { return !global::Module_Global::isLocked(); }));
    Frames(20);
    EXPECT_FALSE(global::Module_Global::isLocked());
    EXPECT_FALSE(w->enemy);
}

}  // namespace
