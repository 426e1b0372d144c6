// The development server's team rooms with two connected players: matching pairs them, a member's leaving and an
// invitation change the room, claims for another role are refused, the captain's start announces the room on the
// game connection, and the entries bought stop at the limit. The started room is a live run on the server's frame
// clock: every slot's word in every frame, transports and story steps for all, and the members' claims judged.
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>

#include "FreshProcess.h"
#include "GamePlayer.h"
#include "ServedGame.h"
#include "StepUntil.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "net/Packet.h"
#include "net/FrameCutter.h"
#include "devserver/TeamRuns.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using devservertest::Player;

std::vector<uint64_t> Members(const net::ScTeamPveMatchSuccess& m) {
    std::vector<uint64_t> ids;
    for (const auto& f : m.teamFriend) ids.push_back(f ? f->roleId : 0);
    return ids;
}

class TeamRooms : public devservertest::ServedGame {
protected:
    // Both ask for stage 41, the member readies, the captain starts, both enter and load: the run's key, once
    // the seeded start came to both.
    uint64_t StartRun(Player& a, uint64_t ra, Player& b, uint64_t rb) {
        // The first waits (and so is the captain), the second pairs them.
        for (auto* p : {&a, &b}) {
            p->Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
                m.enterRoom = true;
                m.stageId = 41;
            });
            if (p == &a && !a.Next<net::ScTeamPveStartMatch>()) return Failed("the captain's wait");
        }
        const auto matched = a.Next<net::ScTeamPveMatchSuccess>();
        if (!matched || !b.Next<net::ScTeamPveMatchSuccess>()) return Failed("the match");
        const std::pair<Player*, uint64_t> members[] = {{&a, ra}, {&b, rb}};
        // The member first; the captain starts once it has seen the member ready, as its panel does (the two
        // connections are not ordered with each other at the server).
        for (const auto& who : {members[1], members[0]}) {
            who.first->Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
                m.roleId = who.second;
                m.roomId = matched->roomId;
                m.isReady = true;
            });
            if (who.first == &b && !a.Next<net::ScTeamPveReady>()) return Failed("member's ready");
        }
        const auto announced = a.Next<net::ScTeamRoom>();
        if (!announced || !announced->room || !b.Next<net::ScTeamRoom>()) return Failed("the room's announcement");
        const uint64_t key = announced->room->room_key;
        for (const auto& who : members)
            who.first->Send<net::CsTeamRoomEnter>([&](net::CsTeamRoomEnter& m) {
                m.roleId = who.second;
                m.roomKey = key;
            });
        if (!a.Next<net::ScTeamStartLoading>() || !b.Next<net::ScTeamStartLoading>()) return Failed("the loading");
        for (auto* p : {&a, &b})
            p->Send<net::CsTeamRoomLoading>([](net::CsTeamRoomLoading& m) {
                m.progress = 100;
                m.type = 1;
            });
        return a.Next<net::ScTeamStart>() && b.Next<net::ScTeamStart>() ? key : Failed("the start");
    }
    static uint64_t Failed(const char* step) {
        ADD_FAILURE() << "no " << step;
        return 0;
    }
    static void Claim(Player& p, uint8_t state, float gameTime) {
        p.Send<net::CsTeamRequestEnd>([&](net::CsTeamRequestEnd& m) {
            m.pveState = state;
            m.overData = net::PacketObject::Create<net::PPveOverData>();
            m.overData->gameTime = gameTime;
        });
    }
    // A won claim of the team task's stage, the sample stage's kills with the member's share of the damage.
    static void ClaimWin(Player& p, float gameTime, uint32_t attack) {
        p.Send<net::CsTeamRequestEnd>([&](net::CsTeamRequestEnd& m) {
            m.pveState = 0;
            m.overData = devservertest::SampleStageWin(gameTime);
            m.overData->attack = attack;
        });
    }
    // Whether the run's frames, seen by `p` from now on, carried its clock past `seconds`.
    static bool ClockPast(Player& p, float seconds) {
        int64_t ms = 0;
        while (ms < static_cast<int64_t>(seconds * 1000)) {
            const auto frame = p.Next<net::ScFrameUpdateInput>();
            if (!frame) return false;
            ms += frame->diff;
        }
        return true;
    }
    static std::shared_ptr<net::PChaseTask> Task(const net::ScTeamPveTaskInfo& info, uint16_t id) {
        for (const auto& t : info.stageInfo)
            if (t && t->taskId == id) return t;
        return nullptr;
    }
};

