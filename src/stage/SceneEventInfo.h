#pragma once
// The script of a PVE sub-scene: events made of typed conditions and behaviours whose
// integer parameters are named per type.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "core/Hook.h"
#include "engine/math/Vector.h"
#include "core/SmallVector.h"

namespace action {
class StateMachineState;
}

namespace stage {

class MonsterInfo;

class SceneEventInfo : public boot::ConfigItem {
public:
// clang-format off
#define SceneBehaviouType_LIST(X)                                                                                     \
    X(None, 0) X(CreateMonster, 1) X(KillMonster, 2) X(StartCountDown, 3) X(AddTimerValue, 4) X(DelTimer, 5)           \
    X(StageClear, 6) X(StageFail, 7) X(AddBuffer, 8) X(StartStoryDialogue, 9) X(ShowMessage, 10)                       \
    X(OperatingCounter, 11) X(LeaveMonster, 12) X(SetState, 13) X(CheckStageFirstTime, 14) X(AIPauseState, 15)          \
    X(BackToHome, 16) X(StartGuide, 17) X(PlayAudio, 18) X(StopAudio, 19) X(BossComing, 20) X(TransportScene, 21)       \
    X(CreateTrigger, 22) X(OperateTrigger, 23) X(OperateSceneArea, 24) X(CreateSceneActor, 25)                          \
    X(OperateSceneActor, 26) X(DelSceneActorEvent, 27) X(CreateLittle, 28) X(BuildRandom, 29) X(MoveMonsterPos, 30)     \
    X(CreateAssistant, 31)
    // clang-format on
    CORE_ENUM_IN_CLASS(SceneBehaviouType, int32_t, SceneBehaviouType_LIST)

// clang-format off
#define SceneConditionType_LIST(X)                                                                               \
    X(None, 0) X(EnterScene, 1) X(CountDownEnd, 2) X(MonsterDeath, 3) X(StageFirstTime, 4) X(StoryDialogueEnd, 5)  \
    X(CounterNumber, 6) X(MonsterLeaveEnd, 7) X(MonsterHPLess, 8) X(GuideEnd, 9) X(BossComingEnd, 10)               \
    X(PlayerVocation, 11) X(EnterTrigger, 12) X(SceneActorState, 13) X(WindowCombatVisible, 14)                     \
    X(EnterForFirstTime, 15) X(RandomInfo, 16) X(MonsterAttack, 17)
    // clang-format on
    CORE_ENUM_IN_CLASS(SceneConditionType, int32_t, SceneConditionType_LIST)

    // The parameter names of one type: integer slots in order, then the string and vector names.
    struct ParamRow {
        std::vector<std::string_view> ints;
        std::string_view str;
        std::string_view vec;
    };
    static const ParamRow* BehaviourRow(SceneBehaviouType type);
    static const ParamRow* ConditionRow(SceneConditionType type);

    struct SceneBehaviour {
        SceneBehaviouType sceneBehaviorType = SceneBehaviouType::None;
        std::optional<core::SmallVector<int32_t>> parameters;
        engine::Vector4 vecParam;
        std::optional<std::string> strParam;
        template <class V>
        void Fields(V& v) {
            v("sceneBehaviorType", sceneBehaviorType);
            v("parameters", parameters);
            v("vecParam", vecParam);
            v("strParam", strParam);
        }
        // A record of its own: the same kind, vector and text, a copy of the parameters (absent stays absent).
        SceneBehaviour DeepClone() const { return *this; }
    };

    struct SceneCondition {
        SceneConditionType sceneEventType = SceneConditionType::None;
        std::optional<core::SmallVector<int32_t>> parameters;
        std::optional<std::string> strParam;
        template <class V>
        void Fields(V& v) {
            v("sceneEventType", sceneEventType);
            v("parameters", parameters);
            v("strParam", strParam);
        }
    };

    struct SceneEvent {
        int32_t times = 1;
        std::optional<std::vector<SceneCondition>> conditions;
        std::optional<std::vector<SceneBehaviour>> behaviours;
        template <class V>
        void Fields(V& v) {
            v("times", times);
            v("conditions", conditions);
            v("behaviours", behaviours);
        }
    };

    std::vector<SceneEvent> sceneEvents;

    // The assets of a monster's action state machines as the machine lists them for a non-player creature (main
    // machine, off-hand machine 1, class 0, gender 1); bound by the action layer's owner, nothing when unbound.
    static core::Hook<std::vector<std::string>(int32_t stateMachineId)> stateMachineAssets;
    // The assets the story module lists for a dialogue; nothing when unbound.
    static core::Hook<std::vector<std::string>(int32_t plotId, int32_t storyType)> storyAssets;

