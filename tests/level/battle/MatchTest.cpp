// PVP matching, friend invitations with their cool-down, and the PVP standing.
#include <gtest/gtest.h>

#include <cstdio>

#include "BattleFixture.h"
#include "OwnRole.h"
#include "boot/GeneralConfigInfo.h"
#include "core/EventManager.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "level/battle/Module_Team.h"
#include "net/Session.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group13_World.h"
#include "util/TimeDate.h"

namespace {

using namespace level::battle;

// Hands server answers straight to the match, PVP and team modules and checks the events, toasts,
// log lines and fields that result. SetUp fetches the match module, sets the own role and starts
// recording two toast groups, and packets built with Make are destroyed in TearDown. Toasts appear
// after a frame has run, so the tests read them through Shown, which also empties the list for the
// next check.
class MatchTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        match = Module_Match::instance();
        ASSERT_TRUE(match);
        // The own role is 7. Tests put roleId 7 into match and ranking lists and expect the module
        // to recognise that entry as the local player.
        testsupport::OwnRole(1, 7);
        toasts = RecordToasts({219, 223});
    }
    template <class T>
    std::shared_ptr<T> Make() {
        auto m = net::PacketObject::Create<T>();
        made.push_back(m);
        return m;
    }
    void TearDown() override {
        for (auto& m : made) m->Destroy();
        made.clear();
        match.reset();
        BattleTest::TearDown();
    }
    // Subtracts in epoch seconds, so that going back across midnight or a month's end gives a
    // valid date. The text has the form in which the cool-down test stores invitation times.
    static std::string Stamp(int64_t secondsAgo) {
        const auto t = util::TimeFunctions::FromEpochSeconds(
            util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime()) - secondsAgo);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        return text;
    }

    std::shared_ptr<Module_Match> match;
    // The overlay's toasts, taken after a frame has run.
    std::vector<std::string> Shown() {
        NextFrame();
        // Hands over the recorded toasts and leaves the shared list empty but in place, so
        // recording goes on and the next call returns just the newer ones.
        return std::exchange(*toasts, {});
    }
    std::shared_ptr<std::vector<std::string>> toasts;
    std::vector<std::shared_ptr<net::PacketObject>> made;
};

TEST_F(MatchTest, MatchingAnswersBecomeEventsAndRankedRefusalsToasts) {
    auto events = RecordEvents<Module_Match>();
    // For results 1 and 4 the second number of the toast is the result plus 32: 33 and 36. Result
    // 5 also fails the match but shows no toast.
    const struct {
        int8_t result;
        const char* event;
        std::vector<std::string> toast;
    } cases[] = {{0, "EventMatchSuccessed", {}},
                 {1, "EventMatchFailed", {"219:33"}},
                 {4, "EventMatchFailed", {"219:36"}},
                 {5, "EventMatchFailed", {}}};
    for (const auto& c : cases) {
        events->clear();
        // Throws away toasts left from the case before, so that they are not counted for this one.
        Shown();
        auto p = Make<net::ScMatchPvprank>();
        p->result = c.result;
        p->estimated = 12;
        match->_Packet(*p);
        ASSERT_EQ(Names(*events), std::vector<std::string>{c.event}) << int{c.result};
        EXPECT_EQ(Shown(), c.toast) << int{c.result};
    }

    // A match found: the players, the own index, the PVP room connected; the room key stays out of the log.
    auto info = Make<net::ScMatchInfo>();
    info->timeLimit = 60000;
    // The order matters: a player's index is the position in this list, so role 3 gets 0 and the
    // own role 7 gets 1.
    for (uint64_t role : {3, 7}) {
        auto p = net::PacketObject::Create<net::PMatchInfo>();
        p->roleId = role;
        info->infoList.push_back(p);
    }
    info->room = net::PacketObject::Create<net::PRoomInfo>();
    info->room->room_key = 987654321;
    info->room->host = "127.0.0.1";
    info->room->port = 1;
    match->_Packet(*info);
    EXPECT_EQ(match->playerIndex(), 1);
    EXPECT_EQ(match->timeLimit, 60000);
    EXPECT_EQ(match->GetPlayerIndex(3), 0);
    // An unknown role gives 255, not -1. In GetPlayer, -1 asks for the own player, which here is
    // role 7.
    EXPECT_EQ(match->GetPlayerIndex(99), 255);
    EXPECT_EQ(match->GetPlayer(-1)->roleId, 7u);
    EXPECT_FALSE(match->GetPlayer(2)) << "out of range gives none";
    EXPECT_EQ(Module_PVP::instance()->room().room_key, 987654321u);
    // The battle room takes its size from the number of matched players, and that size decides
    // which input slots are accepted.
    EXPECT_EQ(battle->roomSize(), 2);
    for (const auto& line : log) EXPECT_EQ(line.find("987654321"), std::string::npos) << line;
    EXPECT_TRUE(Logged("Match info: isRobot: False, timeLimit: 60000, players: 2, room: [127.0.0.1:1, ***]"));

    auto cancel = Make<net::ScMatchCancel>();
    // Cancelling drops the player list, so even the request for the own player finds none.
    match->_Packet(*cancel);
    EXPECT_FALSE(match->players());
    EXPECT_FALSE(match->GetPlayer(-1));
}

