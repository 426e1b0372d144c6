// The team-stage room module on the composed client: the row tables and reported task lists, the room check,
// the requests and their guards, the replies' state and events, invitations and invitation links.
#include <gtest/gtest.h>

#include "LoggedLines.h"
#include "TeamFixture.h"

namespace teamtest {
namespace {

// Marks the end of what a step sent: the ready request has no guard.
void Marker(Module_AwakeMatch& m) { m.Request_Readly(true); }

// Rows 41, 42 and 43 are level 120 and form the normal list; 51 is level 121 and an event stage.
// The dictionary holds both kinds, 3 + 1 = 4, and story row 1 is in neither.
TEST_F(TeamTest, RowTablesAndReportedTasksFollowTheTwoTeamLevels) {
    ASSERT_EQ(team->DependTaskInfoList().size(), 3u);
    EXPECT_EQ(team->DependTaskInfoList()[0].first->ID, 41);
    EXPECT_EQ(team->DependTaskInfoList()[2].first->ID, 43);
    EXPECT_EQ(team->TaskInfoDict().size(), 4u);
    EXPECT_EQ(team->TaskInfoDict().at(51).second->type, team::eAwakeTaskType::Active);
    // The campaign classifies rows of both team levels as team stages.
    const auto chase = chase::Module_Chase::instance();
    EXPECT_EQ(chase->GetCurrentTaskType(boot::ConfigManager::Get<chase::TaskInfo>(42).get()), TaskType::Awake);
    EXPECT_EQ(chase->GetCurrentTaskType(boot::ConfigManager::Get<chase::TaskInfo>(51).get()), TaskType::Awake);

    // A story record and an unknown id are left out; the newest normal stage is the highest held.
    TeamTasks({Task(42), Task(1), Task(99), Task(51), Task(41)});
    EXPECT_EQ(team->CanEnterList().size(), 3u);
    EXPECT_EQ(team->CanEnterDependList().size(), 2u);
    ASSERT_EQ(team->CanEnterActiveList().size(), 1u);
    EXPECT_EQ(team->CanEnterActiveList()[0]->taskId(), 51);
    EXPECT_EQ(team->LastStageId(), 42);
    // Two of the three normal rows are held; the event stage is not part of the share.
    EXPECT_FLOAT_EQ(team->Process(), 2.0f / 3.0f);
    EXPECT_EQ(Count(Module_AwakeMatch::Response_MatchInfo), 1);

    // The campaign's lists of this reply (types 1 and 3) change nothing here.
    for (uint8_t type : {1, 3})
        Deliver<net::ScTeamPveTaskInfo>([&](net::ScTeamPveTaskInfo& m) {
            m.type = type;
            m.enterTimes = 9;
        });
    // TeamTasks set 3 entries. The 9 in the other two replies must not replace it.
    EXPECT_EQ(team->enterTimes, 3);
    EXPECT_EQ(team->CanEnterList().size(), 3u);
}

// Runs the check over pairs of stage and room size: 41 is for two players, 43 for one, and 42
// takes either. A result of 0 means the stage may start.
TEST_F(TeamTest, TheRoomCheckWantsAMateForTwoPlayersAndNoneForOne) {
    TeamTasks({Task(41), Task(42), Task(43)});
    const auto task = [&](int32_t id) {
        for (const auto& t : team->CanEnterList())
            if (t->taskId() == id) return t;
        // A stage that is not held gives a null task instead of some other stage's.
        return ChaseTaskPtr{};
    };
    struct Case {
        int32_t task;
        int members;
        int32_t want;
    };
    for (const Case& c : {Case{41, 0, team::kNeedsMate}, Case{41, 1, team::kNeedsMate}, Case{41, 2, 0},
                          Case{43, 2, team::kSingleOnly}, Case{43, 1, 0}, Case{42, 1, 0}, Case{42, 2, 0}}) {
        // Zero members stands for no room, with the member list unset, which differs from a list
        // that is present but empty.
        if (c.members == 0) team->matchInfos.reset();
        else {
            team->matchInfos.emplace();
            for (int i = 0; i < c.members; ++i) team->matchInfos->push_back(Member(kMe + i));
        }
        EXPECT_EQ(team->CheckTask(task(c.task)), c.want) << c.task << " with " << c.members;
    }
}

TEST_F(TeamTest, EnteringARoomSetsTheStageAndAMatchReplyMakesTheRoom) {
    TeamTasks({Task(41), Task(42)});
    const auto task = team->CanEnterList()[0];
    // The flag false asks for a new room rather than a place in an existing one. Stage and task
    // are set at once, before the server answers, which is why they can be checked without a
    // reply.
    team->Request_EnterRoom(false, task);
    EXPECT_EQ(team->StageId(), 41);
    EXPECT_EQ(team->CurrentTask(), task);
    EXPECT_TRUE(team->IsNeedBroad) << "a created room offers to open it";
    EXPECT_EQ(Count(Module_AwakeMatch::Notice_CurrentTaskChange), 1);
    nettest::Bytes payload;
    ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveEnterRoom::kID);
    EXPECT_EQ(payload, Request<net::CsTeamPveEnterRoom>([](net::CsTeamPveEnterRoom& m) {
                  m.enterRoom = false;
                  m.stageId = 41;
              }));

