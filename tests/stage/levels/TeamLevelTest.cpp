/*
 * Runs a team stage on one client and checks what must come out alike on all of them: who leads,
 * where members stand, who is revived, and when the fight stops and goes on. Begin builds the room
 * from a list of members and feeds the team module its start message, after which a test creates
 * the creatures and plays the room's part. Frames that the room would send are built by hand and
 * given straight to the level. The member records and the list of who is online live in the team
 * module and the creatures in the level, so many checks compare the two. The team's loading flag
 * holds the loading window until it is cleared.
 */
#include <gtest/gtest.h>

#include "boot/GeneralConfigInfo.h"
#include "../../StepUntil.h"
#include "OtherLevelFixture.h"
#include "UnitScenes.h"
#include "engine/platform/EngineHooks.h"
#include "features/player/Module_Player.h"
#include "combat/levels/Level_Battle.h"
#include "core/Live.h"
#include "level/LevelInfo.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Team.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group07_TeamRoom.h"
#include "stage/levels/Level_PveTeam.h"
#include "stage/StageInfo.h"
#include "util/LogCapture.h"

using namespace pvetest;
using level::battle::Module_Team;
using FrameAction = level::battle::Module_Battle::FrameAction;
using stage::Level_PveTeam;

namespace {

// Opens the scene units and the state mask, so a test can put the level into a unit or a battle
// state directly instead of playing up to it.
class TeamProbe : public Level_PveTeam {
public:
    using Level_PveTeam::m_currentUnitSceneEvent;
    using Level_PveTeam::m_stateMask;
    using Level_PveTeam::m_unitSceneEvents;
};

// One line of a room's list. Its place in the list given to Begin becomes the member's room index,
// which is what frames use to name a member.
struct Member {
    uint64_t roleId;
    bool leader;
};

// Adds the game session, the team module and the player module to the level fixture. They are made
// here and not by the fixture, so this class also has to destroy them.
class TeamLevelTest : public OtherLevelTest<TeamProbe> {
protected:
    static constexpr uint64_t kSelf = 20;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<Module_Team> team;
    std::shared_ptr<player::Module_Player> player;