TEST_F(MatchTest, AnInvitationBatchEndsOnceAfterTheLastRefusal) {
    auto events = RecordEvents<Module_Match>();
    // The batch counts its open invitations in playerfriend, starting at 3. ScRefuseInvite takes
    // one off, and of the two ScMatchInvite results sent below just one counts as a refusal, which
    // leaves 1.
    match->FriendFree({11, 12, 13});
    EXPECT_FALSE(match->isbaning);
    EXPECT_EQ(match->playerfriend, 3);
    auto refuse = Make<net::ScRefuseInvite>();
    auto busy = Make<net::ScMatchInvite>();
    busy->result = 2;
    auto other = Make<net::ScMatchInvite>();
    other->result = 1;
    match->_Packet(*refuse);
    match->_Packet(*other);
    match->_Packet(*busy);
    EXPECT_EQ(Names(*events), std::vector<std::string>{"EventInvationSend"}) << "two of three answered";
    // The first of these brings the count to 0, which sends the failure event and sets isbaning.
    // The second must neither send the event again nor take the count below 0.
    match->_Packet(*refuse);
    match->_Packet(*refuse);
    EXPECT_EQ(Names(*events), (std::vector<std::string>{"EventInvationSend", "EventInvationFailed"}));
    EXPECT_TRUE(match->isbaning);
    EXPECT_EQ(match->playerfriend, 0) << "a refusal outside a batch counts nothing";

    events->clear();
    // An empty batch has nobody to wait for, so it is sent and ends as failed within the same
    // call.
    match->FriendFree({});
    EXPECT_EQ(Names(*events), (std::vector<std::string>{"EventInvationSend", "EventInvationFailed"}));
}

TEST_F(MatchTest, TheInvitationCoolDown) {
    boot::GeneralConfigInfo::defaultConfig()->invateInterval = 60;
    auto& store = engine::KeyValueStore::Shared();
    EXPECT_EQ(match->CanInvation(1), 0) << "never invited";
    // The last invitation is stored under "invation" plus the role ID, so friends cool down
    // separately. 25 hours are far beyond the interval of 60 seconds, and the check accepts zero
    // as well as a negative rest.
    store.SetString("invation2", Stamp(25 * 3600));
    EXPECT_LT(match->CanInvation(2), 1);
    store.SetString("invation3", Stamp(10));
    // 60 - 10 leaves 50 seconds. The tolerance of 1 allows for the clock moving on between the
    // stamp and the call.
    EXPECT_NEAR(match->CanInvation(3), 50, 1);
    store.SetString("invation4", "yesterday");
    EXPECT_EQ(match->CanInvation(4), 0) << "an unreadable time is no cool-down";
    match->FriendFree({5});
    EXPECT_NEAR(match->CanInvation(5), 60, 1) << "an invitation starts the cool-down";
}

TEST_F(MatchTest, TheStandingAndTheRanking) {
    auto events = RecordEvents<Module_Match>();
    auto dan = Make<net::ScRoleRankDan>();
    dan->danLv = 3;
    match->_Packet(*dan);
    EXPECT_FALSE(match->rankInfo()) << "dropped before any ranking answer";

    auto info = Make<net::ScWorldRankInfo>();
    info->rank = 40;
    info->danLv = 3;
    // The ranks arrive unsorted as 5, 2, 9 and must come out as 2, 5, 9. The entry with rank 9
    // belongs to the own role 7.
    for (uint16_t r : {5, 2, 9}) {
        auto p = net::PacketObject::Create<net::PRank>();
        p->rank = r;
        p->roleId = r == 9 ? 7 : r;
        info->ranks.push_back(p);
    }
    match->_Packet(*info);
    ASSERT_EQ(match->detailRanking().size(), 3u);
    EXPECT_EQ(match->detailRanking()[0]->rank, 2);
    EXPECT_EQ(match->detailRanking()[2]->rank, 9);
    EXPECT_EQ(Names(*events), std::vector<std::string>{"EventDetailRankingForRequest"});

    auto empty = Make<net::ScWorldRankUpdate>();
    match->_Packet(*empty);
    EXPECT_EQ(match->detailRanking().size(), 3u);
    // The own standing is the 40 given by the answer itself, not the 9 in the list, and an empty
    // update changes neither.
    EXPECT_EQ(match->rankInfo()->rank, 40);
    auto update = Make<net::ScWorldRankUpdate>();
    auto own = net::PacketObject::Create<net::PRank>();
    own->rank = 8;
    own->roleId = 7;
    update->ranks.push_back(own);
    // An update that contains the own role moves the standing from 40 to 8.
    match->_Packet(*update);
    EXPECT_EQ(match->rankInfo()->rank, 8);

    // The ranking answer has set the level to 3, so the same packet that was dropped earlier now
    // counts, but as no rise. Sending it again with 4 is a rise.
    match->_Packet(*dan);
    EXPECT_FALSE(match->isUpDanlv) << "the same dan level";
    dan->danLv = 4;
    match->_Packet(*dan);
    EXPECT_TRUE(match->isUpDanlv);
    match->CreatTestForRanking();
    ASSERT_EQ(match->detailRanking().size(), 100u);
    EXPECT_EQ(match->rankInfo()->score, 1600u);
    for (const auto& r : match->detailRanking()) EXPECT_TRUE(r->danLv >= 1 && r->danLv <= 8) << int{r->danLv};
    match->OnGameDataReset();
    EXPECT_FALSE(match->rankInfo());
    EXPECT_TRUE(match->detailRanking().empty());
}

