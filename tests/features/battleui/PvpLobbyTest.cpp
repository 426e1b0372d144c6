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
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/LogicObject.h"
#include "core/ModuleEvent.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "features/battleui/Window_PVP.h"
#include "features/bordlands/RankingItem.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/PacketObject.h"
#include "net/messages/Catalogue.h"
#include "net/messages/Group05_System.h"
#include "util/TextLookup.h"
#include "features/guide/BaseRestrain.h"
#include "ui/UIDynamicImage.h"

namespace {

using battleui::Window_PVP;
using level::battle::Module_Match;
using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;
using State = Window_PVP::State;

using windowtest::ReadData;

// Drives the PVP lobby window through packets handed straight to the modules' handlers. The
// fixture builds the game, modules, tables and a player with 3 matches and 2 wins; a test then
// opens the lobby in one mode, feeds it a match or matching answer, steps frames and reads the
// window's state, texts and visibility. The match modules, the player module and the friend-list
// hook are shared by window and test, so a test changes them directly and looks for the effect in
// the window. Modules must exist before a packet, and the mode must be set before the window
// opens.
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
    // The role packet goes last because its handler is a method of the player module, which
    // CreateModules has to build first. Its 3 matches, 2 wins, level 9 and name are what the tests
    // read back as the player's own side.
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
    // The invitation test gives this hook a function that refers to a list local to that test, so
    // the hook is emptied here and cannot be called after the list is gone.
    void TearDown() override {
        level::battle::RoomServices::friendList.Reset();
        WindowTest::TearDown();
    }
    // The mode is written first because the lobby acts on it while opening: FriendPvP has it
    // waiting at once, FreePvP leaves it in Normal. Settle runs frames, so part of a countdown may
    // be used up on return.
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
    // Above 100 the expected text keeps the leading digit and turns the others to zeros: 345 gives
    // 300+, 65535 gives 60000+. With inMain false an exact rank loses the word Rank, so 100 is
    // just 100, but the rounded form keeps it.
    for (const auto& c : cases) EXPECT_EQ(Window_PVP::SetTargetRank(c.rank, c.inMain), c.shown) << c.rank;

    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    // The dans expected below rest on these five rows. A score equal to a tier's end belongs to
    // the next dan, so 999 is dan 1 and 1000 is dan 2, while 2500 and above stay at 5 for want of
    // a sixth.
    ASSERT_EQ(w->allPvpLolInfo.size(), 5u);
    // The tiers end at 1000, 1300, 1600, 2000, 2500.
    for (auto [score, dan] :
         std::vector<std::pair<uint32_t, int32_t>>{{0, 1}, {999, 1}, {1000, 2}, {2499, 5}, {2500, 5}, {90000, 5}})
        EXPECT_EQ(w->DanOfScore(score), dan) << score;
    // 1300 is the end of the second tier and so counts as dan 3; the logo children run from 0,
    // which makes child 2 the one that is on.
    w->RefreshEnemyLogo(1300);
    ASSERT_EQ(w->enemySide.logos->childCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w->enemySide.logos->GetChild(i)->activeSelf(), i == 2) << i;
    // With no matches played the rate must come out as 0 and not divide by zero.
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
    EXPECT_FALSE(w->gameObject()->Find("panel_loading/timer/note")->activeSelf()) << "nobody was invited";
    // 10 counted at 0.8 a second falls below 1 after 11.25 s.
    Frames(220);
    // At 0.05 s a frame, 220 frames are 11 s and leave 10 - 8.8 = 1.2 on the counter; ten more
    // make 11.5 s and leave 0.8. The end has to fall between the two checks, and a countdown at
    // one per second would already fail the first.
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
    // These are still the counts SetUp sent: a match that was found but not fought is neither a
    // match played nor a win.
    EXPECT_EQ(Role().pvpTimes, 3u);
    EXPECT_EQ(Role().pvpWinTimes, 2u);
    EXPECT_TRUE(w->freePanel->activeSelf());
}

