/*
 * Runs a PVE stage for the members of a team room and falls back to the base level's behaviour
 * where the stage counts as standalone. Creatures are built first, loading then waits for the room
 * and drops offline teammates, and the room's start event switches the creatures on and enters
 * Prepare. After that, changes arrive either as module events from the room or as frame actions
 * registered when loading completes. Both routes share the member list, the leader and the normal
 * member. A slot of the list can be empty after loading, so code that walks it tests each entry.
 */
#include "stage/levels/Level_PveTeam.h"

#include <algorithm>
#include <utility>

#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/levels/LevelViews.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "level/LevelInfo.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/UnitSceneEventData.h"

namespace stage {

core::Hook<bool(int32_t id, int32_t index, int32_t step)> PveTeamServices::storyStep{"PveTeamServices::storyStep"};

namespace {

using combat::BattleStates;
using level::battle::Module_Battle;

// With no role id bound this gives 0, so the local player then matches only a member whose id is
// 0.
uint64_t LocalRoleId() { return level::battle::RoomServices::roleId.Or(0); }

// Live is not the same as having health: a fallen member with health 0 still counts here, and the
// revival code depends on that by testing both.
template <class C>
bool Alive(const std::shared_ptr<C>& c) {
    return core::IsLive(c);
}

}  // namespace

Level_PveTeam::Level_PveTeam() = default;

// Without a PVE module the level counts as standalone and TeamMode is false. The two are not
// opposites: a stage can be in team mode and standalone at once, a case CreateStandalonePlayer
// handles.
bool Level_PveTeam::Standalone() {
    auto pve = Module_PVE::instance();
    return !pve || pve->isStandalonePVE();
}

bool Level_PveTeam::TeamMode() {
    auto pve = Module_PVE::instance();
    return pve && pve->isTeamMode;
}

bool Level_PveTeam::canPause() const { return Standalone(); }

// Skips empty slots only. A creature that is no longer live can still be returned, so KillQuitter
// checks for that itself. An unknown role id gives null.
std::shared_ptr<combat::Creature> Level_PveTeam::FindMember(uint64_t roleId) const {
    for (const auto& c : m_teamMembers)
        if (c && c->roleId == roleId) return c;
    return nullptr;
}

// ---- creatures ----

std::vector<std::string>& Level_PveTeam::OnBuildPreloadAssets(std::vector<std::string>& assets) {
    Level_PVE::OnBuildPreloadAssets(assets);
    auto team = Module_Team::instance();
    if (!team) return assets;
    const uint64_t self = LocalRoleId();
    // The local role is left out, so only the teammates' player assets are added to what the base
    // collected.
    for (const auto& m : team->members())
        if (m && m->roleId != self) combat::BattleAssets::BuildPlayerPreloadAssets(m.get(), assets);
    return assets;
}

// The sort reads both creatures without a null test, which holds because the two creators push
// only existing ones and slots are emptied later, during loading. Sorting does not change the
// index given at creation: room members with role ids 30 and 10 get indexes 0 and 1, yet the list
// afterwards holds 10 first.
void Level_PveTeam::OnCreateCreatures() {
    m_isEnding = false;
    if (Standalone()) CreateStandalonePlayer();
    else CreateTeamPlayer();
    // A strict order by role id, stable for equal ids.
    if (m_teamMembers.size() > 1)
        std::stable_sort(m_teamMembers.begin(), m_teamMembers.end(),
                         [](const auto& a, const auto& b) { return a->roleId < b->roleId; });
}

// The base creates the one player, who becomes both the only list entry and the leader;
// m_normalMember stays empty.
void Level_PveTeam::CreateStandalonePlayer() {
    Level_PVE::OnCreateCreatures();
    if (!m_player) return;
    m_teamMembers.push_back(m_player);
    m_teamLeader = m_player;
    auto team = Module_Team::instance();
    // In team mode the lone player still takes its place in the room's list as team index. A
    // negative index means no place was found and leaves the creature and the battle module as
    // they were.
    if (!TeamMode() || !team || team->members().empty()) return;
    const int32_t index = team->GetMemberIndex(LocalRoleId());
    if (index < 0) return;
    m_player->teamIndex = index;
    if (auto battle = Module_Battle::instance()) battle->SetTeamIndex(index);
}

void Level_PveTeam::CreateTeamPlayer() {
    auto team = Module_Team::instance();
    if (!team) return;
    const auto& members = team->members();
    const float startX = playerStart().x;
    // Index and start position both follow the place in the room's list. With a start x of 5 the
    // members stand at 5, 4 and 3, and a null entry leaves its place unused instead of moving the
    // later ones up.
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto& member = members[i];
        if (!member) continue;
        const int32_t index = static_cast<int32_t>(i);
        // The base makes the creature (logic update off) and takes the local one as the level's player.
        auto c = Level_Battle::CreateTeamPlayer(member, engine::Vector3{startX - static_cast<float>(i), 0, 0}, index);
        if (!c) continue;
        c->SetCreatureCamp(combat::CreatureCamp::PlayerCamp);
        if (member->teamLeader) m_teamLeader = c;
        else m_normalMember = c;
        m_teamMembers.push_back(c);
        combat::LevelViews::dressFashion(*c, member->fashion);
    }
}

