/*
 * Takes a PVE level through loading, the logic update, the routing of script events and teardown,
 * and binds the level classes to the services around them. OnLoadStart builds the scene units that
 * the asset builders read, and OnLoadComplete resets the end flags, applies the labyrinth rates
 * and starts listening. In play, _ME finds a script event in RoutingTable and calls its handler,
 * while OnUpdate drives the timed work and the pending frame action. Load start, OnDestroy and
 * PoolReset share InitUnitData to empty the per-unit containers. The static queries and the bound
 * services keep no level: they look at level::Level::current on each call.
 */
#include "stage/levels/Level_PVE.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "combat/ai/Module_AI.h"
#include "combat/buff/Buff.h"
#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/DamageNumbers.h"
#include "combat/levels/Level_Sneak.h"
#include "combat/action/StateMachineState.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/scene/PVETriggerCollider.h"
#include "core/DelayEvents.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Match.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneConditions.h"
#include "stage/SceneEventInfo.h"
#include "stage/levels/Level_PveTeam.h"
#include "stage/levels/Level_PveUnionBoss.h"
#include "stage/levels/UnitSceneEventData.h"
#include "ui/UIManager.h"
#include "boot/GeneralConfigInfo.h"
#include "settings/Window_Settings.h"

namespace stage {

// The level calls these hooks without first testing for an owner, as OnDestroy does with
// destoryStory. That relies on an unbound hook doing nothing or returning none, so a hook added
// here needs a result type for which "none" is an acceptable answer.
core::Hook<void(const std::string& info, int32_t show, float duration)> PveLevelServices::setPVELockState{
    "PveLevelServices::setPVELockState"};
core::Hook<void()> PveLevelServices::destoryStory{"PveLevelServices::destoryStory"};
core::Hook<void()> PveLevelServices::setStoryCameraToGlobal{"PveLevelServices::setStoryCameraToGlobal"};
core::Hook<void(bool)> PveLevelServices::logOut{"PveLevelServices::logOut"};
core::Hook<std::optional<std::pair<float, float>>()> PveLevelServices::labyrinthSelfRates{
    "PveLevelServices::labyrinthSelfRates"};
core::Hook<std::optional<int32_t>()> PveLevelServices::playerProto{"PveLevelServices::playerProto"};
core::Hook<void(bool immediately)> PveLevelServices::hideCombatWindow{"PveLevelServices::hideCombatWindow"};
core::Hook<void()> PveLevelServices::showCombatWindow{"PveLevelServices::showCombatWindow"};
core::Hook<bool(const core::Event_&)> PveLevelServices::isCombatWindowEvent{"PveLevelServices::isCombatWindowEvent"};
core::Hook<void(const net::PTeamMemberInfo& member, std::vector<std::string>& assets)>
    PveLevelServices::memberPreloadAssets{"PveLevelServices::memberPreloadAssets"};
core::Hook<std::optional<int32_t>(int32_t npcId)> PveLevelServices::npcMonsterId{"PveLevelServices::npcMonsterId"};
core::Hook<void(combat::MonsterCreature&, bool visible)> PveLevelServices::setHealthBarVisible{
    "PveLevelServices::setHealthBarVisible"};

namespace {

// Gives null both for an empty pointer and for a behaviour of another class, so RouteTo covers the
// two cases with one test.
template <class T>
std::shared_ptr<T> As(const Level_PVE::BehaviourPtr& b) {
    return std::dynamic_pointer_cast<T>(b);
}

// One row of the routing table: the event name and the handler of its behaviour class. A parameter of another
// class is ignored.
template <class T, void (Level_PVE::*Handler)(const std::shared_ptr<T>&)>
std::pair<std::string, Level_PVE::Route> RouteTo(const char* name) {
    // Handler is a template argument and the lambda captures nothing, which lets it convert to the
    // plain function pointer Route. The call through the member pointer is still virtual: a
    // derived level that overrides OnStageClear gets its own version from the same table.
    return {name, [](Level_PVE& level, const Level_PVE::BehaviourPtr& b) {
                if (auto typed = As<T>(b)) (level.*Handler)(typed);
            }};
}

}  // namespace

// m_field and m_assists are given pointers to members of this level, so those members must exist
// first. Members are built in the order the class declares them, whatever the order here; keep
// both helpers declared after the containers, m_originalEdge and m_assistCreature.
Level_PVE::Level_PVE()
    : m_field(*this,
              PveSceneField::Storage{&m_triggerColliders, &m_transportColliders, &m_sceneActorPool, &m_originalEdge}),
      m_assists(*this, AssistPort(), &m_assistCreature) {
    // Goes through the service on each call instead of copying its present target, so an owner
    // bound after this level was built is still reached.
    m_field.setHealthBarVisible = [](MonsterCreature& m, bool visible) {
        PveLevelServices::setHealthBarVisible(m, visible);
    };
}

// ---- class-wide state ----

bool Level_PVE::PVEOver() {
    auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current);
    // Either flag is enough: the stage can be finished locally before the over message arrives.
    // The cast also accepts derived levels, and gives false when there is no current level.
    return pve && (pve->m_isPVEFinish || pve->m_recvOverMsg);
}