    // The own member's records refresh the lists; its entries are the module's.
    Room(41, {Member(kMe, {41, 42, 43}, false, 2), Member(kMate)});
    ASSERT_TRUE(team->IsInTeam());
    EXPECT_TRUE(team->HasTeamMember());
    // The player is the first member of the reply, and that place makes the captain.
    EXPECT_TRUE(team->MasterIsCaptain());
    EXPECT_FALSE(team->MasterIsReady());
    EXPECT_EQ(team->TeamFriend(), kMate);
    EXPECT_EQ(team->roomId, 900u);
    // The member record carries 2 entries, which replaces the 3 of the task list.
    EXPECT_EQ(team->enterTimes, 2);
    // Stage 43 was not in the task list; it arrives with the player's own member record, so the
    // normal list grows from two to three.
    EXPECT_EQ(team->CanEnterDependList().size(), 3u);
    EXPECT_TRUE(team->CanEnter(kMe, 0));
    EXPECT_EQ(Count(Module_AwakeMatch::Notice_MatchSuccess), 1);

    // A failed match reply forgets the room; the event still comes.
    Room(41, {}, 3);
    EXPECT_FALSE(team->IsInTeam());
    EXPECT_EQ(team->StageId(), 0);
    EXPECT_FALSE(team->CurrentTask());
    // The count runs over the whole test: one event from the good reply and one from the failed
    // one.
    EXPECT_EQ(Count(Module_AwakeMatch::Notice_MatchSuccess), 2);
}

TEST_F(TeamTest, AStageWithoutARowKeepsTheCurrentTaskAndTheSameStageChangesNothing) {
    InRoom(41, false);
    const auto task = team->CurrentTask();
    ASSERT_TRUE(task);
    team->StageId(41);
    EXPECT_EQ(team->CurrentTask(), task);
    // No row has id 777. The stage number still changes while the task stays that of 41, so after
    // such a call the two no longer match.
    team->StageId(777);
    EXPECT_EQ(team->StageId(), 777);
    EXPECT_EQ(team->CurrentTask(), task);
    EXPECT_TRUE(Logged("don't find task in taskinfo, taskid=777"));
}

TEST_F(TeamTest, AnEntryPurchaseIsSentOnlyWhilePurchasesAreLeft) {
    InRoom(41, false);
    // Both counts are set after InRoom, because the task reply it delivers carries counts of its
    // own.
    team->buyTimes = 1;
    team->maxbuyTimes = 2;
    team->RequestBuyEnterTime();
    nettest::Bytes payload;
    ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveBuyEnterTime::kID);
    EXPECT_EQ(payload, Request<net::CsTeamPveBuyEnterTime>([](net::CsTeamPveBuyEnterTime& m) {
                  m.stageId = 41;
                  m.roomId = 900;
              }));
    // At the limit no purchase is left: nothing goes out.
    for (int32_t bought : {2, 3}) {
        // Bought 2 equals the limit and 3 lies above it; both must be refused, so a test for
        // equality alone would not do.
        team->buyTimes = bought;
        team->RequestBuyEnterTime();
        // Requests are read in the order they were sent. If the ready request comes first, the
        // purchase before it sent nothing; this also spares the test a wait for something that
        // should not come.
        Marker(*team);
        EXPECT_EQ(NextRoomRequest(), net::CsTeamPveReady::kID) << bought;
    }
}