// The factors compound, so a second call would multiply by 10000 in total. Maximum health is
// raised before health is filled from it: a maximum of 500 becomes 50000, and health then 50000
// too.
void Level_PveTeam::ChangePlayerAtt() {
    auto pve = Module_PVE::instance();
    if (pve && pve->stageId() == 1) return;
    for (const auto& c : m_teamMembers) {
        if (!Alive(c)) continue;
        c->attack(c->attack() * 100);
        c->maxHealth(c->maxHealth() * 100);
        c->health(c->maxHealth());
        c->maxEnergy(100);
        c->energy(c->maxEnergy());
    }
}

// ---- start of the fight ----

bool Level_PveTeam::WaitBeforeLoadingWindowClose() {
    // False keeps the window open while the room is loading, and nothing is changed until then.
    // Afterwards the pass below settles who takes part and who leads.
    if (!TeamMode()) return true;
    auto team = Module_Team::instance();
    if (!team) return true;
    if (team->loading) return false;
    const uint64_t self = LocalRoleId();
    for (auto& c : m_teamMembers) {
        if (!c) continue;
        const bool online = std::any_of(team->onlineMembers.begin(), team->onlineMembers.end(),
                                        [&](const auto& m) { return m && m->roleId == c->roleId; });
        if (online) {
            // Team creatures are created with their logic update off; members who are online get
            // it back here.
            c->enableUpdate = true;
            continue;
        }
        // Leadership is dropped before the test for the local role, so an offline local player
        // stops being leader although its creature is kept.
        if (c == m_teamLeader) m_teamLeader.reset();
        if (c->roleId == self) continue;
        // A destroyed creature goes back to its pool and lives on as another: its slot stays, empty, so the
        // others keep their places.
        if (c == m_normalMember) m_normalMember.reset();
        // The loop variable is a reference into the list, so the reset below empties the slot
        // itself and not a copy.
        c->Destroy();
        c.reset();
    }
    // If the leader was offline, the remaining member moves up and m_normalMember becomes empty,
    // so one creature never holds both roles. With no live candidate the error is logged, but the
    // window may still close.
    if (!Alive(m_teamLeader) && Alive(m_normalMember)) {
        m_teamLeader = m_normalMember;
        m_normalMember.reset();
    }
    if (!Alive(m_teamLeader))
        core::Logger::LogError("WaitBeforeLoadingWindowClose ... teamleader is null....please check out");
    return true;
}