bool Level_PVE::needHideWindowCombat() {
    auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current);
    return pve && pve->m_duringDialog;
}

bool Level_PVE::isEndingState() const {
    return IsState(combat::BattleStates::Winning) || IsState(combat::BattleStates::Losing) ||
           IsState(combat::BattleStates::Ended);
}

engine::Vector3 Level_PVE::playerStart() const {
    // Only x is shifted; without the stage module the player starts at the origin.
    auto pve = Module_PVE::instance();
    return engine::Vector3(pve ? pve->reletivePos() : 0.0f, 0, 0);
}

// ---- load hooks ----

void Level_PVE::OnLoadStart() {
    Level_Battle::OnLoadStart();
    MonsterCreature::ResetMonsterRoomIndex();
    InitUnitData();
    // InitUnitData has already taken the listeners off the old unit's monsters. The list rebuilt
    // here is the one OnBuildPreloadAssets walks, so the units must be created before assets are
    // collected.
    m_unitSceneEvents.clear();
    CreateUnitSceneEvents();
    m_isPVEFinish = false;
}

std::vector<std::string> Level_PVE::OnBuildPVEAssets() const {
    std::vector<std::string> list(PVE_UI_ASSET_NAME.begin(), PVE_UI_ASSET_NAME.end());
    if (auto pve = Module_PVE::instance()) {
        const auto buffs = pve->FillLabyrithBuffAsset();
        list.insert(list.end(), buffs.begin(), buffs.end());
    }
    return list;
}

void Level_PVE::OnBuildAssistantAssets(std::vector<std::string>& assets) const {
    auto pve = Module_PVE::instance();
    const auto assist = pve ? pve->assistMemberInfo : nullptr;
    if (!assist) return;
    // Type 1 is an NPC assistant: npcId leads to a monster id, that to the MonsterInfo row, and
    // the row to its assets. For other types the assets come from the member's battle record, if
    // there is one.
    if (assist->type == 1) {
        const auto monsterId = PveLevelServices::npcMonsterId(assist->npcId);
        auto info = monsterId ? boot::ConfigManager::Get<MonsterInfo>(*monsterId) : nullptr;
        const auto list = SceneEventInfo::GetMonsterBaseAssets(info.get(), true);
        assets.insert(assets.end(), list.begin(), list.end());
        return;
    }
    if (assist->memberInfo) PveLevelServices::memberPreloadAssets(*assist->memberInfo, assets);
}

