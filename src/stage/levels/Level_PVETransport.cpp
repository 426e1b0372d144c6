// The sub-scene chain of a PVE level: the units built at load start, loaded and filled during the load, and the
// first unit activated when the loading window closes. The transports between units are in
// Level_PVETransportScene.cpp.
#include <algorithm>

#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/levels/LevelViews.h"
#include "core/Logger.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneConditions.h"
#include "stage/SceneEventInfo.h"
#include "stage/levels/Level_PVE.h"
#include "stage/levels/UnitSceneEventData.h"

namespace stage {

// Builds and runs the chain of sub-scene units in m_unitSceneEvents: the current stage's unit
// first, then one unit per distinct transport found in its script. AsyncLoadOtherScene and
// AsyncCreateObjectBeforeLoadComplete fill the units during the load, and OnPVELoadingWindowClose
// starts ActiveUnitSceneEvent for the first. Later transports go through the same activation,
// which also unloads and erases the unit left behind. OnLogicTransportFinish gives control back to
// input, script and AI, while OnTransportTweenFinish closes the transition for the UI. A list that
// is already filled is kept, so a repeated build adds no second chain.
void Level_PVE::CreateUnitSceneEvents() {
    auto pve = Module_PVE::instance();
    if (!pve || !pve->currrentStage) {
        core::Logger::LogError("module pve stage is null....");
        return;
    }
    if (!m_unitSceneEvents.empty()) return;
    auto first = std::make_shared<UnitSceneEventData>(*pve->currrentStage);
    m_unitSceneEvents.push_back(first);
    CreateChildUnitDatas(first);
}

// Looks one hop ahead only: a child's own transports become units when OnTransportDark calls this
// for that child. The callers pass a local shared_ptr, not a list element, because the push_back
// below may reallocate the list.
void Level_PVE::CreateChildUnitDatas(const std::shared_ptr<UnitSceneEventData>& data) {
    if (!data || !data->sceneEventInfo) return;
    std::vector<std::shared_ptr<STransportSceneBehaviour>> found;
    for (const auto& ev : data->sceneEventInfo->sceneEvents) {
        if (!ev.behaviours) continue;
        for (const auto& b : *ev.behaviours) {
            if (b.sceneBehaviorType != SceneEventInfo::SceneBehaviouType::TransportScene) continue;
            auto t = std::make_shared<STransportSceneBehaviour>(&b, nullptr);
            // Two behaviours are the same transport only if level and event both match, so a
            // script that reaches one target from several events still yields one unit.
            const bool known = std::any_of(found.begin(), found.end(), [&](const auto& o) {
                return o->levelId() == t->levelId() && o->eventId() == t->eventId();
            });
            if (!known) found.push_back(t);
        }
    }
    if (found.size() > 2)
        core::Logger::LogError("scene event id = {0} is the wrong data,TransportScene count more than {1}",
                               data->eventId, 3);
    for (const auto& t : found) {
        auto unit = std::make_shared<UnitSceneEventData>(*t);
        // Branches exclude each other: with targets of event 5 and 7, unit 5 stores 7 and unit 7
        // stores 5. OnTransportDark later drops the stored one when its sibling is chosen.
        for (const auto& other : found)
            if (other != t && other->eventId() != t->eventId()) {
                unit->mutexUnitEventId = other->eventId();
                break;
            }
        m_unitSceneEvents.push_back(unit);
    }
}

engine::Routine Level_PVE::AsyncLoadOtherScene() {
    // Starts at 1 to reserve a place for the default unit, which is initialised here but not
    // loaded. With a limit of 3, two further scenes would be loaded.
    int32_t count = 1;
    std::shared_ptr<UnitSceneEventData> first;
    // Iterates over a copy, since the member list may change while the routine is suspended at a
    // co_await.
    const auto units = m_unitSceneEvents;
    for (const auto& unit : units) {
        if (count >= MAX_LOADED_UNIT_SCENE_COUNT) break;
        if (unit->defalutUnit) {
            unit->InitUnitComponent();
            first = unit;
            continue;
        }
        co_await unit->LoadSceneAsync();
        ++count;
    }
    // Set after the loop, so the default unit's camera is the one in use once the other scenes are
    // in.
    if (first) combat::LevelViews::useCamera(first->cameraCombat);
}

engine::Routine Level_PVE::AsyncCreateObjectBeforeLoadComplete() {
    const auto units = m_unitSceneEvents;
    for (const auto& unit : units) {
        if (!unit->isActiveScene()) continue;
        co_await unit->CreateMonsterAsyn();
        // Yields after each unit, which spreads the creation of monsters over several frames.
        co_await engine::EndOfFrame();
    }
    co_await engine::EndOfFrame();
}

void Level_PVE::OnPVELoadingWindowClose() {
    m_field.RememberOriginalEdge();
    auto pve = Module_PVE::instance();
    StartCoroutine(ActiveUnitSceneEvent(pve ? pve->stageEventId() : 0));
    // A room's script sees the leader's class on every client, as it sees the leader as its player.
    const auto leader = pve ? pve->roomLeaderRecord() : nullptr;
    // Falls back in steps: the leader's roleProto, then the local player's, then 1 if neither is
    // known.
    const int32_t vocation = leader ? leader->roleProto : PveLevelServices::playerProto().value_or(1);
    if (auto events = Module_PVEEvent::instance())
        events->AddCondition(std::make_shared<SPlayerVocationConditon>(vocation), true);
}

// Makes the unit with this event id the current one; an unknown id fails the stage and leaves the
// current unit in place. The first activation and every transport end up here.
engine::Routine Level_PVE::ActiveUnitSceneEvent(int32_t eventId) {
    const auto it = std::find_if(m_unitSceneEvents.begin(), m_unitSceneEvents.end(),
                                 [eventId](const auto& u) { return u->eventId == eventId; });
    if (it == m_unitSceneEvents.end()) {
        core::Logger::LogError("cannot change to unit event ,event id = {0},we will force stage false", eventId);
        OnStageFail(nullptr);
        co_return;
    }
    // Holds its own reference, because the erase below invalidates the iterator.
    auto unit = *it;
    auto previous = m_currentUnitSceneEvent;
    // Must precede OnTransportPlayer, which places the player through m_currentUnitSceneEvent.
    m_currentUnitSceneEvent = unit;
    unit->BeforeSceneActive();
    OnTransportPlayer();
    unit->TransportCache(previous.get());
    unit->LoadSceneAudios();
    // The old unit goes only after TransportCache has received it. Activating the current unit
    // again must not unload it, hence the second test.
    if (previous && previous != unit) {
        previous->Unload(nullptr);
        std::erase(m_unitSceneEvents, previous);
    }
    InitUnitData();
    if (auto events = Module_PVEEvent::instance()) events->LoadPVESceneEvent(unit->sceneEventInfo);
    m_creaturePool = unit->creaturePool;
    m_sceneActorPool = unit->sceneActorPool;
    unit->SetSceneActive(true);
    if (auto ai = combat::Module_AI::instance()) {
        ai->StartAI();
        InitMonsterAI();
        InitPetAI();
        InitPlayerAI();
        // The AI is set up but held paused until OnLogicTransportFinish releases it.
        ai->SetAllAIPauseState(true);
    }
    if (unit->defalutUnit) {
        OnLogicTransportFinish();
        OnTransportTweenFinish();
        co_return;
    }
    co_await FinishTransportToUnit();
}

void Level_PVE::OnLogicTransportFinish() {
    if (auto battle = level::battle::Module_Battle::instance()) battle->parseInput = true;
    auto events = Module_PVEEvent::instance();
    if (events) events->enableUpdate = true;
    PauseAllAI(false);
    OnLogicPlayerTransport();
    // Added last, when updates are enabled and the creatures are registered with the AI, so that
    // the script's reaction to entering meets a running scene.
    if (events) events->AddCondition(std::make_shared<SEnterSceneConditon>(), true);
}

void Level_PVE::OnLogicPlayerTransport() {
    auto ai = combat::Module_AI::instance();
    if (!ai) return;
    if (m_player) ai->AddCreatureToCampDic(m_player);
    if (core::IsLive(m_assistCreature)) ai->AddCreatureToCampDic(m_assistCreature);
}

void Level_PVE::OnTransportPlayer() {
    if (m_currentUnitSceneEvent) m_currentUnitSceneEvent->SetPlayerData(m_player, 0);
}

void Level_PVE::OnTransportTweenFinish() {
    if (auto pve = Module_PVE::instance()) pve->DispathTransportSceneToUI(false);
    CheckUnitOnTweenFinish();
    AssistStartAI();
}

bool Level_PVE::TransportsToSceneInForce(const std::shared_ptr<STransportSceneBehaviour>& behaviour) const {
    if (!behaviour || !m_currentUnitSceneEvent || behaviour->eventId() != m_currentUnitSceneEvent->eventId)
        return false;
    // Taken, it would restart the script in force and add a copy of its followers each time, so a script whose end
    // is this transport could never finish.
    core::Logger::LogWarning("Scene event [{0}]: a transport to the scene in force (level [{1}]) is refused.",
                             behaviour->eventId(), behaviour->levelId());
    return true;
}

void Level_PVE::OnTransportScene(const std::shared_ptr<STransportSceneBehaviour>& behaviour) {
    if (TransportsToSceneInForce(behaviour)) return;
    // Cancels the automatic walk: AutoMoveToTransport does nothing while this is false.
    m_needAutoGotoTransport = false;
    HandleTransportScene(behaviour);
}

void Level_PVE::OnLoadAssetsOverOnTransport() { ReportSceneLoadProgress(1.0f); }

}  // namespace stage
