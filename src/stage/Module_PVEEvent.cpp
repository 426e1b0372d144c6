/*
 * Runs the scripted events of a PVE stage. Loading turns a config script into entries of
 * conditions and behaviours; reports such as deaths, ended timers, counters and hits then go into
 * one shared cache of conditions. A firing pass looks for entries whose conditions are met by that
 * cache, uses those conditions up and runs the behaviours, whose handlers may report new
 * conditions and so start nested passes. A ledger of living and dead monsters is the source of the
 * death conditions, while the per-frame update drives the timers and the checks on animation
 * frames. Loading resets this state, so monsters, timers and frame events have to be registered
 * after it.
 */
#include "stage/Module_PVEEvent.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Battle.h"
#include "stage/levels/Level_PVE.h"
#include "util/Util.h"

namespace stage {

// These hooks are static and so shared by every instance of the module. ResetHooks binds
// isPveLevel alone; the others have to be set by whoever owns the game side of the call.
core::Hook<bool()> Module_PVEEvent::isPveLevel{"Module_PVEEvent::isPveLevel"};
core::Hook<bool()> Module_PVEEvent::isFirstEnterStage{"Module_PVEEvent::isFirstEnterStage"};
core::Hook<bool()> Module_PVEEvent::enterForFirstTime{"Module_PVEEvent::enterForFirstTime"};
core::Hook<void(double seconds)> Module_PVEEvent::addGameTime{"Module_PVEEvent::addGameTime"};
core::Hook<void(int32_t plotId, int32_t storyType)> Module_PVEEvent::showStory{"Module_PVEEvent::showStory"};
core::Hook<bool(int32_t guideId)> Module_PVEEvent::showGuide{"Module_PVEEvent::showGuide"};
core::Hook<void(const std::string& name, int32_t audioType, bool loop)> Module_PVEEvent::playAudio{
    "Module_PVEEvent::playAudio"};
core::Hook<void(const std::string& name)> Module_PVEEvent::stopAudio{"Module_PVEEvent::stopAudio"};
core::Hook<void()> Module_PVEEvent::goHome{"Module_PVEEvent::goHome"};
core::Hook<void(const SAIPauseStateBehaviour&)> Module_PVEEvent::aiPause{"Module_PVEEvent::aiPause"};

namespace {

// With no current level the answer is false, which makes UpdateCountDownTimer leave both the
// timers and the game time untouched.
bool CurrentLevelIsPve() {
    return level::Level::current && level::Level::current->levelType() == level::LevelInfo::LevelType::PVE;
}

// Yields null for a null behaviour as well as for one of another type, so the handlers need just
// one check after the cast.
template <class T>
std::shared_ptr<T> As(const Module_PVEEvent::BehaviourPtr& b) {
    return std::dynamic_pointer_cast<T>(b);
}

// The order matters: the null test guards the read of isDead. Frame events and attack reports
// share this test, so a creature flagged dead counts as gone even while its object still exists.
bool CreatureLive(const std::shared_ptr<combat::Creature>& c) { return c && core::IsLive(c) && !c->isDead; }

}  // namespace

void Module_PVEEvent::ResetHooks() { isPveLevel.Set(CurrentLevelIsPve); }

// ---- script and reset ----

void Module_PVEEvent::LoadPVESceneEvent(int32_t eventId) {
    auto info = boot::ConfigManager::Get<SceneEventInfo>(eventId);
    if (!info) {
        core::Logger::LogError("加载场景失败，场景事件ID = {0}", eventId);
        return;
    }
    LoadPVESceneEvent(info);
}

void Module_PVEEvent::LoadPVESceneEvent(const std::shared_ptr<SceneEventInfo>& info) {
    if (!info) {
        core::Logger::LogError("加载场景失败.....info is null");
        return;
    }
    // The reset comes after the null check, so a failed load leaves the running script in place,
    // and before the loop, so a second load replaces the first script instead of adding to it.
    ResetState();
    for (const SceneEventInfo::SceneEvent& e : info->sceneEvents) {
        SceneEventData data;
        // A row that gives 0 times still fires once; other values are taken as they are. The limit
        // is lowered by GetValidBehaviour on each firing.
        data.limitTime = e.times == 0 ? 1 : e.times;
        if (e.conditions)
            for (const auto& c : *e.conditions) data.conditions.push_back(std::make_shared<SSceneConditionBase>(c));
        // The factory returns null for a type it doesn't know. The null is stored too and gets
        // skipped in DispatchBehaviour, so one unknown behaviour doesn't block the rest of its
        // entry.
        if (e.behaviours)
            for (const auto& b : *e.behaviours) data.behaviours.push_back(CreateSSceneBehaviour(b));
        m_eventList.push_back(std::move(data));
    }
}

// Also ends the pause and lowers isEnd, so a caller that wants isEnd raised has to set it
// afterwards, as OnStageOver does.
void Module_PVEEvent::ResetState() {
    InitData();
    pauseCountDown = false;
    isEnd = false;
    m_pauseEvent = false;
    enableUpdate = false;
}

void Module_PVEEvent::ClearAll() { ResetState(); }

// A module taken from the pool again starts without the last stage's script, ledger, timers or flags.
void Module_PVEEvent::PoolReset() {
    // Has to be lowered before ResetState: with the flag up, InitData would only mark the timers
    // as deleted, and they would stay in the list of the reused module.
    m_walkingTimers = false;
    m_fireDepth = m_firings = 0;
    m_fireStopped = false;
    ResetState();
    core::ModuleOf<Module_PVEEvent>::PoolReset();
}

// Lowers the three flags and nothing else: script, cached conditions, ledger and timers stay.
// Unlike pauseEvent(false) it runs no firing pass, so conditions gathered during a pause wait for
// the next report.
void Module_PVEEvent::ClearCache() {
    pauseCountDown = false;
    isEnd = false;
    m_pauseEvent = false;
}

void Module_PVEEvent::InitData() {
    m_currentCacheCondition.clear();
    m_eventList.clear();
    m_currentMonsters.clear();
    m_deathMonsters.clear();
    // A timer's end can fire a stage-over behaviour, which lands here while UpdateCountDownTimer
    // is still walking the list. Marking keeps the walk's index and entries valid; the outermost
    // walk erases the marked ones when it finishes.
    if (m_walkingTimers)
        for (auto& t : m_pveTimerList) t->deleted = true;
    else m_pveTimerList.clear();
    m_counterDic.clear();
    m_monsterDeathConditionPool.clear();
    // The listeners were added with this module as owner, so they are removed by the same key. A
    // creature that is already gone fails the lock and needs no removal.
    for (auto& [weak, info] : m_frameEventDic)
        if (auto c = weak.lock()) c->RemoveEventListener(this);
    m_frameEventDic.clear();
    // Has to be emptied together with m_frameEventDic, because its entries point straight into the
    // script copies held there.
    m_checkFrameEvents.clear();
    m_showMessageCache.clear();
    readyToShowMsgLogic = false;
    m_secondTriggerCheck = false;
}

// ---- conditions ----

void Module_PVEEvent::AddCondition(const ConditionPtr& c, bool trigger) {
    if (!c) return;
    auto& cache = m_currentCacheCondition;
    switch (c->type) {
        case CType::MonsterDeath:
            // The ledger moves first, since the rebuild derives its conditions from it. The
            // reported condition is pushed only after the rebuild, which would otherwise sweep it
            // out with the older death conditions.
            RefreshMonster(c->GetIntParames(0), c->GetIntParames(1));
            RebuildDeathConditions();
            break;
        case CType::MonsterLeaveEnd:
            // Leaving lowers the living count but adds no death. With two monsters in a group, one
            // killed and one gone, the group counts as cleared while its death count stays at 1.
            RefreshLiveMonster(c->GetIntParames(0), c->GetIntParames(1), -1);
            RebuildDeathConditions();
            break;
        case CType::CounterNumber:
            // Removes counter conditions whatever their counter id, so the cache holds just the
            // latest counter report. The running totals themselves live in m_counterDic and are
            // not affected.
            std::erase_if(cache, [](const ConditionPtr& x) { return x->type == CType::CounterNumber; });
            break;
        case CType::EnterTrigger: {
            // At most one condition is kept per trigger id, so entering the same trigger
            // repeatedly doesn't pile up conditions that would each satisfy an event later.
            auto it = std::find_if(cache.begin(), cache.end(), [&](const ConditionPtr& x) {
                return x->type == CType::EnterTrigger && x->GetIntParames(0) == c->GetIntParames(0);
            });
            if (it != cache.end()) cache.erase(it);
            break;
        }
        case CType::SceneActorState: {
            auto it = std::find_if(cache.begin(), cache.end(),
                                   [&](const ConditionPtr& x) { return c->IsSameCondition(x.get()); });
            if (it != cache.end()) cache.erase(it);
            break;
        }
        default: break;
    }
    bool store = true;
    if (c->type == CType::MonsterHPLess) {
        // A cached health condition for the same monster and group takes the new value from
        // parameter 2. Storing the new one as well would leave the old health value in the cache
        // to match against.
        if (auto* hp = CachedHPCondition(c->GetIntParames(0), c->GetIntParames(1))) {
            hp->hp(c->GetIntParames(2));
            store = false;
        }
    }
    if (store) cache.push_back(c);
    // Without the trigger the condition just waits in the cache; AddRandomInfoCondition uses this
    // together with the second-check flag.
    if (trigger) CheckValidBehaviours(c->type);
}

// The cached condition is the receiver and the script's condition the argument. RemoveCondition
// asks in the same direction, so it finds the entry that this test found.
bool Module_PVEEvent::IsContainCondition(const std::vector<ConditionPtr>& cache, const SSceneConditionBase& condition) {
    return std::any_of(cache.begin(), cache.end(),
                       [&](const ConditionPtr& x) { return x && x->IsSameCondition(&condition); });
}

// Takes out the first match only. If the same condition was reported twice, the second copy
// remains and can satisfy another firing.
void Module_PVEEvent::RemoveCondition(std::vector<ConditionPtr>& cache, const SSceneConditionBase& condition) {
    auto it = std::find_if(cache.begin(), cache.end(),
                           [&](const ConditionPtr& x) { return x && x->IsSameCondition(&condition); });
    if (it != cache.end()) cache.erase(it);
}

// ---- firing ----

void Module_PVEEvent::CheckValidBehaviours(CType type) {
    // Once a limit is hit, nested calls return here at once, and the loops further out end at
    // their next test, so the whole chain unwinds.
    if (m_fireStopped) return;
    // Tested before the depth is raised, so this early return needs no matching decrement.
    if (m_fireDepth >= kMaxNesting) {
        core::Logger::LogError("scene events nest deeper than {0} firings; the firing stops here", kMaxNesting);
        m_fireStopped = true;
        return;
    }
    // Only the outermost call restarts the pass count, so kMaxFirings limits the whole chain
    // started by one report and not each nested call.
    if (m_fireDepth++ == 0) m_firings = 0;
    // During a pause no pass starts and the conditions stay cached; pauseEvent(false) tries them
    // later.
    while (!m_pauseEvent && !m_fireStopped) {
        if (++m_firings > kMaxFirings) {
            core::Logger::LogError("scene events fired more than {0} passes in one report; the firing stops here",
                                   kMaxFirings);
            m_fireStopped = true;
            break;
        }
        // The behaviours arrive as a separate list of shared pointers, so a handler may load or
        // reset the script while they run.
        DispatchBehaviour(GetValidBehaviour());
        DispatchBehaviour(GetForceBehaviour(type));
        if (!m_secondTriggerCheck) break;
        m_secondTriggerCheck = false;
        // The extra pass is for a random value reported by a behaviour. Clearing the type keeps
        // the forced EnterScene behaviour from running again in it.
        type = CType::None;
    }
    // Only the outermost call lifts the stop, which makes the next report start afresh.
    if (--m_fireDepth == 0) m_fireStopped = false;
}

// Collects the behaviours of the entries that are met, in script order, and uses up their
// conditions on the way. An earlier entry therefore takes a condition from a later one: with one
// cached death and two entries waiting for it, only the first fires.
Module_PVEEvent::BehaviourList Module_PVEEvent::GetValidBehaviour() {
    BehaviourList result;
    std::vector<std::size_t> done;
    for (std::size_t i = 0; i < m_eventList.size(); ++i) {
        SceneEventData& e = m_eventList[i];
        // An entry without conditions is met at once, so it fires on the first pass after loading
        // and on later passes until its limit is spent.
        const bool all = std::all_of(e.conditions.begin(), e.conditions.end(), [&](const ConditionPtr& c) {
            return IsContainCondition(m_currentCacheCondition, *c);
        });
        if (!all) continue;
        for (const ConditionPtr& c : e.conditions) RemoveCondition(m_currentCacheCondition, *c);
        e.DecreseLimitTime();
        if (e.needRemove()) done.push_back(i);
        result.insert(result.end(), e.behaviours.begin(), e.behaviours.end());
    }
    // Erases from the back so that the remaining indexes stay right: for 1 and 3, entry 3 goes
    // first and entry 1 hasn't moved. The behaviours were copied out before their entry is
    // destroyed.
    for (auto it = done.rbegin(); it != done.rend(); ++it)
        m_eventList.erase(m_eventList.begin() + static_cast<std::ptrdiff_t>(*it));
    return result;
}

// Entering the scene triggers the first-visit check even when the script has no row for it. For
// other types the list is empty.
Module_PVEEvent::BehaviourList Module_PVEEvent::GetForceBehaviour(CType type) {
    if (type != CType::EnterScene) return {};
    SceneEventInfo::SceneBehaviour row;
    row.sceneBehaviorType = BType::CheckStageFirstTime;
    row.parameters = std::vector<int32_t>{0, 0, 0, 0};
    row.strParam = std::string();
    return {std::make_shared<SCheckStageFirstTimeBehaviour>(&row, [this](const BehaviourPtr& b) {
        CheckStageFirstEnter(b);
    })};
}

// Goes through the whole list, so behaviours placed after a stage-over one still run, by then
// against the reset state.
void Module_PVEEvent::DispatchBehaviour(const BehaviourList& list) {
    for (const BehaviourPtr& b : list)
        if (b) b->HandleBehaviour();
}

// ---- the factory and the handlers ----

Module_PVEEvent::BehaviourPtr Module_PVEEvent::CreateSSceneBehaviour(const SceneEventInfo::SceneBehaviour& b) {
    // The callback holds a plain pointer to the module, so the behaviours must not be run after
    // the module is gone.
    const auto bind = [this](void (Module_PVEEvent::*m)(const BehaviourPtr&)) {
        return [this, m](const BehaviourPtr& x) { (this->*m)(x); };
    };
    const auto dispatch = bind(&Module_PVEEvent::DispathPVEEvent);
    switch (b.sceneBehaviorType) {
        case BType::CreateMonster:
            return std::make_shared<SCreateMonsterBehaviour>(&b, bind(&Module_PVEEvent::CreateMonster));
        case BType::KillMonster: return std::make_shared<SKillMonsterBehaviour>(&b, dispatch);
        case BType::StartCountDown:
            return std::make_shared<SStartCountDownBehaviour>(&b, bind(&Module_PVEEvent::AddTimer));
        case BType::AddTimerValue:
            return std::make_shared<SAddTimerValueBehaviour>(&b, bind(&Module_PVEEvent::RefreshTimerValue));
        case BType::DelTimer: return std::make_shared<SDelTimerBehaviour>(&b, bind(&Module_PVEEvent::DelTimer));
        case BType::StageClear: return std::make_shared<SStageClearBehaviour>(&b, bind(&Module_PVEEvent::OnStageOver));
        case BType::StageFail: return std::make_shared<SStageFailBehaviour>(&b, bind(&Module_PVEEvent::OnStageOver));
        case BType::AddBuffer: return std::make_shared<SAddBufferBehaviour>(&b, dispatch);
        case BType::StartStoryDialogue:
            return std::make_shared<SStartStoryBehaviour>(&b, bind(&Module_PVEEvent::OnStartStory));
        case BType::ShowMessage:
            return std::make_shared<SShowMessageBehaviour>(&b, bind(&Module_PVEEvent::OnShowMessage));
        case BType::OperatingCounter:
            return std::make_shared<SOperatingCounterBehaviour>(&b, bind(&Module_PVEEvent::HandleCounterBehaviour));
        case BType::LeaveMonster: return std::make_shared<SLeaveMonsterBehaviour>(&b, dispatch);
        case BType::SetState: return std::make_shared<SSetStateBehaviour>(&b, dispatch);
        case BType::CheckStageFirstTime:
            return std::make_shared<SCheckStageFirstTimeBehaviour>(&b, bind(&Module_PVEEvent::CheckStageFirstEnter));
        case BType::AIPauseState:
            return std::make_shared<SAIPauseStateBehaviour>(&b, [](const BehaviourPtr& x) {
                if (auto p = As<SAIPauseStateBehaviour>(x)) aiPause(*p);
            });
        case BType::BackToHome: return std::make_shared<SBackToHomeBehaviour>(&b, bind(&Module_PVEEvent::BackToHome));
        case BType::StartGuide: return std::make_shared<SStartGuideBehaviour>(&b, bind(&Module_PVEEvent::OnStartGuide));
        case BType::PlayAudio: return std::make_shared<SPlayAudioBehaviour>(&b, bind(&Module_PVEEvent::PlayBossAudio));
        case BType::StopAudio: return std::make_shared<SStopAudioBehaviour>(&b, bind(&Module_PVEEvent::StopBossAudio));
        case BType::BossComing: return std::make_shared<SBossComingBehaviour>(&b, bind(&Module_PVEEvent::OnBossComing));
        case BType::TransportScene: return std::make_shared<STransportSceneBehaviour>(&b, dispatch);
        case BType::CreateTrigger: return std::make_shared<SCreateTriggerBehaviour>(&b, dispatch);
        case BType::OperateTrigger: return std::make_shared<SOperateTriggerBehaviour>(&b, dispatch);
        case BType::OperateSceneArea: return std::make_shared<SOperateSceneAreaBehaviour>(&b, dispatch);
        case BType::CreateSceneActor: return std::make_shared<SCreateSceneActorBehaviour>(&b, dispatch);
        case BType::OperateSceneActor: return std::make_shared<SOperateSceneActorBehaviour>(&b, dispatch);
        case BType::DelSceneActorEvent:
            return std::make_shared<SDelSceneActorEventBehaviour>(&b, bind(&Module_PVEEvent::OnDelSceneActorEvent));
        // Gets no handler because DispatchFrameEvent sends this type itself through
        // DispathCreateLittle, where the creature's position is known.
        case BType::CreateLittle: return std::make_shared<SCreateLittleBehaviour>(&b, nullptr);
        case BType::BuildRandom:
            return std::make_shared<SBuildRandomBehaviour>(&b, bind(&Module_PVEEvent::OnBuildRandomValue));
        case BType::MoveMonsterPos: return std::make_shared<SMoveMonsterPosBehaviour>(&b, dispatch);
        case BType::CreateAssistant: return std::make_shared<SCreateAssistantBehaviour>(&b, dispatch);
        default: return nullptr;
    }
}

void Module_PVEEvent::DispathPVEEvent(const BehaviourPtr& b) {
    // The payload is always a BehaviourPtr, not the concrete type. Since std::any matches the
    // exact type, listeners have to cast to BehaviourPtr first and downcast from there.
    if (b) DispatchModuleEvent(b->eventName, std::any(b));
}

void Module_PVEEvent::CreateMonster(const BehaviourPtr& b) {
    // The ledger is raised before the event goes out, so a listener that acts on it at once
    // already finds the monster counted.
    if (auto m = As<SCreateMonsterBehaviour>(b)) AddMonster(*m);
    DispathPVEEvent(b);
}

void Module_PVEEvent::OnStageOver(const BehaviourPtr& b) {
    // Listeners are told while script, ledger and timers are still intact. isEnd is raised last
    // because ResetState lowers it.
    DispathPVEEvent(b);
    ResetState();
    isEnd = true;
}

// Two separate questions, each reported as its own condition with its own firing pass, so events
// for the first may already have run when the second is asked.
void Module_PVEEvent::CheckStageFirstEnter(const BehaviourPtr&) {
    if (isFirstEnterStage()) AddCondition(std::make_shared<SStageFirstTimeConditon>(), true);
    if (enterForFirstTime()) AddCondition(std::make_shared<SEnterForFirstTimeConditon>(), true);
}

void Module_PVEEvent::BackToHome(const BehaviourPtr&) { goHome(); }

void Module_PVEEvent::OnStartGuide(const BehaviourPtr& b) {
    auto guide = As<SStartGuideBehaviour>(b);
    if (!guide) return;
    // When the guide can't be shown the module event is withheld, so listeners don't wait on a
    // guide that never opened.
    if (!showGuide(guide->guideId())) {
        core::Logger::LogError("pve event:[StartGuide]----guide id = {0} cannot be loaded", guide->guideId());
        return;
    }
    DispathPVEEvent(b);
}

void Module_PVEEvent::OnStartStory(const BehaviourPtr& b) {
    auto s = As<SStartStoryBehaviour>(b);
    if (!s) return;
    // The level hears of the story before the hook shows it. If the current level isn't a
    // Level_PVE, this step is skipped and the story is still shown.
    if (auto pve = std::dynamic_pointer_cast<Level_PVE>(level::Level::current))
        pve->OnStoryRequested(static_cast<EnumStoryType>(s->storyType()));
    showStory(s->plotId(), s->storyType());
}

void Module_PVEEvent::PlayBossAudio(const BehaviourPtr& b) {
    auto a = As<SPlayAudioBehaviour>(b);
    if (a && !a->audioName().empty()) playAudio(a->audioName(), a->audioType(), a->loop());
}

void Module_PVEEvent::StopBossAudio(const BehaviourPtr& b) {
    auto a = As<SStopAudioBehaviour>(b);
    if (a && !a->audioName().empty()) stopAudio(a->audioName());
}

void Module_PVEEvent::OnDelSceneActorEvent(const BehaviourPtr& b) {
    auto d = As<SDelSceneActorEventBehaviour>(b);
    if (!d) return;
    // Exists only to give strParam in the form the base condition stores it, so the comparison
    // below uses the same form as cached conditions.
    SSceneConditionBase probe(CType::SceneActorState, d->state(), std::vector<int32_t>{});
    auto& cache = m_currentCacheCondition;
    for (std::size_t i = 0; i < cache.size(); ++i) {
        const ConditionPtr& c = cache[i];
        // Drops a cached report of this actor and state, so an event waiting for it needs a new
        // one. The script's entries aren't touched. Returning right after the erase matters, as c
        // refers into the changed vector.
        if (c->type == CType::SceneActorState && c->GetIntParames(0) == d->logicId() &&
            c->GetIntParames(1) == d->stateInt() && c->IsSameStrParam(probe.strParam)) {
            cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Module_PVEEvent::OnShowMessage(const BehaviourPtr& b) {
    if (auto m = As<SShowMessageBehaviour>(b); m && m->type() == BType::ShowMessage) m_showMessageCache.push_back(m);
}

std::shared_ptr<SShowMessageBehaviour> Module_PVEEvent::GetShowMessageBehaviour() {
    // Messages leave in the order they were queued. front() needs an element, so this check has to
    // refuse an empty queue.
    if (!validCheckShowMsgbehaviour()) return nullptr;
    auto m = m_showMessageCache.front();
    m_showMessageCache.pop_front();
    return m;
}

void Module_PVEEvent::pauseEvent(bool value) {
    // Repeating the current value does nothing, so a second resume starts no additional firing
    // pass.
    if (value == m_pauseEvent) return;
    m_pauseEvent = value;
    pauseCountDown = value;
    // The flags have to be lowered first, or the pass would end at once. It picks up what was
    // reported during the pause.
    if (!value) CheckValidBehaviours(CType::None);
}

// ---- the monster ledger ----

std::vector<Module_PVEEvent::MonsterData>* Module_PVEEvent::Find(Ledger& ledger, int32_t id) {
    for (auto& [key, list] : ledger)
        if (key == id) return &list;
    return nullptr;
}

const std::vector<Module_PVEEvent::MonsterData>* Module_PVEEvent::Find(const Ledger& ledger, int32_t id) {
    for (const auto& [key, list] : ledger)
        if (key == id) return &list;
    return nullptr;
}

// Counts one created monster per call. Creating monster 7 in group 1 twice gives one entry with
// amount 2; the same id in group 2 gets an entry of its own.
void Module_PVEEvent::AddMonster(const SCreateMonsterBehaviour& behaviour) {
    if (behaviour.type() != BType::CreateMonster) return;
    const int32_t id = behaviour.monsterId(), group = behaviour.group();
    auto* list = Find(m_currentMonsters, id);
    if (!list) list = &m_currentMonsters.emplace_back(id, std::vector<MonsterData>{}).second;
    auto info = boot::ConfigManager::Get<MonsterInfo>(id);
    if (!info) core::Logger::LogError("monster id is {0} connot be finded", id);
    for (MonsterData& m : *list)
        if (m.group == group) {
            ++m.amount;
            return;
        }
    // A monster without a config row is still counted, as NormalType, so its later death finds an
    // entry.
    list->push_back({id, group, 1, info ? info->monsterType : EnumMonsterType::NormalType});
}

// count is a signed change: -1 for a death or a leave, 1 for a revival. The amount has no floor,
// so a death reported twice for one monster leaves -1; readers of the ledger have to allow for
// that.
void Module_PVEEvent::RefreshLiveMonster(int32_t id, int32_t group, int32_t count) {
    auto* list = Find(m_currentMonsters, id);
    if (list && list->empty()) return;
    if (list)
        for (MonsterData& m : *list)
            if (m.group == group) {
                m.amount += count;
                return;
            }
    core::Logger::LogWarning("ID = {0}的怪物死亡处理失败，已经不存在于怪物列表", id);
}

// Creates the entry on the first death in a group. A revival passes -1 and leaves the entry
// standing, possibly at zero, which the derivation of conditions skips.
void Module_PVEEvent::RefreshDeathMonster(int32_t id, int32_t group, int32_t count) {
    if (count == 0) core::Logger::LogError("monster id= {0} group = {1} dead count is zero!!!!!!!", id, group);
    auto* list = Find(m_deathMonsters, id);
    if (!list) list = &m_deathMonsters.emplace_back(id, std::vector<MonsterData>{}).second;
    for (MonsterData& m : *list)
        if (m.group == group) {
            m.amount += count;
            return;
        }
    list->push_back({id, group, count, EnumMonsterType::NormalType});
}

// Moves one monster from the living to the dead side: three created and one killed gives 2 and 1.
void Module_PVEEvent::RefreshMonster(int32_t id, int32_t group) {
    RefreshLiveMonster(id, group, -1);
    RefreshDeathMonster(id, group, 1);
}

void Module_PVEEvent::ReviveMonster(int32_t monsterId, int32_t group) {
    RefreshLiveMonster(monsterId, group, 1);
    RefreshDeathMonster(monsterId, group, -1);
    // Conditions such as "all dead" that no longer hold after the revival have to leave the cache
    // before the firing pass looks at it.
    RebuildDeathConditions();
    CheckValidBehaviours(CType::None);
}

void Module_PVEEvent::ReviveMonster(const std::shared_ptr<combat::MonsterCreature>& monster) {
    if (monster && core::IsLive(monster)) ReviveMonster(monster->monsterId, monster->monsterGroup);
}

// Reuses condition objects, since each rebuild replaces the whole set. ResetData overwrites all
// three values, so nothing of the former use remains.
std::shared_ptr<SMonsterDeathConditon> Module_PVEEvent::GetValidMonsterDeathCondition(int32_t mon, int32_t group,
                                                                                      int32_t amount) {
    if (m_monsterDeathConditionPool.empty()) return std::make_shared<SMonsterDeathConditon>(mon, group, amount);
    auto c = m_monsterDeathConditionPool.front();
    m_monsterDeathConditionPool.pop_front();
    c->ResetData(mon, group, amount);
    return c;
}

// Replaces the cached death conditions with a set derived anew from the ledger. A condition
// already used up by an event thus returns with the next report if the counts still support it:
// the first death of monster 7 is offered again when the second one dies.
void Module_PVEEvent::RebuildDeathConditions() {
    auto& cache = m_currentCacheCondition;
    for (auto it = cache.begin(); it != cache.end();) {
        if ((*it)->type != CType::MonsterDeath) {
            ++it;
            continue;
        }
        // Conditions passed to AddCondition end up in the pool as well and later get other
        // numbers, so callers shouldn't hold on to them.
        if (auto d = std::dynamic_pointer_cast<SMonsterDeathConditon>(*it)) m_monsterDeathConditionPool.push_back(d);
        it = cache.erase(it);
    }
    auto derived = GetMonsterCondition();
    cache.insert(cache.end(), derived.begin(), derived.end());
}

// Derives conditions as monster, group and amount, where -1 stands for any monster, any group or
// all dead. Two ordinary monsters of id 7 in group 1, one killed: (-1,1,1), (7,-1,1) and (7,1,1).
// After the second death the group blocks give (-1,1,-1) and (-1,1,2), the monster block (7,-1,-1)
// and (7,-1,2), and the last block (7,1,-1), (7,1,1) and (7,1,2).
std::vector<Module_PVEEvent::ConditionPtr> Module_PVEEvent::GetMonsterCondition() {
    std::vector<ConditionPtr> out;
    const auto add = [&](int32_t mon, int32_t group, int32_t amount) {
        out.push_back(GetValidMonsterDeathCondition(mon, group, amount));
    };

    // Every monster that counts is dead.
    bool anyLive = false;
    // NPC groups and destructible objects don't hold up a clear. With an empty ledger nothing
    // counts as living either, so the condition is added then too.
    for (const auto& [id, list] : m_currentMonsters)
        for (const MonsterData& m : list)
            if (!m.isNpcGroup() && !m.isDestructible() && m.IsNormalStillLive()) anyLive = true;
    if (!anyLive) add(-1, -1, -1);

    // Per group over the living and the dead, groups in the order first met.
    const auto perGroup = [](const Ledger& ledger, bool skipZero) {
        // Summed in 64 bits because the amounts of many monsters are added up; a vector rather
        // than a map keeps the order of first meeting.
        std::vector<std::pair<int32_t, int64_t>> sums;
        for (const auto& [id, list] : ledger)
            for (const MonsterData& m : list) {
                if (m.isDestructible() || (skipZero && m.amount == 0)) continue;
                auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == m.group; });
                if (it == sums.end()) sums.emplace_back(m.group, m.amount);
                else it->second += m.amount;
            }
        return sums;
    };
    for (const auto& [group, sum] : perGroup(m_currentMonsters, false))
        if (sum <= 0) add(-1, group, -1);
    // Only the current total is offered here, not the counts below it. Skipping zero amounts keeps
    // a revived monster from producing a group with no deaths.
    for (const auto& [group, sum] : perGroup(m_deathMonsters, true)) add(-1, group, static_cast<int32_t>(sum));

    // Per monster over every group.
    for (const auto& [id, list] : m_currentMonsters) {
        int64_t living = 0;
        // Floors each amount at zero, so an entry at -1 in one group can't cancel a living monster
        // in another: -1 and 1 count as 1 living.
        for (const MonsterData& m : list) living += std::max(m.amount, 0);
        const auto* dead = Find(m_deathMonsters, id);
        // A monster that only ever left has no dead entry and gets no condition of its own,
        // although its group can still count as cleared above.
        if (!dead) continue;
        int64_t deaths = 0;
        for (const MonsterData& m : *dead) deaths += std::max(m.amount, 0);
        if (living == 0) add(id, -1, -1);
        if (deaths > 0) add(id, -1, static_cast<int32_t>(deaths));
    }

    // Per monster and group: all dead, and each count reached.
    for (const auto& [id, list] : m_currentMonsters) {
        const auto* dead = Find(m_deathMonsters, id);
        for (const MonsterData& m : list) {
            if (!dead) continue;
            auto d = std::find_if(dead->begin(), dead->end(), [&](const MonsterData& x) { return x.group == m.group; });
            if (d == dead->end()) continue;
            if (m.amount == 0) add(id, m.group, -1);
            // Offers each count up to the current one. With 3 deaths the counts 1, 2 and 3 are
            // present, so an event waiting for exactly 2 is still met when deaths come in faster
            // than it was checked.
            for (int32_t k = 1; k <= d->amount; ++k) add(id, m.group, k);
        }
    }
    return out;
}

// Adds up the groups per monster id: 2 deaths in group 1 and 1 in group 2 give 3. An id whose dead
// were revived stays in the result with 0.
std::map<int32_t, int32_t> Module_PVEEvent::GetMonsterDeathDetail() const {
    std::map<int32_t, int32_t> detail;
    for (const auto& [id, list] : m_deathMonsters) {
        int32_t sum = 0;
        for (const MonsterData& m : list) sum += m.amount;
        detail[id] = sum;
    }
    return detail;
}

// ---- timers ----

int32_t Module_PVEEvent::TimerData::amountInt() const { return static_cast<int32_t>(std::ceil(amount)); }

// With normalOnly a boss timer of the same id is passed over, so starting a countdown can't
// overwrite it. Marked timers count as gone. The list keeps ownership of the result.
Module_PVEEvent::TimerData* Module_PVEEvent::FindTimer(int32_t id, bool normalOnly) {
    for (auto& t : m_pveTimerList)
        if (!t->deleted && t->timerId == id && (!normalOnly || t->type == EnumPVETimerType::NormalTimer))
            return t.get();
    return nullptr;
}

void Module_PVEEvent::OnUpdate(int32_t diff) {
    core::ModuleOf<Module_PVEEvent>::OnUpdate(diff);
    UpdateCountDownTimer(diff);
    CheckFrameEvent();
}

void Module_PVEEvent::UpdateCountDownTimer(int32_t diff) {
    if (!isPveLevel() || pauseCountDown) return;
    // diff is in milliseconds and timer amounts are in seconds: 16 becomes 0.016.
    const double dt = diff * 0.001;
    addGameTime(dt);
    // Timers added during the walk are walked too; deleted ones are only marked, so none is skipped.
    const bool outer = !m_walkingTimers;
    m_walkingTimers = true;
    for (std::size_t i = 0; i < m_pveTimerList.size(); ++i) {
        // The copy keeps the timer alive during its callbacks, which may append to the list and
        // move its storage. For the same reason the loop uses an index and reads the size anew.
        std::shared_ptr<TimerData> t = m_pveTimerList[i];
        // A finished timer stays in the list at 0 and is skipped, so its end is reported once
        // until AddTimer or RefreshTimerValue gives it a new amount.
        if (t->deleted || t->amount <= 0) continue;
        // Clamping to exactly 0.0 makes the equality test below reliable: 0.01 left and a step of
        // 0.016 gives 0, not -0.006.
        t->amount = std::max(t->amount - dt, 0.0);
        if (t->isShow && t->showCountDown) t->showCountDown(t->amountInt());
        // The deleted mark is tested again because the display callback just above sends a module
        // event, and a listener may have removed the timer.
        if (t->amount == 0 && !t->deleted && t->countDownEnd) t->countDownEnd(t->timerId);
    }
    if (outer) {
        m_walkingTimers = false;
        std::erase_if(m_pveTimerList, [](const std::shared_ptr<TimerData>& t) { return t->deleted; });
    }
}

void Module_PVEEvent::AddTimer(const BehaviourPtr& b) {
    auto s = As<SStartCountDownBehaviour>(b);
    if (!s) return;
    // Starting an id that already exists restarts that timer in place and keeps its callbacks, so
    // there is one end report per id instead of two.
    if (TimerData* t = FindTimer(s->timerId(), true)) {
        t->amount = s->amount() * 0.001;
        t->isShow = s->showUI();
        if (t->isShow && t->showCountDown) t->showCountDown(t->amountInt());
        return;
    }
    auto t = std::make_shared<TimerData>();
    t->type = EnumPVETimerType::NormalTimer;
    t->timerId = s->GetIntValue(0);
    t->amount = s->GetIntValue(1) * 0.001;
    t->isShow = s->GetIntValue(2) == 1;
    t->showCountDown = [this](int32_t seconds) { DispatchModuleEvent(EventCountDown, std::any(seconds)); };
    // The end is reported with the trigger set, so events fire inside the timer walk. That is why
    // timers may be added or deleted during it.
    t->countDownEnd = [this](int32_t id) { AddCondition(std::make_shared<SCountDownEndConditon>(id), true); };
    m_pveTimerList.push_back(t);
    if (t->isShow) t->showCountDown(t->amountInt());
}

void Module_PVEEvent::RefreshTimerValue(const BehaviourPtr& b) {
    auto s = As<SAddTimerValueBehaviour>(b);
    if (!s) return;
    TimerData* t = FindTimer(s->timerId(), false);
    if (!t) return;
    // Remembered before the amount changes, so that adjusting a timer that had already run out
    // doesn't report its end a second time.
    const bool running = t->amount > 0;
    // An absolute value above 0 wins over the change. With 10 seconds left, an absolute 3000 gives
    // 3, while a change of 5000 gives 15 and -4000 gives 6.
    t->amount = s->absoluteValue() > 0 ? s->absoluteValue() * 0.001 : t->amount + s->amount() * 0.001;
    if (t->isShow) DispatchModuleEvent(EventCountDown, std::any(t->amountInt()));
    // A running timer cut to nothing ends now, rather than stopping without its end.
    if (running && t->amount <= 0) {
        t->amount = 0;
        if (t->countDownEnd) t->countDownEnd(t->timerId);
    }
}

// Removes the first timer of this id, whatever its type. Its end callback is not called, so no end
// condition is reported; a visible one just sends 0 to the display.
void Module_PVEEvent::DelTimer(const BehaviourPtr& b) {
    auto s = As<SDelTimerBehaviour>(b);
    if (!s) return;
    for (auto it = m_pveTimerList.begin(); it != m_pveTimerList.end(); ++it) {
        if ((*it)->deleted || (*it)->timerId != s->timerId()) continue;
        if ((*it)->isShow) DispatchModuleEvent(EventCountDown, std::any(int32_t{0}));
        // Erasing during a walk would shift the entries under its index and make it skip a timer,
        // so there it is only marked.
        if (m_walkingTimers) (*it)->deleted = true;
        else m_pveTimerList.erase(it);
        return;
    }
}

void Module_PVEEvent::OnBossComing(const BehaviourPtr& b) {
    auto s = As<SBossComingBehaviour>(b);
    if (!s) return;
    auto t = std::make_shared<TimerData>();
    t->type = EnumPVETimerType::BossComing;
    t->timerId = s->timerId();
    t->amount = s->amount() * 0.001;
    // Ends in its own condition type, so a script can tell the boss timer from a countdown with
    // the same id. Unlike AddTimer, no running timer is looked up: each call adds one.
    t->countDownEnd = [this](int32_t id) { AddCondition(std::make_shared<SBossComingEndConditon>(id), true); };
    m_pveTimerList.push_back(t);
    DispathPVEEvent(b);
}

// ---- counters, random values, attacks ----

void Module_PVEEvent::HandleCounterBehaviour(const BehaviourPtr& b) {
    auto s = As<SOperatingCounterBehaviour>(b);
    if (!s) return;
    // An unknown counter starts at 0: changes of 2 and then -1 report 2 and then 1. The condition
    // carries the new total, not the change.
    int32_t& value = m_counterDic[s->counterId()];
    value += s->numberChange();
    AddCondition(std::make_shared<SCounterNumberConditon>(s->counterId(), value), true);
}

void Module_PVEEvent::OnBuildRandomValue(const BehaviourPtr& b) {
    auto s = As<SBuildRandomBehaviour>(b);
    if (!s) return;
    const int32_t max = s->maxValue();
    // A maximum of 0 is treated like 1; both pass 1 and 2 to Range.
    const int32_t value = level::battle::Module_Battle::Range(1, max == 0 ? 2 : max + 1);
    AddRandomInfoCondition(s->randomId(), value);
}

void Module_PVEEvent::AddRandomInfoCondition(int32_t randomId, int32_t value) {
    // Asks for another pass instead of firing at once, so the value is tested after the behaviours
    // now being dispatched. Outside a pass, the flag waits for the next report.
    m_secondTriggerCheck = true;
    for (const ConditionPtr& c : m_currentCacheCondition)
        if (auto r = std::dynamic_pointer_cast<SRandomInfoConditon>(c); r && r->randomId() == randomId) {
            // Rolling the same id again overwrites the value, so an old result can't satisfy an
            // event any more.
            r->value(value);
            return;
        }
    AddCondition(std::make_shared<SRandomInfoConditon>(randomId, value), false);
}

// The pointer refers into the cache's condition and is good only until the cache changes, so use
// it before any firing pass.
SMonsterHPLessConditon* Module_PVEEvent::CachedHPCondition(int32_t monsterId, int32_t group) const {
    for (const ConditionPtr& x : m_currentCacheCondition) {
        auto* hp = x && x->type == CType::MonsterHPLess ? dynamic_cast<SMonsterHPLessConditon*>(x.get()) : nullptr;
        if (hp && hp->monsterId() == monsterId && hp->group() == group) return hp;
    }
    return nullptr;
}

// Reported on every hit: once the monster has a cached health condition it takes the new value in place,
// exactly as AddCondition would merge a fresh one.
void Module_PVEEvent::AddMonsterHPCondition(int32_t monsterId, int32_t group, int32_t hp) {
    if (auto* cached = CachedHPCondition(monsterId, group)) {
        cached->hp(hp);
        // An event that matches takes the condition out of the cache during this pass; the next
        // hit then goes the lower way and stores a new one.
        CheckValidBehaviours(CType::MonsterHPLess);
        return;
    }
    AddCondition(std::make_shared<SMonsterHPLessConditon>(monsterId, group, hp), true);
}

void Module_PVEEvent::AddMonsterAttackCondition(const std::shared_ptr<combat::MonsterCreature>& monster) {
    if (monster) AddMonsterAttackCondition(monster->monsterId, monster->monsterGroup, CreatureLive(monster));
}

void Module_PVEEvent::AddMonsterAttackCondition(int32_t monsterId, int32_t group, bool alive) {
    if (!alive) return;
    // While an attack report for this monster and group is still waiting, further attacks add
    // nothing and start no pass. Once an event has used it, the next attack reports again.
    for (const ConditionPtr& c : m_currentCacheCondition)
        if (c->type == CType::MonsterAttack && c->GetIntParames(0) == monsterId && c->GetIntParames(1) == group) return;
    AddCondition(std::make_shared<SMonsterAttackConditon>(monsterId, group), true);
}

// ---- frame events ----

bool Module_PVEEvent::FrameEventData::validFrameEventData() const {
    return CreatureLive(creature.lock()) && frameEvent && frameEvent->behaviours;
}

// A creature that is gone or dead yields 0 and therefore sorts to the front of the check list.
uint64_t Module_PVEEvent::FrameEventData::creatureRoleId() const {
    auto c = creature.lock();
    return CreatureLive(c) ? c->roleId : 0;
}

std::string Module_PVEEvent::FrameEventData::ToString() const {
    auto c = creature.lock();
    return util::Util::Format(
        "{0} frameEventItem is [state : {1}, frameCount : {2}, limitTimes = {3}] checkState is {4}",
        c ? c->uiName : std::string(), frameEvent ? frameEvent->frameState.value_or("") : std::string(),
        frameEvent ? frameEvent->frameCount : 0, frameEvent ? frameEvent->limitTimes : 0, checkState);
}

void Module_PVEEvent::RegisterFrameEvent(const std::shared_ptr<combat::Creature>& c, int32_t frameEventId) {
    if (!CreatureLive(c)) return;
    auto row = boot::ConfigManager::Get<SceneFrameEventInfo>(frameEventId);
    if (!row) {
        core::Logger::LogError("cannot find a valid SceneFrameEventInfo with id {0}", frameEventId);
        return;
    }
    // Each creature gets its own copy because firing uses up the limits stored in the items.
    // Working on the config row would use them up for other creatures as well.
    auto copy = std::make_shared<SceneFrameEventInfo>(*row);
    auto it = std::find_if(m_frameEventDic.begin(), m_frameEventDic.end(),
                           [&](const auto& e) { return e.first.lock() == c; });
    if (it != m_frameEventDic.end()) {
        // The check entry points into the old copy, which the next line releases, so it has to go
        // first. The state listener is already in place and reads the new copy.
        RemoveFrameEventFromCheckList(c.get());
        it->second = copy;
        return;
    }
    m_frameEventDic.emplace_back(c, copy);
    // The listener is stored on the creature itself, so capturing a shared pointer would keep the
    // creature alive through its own listener.
    std::weak_ptr<combat::Creature> weak = c;
    c->AddEventListener("OnCreatureEnterState",
                        core::Handler::BindEvent<core::Event_>(this, c.get(), [this, weak](core::Event_&) {
                            OnMonsterCheckFrameEvent(weak.lock());
                        }));
}

void Module_PVEEvent::RemoveFrameEvent(const std::shared_ptr<combat::Creature>& c) {
    if (!CreatureLive(c)) return;
    auto it = std::find_if(m_frameEventDic.begin(), m_frameEventDic.end(),
                           [&](const auto& e) { return e.first.lock() == c; });
    if (it == m_frameEventDic.end()) return;
    // Releases the script copy, so the matching check entry below has to go in the same call,
    // before the next CheckFrameEvent reads its pointer.
    m_frameEventDic.erase(it);
    c->RemoveEventListener(this);
    RemoveFrameEventFromCheckList(c.get());
}

bool Module_PVEEvent::HaveAnyValidFrameEvent(const std::shared_ptr<combat::Creature>& c) const {
    for (const auto& [weak, info] : m_frameEventDic)
        if (c && weak.lock() == c && info)
            return std::any_of(info->eventItems.begin(), info->eventItems.end(),
                               [](const auto& i) { return i.haveRestTimes(); });
    return false;
}

// Runs when the creature enters a state and decides which item is watched from then on.
void Module_PVEEvent::OnMonsterCheckFrameEvent(const std::shared_ptr<combat::Creature>& c) {
    if (!CreatureLive(c) || c->health() <= 0 || !c->gameObject() || !c->gameObject()->activeInHierarchy() ||
        !c->currentState())
        return;
    auto it = std::find_if(m_frameEventDic.begin(), m_frameEventDic.end(),
                           [&](const auto& e) { return e.first.lock() == c; });
    if (it == m_frameEventDic.end() || !it->second) return;
    auto* item = it->second->GetTarFrameEventItem(c->currentState());
    // A state without an item, or with one whose uses are spent, ends the watch left over from the
    // previous state, so only the current state's item can fire.
    if (!item || !item->haveRestTimes()) {
        RemoveFrameEventFromCheckList(c.get());
        return;
    }
    AddFrameEventToCheckList(c, item);
}

void Module_PVEEvent::AddFrameEventToCheckList(const std::shared_ptr<combat::Creature>& c,
                                               SceneFrameEventInfo::SceneFrameEventItem* item) {
    if (!CreatureLive(c) || !item) return;
    for (FrameEventData& d : m_checkFrameEvents)
        if (d.creature.lock() == c) {
            // Entering the state again with the same item leaves checkState as it is, so an item
            // that has fired isn't armed again that way. A change to another item arms it, and so
            // does a pass through a state without one, which removes the entry.
            if (d.frameEvent != item) {
                d.frameEvent = item;
                d.checkState = true;
            }
            return;
        }
    m_checkFrameEvents.push_back({c, item, true});
    // Items due in the same frame thus fire in the order of role ids, not in the order the
    // creatures entered their states.
    std::stable_sort(m_checkFrameEvents.begin(), m_checkFrameEvents.end(),
                     [](const FrameEventData& a, const FrameEventData& b) {
                         return a.creatureRoleId() < b.creatureRoleId();
                     });
}

// Expects a creature that exists: null would match the first entry whose creature has already been
// destroyed.
void Module_PVEEvent::RemoveFrameEventFromCheckList(const combat::Creature* c) {
    auto it = std::find_if(m_checkFrameEvents.begin(), m_checkFrameEvents.end(),
                           [&](const FrameEventData& d) { return d.creature.lock().get() == c; });
    if (it != m_checkFrameEvents.end()) m_checkFrameEvents.erase(it);
}

void Module_PVEEvent::CheckFrameEvent() {
    for (std::size_t i = 0; i < m_checkFrameEvents.size(); ++i) {
        // Works on a copy, because the behaviours may change, sort or empty the list while they
        // run.
        FrameEventData data = m_checkFrameEvents[i];
        auto c = data.creature.lock();
        if (!data.checkState || !CreatureLive(c) || !c->currentState() || !data.frameEvent ||
            !data.frameEvent->TriggerFrameEvent(c->currentState()))
            continue;
        // Disarms the listed entry before dispatching; afterwards index i may belong to another
        // creature or not exist.
        m_checkFrameEvents[i].checkState = false;
        DispatchFrameEvent(data);
    }
}

void Module_PVEEvent::DispatchFrameEvent(FrameEventData& data) {
    if (!data.validFrameEventData()) return;
    auto c = data.creature.lock();
    data.checkState = false;
    // The use is counted before the behaviours run, so anything they trigger already sees the
    // lowered rest.
    data.frameEvent->DecreseTimes();
    // Copied: the behaviours may end the stage and with it the creature's script copy.
    const auto rows = *data.frameEvent->behaviours;
    BehaviourList list;
    for (const auto& row : rows) {
        BehaviourPtr b = CreateSSceneBehaviour(row);
        if (!b) continue;
        // These rows don't know which creature fired them, so it is filled in here before the
        // handler runs.
        if (auto move = As<SMoveMonsterPosBehaviour>(b)) move->creature = c;
        if (auto little = As<SCreateLittleBehaviour>(b)) {
            // Sent at once, while the other behaviours wait for the end of the loop. A
            // CreateLittle row thus acts before the rows listed ahead of it.
            DispathCreateLittle(little, c);
            continue;
        }
        list.push_back(b);
    }
    DispatchBehaviour(list);
}

void Module_PVEEvent::DispathCreateLittle(const std::shared_ptr<SCreateLittleBehaviour>& b,
                                          const std::shared_ptr<combat::Creature>& c) {
    if (!b) return;
    // If the creature died in the meantime, the event still goes out, with a default-constructed
    // position.
    b->createPos = CreatureLive(c) ? c->LogicPosition() : core::Vector3_();
    DispatchModuleEvent(EventCreateLittle, std::any(BehaviourPtr(b)));
}

void Module_PVEEvent::DebugFrameList() const {
    for (const FrameEventData& d : m_checkFrameEvents) core::Logger::LogInfo("{0}", d.ToString());
}

}  // namespace stage