    // What the developer checks read of the story and task tables (bound by their owners; unbound: none).
    static core::Hook<std::optional<std::vector<int32_t>>(int32_t storyId)> storyTalkingRoles;  // none: no story
    static core::Hook<bool(int32_t npcId)> npcExists;
    struct StageTask {
        int32_t id = 0;
        std::string name;
        int32_t stageId = 0;
        core::SmallVector<int32_t> bossID;
    };
    static core::Hook<std::vector<StageTask>()> stageTasks;
    // Developer checks over every script; they only log.
    static void CheckSceneEventValid();
    static void CheckRandomBoss();

    // A rule loaded with times 0 fires once.
    void OnLoad() override;
    // The distinct monster ids that CreateMonster and CreateLittle name, in first-seen order.
    std::vector<int32_t> GetAllMonsters() const;
    // The assets of every rule's behaviours, in order, duplicates kept.
    std::vector<std::string> GetAllAssets() const;

    static std::vector<std::string> GetAllAssets(const std::optional<std::vector<SceneBehaviour>>& behaviours);
    static std::vector<std::string> GetMonsterAssets(const SceneBehaviour& b);
    static std::vector<std::string> GetMonsterBaseAssets(const MonsterInfo* info, bool loadCameraAnim);
    static std::vector<std::string> GetAddBuffAssets(const SceneBehaviour& b);
    static std::vector<std::string> GetTriggerBuffAssets(const SceneBehaviour& b);
    // The monsters that carry the boss reward here and in every script reached by transport; each script counts
    // once (`loadedData` holds the ids already read), so a transport cycle ends.
    static std::vector<int32_t> GetRewardBoss(const SceneEventInfo& info, std::vector<int32_t>& loadedData);

    template <class V>
    void Fields(V& v) {
        v("sceneEvents", sceneEvents);
        ConfigItem::Fields(v);
    }
};

// Behaviours tied to an action state and frame of a creature.
class SceneFrameEventInfo : public boot::ConfigItem {
public:
    struct SceneFrameEventItem {
        std::optional<std::string> frameState;
        int32_t frameCount = 0;
        int32_t limitTimes = 0;
        std::optional<std::vector<SceneEventInfo::SceneBehaviour>> behaviours;
        template <class V>
        void Fields(V& v) {
            v("frameState", frameState);
            v("frameCount", frameCount);
            v("limitTimes", limitTimes);
            v("behaviours", behaviours);
        }

        bool haveRestTimes() const { return limitTimes != 0; }
        // Positive counts down; exhausted (0) and unlimited (negative) stay.
        void DecreseTimes() {
            if (limitTimes > 0) --limitTimes;
        }
        bool IsValidState(std::string_view state) const { return frameState.value_or("") == state; }
        // The state is live, has this item's name and has reached its frame.
        bool TriggerFrameEvent(const action::StateMachineState* state) const;
    };

    std::vector<SceneFrameEventItem> eventItems;

    // The first item for the state's name; none for a missing state or a record without items.
    SceneFrameEventItem* GetTarFrameEventItem(const action::StateMachineState* state);

    template <class V>
    void Fields(V& v) {
        v("eventItems", eventItems);
        ConfigItem::Fields(v);
    }
};

// Monster attributes by level.
class MonsterAttriubuteInfo : public boot::ConfigItem {
public:
    struct MonsterAttriubute {
        int32_t level = 0, health = 0, attack = 0, defence = 0;
        double critical = 0, criticalMul = 0, resilience = 0;
        int32_t firm = 0;
        double attackSpeed = 0;
        template <class V>
        void Fields(V& v) {
            v("level", level);
            v("health", health);
            v("attack", attack);
            v("defence", defence);
            v("critical", critical);
            v("criticalMul", criticalMul);
            v("resilience", resilience);
            v("firm", firm);
            v("attackSpeed", attackSpeed);
        }
    };

    std::vector<MonsterAttriubute> monsterAttriubutes;

    // A level's negative health would leave its monsters dead on arrival.
    const char* UnusableField() const override {
        for (const auto& a : monsterAttriubutes)
            if (a.health < 0) return "monsterAttriubutes.health";
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("monsterAttriubutes", monsterAttriubutes);
        ConfigItem::Fields(v);
    }
};

class SceneEventInfos : public boot::ConfigOf<SceneEventInfo> {};
class SceneFrameEventInfos : public boot::ConfigOf<SceneFrameEventInfo> {};
class MonsterAttriubuteInfos : public boot::ConfigOf<MonsterAttriubuteInfo> {};

}  // namespace stage