// Appends to the caller's vector and returns that same vector. Nothing is removed, so an asset
// used by two units can be listed twice.
std::vector<std::string>& Level_PVE::OnBuildPreloadAssets(std::vector<std::string>& assets) {
    Level_Battle::OnBuildPreloadAssets(assets);
    const auto pveAssets = OnBuildPVEAssets();
    assets.insert(assets.end(), pveAssets.begin(), pveAssets.end());
    // Bounds both the memory and the index: with five units the first three contribute their
    // assets, with two units both do.
    const std::size_t units = std::min<std::size_t>(m_unitSceneEvents.size(), MAX_LOADED_UNIT_SCENE_COUNT);
    for (std::size_t i = 0; i < units; ++i) {
        const auto& list = m_unitSceneEvents[i]->allAssets();
        assets.insert(assets.end(), list.begin(), list.end());
    }
    OnBuildAssistantAssets(assets);
    return assets;
}

void Level_PVE::OnLoadComplete() {
    Level_Battle::OnLoadComplete();
    m_timeLimit = 0;
    m_isPVEFinish = false;
    // PVEOver reads this flag together with m_isPVEFinish. If either kept its value from an
    // earlier stage, the new stage would count as over from its first moment.
    m_recvOverMsg = false;
    m_loggedOut = false;
    m_pveFinishTime = 0;
    // Must come before the health and rage rates are stored below, so that the stage module
    // records the player as the labyrinth left them and not at the fresh values.
    ApplyLabyrinthRates();
    auto pve = Module_PVE::instance();
    if (pve && m_player) {
        pve->SetPveGameData(EnumPVEDataType::Health, m_player->healthRate());
        pve->SetPveGameData(EnumPVEDataType::Rage, m_player->rageRate());
    }
    m_lastShotState = false;
    ListenGlobalEvents();
    RefreshAllBuff();
}

void Level_PVE::ListenGlobalEvents() {
    // These listeners are registered with this level as owner, and OnDestroy removes them by that
    // owner. The morph listener sits on the player itself, so it needs its own removal there.
    core::EventManager::AddEventListener("OnCameraShotUIState", this, &Level_PVE::OnCameraShotUIState);
    core::EventManager::AddEventListener("UI_WINDOW_VISIBLE", this, &Level_PVE::OnWindowDisplay);
    core::EventManager::AddEventListener("OnCreatureDead",
                                         core::Handler::BindEvent<core::Event_>(this, "dead", [this](core::Event_& e) {
                                             OnCreatureDead(e);
                                         }));
    if (m_player)
        m_player->AddEventListener("OnCreatureMorphChanged",
                                   core::Handler::BindEvent<core::Event_>(this, "morph", [this](core::Event_& e) {
                                       OnCreatureMorphChange(e);
                                   }));
}

void Level_PVE::ApplyLabyrinthRates() {
    auto pve = Module_PVE::instance();
    // The rates count only for a stage entered from the labyrinth, which is recognised by the
    // panel to reopen. The hook can still return none, and then the player keeps the values they
    // loaded with.
    if (!pve || pve->reopenPanelType() != PVEReOpenPanel::Labyrinth || !m_player) return;
    const auto rates = PveLevelServices::labyrinthSelfRates();
    if (!rates) return;
    // A rate outside 0..100 would heal through a negative damage or overkill.
    const float rate = std::clamp(rates->first, 0.0f, 100.0f);
    // The kept health is reached by dealing the missing part as damage. With 2000 maximum health
    // and a rate of 75, the factor is 0.25 and the player takes 500; a rate of 100 gives 0 damage.
    const auto damage = static_cast<int32_t>(static_cast<float>(m_player->maxHealth()) * (1.0f - rate * 0.01f));
    m_player->TakeDamage(nullptr, combat::DamageInfo::CreatePreCalculate(damage));
    // Added to the rage the player already has, not put in its place.
    m_player->rage(m_player->rage() + static_cast<double>(rates->second));
}