// Opening in friend mode starts the wait without any packet. When it runs out, the same window
// drops Is_Filed and turns to free matching instead of closing, and the mode kept in Module_PVP
// changes with it.
TEST_F(PvpLobbyTest, AFriendMatchWithNoAnswerFallsBackToFreeMatching) {
    auto w = Open(OpenWhichPvP::FriendPvP);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->state, State::Matching);
    EXPECT_TRUE(w->Is_Filed);
    EXPECT_TRUE(w->gameObject()->Find("panel_loading/timer/note")->activeSelf()) << "the friends were invited";
    // The wait started when the lobby showed, a few fade frames ago; counted from 15 again here.
    EXPECT_LE(w->timeForCountDown, 15.0f);
    w->timeForCountDown = 15.0f;
    // 15 at 0.8 a second falls below 1 after 17.5 s; the attempt ends and the lobby serves free matches.
    Frames(345);
    // 345 frames of 0.05 s are 17.25 s, which leaves 15 - 13.8 = 1.2; the next ten reach 17.75 s
    // and leave 0.8. Bounds this tight work only because the counter was set back to 15 just
    // before.
    EXPECT_EQ(w->state, State::Matching);
    Frames(10);
    EXPECT_FALSE(w->Is_Filed);
    EXPECT_EQ(Module_PVP::instance()->opType, OpenWhichPvP::FreePvP);
    EXPECT_TRUE(w->freePanel->activeSelf());
}

// Uses six friends, one more than an invitation may carry. IDs start at 1 and rows at 0, so
// m_remainTime[1] belongs to row 0 and m_remainTime[2] to row 1.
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
    // The 0.3 s beyond nine seconds takes nothing off, so 50 becomes 41. Friend 2 had a single
    // second left and has run out, which hides its text and gives its button back.
    EXPECT_EQ(m->m_remainTime[1], 41);
    EXPECT_EQ(remain(0)->text(), "Invite again in 41 s");
    EXPECT_FALSE(remain(1)->gameObject()->activeSelf());
    EXPECT_TRUE(button(1)->interactable());

    // Ticking six and sending: the bound's toast, nothing sent.
    EXPECT_FALSE(w->inviteBtn->interactable());
    // FriendClick is called directly and not through the row's button, so friend 1 is ticked too
    // although 41 s of its cool-down remain. All six stay ticked: the limit of five is applied
    // when sending, not here.
    for (size_t i = 0; i < 6; ++i) w->FriendClick(w->friendRows()[i], m->m_friendOnline[i]);
    EXPECT_EQ(m->m_invateCheck.size(), 6u);
    Frames(1);
    EXPECT_TRUE(w->inviteBtn->interactable());
    // Six are refused as a whole: the state stays Normal and the ticks are kept, so one can be
    // taken off and the rest sent.
    w->Oncheckfried();
    EXPECT_EQ(w->state, State::Normal);
    EXPECT_EQ(m->m_invateCheck.size(), 6u);
    // Five: the invitations go out and the lobby waits for the friends.
    w->FriendClick(w->friendRows()[5], m->m_friendOnline[5]);
    // The click just before was the second on row 5, which takes its tick off and leaves five.
    // Sending uses the ticks up and brings the lobby to the state that opening in friend mode
    // starts in.
    w->Oncheckfried();
    EXPECT_EQ(w->state, State::Matching);
    EXPECT_TRUE(w->Is_Filed);
    EXPECT_TRUE(w->gameObject()->Find("panel_loading/timer/note")->activeSelf()) << "the friends were invited";
    EXPECT_TRUE(m->m_invateCheck.empty());
}

TEST_F(PvpLobbyTest, AFailedPreparationOfTheOpponentReleasesTheLock) {
    LoadLevel("level_lobbytest", "map_lobbytest");
    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    // A weapon with an item record but no assets to prepare.
    Found({Player(OwnId(), "tester"), Player(77, "rival", 1)});
    EXPECT_EQ(w->state, State::MatchSuccess);
    // The release may come some frames after the match is shown, so the test waits for it, then
    // runs 20 frames more to see that the lock does not come back.
    EXPECT_TRUE(Until([] { return !global::Module_Global::isLocked(); }));
    Frames(20);
    EXPECT_FALSE(global::Module_Global::isLocked());
    EXPECT_FALSE(w->enemy);
}

