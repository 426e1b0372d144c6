// The move from one sub-scene unit to the next: the exit state and delay, the darkening, the download of units and
// assets not loaded yet (progress 0, one step per loaded scene up to 0.7, 0.9, 1.0), the fade-out and the
// activation of the target unit; then the transport arrow and the automatic walk toward an open transport area.
// The darkening runs in engine time, the final tween in logic time.
#include <algorithm>

#include "boot/config/ConfigText.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "combat/scene/PVETriggerCollider.h"
#include "core/DelayEvents.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"
#include "stage/levels/UnitSceneEventData.h"

namespace stage {

namespace {

// Carries a transport from the request to the running target unit. HandleTransportScene stops
// script, AI and input and waits out the exit delay; OnTransportDark then settles which units
// remain and darkens the screen. A target whose scene is active goes straight to ChangeToNewScene,
// any other passes through _DownloadNextScene first. ActiveUnitSceneEvent does the switch and
// FinishTransportToUnit ends it for units other than the default one. Three stored delay ids let a
// newer request replace a pending step. Apart from this, UpdateTransportColliderTip and
// AutoMoveToTransport read the open areas in m_transportColliders to guide the player there.
constexpr float kLoadedSceneShare = 0.4f;
// Base of the per-scene steps: a full batch gives 1 * 0.4 + 0.3 = 0.7, the value reported after
// the loop, so the bar does not jump back. Half a batch gives 0.5.
constexpr float kFirstProgress = 0.3f;

}  // namespace

// Returns null when no unit has the id. The caller gets a shared reference, so the unit outlives
// its removal from the list.
std::shared_ptr<UnitSceneEventData> Level_PVE::FindUnit(int32_t eventId) const {
    for (const auto& u : m_unitSceneEvents)
        if (u && u->eventId == eventId) return u;
    return nullptr;
}

void Level_PVE::ReportSceneLoadProgress(float progress) {
    DispatchEvent("OnSceneLoadProgress", core::Event_::Pop(progress), true);
}

// First step of a transport. Script, AI and input stop at once, before the delay, so nothing in
// the old scene can act while it is being left; OnLogicTransportFinish turns input back on.
void Level_PVE::HandleTransportScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour) {
    if (!behaviour) return;
    core::Logger::LogInfo("handle STransportSceneBehaviour:{0}", behaviour->ToString());
    if (auto events = Module_PVEEvent::instance()) events->ClearAll();
    if (auto ai = combat::Module_AI::instance()) ai->CloseAI();
    if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = false;
    // A dead or missing player skips the exit state, but the transport still goes on.
    if (const auto player = eventPlayer(); core::IsLive(player) && player->health() > 0) {
        player->moveState(0);
        if (const auto& machine = player->stateMachine()) machine->TranslateTo(behaviour->state(), false);
    }
    if (auto pve = Module_PVE::instance()) pve->DispathTransportSceneToUI(true);
    // A second request during the delay replaces the first, so only one darkening follows.
    if (m_beginTransportDelayId > 0) core::DelayEvents::Remove(m_beginTransportDelayId);
    // delayTime is in milliseconds and the delay takes seconds: 1500 becomes 1.5. The lambda's
    // copy of the pointer keeps the behaviour alive until then.
    m_beginTransportDelayId =
        core::DelayEvents::Add(core::Handler::Bind(this, &m_beginTransportDelayId,
                                                   [this, behaviour] { OnTransportDark(behaviour); }),
                               static_cast<float>(behaviour->delayTime() * 0.001));
}