// In team mode OnLoadingWindowClose does not run the base handler, so the fight begins here, on
// the room's start event, and not when a client's own window closes. Creatures and pets are
// updating before Prepare is entered.
void Level_PveTeam::OnTeamStart() {
    for (const auto& c : m_teamMembers) {
        if (!c) continue;
        c->enableUpdate = true;
        if (auto pet = UnitSceneEventData::petOf(*c)) pet->enableUpdate = true;
    }
    EnterState(BattleStates::Prepare);
    OnPVELoadingWindowClose();
}

void Level_PveTeam::OnLoadingWindowClose() {
    if (!TeamMode()) {
        Level_PVE::OnLoadingWindowClose();
        return;
    }
    auto team = Module_Team::instance();
    // The room may have ended while this client was still loading. The stored result then picks
    // the state directly: 0 is a win, any other value a loss.
    if (team && team->ended) EnterState(team->result == 0 ? BattleStates::Winning : BattleStates::Losing);
}

void Level_PveTeam::OnLoadComplete() {
    Level_PVE::OnLoadComplete();
    using A = Module_Battle::FrameAction;
    // The actions are registered in standalone mode too. Each handler captures the level by plain
    // pointer, so none may be called after the level is gone.
    AddFrameAction(A::StartTransport, [this](const FrameData& d) { StartTransportScene(d); });
    AddFrameAction(A::TransportOver, [this](const FrameData& d) { OnTransportSceneOver(d); });
    AddFrameAction(A::PlayerReborn, [this](const FrameData& d) { OnMemberReborn(d); });
    AddFrameAction(A::MemberQuit, [this](const FrameData& d) { OnMemberQuitEarlySettlement(d); });
    AddFrameAction(A::StoryChangeStep, [this](const FrameData& d) { OnStoryStepChange(d); });
}

// ---- during the fight ----

void Level_PveTeam::InitPetAI() {
    auto ai = combat::Module_AI::instance();
    if (!ai) return;
    for (const auto& c : m_teamMembers) {
        // A pet whose owner has fallen gets no AI here, even though the owner's creature is still
        // live.
        if (!Alive(c) || c->health() == 0) continue;
        if (auto pet = UnitSceneEventData::petOf(*c)) ai->AddPetAI(pet);
    }
}

void Level_PveTeam::InitPlayerAI() {
    auto ai = combat::Module_AI::instance();
    if (!ai) return;
    // In slot order, on every client alike; a fallen member waits for its revival.
    for (const auto& c : m_teamMembers) {
        if (!Alive(c) || c->health() == 0 || !c->useAI()) continue;
        ai->AddCreatureToCampDic(c);
        ai->AddPlayerAI(c);
        // Standing from the start, a character enters no idle state that would ask for its first decision.
        ai->AddCreatureToSelectAIList(c, 0);
    }
}

void Level_PveTeam::HideObjectsWhenCameraAnimation(bool visible) {
    Level_PVE::HideObjectsWhenCameraAnimation(visible);
    auto team = Module_Team::instance();
    for (const auto& c : m_teamMembers) {
        if (!Alive(c) || !c->gameObject()) continue;
        // A member who is offline stays hidden when the objects are shown again. Without a team
        // module, the visible flag alone decides.
        const bool show = visible && (!team || team->IsOnlineMember(c->roleId));
        c->gameObject()->SetActive(show);
    }
}

// Health is not tested, so a fallen member whose creature is live receives the buff as well.
void Level_PveTeam::AddBuffToAllPlayer(const std::shared_ptr<combat::BuffInfo>& buff, int32_t duration) {
    for (const auto& c : m_teamMembers)
        if (Alive(c)) combat::Buff::Create(buff, c, c, duration, -1, 1);
}

void Level_PveTeam::OnCreatureDead(core::Event_& e) {
    if (Standalone()) Level_PVE::OnCreatureDead(e);
    auto* dead = dynamic_cast<combat::Creature*>(e.sender);
    if (!dead || dead->creatureCamp != combat::CreatureCamp::PlayerCamp || m_teamMembers.empty()) return;
    // Empty slots and creatures that are no longer live count as dead. If one of two members was
    // dropped during loading, the other's death alone makes the whole side dead.
    const bool allDead = std::all_of(m_teamMembers.begin(), m_teamMembers.end(),
                                     [](const auto& c) { return !Alive(c) || c->health() <= 0; });
    if (allDead) SetAllMonsterInvincible(true);
}