TEST_F(TeamRooms, TwoPlayersArePairedInvitedReadiedAndStartedAndClaimsForOthersAreRefused) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bobby");
    ASSERT_TRUE(ra && rb);

    // Both ask to be matched for stage 41: the first waits, the second pairs them with the first as captain.
    a.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = true;
        m.stageId = 41;
    });
    const auto wait = a.Next<net::ScTeamPveStartMatch>();
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->result, 0);
    b.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = true;
        m.stageId = 41;
    });
    auto matched = a.Next<net::ScTeamPveMatchSuccess>();
    ASSERT_TRUE(matched && b.Next<net::ScTeamPveMatchSuccess>());
    EXPECT_EQ(Members(*matched), (std::vector<uint64_t>{ra, rb}));
    const uint64_t room = matched->roomId;
    EXPECT_EQ(matched->teamFriend[1]->stageInfo.size(), 2u) << "the member's own team records";

    // The member leaves; the captain's room stays with the captain.
    b.Send<net::CsTeamPveExitRoom>([&](net::CsTeamPveExitRoom& m) {
        m.roleId = rb;
        m.roomId = room;
    });
    ASSERT_TRUE(b.Next<net::ScTeamPveExitRoom>());
    matched = a.Next<net::ScTeamPveMatchSuccess>();
    ASSERT_TRUE(matched);
    EXPECT_EQ(Members(*matched), (std::vector<uint64_t>{ra}));

    // An invitation rides on a private message; accepting it joins the inviter's own room only, and nobody joins
    // without one.
    b.Send<net::CsTeamPveAgree>([&](net::CsTeamPveAgree& m) {
        m.roomId = room;
        m.roleId = ra;
        m.stageId = 41;
        m.invited = true;
    });
    const auto uninvited = b.Next<net::ScTeamPveAgree>();
    ASSERT_TRUE(uninvited);
    EXPECT_NE(uninvited->result, 0);
    a.Send<net::CsChatPrivate>([&](net::CsChatPrivate& m) {
        m.recvId = rb;
        m.tag = "1";
        m.content = "come {ac:41:" + std::to_string(ra) + ":" + std::to_string(room) + ":1}";
    });
    const auto invitation = b.Next<net::ScChatPrivate>();
    ASSERT_TRUE(invitation);
    EXPECT_EQ(invitation->sendId, ra);
    b.Send<net::CsTeamPveAgree>([&](net::CsTeamPveAgree& m) {
        m.roomId = room;
        m.roleId = rb;  // not the room's captain
        m.stageId = 41;
    });
    auto agreed = b.Next<net::ScTeamPveAgree>();
    ASSERT_TRUE(agreed);
    EXPECT_NE(agreed->result, 0);
    b.Send<net::CsTeamPveAgree>([&](net::CsTeamPveAgree& m) {
        m.roomId = room;
        m.roleId = ra;
        m.stageId = 41;
        m.invited = true;
    });
    agreed = b.Next<net::ScTeamPveAgree>();
    ASSERT_TRUE(agreed);
    EXPECT_EQ(agreed->result, 0);
    matched = a.Next<net::ScTeamPveMatchSuccess>();
    ASSERT_TRUE(matched && b.Next<net::ScTeamPveMatchSuccess>());
    EXPECT_EQ(Members(*matched), (std::vector<uint64_t>{ra, rb}));

    // A claim for another role is refused: the member cannot ready the captain, nor remove it.
    b.Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
        m.roleId = ra;
        m.roomId = room;
        m.isReady = true;
    });
    auto ready = b.Next<net::ScTeamPveReady>();
    ASSERT_TRUE(ready);
    EXPECT_NE(ready->result, 0);
    b.Send<net::CsTeamPveExitRoom>([&](net::CsTeamPveExitRoom& m) {
        m.roleId = ra;
        m.roomId = room;
    });
    const auto refused = b.Next<net::ScTeamPveExitRoom>();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->result, 0);
    // The captain cannot start before the member is ready.
    a.Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
        m.roleId = ra;
        m.roomId = room;
        m.isReady = true;
    });
    ready = a.Next<net::ScTeamPveReady>();
    ASSERT_TRUE(ready);
    EXPECT_NE(ready->result, 0);

    b.Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
        m.roleId = rb;
        m.roomId = room;
        m.isReady = true;
    });
    ready = a.Next<net::ScTeamPveReady>();
    ASSERT_TRUE(ready && b.Next<net::ScTeamPveReady>());
    EXPECT_EQ(ready->result, 0);
    EXPECT_EQ(ready->roleId, rb);
    a.Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
        m.roleId = ra;
        m.roomId = room;
        m.isReady = true;
    });
    const auto announced = a.Next<net::ScTeamRoom>();
    ASSERT_TRUE(announced && announced->room && b.Next<net::ScTeamRoom>());
    EXPECT_EQ(announced->room->port, server->port()) << "the room is the game connection itself";

    // Each enters with the room key as itself; both in, the stage loads with both.
    b.Send<net::CsTeamRoomEnter>([&](net::CsTeamRoomEnter& m) {
        m.roleId = ra;
        m.roomKey = announced->room->room_key;
    });
    auto entered = b.Next<net::ScTeamRoomEnter>();
    ASSERT_TRUE(entered);
    EXPECT_NE(entered->result, 0) << "not as another role";
    for (auto* p : {&a, &b})
        p->Send<net::CsTeamRoomEnter>([&](net::CsTeamRoomEnter& m) {
            m.roleId = p == &a ? ra : rb;
            m.roomKey = announced->room->room_key;
        });
    entered = b.Next<net::ScTeamRoomEnter>();
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->result, 0);
    EXPECT_EQ(entered->guid, 1);
    const auto loading = a.Next<net::ScTeamStartLoading>();
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->members.size(), 2u);
    EXPECT_EQ(loading->stage, 3);
    for (auto* p : {&a, &b})
        p->Send<net::CsTeamRoomLoading>([](net::CsTeamRoomLoading& m) {
            m.progress = 100;
            m.type = 1;
        });
    EXPECT_TRUE(a.Next<net::ScTeamStart>()) << "everyone loaded";

    // The start took an entry from each.
    a.Send<net::CsTeamPveTaskInfo>([](net::CsTeamPveTaskInfo& m) { m.type = 2; });
    const auto info = a.Next<net::ScTeamPveTaskInfo>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->enterTimes, 2);
}