// Runs when the exit delay is over. The target must already be in the chain, as
// CreateChildUnitDatas put it there when its parent was built; if it is not, the stage fails and
// the lock state is reset.
void Level_PVE::OnTransportDark(const std::shared_ptr<STransportSceneBehaviour>& behaviour) {
    m_beginTransportDelayId = 0;
    auto target = FindUnit(behaviour->eventId());
    if (!target) {
        core::Logger::LogError("cannot change to unit event ,level id = {0},we will force stage false",
                               behaviour->levelId());
        OnStageFail(nullptr);
        PveLevelServices::setPVELockState("", 0, 0.1f);
        return;
    }
    if (target->hasDestoryed) core::Logger::LogError("change to a scene which has beed destoried");
    PveLevelServices::destoryStory();
    PveLevelServices::setStoryCameraToGlobal();
    // Choosing one branch rules out the other, so the sibling is unloaded and erased here, before
    // the download could spend a load on it.
    if (target->mutexUnitEventId > 0)
        if (auto mutex = FindUnit(target->mutexUnitEventId)) {
            mutex->Unload(nullptr);
            std::erase(m_unitSceneEvents, mutex);
            core::Logger::LogInfo("unload mutex unitSceneEvent :eventid = {0},levelId = {1},levelMap = {2}",
                                  mutex->eventId, mutex->levelId, mutex->levelMap);
        }
    // Adds the target's own successors now, so that a download that follows can fetch them
    // together with the target.
    CreateChildUnitDatas(target);
    const auto in = static_cast<float>(action::CombatConfig::spveTransportInTime());
    // The same test is repeated after the darkening to choose the path: an active scene needs no
    // download and gets no loading text.
    if (target->isActiveScene()) PveLevelServices::setPVELockState("", 1, in);
    else PveLevelServices::setPVELockState(boot::ConfigText::GetDefalutString(0, 0), 2, in);
    if (m_transportDarkId > 0) core::DelayEvents::Remove(m_transportDarkId);
    m_transportDarkId = core::DelayEvents::Add(core::Handler::Bind(this, &m_transportDarkId,
                                                                   [this, behaviour] {
                                                                       m_transportDarkId = 0;
                                                                       // Looked up again because the list may have changed
                                                                       // during the darkening. If the unit is gone, the
                                                                       // download path runs and ActiveUnitSceneEvent then
                                                                       // fails the stage.
                                                                       auto unit = FindUnit(behaviour->eventId());
                                                                       if (unit && unit->isActiveScene())
                                                                           ChangeToNewScene(behaviour);
                                                                       else DownloadNextScene(behaviour);
                                                                   }),
                                               in);
}

void Level_PVE::DownloadNextScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour) {
    StartCoroutine(_DownloadNextScene(behaviour));
}

// Loads the units that have no scene yet, then their assets, then their monsters, and only then
// switches. The behaviour is taken by value so that the coroutine frame owns it across the
// suspensions.
engine::Routine Level_PVE::_DownloadNextScene(std::shared_ptr<STransportSceneBehaviour> behaviour) {
    ReportSceneLoadProgress(0.0f);
    std::vector<std::shared_ptr<UnitSceneEventData>> added;
    std::vector<std::string> assets;
    // A copy, so that changes to the chain during a co_await do not break the loop.
    const auto units = m_unitSceneEvents;
    for (const auto& unit : units) {
        if (!unit || unit->hasLoadedScene) continue;
        added.push_back(unit);
        const auto& list = unit->allAssets();
        assets.insert(assets.end(), list.begin(), list.end());
        co_await unit->LoadSceneAsync();
        const auto loads = static_cast<float>(added.size());
        ReportSceneLoadProgress(loads / static_cast<float>(MAX_LOADED_UNIT_SCENE_COUNT) * kLoadedSceneShare +
                                kFirstProgress);
        // Limits one transport to MAX_LOADED_UNIT_SCENE_COUNT loads; units beyond that keep
        // hasLoadedScene unset by this pass and can be picked up by a later one.
        if (added.size() >= static_cast<std::size_t>(MAX_LOADED_UNIT_SCENE_COUNT)) break;
    }
    ReportSceneLoadProgress(0.7f);
    // Collected after the unit lists, so one combined list serves both as what UnloadAssets must
    // keep and as what PrepareAssets must bring in.
    const auto pveAssets = OnBuildPVEAssets();
    assets.insert(assets.end(), pveAssets.begin(), pveAssets.end());
    combat::BattleAssets::BuildPlayerPreloadAssets(static_cast<const net::PTeamMemberInfo*>(nullptr), assets);
    OnBuildAssistantAssets(assets);
    // What the new units do not need goes before their assets come.
    UnloadAssets(&assets);
    co_await PrepareAssets(&assets, nullptr);
    ReportSceneLoadProgress(0.9f);
    // Monsters come after PrepareAssets has finished, as they are built from the assets it brings
    // in.
    for (const auto& unit : added) co_await unit->CreateMonsterAsyn();
    OnLoadAssetsOverOnTransport();
    ChangeToNewScene(behaviour);
}