void Level_PveTeam::OnStageClear(const std::shared_ptr<SStageClearBehaviour>& behaviour) {
    Level_PVE::OnStageClear(behaviour);
    if (Standalone()) {
        if (Alive(m_player) && m_player->health() == 0) m_player->Revive();
        return;
    }
    // Each client reviving only its own player would leave the clients' creatures differing.
    for (const auto& c : m_teamMembers)
        if (Alive(c) && c->health() == 0) c->Revive();
}

// ---- transports ----

void Level_PveTeam::OnTransportScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour) {
    if (Standalone()) {
        Level_PVE::OnTransportScene(behaviour);
        return;
    }
    if (TransportsToSceneInForce(behaviour)) return;
    // The behaviour is only kept here; the move itself begins in StartTransportScene, when the
    // StartTransport frame arrives. Input parsing is switched off in the meantime.
    m_tempTransportSceneBehaviour = behaviour;
    if (auto team = Module_Team::instance()) team->StartTransportScene();
    if (auto battle = Module_Battle::instance()) battle->parseInput = false;
    if (auto pve = Module_PVE::instance()) pve->DispathTransportSceneToUI(true);
}

void Level_PveTeam::StartTransportScene(const FrameData&) {
    // Every client's script keeps the behaviour in the same frame; a client without one ignores the frame.
    // The kept behaviour serves one start frame: a later one must not replay a transport that is over.
    const auto behaviour = std::exchange(m_tempTransportSceneBehaviour, nullptr);
    if (!behaviour) {
        core::Logger::LogWarning("call frame action [StartTransport] without a transport behaviour; ignored");
        return;
    }
    HandleTransportScene(behaviour);
    if (auto team = Module_Team::instance()) team->HandleStartTransportFrameEvent();
}

void Level_PveTeam::OnLoadAssetsOverOnTransport() {
    Level_PVE::OnLoadAssetsOverOnTransport();
    // The cover waits for the room with its text (config text 8, entry 0).
    if (!Standalone()) level::battle::RoomServices::setWaitLoadingText(8, 0);
}

// The flag is raised by OnTransportSceneOver and lowered by OnTransportTweenFinish, so each team
// transport waits for its own TransportOver frame.
bool Level_PveTeam::WaitBeforeChangeToNewScene() { return m_allMemberTransportOver || Standalone(); }

void Level_PveTeam::OnTransportPlayer() {
    // The event gets a pointer to the level's own list, so emptied slots are visible to it.
    if (m_currentUnitSceneEvent) m_currentUnitSceneEvent->SetAllPlayers(&m_teamMembers);
}

void Level_PveTeam::OnTransportSceneOver(const FrameData&) {
    // The logic side of the transport is finished before the flag lets WaitBeforeChangeToNewScene
    // pass.
    OnLogicTransportFinish();
    m_allMemberTransportOver = true;
    if (auto team = Module_Team::instance()) team->TransportOver();
}

void Level_PveTeam::OnLogicPlayerTransport() {
    auto ai = combat::Module_AI::instance();
    for (const auto& c : m_teamMembers) {
        if (!Alive(c)) continue;
        if (ai) ai->AddCreatureToCampDic(c);
        c->enableUpdate = true;
    }
    // Sorted once, after the whole team has been added to the camp.
    if (ai) ai->SortCreatureCamp(combat::CreatureCamp::PlayerCamp);
}

void Level_PveTeam::OnTransportTweenFinish() {
    Level_PVE::OnTransportTweenFinish();
    m_allMemberTransportOver = false;
}

// ---- revivals, quits and story steps ----