void Level_PVE::RefreshAllBuff() {
    auto pve = Module_PVE::instance();
    if (!pve) return;
    for (int32_t id : pve->labyrinthBuffPropIds) {
        auto it = pve->propToBuffDic.find(id);
        // A prop id without a row in the dictionary, or with a null row, is skipped and the
        // remaining ids are still applied.
        if (it == pve->propToBuffDic.end() || !it->second) continue;
        const auto& row = *it->second;
        // The buff and the effect are tested separately, so one row may give either, both or
        // neither.
        if (row.buffId > 0)
            if (auto buff = boot::ConfigManager::Get<combat::BuffInfo>(row.buffId); buff && m_player)
                combat::Buff::Create(buff, m_player, nullptr, 0, -1, 1);
        if (!row.effect.empty() && m_player) {
            // The effect follows the player; every other field of its record is zero.
            action::StateMachineInfo::Effect effect;
            effect.effect = row.effect;
            effect.follow = true;
            combat::Buff::playEffect(*m_player, effect, nullptr);
        }
    }
}

void Level_PVE::OnLoadingWindowClose() {
    EnterState(combat::BattleStates::Prepare);
    OnPVELoadingWindowClose();
}

// ---- the logic update ----

void Level_PVE::OnUpdate(int32_t diff) {
    Level_Battle::OnUpdate(diff);
    // Milliseconds to seconds: a step of 50 gives 0.05. The timers below count in seconds, as
    // PVE_SETTLEMENT_TIMEOUT does.
    const double dt = diff * 0.001;
    UpdateLeaveMonster(dt);
    UpdateMonsterTip();
    UpdateTransportColliderTip();
    AutoMoveToTransport();
    CheckSettleMentTimeOut(dt);
    HandleAction();
    AfterCreatureDeath(dt);
}

void Level_PVE::AddFrameAction(FrameAction action, std::function<void(const FrameData&)> callback) {
    // One handler per action: a second call replaces the first. An empty callback may be stored,
    // because HandleAction tests it before calling.
    m_frameCallbackAction[action] = std::move(callback);
}

void Level_PVE::HandleAction() {
    auto battle = level::battle::Module_Battle::instance();
    const FrameData* data = battle ? battle->frameActionData() : nullptr;
    if (!data || data->action == FrameAction::None) return;
    // The battle module may replace the pending data from inside the callback: run on a copy.
    const FrameData copy = *data;
    if (auto it = m_frameCallbackAction.find(copy.action); it != m_frameCallbackAction.end() && it->second)
        it->second(copy);
    // Reached for an action without a handler too, so that it does not stay pending for the next
    // update. The battle pointer needs no test here, since data can be non-null only if the module
    // exists.
    battle->ResetFrameAction();
}

// ---- routing ----