// The world ranking's rows: the medal of ranks 1 to 3 alone, the marker with its number from rank 4 on, nothing
// for rank 0, the one tier icon of the dan (none for dan 0), and the row's texts; a row keeps its one widget.
TEST_F(PvpLobbyTest, RankingRowsShowTheirMedalOrNumberAndTheirTier) {
    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    struct Case {
        uint16_t rank;
        uint8_t dan;
        std::vector<bool> markers;  // first, second, third, other
        std::string number;         // the other marker's number; empty: not written
    } cases[] = {{2, 3, {false, true, false, false}, ""},
                 {7, 1, {false, false, false, true}, "7"},
                 {4, 5, {false, false, false, true}, "4"},
                 {0, 0, {false, false, false, false}, ""}};
    std::vector<std::shared_ptr<net::PRank>> ranks;
    for (const auto& c : cases) {
        auto r = net::PacketObject::Create<net::PRank>();
        r->rank = c.rank;
        r->danLv = c.dan;
        r->name = "p" + std::to_string(c.rank);
        r->score = 100u * c.rank;
        r->guild = "g" + std::to_string(c.rank);
        ranks.push_back(r);
    }
    // The rows are the list's copies of its row template, in order.
    const auto rows = [&w] {
        // Collected afresh at each call, leaving out the template, which sits under the same
        // parent. Without a list the result is empty, so the size check ends the test before a row
        // is touched.
        std::vector<std::shared_ptr<engine::GameObject>> out;
        const auto list = w->rankList ? w->rankList->transform() : nullptr;
        for (int i = 0; list && i < list->childCount(); ++i)
            if (const auto go = list->GetChild(i)->gameObject(); go != w->rankRowTemp) out.push_back(go);
        return out;
    };
    w->RankingState(ranks);
    ASSERT_EQ(rows().size(), std::size(cases));
    const char* markers[] = {"rankingNumber/first", "rankingNumber/second", "rankingNumber/third",
                             "rankingNumber/other"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto row = rows()[i];
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        ASSERT_TRUE(row->GetComponent<bordlands::RankingItem>());
        for (std::size_t j = 0; j < 4; ++j) EXPECT_EQ(row->Find(markers[j])->activeSelf(), c.markers[j]) << j;
        // For ranks 2 and 0 the number object is still found, but its text is empty because their
        // rows do not use that marker.
        EXPECT_EQ(row->Find("rankingNumber/other/number")->GetComponent<engine::Text>()->text(), c.number);
        const auto tiers = row->Find("level_icon")->transform();
        ASSERT_EQ(tiers->childCount(), 5);
        // Icons run from 0 and dans from 1, so dan 3 lights child 2; for dan 0 no k gives k + 1 ==
        // 0 and none is lit.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(tiers->GetChild(k)->gameObject()->activeSelf(), k + 1 == c.dan) << k;
        EXPECT_EQ(row->Find("name_text")->GetComponent<engine::Text>()->text(), "p" + std::to_string(c.rank));
        EXPECT_EQ(row->Find("integral_text")->GetComponent<engine::Text>()->text(), std::to_string(100u * c.rank));
        EXPECT_EQ(row->Find("union_text")->GetComponent<engine::Text>()->text(), "g" + std::to_string(c.rank));
    }
    // Filled again, a row reuses its widget.
    const auto first = rows()[0]->GetComponent<bordlands::RankingItem>();
    w->RankingState(ranks);
    EXPECT_EQ(rows()[0]->GetComponent<bordlands::RankingItem>(), first);
}

