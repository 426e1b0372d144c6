#pragma once
// The scene-event engine of the sub-scene being played. Facts arrive as reported conditions (AddCondition); they
// are merged into the cache by their kind's rule, and with the trigger set every scene event whose conditions are
// all cached fires in script order: its conditions are consumed, its times counted down, and its behaviours carried
// out in order, most of them as this module's events ("EventCreateMonster", ...) that the PVE level performs.
//
// The engine runs inside the lock-step battle: its only random draw is the room generator (Module_Battle::Range),
// and every container it walks is ordered (insertion order for the monster ledger, script order for the events).
// It is re-entrant on the main thread: a handler may report a condition and so start a nested firing. Because the
// scripts come from config tables, nesting is bounded (kMaxNesting) and so is the work one outermost firing may
// do (kMaxFirings); past either, an error line is logged and the firing stops.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "stage/SceneBehaviours.h"
#include "stage/SceneConditions.h"
#include "stage/SceneEventInfo.h"
#include "stage/StageInfo.h"

namespace combat {
class Creature;
class MonsterCreature;
}  // namespace combat

namespace stage {

#define EnumPVETimerType_LIST(X) X(NormalTimer, 0) X(BossComing, 1)
CORE_ENUM(EnumPVETimerType, int32_t, EnumPVETimerType_LIST)

class Module_PVEEvent : public core::ModuleOf<Module_PVEEvent> {
public:
    using ConditionPtr = std::shared_ptr<SSceneConditionBase>;
    using BehaviourPtr = std::shared_ptr<SSceneBehaviourBase>;
    using BehaviourList = std::vector<BehaviourPtr>;
    using CType = SceneEventInfo::SceneConditionType;
    using BType = SceneEventInfo::SceneBehaviouType;

    static constexpr const char* EventCreateMonster = "EventCreateMonster";
    static constexpr const char* EventKillMonster = "EventMonsterDeath";
    static constexpr const char* EventAddBuff = "EventAddBuff";
    static constexpr const char* EventStageClear = "EventStageClear";
    static constexpr const char* EventStageFail = "EventStageFail";
    static constexpr const char* EventLeaveMonster = "EventLeaveMonster";
    static constexpr const char* EventSetState = "EventSetState";
    static constexpr const char* EventBossComing = "EventBossComing";
    static constexpr const char* EventTransportScene = "EventTransportScene";
    static constexpr const char* EventCreateTrigger = "EventCreateTrigger";
    static constexpr const char* EventOperateTrigger = "EventOperateTrigger";
    static constexpr const char* EventOperateSceneArea = "EventOperateSceneArea";
    static constexpr const char* EventCreateSceneActor = "EventCreateSceneActor";
    static constexpr const char* EventOperateSceneActor = "EventOperateSceneActor";
    static constexpr const char* EventCreateLittle = "EventCreateLittle";
    static constexpr const char* EventStartPVEGuide = "EventStartPVEGuide";
    static constexpr const char* EventMoveMonsterPos = "EventMoveMonsterPos";
    static constexpr const char* EventCreateAssistant = "EventCreateAssistant";
    static constexpr const char* EventCountDown = "EventCountDown";
    static constexpr const char* EventShowMessage = "EventShowMessage";
    static constexpr const char* EventDelSceneActorEvent = "EventDelSceneActorEvent";

    static constexpr int kMaxNesting = 32;
    static constexpr int kMaxFirings = 4096;

    // What the engine asks of its neighbours; each layer that owns the service binds it (src/game binds the
    // stand-ins of those not built). Unbound: false, or nothing happens.
    static core::Hook<bool()> isPveLevel;         // built in: the current level's type is PVE
    static core::Hook<bool()> isFirstEnterStage;  // the stage module's first-entry flags
    static core::Hook<bool()> enterForFirstTime;
    static core::Hook<void(double seconds)> addGameTime;  // the GameTime statistic
    static core::Hook<void(int32_t plotId, int32_t storyType)> showStory;
    static core::Hook<bool(int32_t guideId)> showGuide;  // false: no guide of that id
    static core::Hook<void(const std::string& name, int32_t audioType, bool loop)> playAudio;
    static core::Hook<void(const std::string& name)> stopAudio;
    static core::Hook<void()> goHome;  // lets the PVE scene go and loads home
    static core::Hook<void(const SAIPauseStateBehaviour&)> aiPause;
    static void ResetHooks();