const std::vector<std::pair<std::string, Level_PVE::Route>>& Level_PVE::RoutingTable() {
    // Built on the first call and shared by every level. The names are unique, so the order of the
    // rows does not matter. A name need not resemble its handler: "EventMonsterDeath" runs
    // OnKillMonster, which carries out a kill and is not a report of one.
    static const std::vector<std::pair<std::string, Route>> table = {
        RouteTo<SCreateMonsterBehaviour, &Level_PVE::OnCreateMonster>("EventCreateMonster"),
        RouteTo<SKillMonsterBehaviour, &Level_PVE::OnKillMonster>("EventMonsterDeath"),
        RouteTo<SAddBufferBehaviour, &Level_PVE::OnAddBuff>("EventAddBuff"),
        RouteTo<SStageClearBehaviour, &Level_PVE::OnStageClear>("EventStageClear"),
        RouteTo<SStageFailBehaviour, &Level_PVE::OnStageFail>("EventStageFail"),
        RouteTo<SLeaveMonsterBehaviour, &Level_PVE::OnCreatureLeave>("EventLeaveMonster"),
        RouteTo<SSetStateBehaviour, &Level_PVE::OnMonsterSetState>("EventSetState"),
        RouteTo<STransportSceneBehaviour, &Level_PVE::OnTransportScene>("EventTransportScene"),
        RouteTo<SCreateTriggerBehaviour, &Level_PVE::OnCreateTrigger>("EventCreateTrigger"),
        RouteTo<SOperateTriggerBehaviour, &Level_PVE::OnOperateTrigger>("EventOperateTrigger"),
        RouteTo<SOperateSceneAreaBehaviour, &Level_PVE::OnOperateSceneArea>("EventOperateSceneArea"),
        RouteTo<SCreateSceneActorBehaviour, &Level_PVE::OnCreateSceneActor>("EventCreateSceneActor"),
        RouteTo<SOperateSceneActorBehaviour, &Level_PVE::OnOperateSceneActor>("EventOperateSceneActor"),
        RouteTo<SCreateLittleBehaviour, &Level_PVE::OnCreateLittle>("EventCreateLittle"),
        RouteTo<SStartGuideBehaviour, &Level_PVE::OnStartPVEGuide>("EventStartPVEGuide"),
        RouteTo<SMoveMonsterPosBehaviour, &Level_PVE::OnMoveMonsterPos>("EventMoveMonsterPos"),
        RouteTo<SCreateAssistantBehaviour, &Level_PVE::OnCreateAssistMember>("EventCreateAssistant"),
    };
    return table;
}

void Level_PVE::_ME(core::ModuleEventOf<Module_PVEEvent>& e) {
    if (e.moduleEvent.empty()) return;
    // The pointer form of any_cast gives null instead of throwing, but it matches the exact stored
    // type. The sender must store a BehaviourPtr; a shared_ptr to a derived behaviour class would
    // not match, and the event would pass without effect.
    const auto* behaviour = std::any_cast<BehaviourPtr>(&e.param1);
    for (const auto& [name, route] : RoutingTable()) {
        if (name != e.moduleEvent) continue;
        if (behaviour && *behaviour) route(*this, *behaviour);
        // The name has been found, so the search ends even when the event carried no behaviour.
        // Unknown names run off the end of the table and are ignored.
        return;
    }
}

void Level_PVE::CollectModuleHandlers(std::vector<ModuleHandler>& out) {
    // _ME is overloaded for two event types, and the cast picks the overload. Without it the
    // address of the method would be ambiguous.
    out.push_back({"_ME", core::Handler(this, static_cast<void (Level_PVE::*)(core::ModuleEventOf<Module_PVEEvent>&)>(
                                                  &Level_PVE::_ME))});
    out.push_back({"_ME", core::Handler(this, static_cast<void (Level_PVE::*)(core::ModuleEventOf<Module_PVE>&)>(
                                                  &Level_PVE::_ME))});
    Level_Battle::CollectModuleHandlers(out);
}

// ---- units ----

void Level_PVE::InitUnitData() {
    // Listeners come off before the lists are emptied, because m_groupMonsterDic is what this
    // method finds the monsters by. A monster still held elsewhere would otherwise go on reporting
    // to this level. The last dead boss and the assistant are left alone here; OnDestroy and
    // PoolReset drop them.
    for (auto& [group, list] : m_groupMonsterDic)
        for (const auto& m : list)
            if (m) UnlistenMonster(*m);
    m_groupMonsterDic.clear();
    m_deadMonster.clear();
    m_needRemoveDeadMonsters.clear();
    m_hiddenMonsters.clear();
    m_deadMonsterDeadTime.clear();
    m_creaturePool.clear();
    m_sceneActorPool.clear();
    m_handleLeaveCreatures.clear();
    m_leaveMonsterEndTimeDic.clear();
    m_leaveMonsterBehaviourData.clear();
    // The areas go with their shared parent, so that none of them reports to the next unit's script.
    m_field.ClearTriggers();
    m_needAutoGotoTransport = false;
}