// Ranked matching opens the lobby only within the hours the server names; free matching at any time.
TEST_F(PvpLobbyTest, TheRankedLobbyOpensOnlyInTheServersRankedHours) {
    std::vector<std::string> toasts;
    using Shown = core::ModuleEventOf<global::Module_Global>;
    core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                          core::Handler::BindEvent<Shown>(this, &toasts, [&](Shown& e) {
                                              // The pointer form of any_cast gives null instead of
                                              // throwing when the parameter holds another type, so
                                              // such messages are passed over.
                                              if (auto* text = std::any_cast<std::string>(&e.param1))
                                                  toasts.push_back(*text);
                                          }));
    const auto lobby = [] { return ui::Window::GetOpenedWindow<Window_PVP>(); };
    auto pvp = Module_PVP::instance();
    pvp->Enter(OpenWhichPvP::LolPvP);
    // No hours have been sent yet, which counts as closed. The frames give a lobby that opened
    // after all the time to show.
    Frames(2);
    EXPECT_FALSE(lobby());
    EXPECT_EQ(toasts, std::vector<std::string>{util::TextLookupFunctions::GetString(223, 13)});

    pvp->Enter(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(Until([&] { return lobby() != nullptr; }));
    // The lobby of the free match is destroyed so that the wait below can only be met by a new
    // one.
    ui::Window::DestroyWindows();

    net::ScSystemSetting system;
    // The bounds are seconds of the day, up to 24 × 3600 - 1 = 86399, so the result does not
    // depend on the hour the test runs.
    system.rankPvpTimes = {0, 86399};  // all day
    global::Module_Global::instance()->_Packet(system);
    pvp->Enter(OpenWhichPvP::LolPvP);
    ASSERT_TRUE(Until([&] { return lobby() != nullptr; }));
    EXPECT_EQ(pvp->opType, OpenWhichPvP::LolPvP);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(PvpLobbyTest, TheLobbysLabelsBackgroundsAndDanRewardCellsShowTheirTextsPicturesAndItems) {
    auto w = Open(OpenWhichPvP::FreePvP);
    ASSERT_TRUE(w);
    const auto root = w->gameObject();
    const auto text = [&root](const char* path) {
        auto go = root->Find(path);
        auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<missing>");
    };
    const std::pair<const char*, int32_t> labels[] = {
        {"panel_loading/free/fast/Text", 0},
        {"panel_loading/timer/note", 7},
        {"panel_loading/buttons/dan/Text", 10},
        {"panel_settlement/title", 10},
        {"panel_loading/buttons/ranking/Text", 14},
        {"panel_loading/free/invite_panel/title", 19},
        {"panel_settlement/mine/score_caption", 21},
        {"panel_ranking/heads/guild", 28},
        {"panel_loading/timer/friend_cancel/Text", 40},
    };
    for (const auto& [path, index] : labels) {
        const auto want = util::TextLookupFunctions::GetString(219, index);
        // Checked first because an empty text or a dash from the lookup would match a label that
        // was never filled.
        EXPECT_FALSE(want.empty() || want == "-") << path;
        EXPECT_EQ(text(path), want) << path;
    }
    // The side pictures follow the classes.
    const auto picture = [](const std::shared_ptr<engine::GameObject>& side) {
        auto image = side ? side->GetComponent<ui::UIDynamicImage>() : nullptr;
        return image ? image->image() : std::string();
    };
    EXPECT_EQ(picture(w->mine.root), "ui_pvp_left" + std::to_string(player::Module_Player::instance()->proto()) + "bg");
    // OwnId() + 1 cannot equal the own ID, so this entry becomes the enemy, and its class 2 must
    // turn up in the picture's name.
    auto rival = Player(OwnId() + 1, "rival");
    rival->roleProto = 2;
    Found({Player(OwnId(), "tester"), rival});
    EXPECT_EQ(picture(w->enemySide.root), "ui_pvp_right2bg");

    // Each dan's reward row shows its items (gold, 500 of it, for the first dan).
    ASSERT_FALSE(w->rewardRows().empty());
    auto grid = w->rewardRows().front()->Find("j_frame/grid");
    ASSERT_TRUE(grid && grid->childCount() > 0);
    auto cell = grid->GetChild(0);
    auto tag = cell->GetComponent<guide::BaseRestrain>();
    ASSERT_TRUE(tag) << "the cell carries its item";
    EXPECT_EQ(tag->restrainId(), 1);
    EXPECT_EQ(cell->Find("Text")->GetComponent<engine::Text>()->text(), "500");
}

}  // namespace