TEST_F(MatchTest, TheLobbyEntryAndTheTeamsQuitRules) {
    // The lobby itself opens in the lobby's tests; the server has named no ranked hours here.
    auto pvp = Module_PVP::instance();
    // The refused entry still records which mode was asked for; the toast is what tells the player
    // that it did not open.
    pvp->Enter(OpenWhichPvP::LolPvP);
    EXPECT_EQ(pvp->opType, OpenWhichPvP::LolPvP);
    EXPECT_EQ(Shown(), std::vector<std::string>{"223:13"}) << "outside the ranked hours";

    auto team = Module_Team::instance();
    std::vector<std::string> messages;  // the overlay's messages
    core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              this, &messages, [&](core::ModuleEventOf<global::Module_Global>& e) {
                                                  messages.push_back(std::any_cast<std::string>(e.param1));
                                              }));
    // This flag holds back QuitTeam(false) with a message. QuitTeam(true) is not stopped by it, so
    // the number of messages stays at 1.
    team->allowQuit = false;
    team->QuitTeam(false);
    EXPECT_EQ(messages, std::vector<std::string>{"当前队伍不允许主动离队"});
    team->QuitTeam(true);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(team->IsOnlineMember(12345)) << "outside team mode every role counts as online";
    EXPECT_FALSE(team->GetMember(-1)) << "no members";
    EXPECT_EQ(team->GetMemberIndex(1), -1);
}

TEST_F(MatchTest, SharedRoomsListenForTheGameConnectionsLossOnce) {
    auto game = net::Session::instance();
    // The game session gets the host and port that the room names below. This match is what makes
    // Connect share the session and open no connection of its own.
    game->UpdateServer("127.0.0.1", 4100);
    auto pvp = Module_PVP::instance();
    auto events = RecordEvents<Module_PVP>();
    net::PRoomInfo room;
    room.host = "127.0.0.1";
    room.port = 4100;
    room.room_key = 5;
    // Other modules listen too (the login module returns to login on a loss, the chat rides on the session): the
    // rooms add one listener between them.
    const std::size_t others = game->Listeners("OnSessionLostConnection").size();
    pvp->Connect(&room);
    pvp->Connect(&room);
    EXPECT_TRUE(pvp->useGameSession());
    EXPECT_EQ(game->Listeners("OnSessionLostConnection").size(), others + 1) << "two shared rooms in a row";
    EXPECT_FALSE(pvp->connecting()) << "no second connection";
    EXPECT_TRUE(Logged("Stream connected to server [127.0.0.1:4100], use game session: True"));

    // Updates are switched off first, so that finding them on afterwards proves that the loss
    // handling switched them on again.
    core::ObjectManager::enableUpdate(false);
    game->DispatchEvent("OnSessionLostConnection");
    EXPECT_TRUE(core::ObjectManager::enableUpdate()) << "the shared connection's loss ends the room";
    EXPECT_EQ(Names(*events), std::vector<std::string>{"EventPVPRoomLostConnection"});
    EXPECT_FALSE(pvp->useGameSession());
    EXPECT_EQ(game->Listeners("OnSessionLostConnection").size(), others) << "the other modules' listeners only";

    room.port = 4101;
    pvp->Connect(&room);
    EXPECT_FALSE(pvp->useGameSession()) << "the same host on another port has a connection of its own";
    EXPECT_TRUE(pvp->connecting());
    pvp->Disconnect();
    // A null room is logged and otherwise ignored, so callers get no exception.
    pvp->Connect(nullptr);
    EXPECT_TRUE(Logged("Stream::Connect: Invalid room!"));
}

}  // namespace