// A room its captain made stays closed to matching: a player asking to be matched for its stage waits, and joins
// the room once the captain opens it.
TEST_F(TeamRooms, ACreatedRoomTakesAPlayerWaitingForItsStageOnceItsCaptainOpensIt) {
    auto captain = std::make_unique<Player>(server->port());
    Player b(server->port());
    const uint64_t ra = captain->Enter(store, "alice"), rb = b.Enter(store, "bobby");
    ASSERT_TRUE(ra && rb);
    captain->Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = false;
        m.stageId = 41;
    });
    auto created = captain->Next<net::ScTeamPveMatchSuccess>();
    ASSERT_TRUE(created);
    EXPECT_EQ(Members(*created), (std::vector<uint64_t>{ra}));
    b.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = true;
        m.stageId = 41;
    });
    const auto wait = b.Next<net::ScTeamPveStartMatch>();
    ASSERT_TRUE(wait);
    EXPECT_EQ(wait->result, 0) << "the closed room takes nobody: the player waits";

    captain->Send<net::CsTeamPveOpenRoom>([&](net::CsTeamPveOpenRoom& m) {
        m.roomId = created->roomId;
        m.open = true;
        m.stageId = 41;
    });
    const auto opened = captain->Next<net::ScTeamPveOpenRoom>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->result, 0);
    const auto joined = captain->Next<net::ScTeamPveMatchSuccess>();
    const auto seen = b.Next<net::ScTeamPveMatchSuccess>();
    ASSERT_TRUE(joined && seen);
    EXPECT_EQ(Members(*joined), (std::vector<uint64_t>{ra, rb}));
    EXPECT_EQ(seen->roomId, created->roomId);

    // The captain's connection goes without an exit: entering again, it holds no room, and the member heard the
    // room close.
    const uint32_t account = captain->accountId;
    captain = std::make_unique<Player>(server->port());
    ASSERT_TRUE(captain->Rejoin(store, account));
    const auto closed = b.Next<net::ScTeamPveExitRoom>();
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->result, 0);
    captain->Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = false;
        m.stageId = 41;
    });
    created = captain->Next<net::ScTeamPveMatchSuccess>();
    ASSERT_TRUE(created) << "a new room, as it holds none";
    EXPECT_EQ(Members(*created), (std::vector<uint64_t>{ra}));
}