    struct SceneEventData {
        std::vector<ConditionPtr> conditions;
        BehaviourList behaviours;
        int32_t limitTime = 1;
        bool needRemove() const { return limitTime == 0; }
        bool unlimit() const { return limitTime < 0; }
        void DecreseLimitTime() {
            if (limitTime >= 0) --limitTime;
        }
    };

    struct MonsterData {
        int32_t monsterId = 0, group = 0, amount = 0;
        EnumMonsterType monsterType = EnumMonsterType::NormalType;
        bool isNpcGroup() const { return group == -2; }
        bool isDestructible() const { return monsterType == EnumMonsterType::Destructible; }
        bool IsNormalStillLive() const { return amount > 0; }
    };
    // Monster id to its entries, one per group, in insertion order.
    using Ledger = std::vector<std::pair<int32_t, std::vector<MonsterData>>>;

    struct TimerData {
        EnumPVETimerType type = EnumPVETimerType::NormalTimer;
        int32_t timerId = 0;
        double amount = 0;  // seconds left
        bool isShow = false;
        std::function<void(int32_t)> countDownEnd;
        std::function<void(int32_t)> showCountDown;
        bool deleted = false;  // removed while the timers are walked; dropped after the walk
        int32_t amountInt() const;
    };

    struct FrameEventData {
        std::weak_ptr<combat::Creature> creature;
        SceneFrameEventInfo::SceneFrameEventItem* frameEvent = nullptr;  // an item of the creature's own copy
        bool checkState = true;
        bool validFrameEventData() const;
        bool haveResetTime() const { return frameEvent && frameEvent->haveRestTimes(); }
        uint64_t creatureRoleId() const;
        std::string ToString() const;
    };

    // ---- script and reset ----
    void LoadPVESceneEvent(const std::shared_ptr<SceneEventInfo>& info);
    void LoadPVESceneEvent(int32_t eventId);
    void ClearAll();
    void ClearCache();
    void InitData();

    // ---- conditions and firing ----
    void AddCondition(const ConditionPtr& c, bool trigger);
    void CheckValidBehaviours(CType type);
    BehaviourList GetValidBehaviour();
    BehaviourList GetForceBehaviour(CType type);
    void DispatchBehaviour(const BehaviourList& list);
    static bool IsContainCondition(const std::vector<ConditionPtr>& cache, const SSceneConditionBase& condition);
    static void RemoveCondition(std::vector<ConditionPtr>& cache, const SSceneConditionBase& condition);

    bool pauseEvent() const { return m_pauseEvent; }
    void pauseEvent(bool value);
    // Pauses events and countdowns without the check that a release runs (the boss-reward wait).
    void PauseWithoutCheck() { m_pauseEvent = pauseCountDown = true; }
    bool pauseCountDown = false;
    bool isEnd = false;
    bool readyToShowMsgLogic = false;
    const std::vector<SceneEventData>& eventList() const { return m_eventList; }
    const std::vector<ConditionPtr>& cacheConditions() const { return m_currentCacheCondition; }

    // ---- behaviours ----
    BehaviourPtr CreateSSceneBehaviour(const SceneEventInfo::SceneBehaviour& b);
    void DispathPVEEvent(const BehaviourPtr& b);
    void CreateMonster(const BehaviourPtr& b);
    void OnStageOver(const BehaviourPtr& b);
    void CheckStageFirstEnter(const BehaviourPtr& b);
    void BackToHome(const BehaviourPtr& b);
    void OnStartGuide(const BehaviourPtr& b);
    void OnStartStory(const BehaviourPtr& b);
    void PlayBossAudio(const BehaviourPtr& b);
    void StopBossAudio(const BehaviourPtr& b);
    void OnDelSceneActorEvent(const BehaviourPtr& b);
    void OnShowMessage(const BehaviourPtr& b);
    bool validCheckShowMsgbehaviour() const { return readyToShowMsgLogic && !m_showMessageCache.empty(); }
    std::shared_ptr<SShowMessageBehaviour> GetShowMessageBehaviour();
    // The stage module's transport start (true) or end (false): messages wait while a transport runs.
    void OnTransport(bool transporting) { readyToShowMsgLogic = !transporting; }