void Level_PVE::InitPetAI() {
    if (!m_player) return;
    auto pet = UnitSceneEventData::petOf(*m_player);
    if (auto ai = combat::Module_AI::instance(); ai && pet) ai->AddPetAI(pet);
}

void Level_PVE::SetLevelBehaviourCanDestory() {
    if (m_currentUnitSceneEvent) m_currentUnitSceneEvent->SetComponentDestoryState(true);
}

void Level_PVE::PauseAllAI(bool pause) {
    if (auto ai = combat::Module_AI::instance()) ai->SetAllAIPauseState(pause);
}

void Level_PVE::ClearDelays() {
    // Every delay the level starts and keeps by id belongs in this list. One left out could still
    // fire after OnDestroy and run against a level that has been torn down.
    for (int32_t* id : {&m_bossrewardDelayEventId, &m_delayTransportEvent, &m_beginTransportDelayId, &m_transportDarkId,
                        &m_animDelayId, &m_animWhiteScreenFadeInId, &m_animWhiteScreenFadeOutId}) {
        if (*id > 0) core::DelayEvents::Remove(*id);
        *id = 0;
    }
    // The loop has just set this id to 0, but its idle value is -1, as in the class and in
    // PoolReset.
    m_delayTransportEvent = -1;
}

// ---- lifetime ----

void Level_PVE::OnDestroy() {
    // Done before the base teardown, so the removal does not depend on what that does with
    // m_player.
    if (m_player) m_player->RemoveEventListener(this);
    Level_Battle::OnDestroy();
    core::EventManager::RemoveEventListener(this);
    m_duringDialog = false;
    m_lastShotState = false;
    m_currentMonsterInvincible = false;
    InitUnitData();
    ui::UIManager::SetCamera(nullptr);
    if (auto ai = combat::Module_AI::instance()) ai->CloseAI();
    if (auto events = Module_PVEEvent::instance()) events->ClearAll();
    if (auto pve = Module_PVE::instance()) pve->SaveLocalAutoBattleRecord();
    if (auto match = level::battle::Module_Match::instance()) match->isbaning = true;
    // The time scale is global and not part of the level, so a slowed or stopped stage would
    // otherwise pass its speed on to the next one.
    core::ObjectManager::timeScale(1.0);
    m_pveFinishTime = 0;
    m_lastDeadBoss.reset();
    m_originalEdge = core::Vector3_();
    m_animMonster.reset();
    m_assistCreature.reset();
    ClearDelays();
    ReleaseCameraAnimationRig();
    // Lets go of a loading cover that may still be up, for instance when the level ends in the
    // middle of a transport.
    PveLevelServices::setPVELockState("", 0, 0.1f);
    m_unitSceneEvents.clear();
    m_currentUnitSceneEvent.reset();
    PveLevelServices::destoryStory();
}

// Brings the members it touches back to the initial values given in the class, for the next use of
// this object. A new member that holds stage state needs a line here as well.
void Level_PVE::PoolReset() {
    Level_Battle::PoolReset();
    InitUnitData();
    m_unitSceneEvents.clear();
    m_currentUnitSceneEvent.reset();
    m_lastDeadBoss.reset();
    m_assistCreature.reset();
    m_isPVEFinish = m_recvOverMsg = m_loggedOut = m_duringDialog = m_lastShotState = m_currentMonsterInvincible = false;
    m_pveFinishTime = 0;
    m_monsterTip = 0;
    m_delayTransportEvent = -1;
    // The ids are only zeroed here. ClearDelays, called from OnDestroy, is what cancels the delays
    // behind them, so OnDestroy has to run first; the same holds for the camera rig, which is
    // merely let go below.
    m_beginTransportDelayId = m_transportDarkId = m_bossrewardDelayEventId = 0;
    m_animDelayId = m_animWhiteScreenFadeInId = m_animWhiteScreenFadeOutId = 0;
    m_originalEdge = core::Vector3_();
    m_animMonster.reset();
    m_cameraAnimObj.reset();
    m_cameraParent.reset();
    // OnDestroy keeps the frame handlers and this drops them, so they must be added again through
    // AddFrameAction after a reset.
    m_frameCallbackAction.clear();
}