TEST_F(TeamRooms, EntryPurchasesStopAtTheLimitAndAStageNotHeldIsRefused) {
    Player a(server->port());
    ASSERT_TRUE(a.Enter(store, "carol"));
    const auto buy = [&](int32_t stage) {
        a.Send<net::CsTeamPveBuyEnterTime>([&](net::CsTeamPveBuyEnterTime& m) { m.stageId = stage; });
        return a.Next<net::ScTeamPveBuyEnterTime>();
    };
    for (uint8_t n = 1; n <= 2; ++n) {
        const auto r = buy(41);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->result, 0);
        EXPECT_EQ(r->times, n);
        EXPECT_EQ(r->enterTimes, 3 + n);
    }
    auto r = buy(41);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, 1) << "no purchase left";
    r = buy(42);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->result, 3) << "stage 42 waits for 41";
    a.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) { m.stageId = 42; });
    const auto start = a.Next<net::ScTeamPveStartMatch>();
    ASSERT_TRUE(start);
    EXPECT_NE(start->result, 0);
}

TEST_F(TeamRooms, TheEmergencyListIsTheCampaignsHeldEmergencyTasks) {
    Player a(server->port());
    ASSERT_TRUE(a.Enter(store, "irene"));
    const auto list = [&](uint8_t type) {
        a.Send<net::CsTeamPveTaskInfo>([&](net::CsTeamPveTaskInfo& m) { m.type = type; });
        return a.Next<net::ScTeamPveTaskInfo>();
    };
    auto emergencies = list(1);
    ASSERT_TRUE(emergencies);
    EXPECT_TRUE(emergencies->stageInfo.empty()) << "no emergency stage held yet";
    // The new role's wanted card opens the emergency stage it pays.
    a.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo&) {});
    const auto bag = a.Next<net::ScRoleBagInfo>();
    ASSERT_TRUE(bag);
    uint64_t card = 0;
    for (const auto& i : bag->itemInfo)
        if (i && i->itemTypeId == 601) card = i->itemId;
    ASSERT_NE(card, 0u);
    a.Send<net::CsChaseTaskAccept>([&](net::CsChaseTaskAccept& m) { m.itemId = card; });
    const auto accepted = a.Next<net::ScChaseTaskAccept>();
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->result, 0);
    emergencies = list(1);
    ASSERT_TRUE(emergencies);
    ASSERT_EQ(emergencies->stageInfo.size(), 1u);
    EXPECT_EQ(emergencies->stageInfo[0]->taskId, accepted->taskId);
    const auto nightmares = list(3);
    ASSERT_TRUE(nightmares);
    EXPECT_TRUE(nightmares->stageInfo.empty()) << "the sample campaign has no nightmare stage";
}