void Level_PveTeam::OnMemberReborn(const FrameData& d) {
    if (!d.parameters || d.parameters->empty()) {
        core::Logger::LogError("call frame action [PlayerReborn] ,but the parameters is null,please check out");
        return;
    }
    // This index refers to the room's member list, not to m_teamMembers, which is sorted by role
    // id. The overload below therefore finds the creature by role id.
    const int32_t index = (*d.parameters)[0];
    auto team = Module_Team::instance();
    if (!team) {
        core::Logger::LogError("moduleTeam.members is null,please check out");
        return;
    }
    auto member = team->GetMember(index);
    if (!member) {
        core::Logger::LogError("Team member [{0}] cannot be finded", index);
        return;
    }
    OnMemberReborn(member);
}

void Level_PveTeam::OnMemberReborn(const MemberPtr& memberData) {
    if (!memberData) return;
    for (const auto& c : m_teamMembers)
        if (Alive(c) && c->roleId == memberData->roleId && c->health() == 0) {
            c->Revive();
            break;
        }
    // The revival is announced even if no creature was revived, for example because its health was
    // above 0.
    if (auto team = Module_Team::instance()) team->DispatchReborn(memberData);
}

// Once the result is settled, by state, by the finish flag or by the received over message, a
// quitter's creature is left alone. It is also never killed twice.
void Level_PveTeam::KillQuitter(const std::shared_ptr<Creature>& creature) {
    if (IsState(BattleStates::Winning) || IsState(BattleStates::Losing) || IsState(BattleStates::Ended)) return;
    if (m_isPVEFinish || !Alive(creature) || creature->health() <= 0 || m_recvOverMsg) return;
    creature->Kill();
}

// Every member but the quitter is flagged as leader, which in a room of two leaves exactly one. If
// the quitter is the room's own entry, its flag is now 0, so a second report of the same quit
// returns at the first test and does not swap the creatures back.
void Level_PveTeam::HandOverLeader(const MemberPtr& quitter, const std::shared_ptr<Creature>& creature) {
    if (!quitter || !quitter->teamLeader) return;
    if (auto team = Module_Team::instance())
        for (const auto& m : team->members())
            if (m) m->teamLeader = m->roleId != quitter->roleId ? 1 : 0;
    if (!creature) return;
    // The order matters: writing m_normalMember first would lose the creature that has to take
    // over.
    m_teamLeader = m_normalMember;
    m_normalMember = creature;
    core::Logger::LogInfo("OnMemberQuit... team leader change to {0}",
                          Alive(m_teamLeader) ? m_teamLeader->uiName : std::string("null"));
}

// For an early settlement this event only hands over the leader. The kill waits for the MemberQuit
// frame action.
void Level_PveTeam::OnMemberQuit(const MemberPtr& member, EnumTeamQuitState reason) {
    auto team = Module_Team::instance();
    if (!team || !member) return;
    auto creature = FindMember(member->roleId);
    // A dropped member sends no more frames; the clients left behind stop fighting beside it at once.
    if (reason == EnumTeamQuitState::DroppedDuringGame) KillQuitter(creature);
    HandOverLeader(member, creature);
}

void Level_PveTeam::OnMemberQuitEarlySettlement(const FrameData& d) {
    auto team = Module_Team::instance();
    if (!team || !d.parameters || d.parameters->empty()) return;
    // The first parameter is the quit reason and the second the member's index in the room's list;
    // frames with another reason are ignored.
    if ((*d.parameters)[0] != static_cast<int32_t>(EnumTeamQuitState::EarlySettlement)) return;
    if (d.parameters->size() < 2) return;
    auto member = team->GetMember((*d.parameters)[1]);
    if (!member) return;
    auto creature = FindMember(member->roleId);
    if (!Alive(creature)) return;
    KillQuitter(creature);
    HandOverLeader(member, creature);
}

// The base start handler runs from here in team mode and from OnStoryStart otherwise, so a
// dialogue does not start its pause twice.
void Level_PveTeam::OnStoryRequested(EnumStoryType type) {
    if (TeamMode()) Level_PVE::OnStoryStart(type);
}