// Starts the fade-out and the activation together; FinishTransportToUnit later waits the same
// spveTransportOutTime before the closing step.
void Level_PVE::ChangeToNewScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour) {
    PveLevelServices::setPVELockState("", 0, static_cast<float>(action::CombatConfig::spveTransportOutTime()));
    StartCoroutine(ActiveUnitSceneEvent(behaviour->eventId()));
}

engine::Routine Level_PVE::FinishTransportToUnit() {
    ReportSceneLoadProgress(1.0f);
    auto pve = Module_PVE::instance();
    // Team mode polls once per frame until the wait condition holds, and neither the logic side
    // nor the tween finishes before that.
    if (pve && pve->isTeamMode)
        while (!WaitBeforeChangeToNewScene()) co_await engine::NextFrame();
    // In a room the logic side ends with the room's transport-over frame.
    if (!pve || pve->isStandalonePVE()) OnLogicTransportFinish();
    if (m_delayTransportEvent > 0) core::DelayEvents::Remove(m_delayTransportEvent);
    // In standalone play, input and AI are already running during this delay; only the UI notice,
    // the unit check and the assistant's AI wait for its end.
    m_delayTransportEvent = core::DelayEvents::AddLogicDelay(core::Handler::Bind(this, &m_delayTransportEvent,
                                                                                 [this] {
                                                                                     m_delayTransportEvent = -1;
                                                                                     OnTransportTweenFinish();
                                                                                 }),
                                                             action::CombatConfig::spveTransportOutTime());
}

// Last check of a transport: a unit without valid scene data cannot be played, so the stage fails
// and the player is sent home.
void Level_PVE::CheckUnitOnTweenFinish() {
    const auto& unit = m_currentUnitSceneEvent;
    if (unit && !unit->validUnitSceneData()) {
        core::Logger::LogError(
            "load scene is error, will be failed with stage info : scene event id = [{0}],levelMap is [{1}]",
            unit->eventId, unit->levelMap);
        OnStageFail(nullptr);
        level::LevelLoader::goHome();
    }
}

// ---- transport areas ----

void Level_PVE::UpdateTransportColliderTip() {
    auto pve = Module_PVE::instance();
    if (!pve) return;
    if (m_transportColliders.empty() || !mainCamera()) {
        pve->DispathTransportTriggerTip(0);
        return;
    }
    const int32_t width = engine::Platform::screen().width;
    // Bit mask: 1 for an open area left of the screen, 2 for one to the right. On a screen 1920
    // wide, areas at x = -50 and x = 2000 give 3, while one at x = 600 adds nothing.
    int32_t tip = 0;
    for (const auto& area : m_transportColliders) {
        if (!area || area->state() != combat::PVETriggerCollider::EnumTriggerState::Open) continue;
        const auto& p = area->position();
        const auto x =
            ScreenX(engine::Vector3{static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z())});
        // An area without a screen position gives no hint.
        if (!x) continue;
        if (*x < 0) tip |= 1;
        if (*x > static_cast<float>(width)) tip |= 2;
    }
    pve->DispathTransportTriggerTip(tip);
}

// Walks the player toward an open area, in solo play only and only from standstill, so a movement
// already under way is not overridden.
void Level_PVE::AutoMoveToTransport() {
    auto pve = Module_PVE::instance();
    if (!pve || pve->isTeamMode || !m_needAutoGotoTransport || m_transportColliders.empty()) return;
    if (!core::IsLive(m_player) || m_player->health() == 0 || m_player->moveState() != 0) return;
    const double px = m_player->LogicPosition().x();
    int32_t dir = 0;
    for (const auto& area : m_transportColliders) {
        if (!area || area->state() != combat::PVETriggerCollider::EnumTriggerState::Open) continue;
        const double ax = area->position().x();
        // Later areas overwrite earlier ones: with the player at 10 and open areas at 4 and then
        // 25, dir ends as 1. An area at exactly the player's x leaves dir unchanged.
        if (ax > px) dir = 1;
        else if (ax < px) dir = -1;
    }
    if (dir != 0) m_player->moveState(dir);
}

}  // namespace stage