TEST(TeamRunClaims, StandWhenEachNamesAnEndWithinTheClockAndTheClearsAgreeToTheBit) {
    using devserver::TeamRuns;
    using C = TeamRuns::Claim;
    constexpr uint8_t kWon = 0, kLost = 2, kFell = 1;
    const float later = std::nextafter(2.0f, 3.0f);
    struct Case {
        const char* what;
        std::vector<C> claims;
        int64_t clockMs;
        uint8_t result;
        bool won;
    } cases[] = {
        {"no claim", {}, 5000, TeamRuns::kRefused, false},
        {"one won claim", {{kWon, 2.0f}}, 5000, TeamRuns::kStands, true},
        {"two clears alike", {{kWon, 2.0f}, {kWon, 2.0f}}, 5000, TeamRuns::kStands, true},
        {"each lost at its own fall", {{kLost, 1.5f}, {kLost, 2.0f}}, 5000, TeamRuns::kStands, false},
        {"one fell, the other cleared later", {{kLost, 1.5f}, {kWon, 2.0f}}, 5000, TeamRuns::kStands, true},
        {"a loss claimed after the clear", {{kWon, 2.0f}, {kLost, 2.5f}}, 5000, TeamRuns::kRefused, false},
        {"clears one step apart", {{kWon, 2.0f}, {kWon, later}}, 5000, TeamRuns::kRefused, false},
        {"a fallen role is no end", {{kFell, 2.0f}}, 5000, TeamRuns::kRefused, false},
        {"more battle time than the clock ran", {{kWon, 6.0f}}, 5000, TeamRuns::kRefused, false},
        {"within the clock's slack", {{kWon, 5.4f}}, 5000, TeamRuns::kStands, true},
        {"no battle time", {{kLost, std::nanf("")}}, 5000, TeamRuns::kRefused, false},
        {"a negative battle time", {{kWon, -1.0f}}, 5000, TeamRuns::kRefused, false},
    };
    for (const auto& c : cases) {
        bool won = !c.won;
        EXPECT_EQ(TeamRuns::Judge(c.claims, c.clockMs, won), c.result) << c.what;
        EXPECT_EQ(won, c.won) << c.what;
    }
}