    // A room of these members in this order (the local player is role 20), started from a team room.
    void Begin(const std::vector<Member>& members, const std::map<std::string, std::string>& extra = {}) {
        // Extra tables replace those of the same name, but the creature and monster tables are
        // written afterwards and win over an extra one of their name.
        auto tables = UnitTables();
        for (const auto& [name, items] : extra) tables[name] = items;
        // The classes of the own role and the members: what the composed client copies their fighters from.
        std::string classes;
        // Members start with class 1; classes 2 and 4 are there for the test that changes the
        // members' classes.
        for (int32_t proto : {1, 2, 4}) classes += Item(proto, "models=\"m_player;\" maxHealth=\"500\" health=\"500\"");
        tables["config_creatureinfos"] = classes;
        tables["config_monsterinfos"] =
            Item(101, "name=\"dummy\" models=\"monster_dummy;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\"");
        StartWith(tables);
        Role(1, 1);
        session = core::Module::Create<net::Session>("session");
        // The room below is given the same host and port. That match is what lets the team use the
        // game session instead of opening a connection of its own.
        session->UpdateServer("127.0.0.1", 4100);
        team = core::Module::Create<Module_Team>("module_team");
        team->Initialize();
        net::PRoomInfo room;
        room.host = "127.0.0.1";
        room.port = 4100;
        team->Connect(&room);  // the room shares the game connection: its messages count as delivered
        net::ScTeamStartLoading start;
        // The records are added in the caller's order, so the first member gets room index 0
        // whatever its role id.
        for (const auto& m : members) {
            auto info = std::make_shared<net::PTeamMemberInfo>();
            info->roleId = m.roleId;
            info->roleProto = 1;
            info->roleName = "r" + std::to_string(m.roleId);
            info->teamLeader = m.leader ? 1 : 0;
            start.members.push_back(info);
        }
        // Handed in as if received from the room. From here on the team counts as loading, until a
        // test or a frame ends it.
        team->_Packet(start);
        pve->isTeamMode = true;
    }
    // The own role as the server tells it to the player module.
    void Role(uint8_t proto, uint8_t lvl) {
        // The module is made on the first call only. A later call just sends new role data to it,
        // which is how a test changes the own class and level after Begin.
        if (!player) {
            player = core::Module::Create<player::Module_Player>("module_player");
            player->Initialize();
        }
        auto role = net::PacketObject::Create<net::ScRoleInfo>();
        role->role = net::PacketObject::Create<net::PRoleInfo>();
        role->role->roleId = kSelf;
        role->role->roleProto = proto;
        role->role->level = lvl;
        player->_Packet_999(*role);
    }
    void TearDown() override {
        // The team goes before the session it talks through, and the fixture's own parts go last.
        // Each pointer is checked because a test may have stopped before it was set.
        if (player) player->Destroy();
        player.reset();
        if (team) team->Destroy();
        team.reset();
        if (session) session->Destroy();
        session.reset();
        OtherLevelTest::TearDown();
    }
    void GoOffline(uint64_t roleId) {
        // Only the online list changes. The room's record and its index stay, so GetMember and
        // GetMemberIndex still answer for a member who has gone.
        team->onlineMembers.remove_if([&](const auto& m) { return m->roleId == roleId; });
    }
    std::vector<uint64_t> Ids() const {
        // Keeps the order of the level's own list, which is what the ordering test compares.
        std::vector<uint64_t> ids;
        for (const auto& c : other->teamMembers()) ids.push_back(c->roleId);
        return ids;
    }
    static level::battle::Module_Battle::FrameData Frame(FrameAction a, std::vector<int32_t> params) {
        level::battle::Module_Battle::FrameData d;
        d.action = a;
        d.parameters = std::move(params);
        return d;
    }
    void Dead(const std::shared_ptr<combat::Creature>& c) {
        // Killing alone does not tell the level here, so its death handler is called directly with
        // the creature as sender. The event holds a bare pointer, which the caller's reference
        // keeps valid during the call.
        c->Kill();
        core::Event_ e;
        e.sender = c.get();
        other->OnCreatureDead(e);
    }
};

TEST_F(TeamLevelTest, ATeamStageWithOneMemberOnlinePlaysAlone) {
    Begin({{kSelf, false}});
    // Team mode is on, yet one member online is enough to make the stage count as played alone.
    ASSERT_TRUE(pve->isStandalonePVE());
    other->OnCreateCreatures();
    ASSERT_EQ(other->teamMembers().size(), 1u);
    // The room's record does not name this member as leader. Alone, the player leads all the same,
    // and pausing is allowed.
    EXPECT_EQ(other->teamLeader(), other->player());
    EXPECT_EQ(other->eventPlayer(), other->player());
    EXPECT_TRUE(other->selfIsleader());
    EXPECT_EQ(other->player()->teamIndex, 0);
    EXPECT_TRUE(other->canPause());
    EXPECT_TRUE(other->WaitBeforeChangeToNewScene()) << "no room to wait for";
    EXPECT_EQ(other->pveLevelType(), stage::EnumPveLevelType::TeamLevel);
}

TEST_F(TeamLevelTest, MembersAreListedByRoleIdAndStandByTheirRoomIndex) {
    // Room indexes are 0 for role 30, 1 for role 20 and 2 for role 25, deliberately unlike the
    // order of the role ids, so that the list's order and the standing places cannot be confused.
    Begin({{30, false}, {kSelf, true}, {25, false}});
    other->OnCreateCreatures();
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{20, 25, 30}));
    EXPECT_FALSE(other->canPause());
    for (const auto& c : other->teamMembers()) {
        const int32_t index = team->GetMemberIndex(c->roleId);
        EXPECT_EQ(c->teamIndex, index);
        // Role 30 stands at 0, role 20 at -1 and role 25 at -2: the place follows the room index
        // and not the position in the sorted list.
        EXPECT_EQ(c->LogicPosition().x(), -index) << "the member at room index i stands i units left of the start";
        EXPECT_EQ(c->creatureCamp, combat::CreatureCamp::PlayerCamp);
        EXPECT_FALSE(c->enableUpdate);
    }
    EXPECT_EQ(other->teamLeader()->roleId, kSelf);
    // Later means later in the room: 30 has index 0 and 25 has index 2. By role id the last normal
    // member would have been 30.
    EXPECT_EQ(other->normalMember()->roleId, 25u) << "a later normal member replaces an earlier one";
    EXPECT_TRUE(other->selfIsleader());
    EXPECT_FALSE(other->WaitBeforeChangeToNewScene()) << "the room's transport-over frame has not come";
}