// ---- registration ----

namespace {
// Home hub actions, and the levels of the open field and the labyrinth.
constexpr int32_t kHomeFight = 14, kHomeLabyrinth = 19, kHomeBordlands = 20;
constexpr int32_t kBordlandsLevel = 6, kLabyrinthLevel = 9;
// Declared ahead because RegisterPveLevels calls it and the body follows further down; both
// unnamed namespace blocks are the same namespace within one source file.
void BindLeaveFight();
}  // namespace

void RegisterPveLevels() {
    core::Game::BindType<Level_PVE>("level_pve");
    // The combat window hides and shows through the battle windows' services.
    PveLevelServices::hideCombatWindow.Set([](bool) {
        if (auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current))
            combat::BattleLevelServices::hideWindow(pve->combatWindow());
    });
    PveLevelServices::showCombatWindow.Set([] {
        if (auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current))
            combat::BattleLevelServices::showWindow(pve->combatWindow(), 0.0f);
    });
    core::Game::BindType<Level_PveTeam>("level_pveTeam");
    core::Game::BindType<Level_PveUnionBoss>("level_pveUnionBoss");
    // The stage module lets the unit in force go once a result is sent.
    Module_PVE::setLevelBehaviourCanDestory.Set([] {
        if (auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current)) pve->SetLevelBehaviourCanDestory();
    });
    // The script's way home: the unit in force goes with the level, home loads with no next action.
    Module_PVEEvent::goHome.Set([] {
        if (auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current)) pve->SetLevelBehaviourCanDestory();
        level::LevelLoader::goHome();
        Module_PVE::setHomeAction(0);
    });
    BindLeaveFight();
}

namespace {
// The settings window's Quit: a stage still running is reported lost and ended, then the player goes where the
// stage came from (the open field, the labyrinth) or home.
void BindLeaveFight() {
    settings::Window_Settings::Services::leaveFight.Set([] {
        auto pve = Module_PVE::instance();
        // While the player is being moved between scenes, Quit is ignored altogether: nothing is
        // reported and no level is loaded.
        if (pve && pve->duringTranspostScene) return;
        if (auto stage = std::dynamic_pointer_cast<Level_PVE>(level::Level::current)) {
            // A stage that already reported its end is not reported again.
            if (!stage->isPVEFinish()) {
                if (pve) pve->SendPVEState(PVEOverState::GameOver);
                stage->OnStageOver();
            }
        } else if (std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current)) {
            // A sneak duel left before its end is lost; the labyrinth reports it once.
            if (pve) pve->SendPVEState(PVEOverState::GameOver);
        }
        const int32_t action = pve ? pve->nextHomeAction() : 0;
        // Action 20 loads level 6 and action 19 loads level 9, and both return without going home.
        // Any other action, or no stage module, falls through to the way home.
        if (pve && (action == kHomeBordlands || action == kHomeLabyrinth)) {
            // ApplyLabyrinthRates acts only while this value is Labyrinth, so clearing it also
            // keeps the kept rates from being applied to a later stage that does not set it again.
            pve->reopenPanelType(PVEReOpenPanel::None);
            core::Game::LoadLevel(action == kHomeBordlands ? kBordlandsLevel : kLabyrinthLevel, true);
            return;
        }
        // Only the training level asks home for the fight action, 14. Leaving from other levels
        // does not change the home action.
        if (level::Level::currentLevel() == boot::GeneralConfigInfo::sTrainLevel())
            Module_PVE::setHomeAction(kHomeFight);
        level::LevelLoader::goHome();
    });
}
}  // namespace

void ResetPveLevels() {}

}  // namespace stage