TEST_F(TeamRooms, ARunCutsFramesWithEveryWordTransportsForAllAndAgreeingClaimsPassTheTask) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "dora"), rb = b.Enter(store, "ewan");
    ASSERT_TRUE(ra && rb);
    ASSERT_NE(StartRun(a, ra, b, rb), 0u);

    // A word takes effect in a later frame, the same for both members.
    a.Send<net::CsInputChanged>([](net::CsInputChanged& m) { m.input = 0x10000005; });
    const auto withWord = [](Player& p) {
        for (auto f = p.Next<net::ScFrameUpdateInput>(); f; f = p.Next<net::ScFrameUpdateInput>()) {
            EXPECT_EQ(f->diff, devserver::TeamRuns::kFrameMs);
            EXPECT_EQ(f->inputs.size(), 2u) << "every slot's word";
            if (!f->inputs.empty() && f->inputs[0]->input == 0x10000005) return true;
        }
        return false;
    };
    EXPECT_TRUE(withWord(a));
    EXPECT_TRUE(withWord(b));

    // The first to ask starts the transport for all; it is over once both have loaded the next scene.
    b.Send<net::CsTeamTransportScene>([](net::CsTeamTransportScene&) {});
    ASSERT_TRUE(a.Next<net::ScTeamTransportStart>() && b.Next<net::ScTeamTransportStart>());
    a.Send<net::CsTeamRoomLoading>([](net::CsTeamRoomLoading& m) {
        m.progress = 100;
        m.type = 2;
    });
    EXPECT_FALSE(b.Next<net::ScTeamTransportOver>(200ms)) << "the other member still loads";
    EXPECT_FALSE(b.Next<net::ScFrameUpdateInput>(100ms)) << "the clock stands while the scene changes";
    b.Send<net::CsTeamRoomLoading>([](net::CsTeamRoomLoading& m) {
        m.progress = 100;
        m.type = 2;
    });
    ASSERT_TRUE(a.Next<net::ScTeamTransportOver>() && b.Next<net::ScTeamTransportOver>());
    EXPECT_TRUE(a.Next<net::ScFrameUpdateInput>()) << "and runs again";

    // Only the leader's story steps are relayed.
    b.Send<net::CScTeamBehaviour>([](net::CScTeamBehaviour& m) { m.intParams = {5, 2001, 0, 1}; });
    EXPECT_FALSE(a.Next<net::CScTeamBehaviour>(200ms));
    a.Send<net::CScTeamBehaviour>([](net::CScTeamBehaviour& m) { m.intParams = {5, 2001, 0, 1}; });
    const auto step = b.Next<net::CScTeamBehaviour>();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->intParams, (std::vector<int32_t>{5, 2001, 0, 1}));

    // Both claim the same won run: it stands, each member is answered with the stage's reward (gold 100 and
    // experience 50 by its record) and paid exactly that, the task is passed and the next one opens; the end
    // comes last.
    ASSERT_TRUE(ClockPast(a, 1.0f));
    const uint32_t coinBefore = store.RoleOf(a.accountId)->coin;
    ClaimWin(a, 1.0f, 2700);
    EXPECT_FALSE(a.Next<net::ScTeamRequestEnd>(200ms)) << "the other claim is awaited";
    ClaimWin(b, 1.0f, 2700);
    for (auto* p : {&a, &b}) {
        const auto money = p->Next<net::ScRoleMoneyInfo>();
        ASSERT_TRUE(money);
        EXPECT_EQ(money->num, coinBefore + 100);
        const auto exp = p->Next<net::ScRoleExprChange>();
        ASSERT_TRUE(exp);
        EXPECT_EQ(exp->expr, 50u);
        const auto over = p->Next<net::ScChaseTaskOver>();
        ASSERT_TRUE(over && over->reward);
        EXPECT_EQ(over->result, 0);
        EXPECT_EQ(over->reward->coin, 100);
        EXPECT_EQ(over->reward->expr, 50);
        EXPECT_EQ(over->reward->diamond, 0);
        const auto info = p->Next<net::ScTeamPveTaskInfo>();
        ASSERT_TRUE(info);
        const auto passed = Task(*info, 41);
        ASSERT_TRUE(passed);
        EXPECT_EQ(passed->state, 2);
        EXPECT_EQ(passed->curStar, 7);
        EXPECT_TRUE(Task(*info, 42)) << "the stage that waited for 41";
        EXPECT_EQ(info->nowProcess, 1);
        const auto end = p->Next<net::ScTeamRequestEnd>();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->result, 0);
    }
}

// A run both members lose stands: each is answered with no reward before the end, and nothing is paid.
TEST_F(TeamRooms, ALostRunIsAnsweredWithoutRewardAndPaysNothing) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "jade"), rb = b.Enter(store, "kurt");
    ASSERT_TRUE(ra && rb);
    ASSERT_NE(StartRun(a, ra, b, rb), 0u);
    ASSERT_TRUE(ClockPast(a, 0.5f));
    const uint32_t coinBefore = store.RoleOf(a.accountId)->coin;
    Claim(a, 2, 0.5f);
    Claim(b, 2, 0.5f);
    for (auto* p : {&a, &b}) {
        const auto over = p->Next<net::ScChaseTaskOver>();
        ASSERT_TRUE(over);
        EXPECT_EQ(over->result, 0);
        EXPECT_FALSE(over->reward);
        const auto end = p->Next<net::ScTeamRequestEnd>();
        ASSERT_TRUE(end);
        EXPECT_EQ(end->result, 0) << "the loss stands";
    }
    EXPECT_EQ(store.RoleOf(a.accountId)->coin, coinBefore);
    EXPECT_EQ(store.RoleOf(a.accountId)->exp, 0u);
}