TEST_F(TeamLevelTest, AnOfflineLeaderGoesAndTheNormalMemberLeads) {
    Begin({{30, true}, {kSelf, false}});
    other->OnCreateCreatures();
    GoOffline(30);
    EXPECT_FALSE(other->WaitBeforeLoadingWindowClose()) << "the room is still loading";
    team->loading = false;
    // The reference is taken before the next call, because that call replaces the leader and the
    // old creature is needed to see that it was destroyed.
    auto leader = other->teamLeader();
    // More than a question: once the room has loaded, it also removes the creatures of members who
    // are offline, passes the lead on and sets the remaining ones moving.
    EXPECT_TRUE(other->WaitBeforeLoadingWindowClose());
    EXPECT_FALSE(core::IsLive(leader));
    EXPECT_EQ(other->teamLeader(), other->player());
    // The player was the normal member until now. Having moved up to leader, it must not fill both
    // places.
    EXPECT_FALSE(other->normalMember());
    EXPECT_TRUE(other->player()->enableUpdate);

    // The gone leader's quit comes later: it has no creature, so only the records' flags change.
    auto record = team->GetMember(team->GetMemberIndex(30));
    ASSERT_TRUE(record);
    // The records are still as the room sent them, with 30 as leader. The quit moves that flag to
    // the player's record and must not disturb the lead already passed on in the level.
    other->OnMemberQuit(record, level::battle::EnumTeamQuitState::DroppedDuringGame);
    EXPECT_EQ(other->teamLeader(), other->player()) << "the lead stays with the player";
    EXPECT_FALSE(other->normalMember());
    EXPECT_EQ(record->teamLeader, 0);
    EXPECT_EQ(team->GetMember(team->GetMemberIndex(kSelf))->teamLeader, 1);
}

TEST_F(TeamLevelTest, AnOfflineMembersCreatureIsDroppedSoItsNextLifeIsNoMember) {
    Begin({{30, false}, {kSelf, true}});
    other->OnCreateCreatures();
    GoOffline(30);
    team->loading = false;
    const auto gone = other->normalMember();
    ASSERT_TRUE(gone);
    EXPECT_TRUE(other->WaitBeforeLoadingWindowClose());
    EXPECT_FALSE(other->normalMember());
    // The destroyed creature goes back to its pool and serves as the next one made.
    auto stranger = std::make_shared<net::PTeamMemberInfo>();
    stranger->roleId = 77;
    stranger->roleProto = 1;
    auto next = static_cast<combat::Level_Battle&>(*other).CreateTeamPlayer(stranger, engine::Vector3{}, 5);
    ASSERT_TRUE(next);
    ASSERT_FALSE(next->enableUpdate);
    // This sets the members' creatures moving. The player's is switched on, while the stranger's
    // stays off, which shows that the level kept no hold on the creature it destroyed.
    other->OnLogicPlayerTransport();
    EXPECT_FALSE(next->enableUpdate) << "a creature of another life is not the offline member";
    EXPECT_TRUE(other->player()->enableUpdate);
    for (const auto& c : other->teamMembers()) EXPECT_NE(c, next);
}