    // ---- monster ledger ----
    void AddMonster(const SCreateMonsterBehaviour& behaviour);
    void RefreshLiveMonster(int32_t id, int32_t group, int32_t count);
    void RefreshDeathMonster(int32_t id, int32_t group, int32_t count);
    void RefreshMonster(int32_t id, int32_t group);
    // A monster brought back (the level's revive buff): one death undone.
    void ReviveMonster(int32_t monsterId, int32_t group);
    void ReviveMonster(const std::shared_ptr<combat::MonsterCreature>& monster);
    std::vector<ConditionPtr> GetMonsterCondition();
    std::map<int32_t, int32_t> GetMonsterDeathDetail() const;
    const Ledger& currentMonsters() const { return m_currentMonsters; }
    const Ledger& deathMonsters() const { return m_deathMonsters; }

    // ---- timers, counters, random values, attacks ----
    void OnUpdate(int32_t diff) override;
    void UpdateCountDownTimer(int32_t diff);
    void AddTimer(const BehaviourPtr& b);
    void RefreshTimerValue(const BehaviourPtr& b);
    void DelTimer(const BehaviourPtr& b);
    void OnBossComing(const BehaviourPtr& b);
    void HandleCounterBehaviour(const BehaviourPtr& b);
    void OnBuildRandomValue(const BehaviourPtr& b);
    void AddRandomInfoCondition(int32_t randomId, int32_t value);
    // A monster (alive) of this id and group hit a creature.
    // A monster's health percent after a change; merged into its cached health condition without a new one.
    void AddMonsterHPCondition(int32_t monsterId, int32_t group, int32_t hp);
    void AddMonsterAttackCondition(int32_t monsterId, int32_t group, bool alive = true);
    void AddMonsterAttackCondition(const std::shared_ptr<combat::MonsterCreature>& monster);
    const std::vector<std::shared_ptr<TimerData>>& timers() const { return m_pveTimerList; }
    const std::map<int32_t, int32_t>& counters() const { return m_counterDic; }

    // ---- frame events ----
    void RegisterFrameEvent(const std::shared_ptr<combat::Creature>& c, int32_t frameEventId);
    void RemoveFrameEvent(const std::shared_ptr<combat::Creature>& c);
    bool HaveAnyValidFrameEvent(const std::shared_ptr<combat::Creature>& c) const;
    void OnMonsterCheckFrameEvent(const std::shared_ptr<combat::Creature>& c);
    void AddFrameEventToCheckList(const std::shared_ptr<combat::Creature>& c,
                                  SceneFrameEventInfo::SceneFrameEventItem* item);
    void RemoveFrameEventFromCheckList(const combat::Creature* c);
    void CheckFrameEvent();
    void DispatchFrameEvent(FrameEventData& data);
    void DispathCreateLittle(const std::shared_ptr<SCreateLittleBehaviour>& b,
                             const std::shared_ptr<combat::Creature>& c);
    void DebugFrameList() const;
    const std::vector<FrameEventData>& checkFrameEvents() const { return m_checkFrameEvents; }

    void OnGameDataReset() override { ClearAll(); }
    void PoolReset() override;

private:
    SMonsterHPLessConditon* CachedHPCondition(int32_t monsterId, int32_t group) const;
    void RebuildDeathConditions();
    std::shared_ptr<SMonsterDeathConditon> GetValidMonsterDeathCondition(int32_t mon, int32_t group, int32_t amount);
    static std::vector<MonsterData>* Find(Ledger& ledger, int32_t id);
    static const std::vector<MonsterData>* Find(const Ledger& ledger, int32_t id);
    TimerData* FindTimer(int32_t id, bool normalOnly);
    void ResetState();

    std::vector<ConditionPtr> m_currentCacheCondition;
    std::vector<SceneEventData> m_eventList;
    Ledger m_currentMonsters;
    Ledger m_deathMonsters;
    std::vector<std::shared_ptr<TimerData>> m_pveTimerList;
    std::map<int32_t, int32_t> m_counterDic;
    std::deque<std::shared_ptr<SMonsterDeathConditon>> m_monsterDeathConditionPool;
    bool m_pauseEvent = false;
    // Frame-event scripts by creature (each creature's own copy), in registration order.
    std::vector<std::pair<std::weak_ptr<combat::Creature>, std::shared_ptr<SceneFrameEventInfo>>> m_frameEventDic;
    std::vector<FrameEventData> m_checkFrameEvents;
    std::deque<std::shared_ptr<SShowMessageBehaviour>> m_showMessageCache;
    bool m_secondTriggerCheck = false;

    int m_fireDepth = 0;
    int m_firings = 0;
    bool m_fireStopped = false;
    bool m_walkingTimers = false;
};

}  // namespace stage