// The clients hand the lead to the member left when the leader goes: its story steps are then the run's.
TEST_F(TeamRooms, AfterTheLeaderQuitsTheMemberLeftRelaysTheStorySteps) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "hana"), rb = b.Enter(store, "ivor");
    ASSERT_TRUE(ra && rb);
    ASSERT_NE(StartRun(a, ra, b, rb), 0u);
    const auto step = [](Player& p, int32_t index) {
        p.Send<net::CScTeamBehaviour>([&](net::CScTeamBehaviour& m) { m.intParams = {5, 2003, index, 1}; });
    };
    // The two connections are not ordered with each other at the server: the member's step is seen first.
    const auto served = [&](const std::string& part) {
        const auto logged = [&] {
            const auto log = server->log();
            return std::any_of(log.begin(), log.end(),
                               [&](const auto& l) { return l.find(part) != std::string::npos; });
        };
        return StepUntil(
            logged, [] { std::this_thread::yield(); }, 10s);
    };
    step(b, 0);
    ASSERT_TRUE(served("story step 2003 0 1 of slot 1, not the leader, dropped"));
    a.Send<net::CsTeamQuit>([](net::CsTeamQuit&) {});
    ASSERT_TRUE(b.Next<net::ScTeamQuit>());
    step(b, 1);
    const auto relayed = b.Next<net::CScTeamBehaviour>();
    ASSERT_TRUE(relayed) << "the member left leads";
    EXPECT_EQ(relayed->intParams, (std::vector<int32_t>{5, 2003, 1, 1}));
    EXPECT_TRUE(served("story step 2003 1 1 relayed"));
}

TEST_F(TeamRooms, ClaimsThatDisagreeDecideNothingAndPayNothing) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "fiona"), rb = b.Enter(store, "gavin");
    ASSERT_TRUE(ra && rb);
    ASSERT_NE(StartRun(a, ra, b, rb), 0u);
    // Both claim the clear, a step of the battle clock apart: no frame of the run gives both.
    Claim(a, 0, 0.25f);
    Claim(b, 0, std::nextafter(0.25f, 1.0f));
    const auto end = a.Next<net::ScTeamRequestEnd>();
    ASSERT_TRUE(end && b.Next<net::ScTeamRequestEnd>());
    EXPECT_EQ(end->result, devserver::TeamRuns::kRefused);
    EXPECT_FALSE(a.Next<net::ScRoleMoneyInfo>(200ms));
    a.Send<net::CsTeamPveTaskInfo>([](net::CsTeamPveTaskInfo& m) { m.type = 2; });
    const auto info = a.Next<net::ScTeamPveTaskInfo>();
    ASSERT_TRUE(info);
    ASSERT_TRUE(Task(*info, 41));
    EXPECT_EQ(Task(*info, 41)->state, 1) << "not passed";
    EXPECT_FALSE(Task(*info, 42));
}