TEST_F(TeamLevelTest, AnOfflineLocalPlayerIsNeverDestroyed) {
    Begin({{30, true}, {kSelf, false}});
    other->OnCreateCreatures();
    // The local player is now the one missing from the online list. Its creature must survive the
    // clean-up that removes other offline members, and the lead stays with role 30, who is online.
    GoOffline(kSelf);
    team->loading = false;
    EXPECT_TRUE(other->WaitBeforeLoadingWindowClose());
    EXPECT_TRUE(core::IsLive(other->player()));
    EXPECT_EQ(other->teamLeader()->roleId, 30u);
}

TEST_F(TeamLevelTest, BothMembersDeadMakeTheMonstersInvincibleAndRevivalsAndTheClearReviveTheDead) {
    Begin({{kSelf, true}, {30, false}});
    other->OnCreateCreatures();
    Send(Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {101, 1, 1, 0, 0, 0, 0, 0}, {3, 0, 0, 0}));
    ASSERT_FALSE(other->groupMonsters().empty());
    auto monster = other->groupMonsters()[0].second[0];
    // The count is compared with its value before the deaths, as a monster may start with some of
    // its own.
    const int32_t before = monster->invincibleCount();
    auto self = other->player();
    auto mate = other->normalMember();
    Dead(self);
    EXPECT_EQ(monster->invincibleCount(), before) << "one member still stands";
    EXPECT_FALSE(other->IsState(combat::BattleStates::SlowMotion)) << "a member's death in a room slows nothing";
    // The second death leaves no member standing, and only then does the level raise the monsters'
    // count, by one.
    Dead(mate);
    EXPECT_EQ(monster->invincibleCount(), before + 1);

    LogCapture capture;
    other->OnMemberReborn(Frame(FrameAction::PlayerReborn, {}));
    EXPECT_TRUE(
        LoggedIn(capture.lines, "call frame action [PlayerReborn] ,but the parameters is null,please check out"));
    // The parameter is a room index and not a role id. A room of two has indexes 0 and 1, so 5
    // finds nobody and is only logged.
    other->OnMemberReborn(Frame(FrameAction::PlayerReborn, {5}));
    EXPECT_TRUE(LoggedIn(capture.lines, "Team member [5] cannot be finded"));
    // Index 1 is role 30, the second in the list given to Begin.
    other->OnMemberReborn(Frame(FrameAction::PlayerReborn, {1}));
    EXPECT_EQ(mate->health(), mate->maxHealth());
    EXPECT_EQ(self->health(), 0) << "only the member named";

    // The clear revives every dead member on every client, not each client's own player only.
    Dead(mate);
    Send(Make<stage::SStageClearBehaviour>(BType::StageClear, {}));
    EXPECT_EQ(self->health(), self->maxHealth());
    EXPECT_EQ(mate->health(), mate->maxHealth());
}

TEST_F(TeamLevelTest, InARoomTheScriptSeesTheLeadersLevelAndClassAloneTheOwn) {
    std::string rows;
    // Health is a hundred times the level: 100, 300 and 900. A monster's health thus shows which
    // level it was made with.
    for (const std::string level : {"1", "3", "9"})
        rows += "<monsterAttriubute level=\"" + level + "\" health=\"" + level + "00\" attack=\"10\" defence=\"1\" />";
    Begin({{kSelf, false}, {30, true}}, {{"config_monsterattriubuteinfos", "<item ID=\"1\"><monsterAttriubutes>" +
                                                                               rows + "</monsterAttriubutes></item>"}});
    // Index 0 is the own role, with level 3 and class 2, and index 1 is the leader, with level 9
    // and class 4. The player module is then told the same level and class for the own role, so
    // both sources agree.
    team->GetMember(0)->level = 3;
    team->GetMember(0)->roleProto = 2;
    team->GetMember(1)->level = 9;
    team->GetMember(1)->roleProto = 4;
    Role(2, 3);
    pve->currrentStage = std::make_shared<stage::StageInfo>();
    // With the correction on, the level 1 written in the placement row gives way to a member's
    // level.
    pve->currrentStage->levelCorrection = true;
    other->OnCreateCreatures();
    struct Case {
        bool partnerOnline;
        double health;
        int32_t vocation;
    };
    // Each client's own level and class would make each client's monsters and script differ in lock-step.
    for (const Case& c : {Case{true, 900, 4}, Case{false, 300, 2}}) {
        if (!c.partnerOnline) GoOffline(30);
        Send(Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {101, 1, 1, 0, 0, 0, 0, 0}, {3, 0, 0, 0}));
        auto created = other->groupMonsters()[0].second.back();
        EXPECT_EQ(created->maxHealth(), c.health) << "partner online: " << c.partnerOnline;
        // Drops the conditions of the pass before, so the class found below was sent in this one.
        events->ClearCache();
        other->OnPVELoadingWindowClose();
        // Stays -1 if no class condition was sent at all, which matches neither case.
        int32_t vocation = -1;
        for (const auto& condition : events->cacheConditions())
            if (condition->type == stage::SceneEventInfo::SceneConditionType::PlayerVocation)
                vocation = condition->GetIntParames(0);
        EXPECT_EQ(vocation, c.vocation) << "partner online: " << c.partnerOnline;
    }
}