// The reply's times go into the buyer's stage record as resetTimes. When the buyer is the player,
// the module's own purchase and entry counts follow as well.
TEST_F(TeamTest, APurchaseReplyCountsForTheBuyerOnlyAndAnUnknownStageSendsNoEvent) {
    InRoom(41, true);
    Deliver<net::ScTeamPveBuyEnterTime>([](net::ScTeamPveBuyEnterTime& m) {
        m.roleId = kMe;
        m.stageId = 41;
        m.times = 1;
        m.enterTimes = 4;
    });
    EXPECT_EQ(team->buyTimes, 1);
    EXPECT_EQ(team->enterTimes, 4);
    EXPECT_EQ(team->GetTaskData(kMe, 41)->resetTimes, 1);
    EXPECT_EQ(Count(Module_AwakeMatch::Response_BuyEnterTime), 1);
    // The mate's purchase changes the mate's record, not the own counters.
    Deliver<net::ScTeamPveBuyEnterTime>([](net::ScTeamPveBuyEnterTime& m) {
        m.roleId = kMate;
        m.stageId = 41;
        m.times = 2;
        m.enterTimes = 9;
    });
    EXPECT_EQ(team->buyTimes, 1);
    EXPECT_EQ(team->GetTaskData(kMate, 41)->resetTimes, 2);
    Deliver<net::ScTeamPveBuyEnterTime>([](net::ScTeamPveBuyEnterTime& m) {
        m.roleId = kMe;
        m.stageId = 555;
    });
    EXPECT_TRUE(Logged("there is no id=555 in taskinfo!"));
    // Still two, one for each earlier reply: the reply for stage 555 was logged and dropped before
    // its event.
    EXPECT_EQ(Count(Module_AwakeMatch::Response_BuyEnterTime), 2);
}

// Three replies in turn: result 8 opens the energy tip, result 3 shows its error text, and the
// default result marks the member. The two failures must leave the mate's state alone and send no
// event.
TEST_F(TeamTest, ReadyRepliesMarkTheMemberOrOpenTheEnergyTip) {
    InRoom(41, true);
    Deliver<net::ScTeamPveReady>([](net::ScTeamPveReady& m) {
        m.result = 8;
        m.roleId = kMate;
        m.isReady = true;
    });
    EXPECT_EQ(tips.size(), 1u) << "the energy purchase tip";
    EXPECT_EQ(Count(Module_AwakeMatch::Notice_ReadlyStateChange), 0);
    EXPECT_FALSE(team->GetMatchInfo(kMate)->state);
    Deliver<net::ScTeamPveReady>([](net::ScTeamPveReady& m) {
        m.result = 3;
        m.roleId = kMate;
        m.isReady = true;
    });
    // The result code picks the entry of text table 9808, so result 3 shows entry 3.
    EXPECT_EQ(toasts.back(), "9808:3");
    EXPECT_EQ(Count(Module_AwakeMatch::Notice_ReadlyStateChange), 0);
    Deliver<net::ScTeamPveReady>([](net::ScTeamPveReady& m) {
        m.roleId = kMate;
        m.isReady = true;
    });
    EXPECT_TRUE(team->GetMatchInfo(kMate)->state);
    EXPECT_EQ(Count(Module_AwakeMatch::Notice_ReadlyStateChange), 1);
}

TEST_F(TeamTest, OnlyBeingRemovedFromTheRoomIsToldOnExit) {
    InRoom(41, true);
    // Asking to leave sets isActiveExit, which keeps the exit reply from showing a notice. The
    // reply clears the flag again; if it stayed set, a later removal by the captain would pass in
    // silence.
    team->Request_ExitRoom(kMe);
    EXPECT_TRUE(team->isActiveExit);
    Deliver<net::ScTeamPveExitRoom>([](net::ScTeamPveExitRoom&) {});
    EXPECT_FALSE(team->IsInTeam());
    EXPECT_FALSE(team->isActiveExit);
    EXPECT_TRUE(toasts.empty());

    // This time the mate is captain and the player asked for nothing, so the same reply means
    // removal and shows its notice.
    InRoom(41, true, false);
    Deliver<net::ScTeamPveExitRoom>([](net::ScTeamPveExitRoom&) {});
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts.back(), "243:8");
    // The exit event comes in both cases; only the notice depends on who ended the stay.
    EXPECT_EQ(Count(Module_AwakeMatch::Response_ExitRoom), 2);
}