// With the stand-in, the one real member's claim decides the run: a win no fight of the stage could produce is
// refused and passes nothing.
TEST_F(TeamRooms, AWinWithTheStandInThatNoFightCouldProduceIsRefused) {
    Player a(server->port());
    const uint64_t ra = a.Enter(store, "ilse");
    ASSERT_TRUE(ra);
    a.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = true;
        m.stageId = 41;
    });
    const auto matched = a.Next<net::ScTeamPveMatchSuccess>(std::chrono::seconds(30));
    ASSERT_TRUE(matched);
    a.Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
        m.roleId = ra;
        m.roomId = matched->roomId;
        m.isReady = true;
    });
    const auto announced = a.Next<net::ScTeamRoom>();
    ASSERT_TRUE(announced && announced->room);
    a.Send<net::CsTeamRoomEnter>([&](net::CsTeamRoomEnter& m) {
        m.roleId = ra;
        m.roomKey = announced->room->room_key;
    });
    ASSERT_TRUE(a.Next<net::ScTeamStartLoading>());
    a.Send<net::CsTeamRoomLoading>([](net::CsTeamRoomLoading& m) {
        m.progress = 100;
        m.type = 1;
    });
    ASSERT_TRUE(a.Next<net::ScTeamStart>());
    Claim(a, 0, 0.0f);  // at once, with no kill
    const auto end = a.Next<net::ScTeamRequestEnd>();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->result, devserver::TeamRuns::kRefused);
    const auto log = server->log();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& l) {
        return l.find("the win cannot be true: a win of stage 3 without the kills that clear it") != std::string::npos;
    }));
    EXPECT_FALSE(a.Next<net::ScRoleMoneyInfo>(200ms)) << "nothing paid";
    a.Send<net::CsTeamPveTaskInfo>([](net::CsTeamPveTaskInfo& m) { m.type = 2; });
    const auto info = a.Next<net::ScTeamPveTaskInfo>();
    ASSERT_TRUE(info && Task(*info, 41));
    EXPECT_EQ(Task(*info, 41)->state, 1) << "not passed";
}

TEST_F(TeamRooms, TheStandInIsASlotOfTheRunWhoseWordsComeFromTheServer) {
    Player a(server->port());
    const uint64_t ra = a.Enter(store, "hilda");
    ASSERT_TRUE(ra);
    a.Send<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
        m.enterRoom = true;
        m.stageId = 41;
    });
    const auto matched = a.Next<net::ScTeamPveMatchSuccess>(std::chrono::seconds(30));
    ASSERT_TRUE(matched);
    ASSERT_EQ(matched->teamFriend.size(), 2u);
    const uint64_t partner = matched->teamFriend[1]->roleId;
    EXPECT_TRUE(matched->teamFriend[1]->state) << "the stand-in is ready";
    // It carries the weapon and the gun a new role wears, for its character.
    for (const auto& member : matched->teamFriend) {
        ASSERT_TRUE(member->fashion);
        EXPECT_EQ(member->fashion->weapon, 1001);
        EXPECT_EQ(member->fashion->gun, 1101);
    }
    a.Send<net::CsTeamPveReady>([&](net::CsTeamPveReady& m) {
        m.roleId = ra;
        m.roomId = matched->roomId;
        m.isReady = true;
    });
    const auto announced = a.Next<net::ScTeamRoom>();
    ASSERT_TRUE(announced && announced->room);
    a.Send<net::CsTeamRoomEnter>([&](net::CsTeamRoomEnter& m) {
        m.roleId = ra;
        m.roomKey = announced->room->room_key;
    });
    const auto loading = a.Next<net::ScTeamStartLoading>();
    ASSERT_TRUE(loading) << "the stand-in is in at once";
    ASSERT_EQ(loading->members.size(), 2u);
    EXPECT_EQ(loading->members[0]->roleId, ra);
    EXPECT_EQ(loading->members[0]->teamLeader, 1);
    EXPECT_EQ(loading->members[1]->roleId, partner);
    ASSERT_TRUE(loading->members[1]->fashion);
    EXPECT_EQ(loading->members[1]->fashion->gun, 1101);
    a.Send<net::CsTeamRoomLoading>([](net::CsTeamRoomLoading& m) {
        m.progress = 100;
        m.type = 1;
    });
    ASSERT_TRUE(a.Next<net::ScTeamStart>());
    const auto frame = a.Next<net::ScFrameUpdateInput>();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->inputs.size(), 2u);
    EXPECT_EQ(frame->inputs[1]->guid, 1);
    EXPECT_EQ(frame->inputs[1]->input, 0);
    // The one real member's claim decides.
    ASSERT_TRUE(ClockPast(a, 1.5f));
    ClaimWin(a, 1.5f, 5400);
    const auto end = a.Next<net::ScTeamRequestEnd>();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->result, 0);
}

}  // namespace