TEST_F(TeamLevelTest, QuitsKillOnlyInTheFightAndHandTheLeadOver) {
    Begin({{kSelf, false}, {30, true}});
    other->OnCreateCreatures();
    auto leader = other->teamLeader();
    ASSERT_EQ(leader->roleId, 30u);
    // The frame carries the reason first and the room index second. The leader, listed second, has
    // index 1.
    other->OnMemberQuitEarlySettlement(
        Frame(FrameAction::MemberQuit, {static_cast<int32_t>(Level_PveTeam::EnumTeamQuitState::QuitSuccess), 1}));
    EXPECT_GT(leader->health(), 0) << "another reason than an early settlement is ignored";
    other->OnMemberQuitEarlySettlement(
        Frame(FrameAction::MemberQuit, {static_cast<int32_t>(Level_PveTeam::EnumTeamQuitState::EarlySettlement), 7}));
    EXPECT_GT(leader->health(), 0) << "no such member";
    // Now both the reason and the index fit: the leader dies and the lead passes to the player.
    other->OnMemberQuitEarlySettlement(
        Frame(FrameAction::MemberQuit, {static_cast<int32_t>(Level_PveTeam::EnumTeamQuitState::EarlySettlement), 1}));
    EXPECT_EQ(leader->health(), 0);
    EXPECT_EQ(other->teamLeader(), other->player());
    // The old leader is not dropped from the team. It takes the normal member's place, and the
    // flags in the records are exchanged to match.
    EXPECT_EQ(other->normalMember(), leader);
    EXPECT_EQ(team->GetMember(0)->teamLeader, 1);
    EXPECT_EQ(team->GetMember(1)->teamLeader, 0);
}

TEST_F(TeamLevelTest, TheTeamEndNeedsAFinalReportAndWaitsForTheSlowMotion) {
    Begin({{kSelf, true}, {30, false}});
    other->OnCreateCreatures();
    // A dead role is not a final report, so the room's end message is not acted on yet.
    pve->lastSendState = stage::PVEOverState::RoleDead;
    team->DispatchModuleEvent(Module_Team::EventTeamEnd);
    EXPECT_FALSE(other->isEnding());
    pve->lastSendState = stage::PVEOverState::Success;
    pve->isSendWin = true;
    // Sets the slow motion's bit by hand, one bit per battle state. The end is then accepted, but
    // entering the winning state is put off.
    other->m_stateMask |= 1 << static_cast<int32_t>(combat::BattleStates::SlowMotion);
    team->DispatchModuleEvent(Module_Team::EventTeamEnd);
    EXPECT_TRUE(other->isEnding());
    EXPECT_FALSE(other->IsState(combat::BattleStates::Winning));
    // With the slow motion gone, the same message leads on to the winning state, so the earlier
    // acceptance did not block it.
    other->m_stateMask = 0;
    team->DispatchModuleEvent(Module_Team::EventTeamEnd);
    EXPECT_TRUE(other->IsState(combat::BattleStates::Winning));
}