void Level_PveTeam::OnStoryStart(EnumStoryType type) {
    if (TeamMode()) return;
    Level_PVE::OnStoryStart(type);
}

void Level_PveTeam::OnStoryNotShown(EnumStoryType type) {
    if (TeamMode() && duringDialog()) OnStoryEnd(type);
}

void Level_PveTeam::OnStoryStepChange(const FrameData& d) {
    // Missing parameters read as 0: a frame carrying 7 and 2 gives id 7, index 2 and step 0.
    const auto at = [&](std::size_t i) { return d.parameters && d.parameters->size() > i ? (*d.parameters)[i] : 0; };
    const int32_t id = at(0), index = at(1), step = at(2);
    if (!PveTeamServices::storyStep.Or(false, id, index, step))
        core::Logger::LogWarning(
            "there is no active story...please check out data is [id = {0},index = {1} step = {2}]", id, index, step);
}

// ---- the room's events ----

void Level_PveTeam::OnTeamEnd() {
    auto pve = Module_PVE::instance();
    if (!pve || (pve->lastSendState != PVEOverState::GameOver && pve->lastSendState != PVEOverState::Success)) return;
    // Set before the early return below, so a lost room connection no longer sends the player home
    // even when the state change is held back by slow motion or loading.
    m_isEnding = true;
    if (IsState(BattleStates::SlowMotion) || level::Level::loading) return;
    EnterState(pve->isSendWin ? BattleStates::Winning : BattleStates::Losing);
}

void Level_PveTeam::OnRoomLostConnection() {
    auto game = net::Session::instance();
    auto team = Module_Team::instance();
    // Going home is meant for a room with its own connection that drops while the game session is
    // still up and the stage has not ended.
    if (!game || !game->connected() || m_isEnding || m_isPVEFinish || !team || team->useGameSession()) return;
    for (const auto& unit : m_unitSceneEvents) {
        if (!unit || unit->hasDestoryed) continue;
        unit->SetSceneActive(true);
        // With no current unit, the first one not yet destroyed takes that place.
        if (!m_currentUnitSceneEvent) m_currentUnitSceneEvent = unit;
    }
    SetLevelBehaviourCanDestory();
    level::LevelLoader::goHome();
}

void Level_PveTeam::_ME(core::ModuleEventOf<Module_Team>& e) {
    if (!TeamMode()) return;
    if (e.moduleEvent == Module_Team::EventTeamStart) {
        OnTeamStart();
    } else if (e.moduleEvent == Module_Team::EventTeamEnd) {
        OnTeamEnd();
    } else if (e.moduleEvent == Module_Team::EventTeamQuit) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
        // event with other parameter types is ignored.
        const auto* member = std::any_cast<MemberPtr>(&e.param1);
        const auto* reason = std::any_cast<int32_t>(&e.param2);
        if (member && reason) OnMemberQuit(*member, static_cast<EnumTeamQuitState>(*reason));
    } else if (e.moduleEvent == Module_Team::EventTeamRoomLostConnection) {
        OnRoomLostConnection();
    }
}

void Level_PveTeam::CollectModuleHandlers(std::vector<ModuleHandler>& out) {
    // Added ahead of the base level's handlers.
    out.push_back({"_ME", core::Handler(this, &Level_PveTeam::_ME)});
    Level_PVE::CollectModuleHandlers(out);
}

void Level_PveTeam::OnDestroy() {
    Level_PVE::OnDestroy();
    m_isEnding = false;
    m_teamMembers.clear();
    if (TeamMode())
        if (auto team = Module_Team::instance()) {
            // The team is left before the connection is closed. A room that runs over the game
            // session is not disconnected here.
            team->QuitTeam(true);
            if (!team->useGameSession()) team->Disconnect();
        }
    m_tempTransportSceneBehaviour.reset();
    m_teamLeader.reset();
    m_normalMember.reset();
    m_allMemberTransportOver = false;
}

}  // namespace stage