TEST_F(TeamTest, AnInvitationIsSentOnceAMinuteToAnOnlinePlayer) {
    std::vector<std::pair<uint64_t, std::string>> sent;
    // The chat module is not built: its private message is the outside world here.
    Module_AwakeMatch::Services::sendFriendMessage.Set(
        [&](const std::string& text, int32_t type, uint64_t role, int32_t tag) {
            EXPECT_EQ(type, 0);
            EXPECT_EQ(tag, 1);
            sent.emplace_back(role, text);
        });
    InRoom(41, false);
    const auto player = [](uint64_t role, int8_t online) {
        auto p = net::PacketObject::Create<net::PPlayerInfo>();
        p->roleId = role;
        p->name = "p" + std::to_string(role);
        p->state = online;
        return p;
    };
    // Player 6 is offline: he is named in a notice and gets no message, so the returned count is
    // 1.
    EXPECT_EQ(team->SendInvitations({player(5, 1), player(6, 0)}), 1);
    ASSERT_EQ(sent.size(), 1u);
    // The text row writes the link in square brackets, since braces there mark places to fill.
    // They become braces in the finished text. The link's parts are stage 41, inviter 1, room 900
    // and a closing 1.
    EXPECT_EQ(sent[0].second, "Come to stage41 {ac:41:1:900:1}") << "the link's braces, filled";
    EXPECT_EQ(toasts, (std::vector<std::string>{"9851 p6", "9853 1"}));

    toasts.clear();
    Frames(120, 0.25f);  // half a minute
    EXPECT_EQ(team->SendInvitations({player(5, 1)}), 0);
    EXPECT_EQ(toasts, (std::vector<std::string>{"9852:0"})) << "the same text within a minute; no count";
    // 120 frames of 0.25 s are 30 s, and 130 more make 62.5 s since the message was sent. The
    // refused attempt at 30 s must not start the minute again, or 27.5 s would still be left here.
    Frames(130, 0.25f);  // past the minute
    // The record goes as time passes, before another invitation is tried.
    EXPECT_TRUE(team->InviteRecordDict.empty());
    EXPECT_EQ(team->SendInvitations({player(5, 1)}), 1) << "after a minute the same text goes again";
    // Another room is another text: it goes at once.
    team->roomId = 901;
    EXPECT_EQ(team->SendInvitations({player(5, 1)}), 1);
    EXPECT_EQ(sent.size(), 3u);
}

TEST_F(TeamTest, AnInvitationLinkIsTakenOnlyFromItsInviterAndOnlyWhenWellFormed) {
    struct Case {
        std::string link;
        uint64_t sender;
        bool taken;
    };
    // In order: the sender is not the inviter, the player's own link, a role that is not a whole
    // number, one part too many, a wrong tag, and an empty role. One such fault is enough to
    // refuse a link.
    for (const Case& c :
         {Case{"ac:41:7:900", 8, false}, Case{"ac:41:1:900:1", 1, false}, Case{"ac:41:7x:900:1", 7, false},
          Case{"ac:41:7:900:1:2", 7, false}, Case{"ab:41:7:900:1", 7, false}, Case{"ac:41::900", 7, false}})
        EXPECT_EQ(team->AcceptInviteLink(c.link, c.sender), c.taken) << c.link;
    // The closing part may be absent. With ":1" the request says invited, and without it, as in
    // the second link, it does not.
    ASSERT_TRUE(team->AcceptInviteLink("ac:41:7:900:1", 7));
    ASSERT_TRUE(team->AcceptInviteLink("ac:42:7:901", 7));
    nettest::Bytes payload;
    ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveAgree::kID);
    EXPECT_EQ(payload, Request<net::CsTeamPveAgree>([](net::CsTeamPveAgree& m) {
                  m.roomId = 900;
                  m.roleId = 7;
                  m.stageId = 41;
                  m.invited = true;
              }));
    ASSERT_EQ(NextRoomRequest(&payload), net::CsTeamPveAgree::kID);
    EXPECT_EQ(payload, Request<net::CsTeamPveAgree>([](net::CsTeamPveAgree& m) {
                  m.roomId = 901;
                  m.roleId = 7;
                  m.stageId = 42;
                  m.invited = false;
              }));
}

// InRoom is not called, so the module has no room and no current task. All calls before the marker
// must return without sending.
TEST_F(TeamTest, GuardedRequestsSendNothingWithoutACurrentTask) {
    team->Request_ExitRoom(kMe);
    team->Request_CancelMatch();
    team->RequestBuyEnterTime();
    team->Request_OpenRoom(true, false);
    team->Request_EnterRoom(true, nullptr);
    EXPECT_FALSE(team->Request_SwitchStage(0)) << "the room's own stage";
    Marker(*team);
    EXPECT_EQ(NextRoomRequest(), net::CsTeamPveReady::kID);
    // A refused exit must not set the flag either, or the next removal from a room would go
    // untold.
    EXPECT_FALSE(team->isActiveExit);
}

}  // namespace
}  // namespace teamtest