TEST_F(TeamLevelTest, ALostRoomSharingTheGameConnectionChangesNothingHere) {
    Begin({{kSelf, true}, {30, false}});
    auto config = boot::GeneralConfigInfo::BuiltIn();
    config->homeLevel = 9090;  // of no record: a request would be seen, nothing loads
    boot::GeneralConfigInfo::defaultConfig() = config;
    LogCapture capture;
    // The test only means something if the room runs over the game session, which follows from the
    // equal host and port in Begin.
    ASSERT_TRUE(team->useGameSession());
    team->DispatchModuleEvent(Module_Team::EventTeamRoomLostConnection);
    EXPECT_FALSE(LoggedIn(capture.lines, "from id [9090]")) << "no way home";
}

TEST_F(TeamLevelTest, AStoryStepWithoutAStoryIsLogged) {
    Begin({{kSelf, true}, {30, false}});
    LogCapture capture;
    other->OnStoryStepChange(Frame(FrameAction::StoryChangeStep, {4, 2, 9}));
    EXPECT_TRUE(
        LoggedIn(capture.lines, "there is no active story...please check out data is [id = 4,index = 2 step = 9]"));
    std::vector<int32_t> got;
    // Once a handler is set, the frame's three numbers reach it in their order of id, index and
    // step. Before that, the same frame could only be logged.
    stage::PveTeamServices::storyStep.Set([&](int32_t id, int32_t index, int32_t step) {
        got = {id, index, step};
        return true;
    });
    other->OnStoryStepChange(Frame(FrameAction::StoryChangeStep, {4, 2, 9}));
    EXPECT_EQ(got, (std::vector<int32_t>{4, 2, 9}));
}

// In team mode the dialogue's pause is the script's request's, in its logic frame, on every member alike; the
// story's own start, at each client's pace, changes nothing; a dialogue not shown after all lets the fight go on.
TEST_F(TeamLevelTest, APausingDialogueStandsEveryMemberStillFromTheScriptsRequest) {
    Begin({{kSelf, true}, {30, false}});
    other->OnCreateCreatures();
    ASSERT_EQ(other->teamMembers().size(), 2u);
    auto battle = level::battle::Module_Battle::instance();
    ASSERT_TRUE(battle);
    using stage::EnumStoryType;
    other->OnStoryRequested(EnumStoryType::FreeBattleStory);
    EXPECT_FALSE(other->duringDialog()) << "a free dialogue stops nothing";
    other->OnStoryRequested(EnumStoryType::PauseBattleStory);
    EXPECT_TRUE(other->duringDialog());
    EXPECT_FALSE(battle->parseInput);
    for (const auto& c : other->teamMembers()) EXPECT_TRUE(c->pauseBuffUpdate) << c->roleId;
    battle->parseInput = true;  // a marker: the story's later start must not stop input again
    other->OnStoryStart(EnumStoryType::PauseBattleStory);
    EXPECT_TRUE(battle->parseInput);
    battle->parseInput = false;
    // The end undoes what the request did: input comes back and the members' buffs run again.
    other->OnStoryEnd(EnumStoryType::PauseBattleStory);
    EXPECT_FALSE(other->duringDialog());
    EXPECT_TRUE(battle->parseInput);
    for (const auto& c : other->teamMembers()) EXPECT_FALSE(c->pauseBuffUpdate) << c->roleId;
    other->OnStoryRequested(EnumStoryType::TheatreStory);
    // A dialogue that was requested but not shown will not send an end of its own, so this call
    // has to lift the pause in its place.
    other->OnStoryNotShown(EnumStoryType::TheatreStory);
    EXPECT_FALSE(other->duringDialog()) << "no dialogue to wait for";
    EXPECT_TRUE(battle->parseInput);
}

TEST_F(TeamLevelTest, ATransportWaitsForTheRoomsFrames) {
    Begin({{kSelf, true}, {30, false}});
    other->OnCreateCreatures();
    auto scenes = LoadUnitScenes();
    ASSERT_TRUE(scenes);
    engine::InstallPlatformHooks(*arena->eng);
    // Runs the engine in steps of a thirtieth of a second until the condition holds, since loading
    // and the transport are spread over many ticks.
    const auto until = [this](const std::function<bool()>& done) {
        return StepUntil(done, [this] { arena->eng->Tick(1.0f / 30); });
    };
    auto first = FirstUnit();
    // Puts the level into the first unit by hand: its children must exist before unit 2 can be
    // looked up, and unit 2 is loaded ahead so the transport finds its scene ready.
    other->m_unitSceneEvents = {first};
    other->CreateChildUnitDatas(first);
    other->m_currentUnitSceneEvent = first;
    auto target = other->FindUnit(2);
    other->StartCoroutine(target->LoadSceneAsync());
    ASSERT_TRUE(until([&] { return target->hasLoadedScene; }));
    std::vector<bool> ui;
    core::EventManager::AddModuleListener(stage::Module_PVE::EventTransportSceneToUI,
                                          core::Handler::BindEvent<core::ModuleEventOf<stage::Module_PVE>>(
                                              this, "ui", [&](core::ModuleEventOf<stage::Module_PVE>& e) {
                                                  // True is sent when a transport begins and false
                                                  // when it is over, so the list records the order the
                                                  // interface would see.
                                                  ui.push_back(std::any_cast<bool>(e.param1));
                                              }));

    // The script's transport only asks the room; the room's start frame begins it on every client.
    other->OnTransportScene(Make<stage::STransportSceneBehaviour>(BType::TransportScene, {7, 0, 2, 100}));
    EXPECT_FALSE(battle->parseInput);
    EXPECT_EQ(ui, std::vector<bool>{true});
    // One second of ticks, enough for a transport that had wrongly begun to show itself.
    for (int i = 0; i < 30; ++i) arena->eng->Tick(1.0f / 30);
    EXPECT_EQ(other->m_currentUnitSceneEvent, first) << "nothing moves before the room's frame";
    other->StartTransportScene(Frame(FrameAction::StartTransport, {}));
    EXPECT_TRUE(team->loading) << "the room reports this client's loading";
    ASSERT_TRUE(until([&] { return other->m_currentUnitSceneEvent == target; }));
    // Members keep their spacing in the new unit: index 0 stands on the unit's position and index
    // 1 one unit to the left.
    for (const auto& c : other->teamMembers())
        EXPECT_EQ(c->LogicPosition().x(), target->position - team->GetMemberIndex(c->roleId) * 1.0);
    // Two more seconds let this client finish its own part. Input must still be off, because the
    // other member may not be ready.
    for (int i = 0; i < 60; ++i) arena->eng->Tick(1.0f / 30);
    EXPECT_FALSE(battle->parseInput) << "the logic side waits for the room";
    EXPECT_EQ(ui.size(), 2u) << "the begin and the room's own start";

    // The room's word that all have arrived gives input back at once and ends the loading. The
    // interface hears of it some ticks later, so the test waits for that.
    other->OnTransportSceneOver(Frame(FrameAction::TransportOver, {}));
    EXPECT_TRUE(battle->parseInput);
    EXPECT_FALSE(team->loading);
    ASSERT_TRUE(until([&] { return ui.back() == false; }));
    EXPECT_FALSE(other->allMemberTransportOver()) << "cleared for the next transport";

    // The kept behaviour served its start frame: a start frame this client's script did not ask for is ignored.
    LogCapture capture;
    other->StartTransportScene(Frame(FrameAction::StartTransport, {}));
    EXPECT_TRUE(battle->parseInput) << "the fight goes on";
    EXPECT_TRUE(LoggedIn(capture.lines, "call frame action [StartTransport] without a transport behaviour"));
    scenes->Unload(true);
}

}  // namespace
