#pragma once
// Runtime scene behaviours: one object per configured behaviour of a fired rule or frame-event item. The engine's
// factory hands each its callback; most callbacks re-dispatch the object as the engine's module event `eventName`,
// which the PVE level performs, reading the parameters through the kind's accessors.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/EnumNames.h"
#include "core/Vector.h"
#include "engine/math/Vector.h"
#include "stage/SceneConditions.h"
#include "stage/SceneEventInfo.h"

namespace combat {
class Creature;
}

namespace stage {

class SSceneBehaviourBase : public std::enable_shared_from_this<SSceneBehaviourBase> {
public:
    using Type = SceneEventInfo::SceneBehaviouType;
    using Callback = std::function<void(const std::shared_ptr<SSceneBehaviourBase>&)>;

    // Keeps its own copy of the configured behaviour; without one, an error line and defaults from every accessor.
    SSceneBehaviourBase(const SceneEventInfo::SceneBehaviour* b, Callback c, std::string e);
    virtual ~SSceneBehaviourBase() = default;

    std::optional<SceneEventInfo::SceneBehaviour> behaviour;
    std::string eventName;
    Callback callback;

    Type type() const { return behaviour ? behaviour->sceneBehaviorType : Type::None; }
    // Runs the callback with this object; nothing without one.
    virtual void HandleBehaviour();
    int32_t GetIntValue(int index) const;
    std::string GetStringValue() const;
    engine::Vector4 GetVecValue() const;
    bool GetBoolValue(int index) const { return GetIntValue(index) > 0; }
    virtual const char* className() const = 0;
    virtual std::string ToString() const;
};

// Each macro below opens a class body the formatter cannot see.
// clang-format off
#define STAGE_BEHAVIOUR(Class, Event)                                                                       \
    class Class final : public SSceneBehaviourBase {                                                        \
    public:                                                                                                 \
        Class(const SceneEventInfo::SceneBehaviour* b, Callback c) : SSceneBehaviourBase(b, std::move(c), Event) {} \
        const char* className() const override { return #Class; }

STAGE_BEHAVIOUR(SCreateMonsterBehaviour, "EventCreateMonster")
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    int32_t level() const { return GetIntValue(2); }
    bool boss() const { return GetBoolValue(3); }
    bool showCameraAnim() const { return GetBoolValue(4); }
    int32_t frameEventId() const { return GetIntValue(5); }
    int32_t forceDirection() const { return GetIntValue(6); }
    bool getReward() const { return GetBoolValue(7); }
    float reletivePos() const { return GetVecValue().x; }
};

STAGE_BEHAVIOUR(SKillMonsterBehaviour, "EventMonsterDeath")
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    int32_t amount() const { return GetIntValue(2); }
};

STAGE_BEHAVIOUR(SStartCountDownBehaviour, "EventCountDown")
    int32_t timerId() const { return GetIntValue(0); }
    int32_t amount() const { return GetIntValue(1); }
    bool showUI() const { return GetBoolValue(2); }
};

STAGE_BEHAVIOUR(SAddTimerValueBehaviour, "")
    int32_t timerId() const { return GetIntValue(0); }
    int32_t amount() const { return GetIntValue(1); }
    int32_t absoluteValue() const { return GetIntValue(2); }
};

STAGE_BEHAVIOUR(SDelTimerBehaviour, "")
    int32_t timerId() const { return GetIntValue(0); }
};

STAGE_BEHAVIOUR(SStageClearBehaviour, "EventStageClear")
};

STAGE_BEHAVIOUR(SStageFailBehaviour, "EventStageFail")
};

STAGE_BEHAVIOUR(SAddBufferBehaviour, "EventAddBuff")
    int32_t objectId() const { return GetIntValue(0); }
    int32_t buffId() const { return GetIntValue(1); }
    int32_t duraction() const { return GetIntValue(2); }
};

STAGE_BEHAVIOUR(SStartStoryBehaviour, "")
    int32_t plotId() const { return GetIntValue(0); }
    int32_t storyType() const { return GetIntValue(1); }
};

STAGE_BEHAVIOUR(SShowMessageBehaviour, "EventShowMessage")
    int32_t duraction() const { return GetIntValue(0); }
    int32_t textId() const { return GetIntValue(1); }
};

STAGE_BEHAVIOUR(SOperatingCounterBehaviour, "")
    int32_t counterId() const { return GetIntValue(0); }
    int32_t numberChange() const { return GetIntValue(1); }
};

STAGE_BEHAVIOUR(SLeaveMonsterBehaviour, "EventLeaveMonster")
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    int32_t leaveTime() const { return GetIntValue(2); }
    std::string state() const { return GetStringValue(); }
};

#define SSetStateBehaviour_EnumSetStateType_LIST(X) X(Force, 0) X(OnGround, 1) X(InTheAir, 2)
STAGE_BEHAVIOUR(SSetStateBehaviour, "EventSetState")
    CORE_ENUM_IN_CLASS(EnumSetStateType, int32_t, SSetStateBehaviour_EnumSetStateType_LIST)
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    EnumSetStateType setStateType() const { return static_cast<EnumSetStateType>(GetIntValue(2)); }
    std::string state() const { return GetStringValue(); }
};

STAGE_BEHAVIOUR(SCheckStageFirstTimeBehaviour, "")
};

STAGE_BEHAVIOUR(SAIPauseStateBehaviour, "")
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    bool pauseAI() const { return GetBoolValue(2); }
};

STAGE_BEHAVIOUR(SBackToHomeBehaviour, "")
};

STAGE_BEHAVIOUR(SStartGuideBehaviour, "EventStartPVEGuide")
    int32_t guideId() const { return GetIntValue(0); }
};

STAGE_BEHAVIOUR(SPlayAudioBehaviour, "")
    int32_t audioType() const { return GetIntValue(0); }
    bool loop() const { return GetBoolValue(1); }
    std::string audioName() const { return GetStringValue(); }
};

STAGE_BEHAVIOUR(SStopAudioBehaviour, "")
    std::string audioName() const { return GetStringValue(); }
};

STAGE_BEHAVIOUR(SBossComingBehaviour, "EventBossComing")
    int32_t timerId() const { return GetIntValue(0); }
    int32_t amount() const { return GetIntValue(1); }
    int32_t bossId1() const { return GetIntValue(2); }
    int32_t bossId2() const { return GetIntValue(3); }
};

STAGE_BEHAVIOUR(STransportSceneBehaviour, "EventTransportScene")
    int32_t levelId() const { return GetIntValue(0); }
    int32_t position() const { return GetIntValue(1); }
    int32_t eventId() const { return GetIntValue(2); }
    // Milliseconds before the transport; below 1 means 1000. Kept once read.
    int32_t delayTime() const;
    // The arrival state; empty means "StateStand". Kept once read.
    std::string state() const;

private:
    mutable std::optional<int32_t> m_delayTime;
    mutable std::optional<std::string> m_state;
};

#define SCreateTriggerBehaviour_TriggerFlag_LIST(X) X(Normal, 0) X(TransportScene, 1)
STAGE_BEHAVIOUR(SCreateTriggerBehaviour, "EventCreateTrigger")
    CORE_ENUM_IN_CLASS(TriggerFlag, int32_t, SCreateTriggerBehaviour_TriggerFlag_LIST)
    int32_t triggerId() const { return GetIntValue(0); }
    int32_t state() const { return GetIntValue(1); }
    // Writes parameter 1 of this object's own behaviour copy, when it has that slot.
    void state(int32_t value);
    TriggerFlag triggerFlag() const { return static_cast<TriggerFlag>(GetIntValue(2)); }
    // x, y the position, z the width and w the height; an area without size becomes (x, y, 1, 2) with an error.
    engine::Vector4 range();
    std::string activeState();
    std::string inactiveEffect();

private:
    void SplitEffects();
    engine::Vector4 m_range{0, 0, 0, 0};
    std::string m_activeEffect, m_inactiveEffect;
};

STAGE_BEHAVIOUR(SOperateTriggerBehaviour, "EventOperateTrigger")
    int32_t triggerId() const { return GetIntValue(0); }
    int32_t state() const { return GetIntValue(1); }
};

#define SOperateSceneAreaBehaviour_EnumAreaDirction_LIST(X) X(Left, 0) X(Right, 1)
STAGE_BEHAVIOUR(SOperateSceneAreaBehaviour, "EventOperateSceneArea")
    CORE_ENUM_IN_CLASS(EnumAreaDirction, int32_t, SOperateSceneAreaBehaviour_EnumAreaDirction_LIST)
    EnumAreaDirction direction() const { return static_cast<EnumAreaDirction>(GetIntValue(0)); }
    int32_t addtiveValue() const { return GetIntValue(1); }
    int32_t absoluteValue() const { return GetIntValue(2); }
    bool useAbsoluteValue() const { return GetIntValue(1) == 0; }
};

STAGE_BEHAVIOUR(SCreateSceneActorBehaviour, "EventCreateSceneActor")
    int32_t sceneActorId() const { return GetIntValue(0); }
    int32_t logicId() const { return GetIntValue(1); }
    int32_t reletivePos() const { return GetIntValue(2); }
    int32_t level() const { return GetIntValue(3); }
    std::string state() const { return GetStringValue(); }
};

STAGE_BEHAVIOUR(SOperateSceneActorBehaviour, "EventOperateSceneActor")
    int32_t logicId() const { return GetIntValue(0); }
    std::string state() const { return GetStringValue(); }
};

STAGE_BEHAVIOUR(SDelSceneActorEventBehaviour, "EventDelSceneActorEvent")
    int32_t logicId() const { return GetIntValue(0); }
    EnumActorStateType stateType() const { return static_cast<EnumActorStateType>(GetIntValue(1)); }
    int32_t stateInt() const { return GetIntValue(1); }
    std::string state() const { return GetStringValue(); }
};

STAGE_BEHAVIOUR(SCreateLittleBehaviour, "EventCreateLittle")
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    int32_t level() const { return GetIntValue(2); }
    engine::Vector4 offset() const { return GetVecValue(); }
    core::Vector3_ createPos;
    double createPosX() const { return createPos.x() + static_cast<double>(offset().x); }
    double createPosY() const { return createPos.y() + static_cast<double>(offset().y); }
    double createPosZ() const { return createPos.z() + static_cast<double>(offset().z); }
};

STAGE_BEHAVIOUR(SBuildRandomBehaviour, "")
    int32_t randomId() const { return GetIntValue(0); }
    int32_t maxValue() const { return GetIntValue(1); }
};

STAGE_BEHAVIOUR(SMoveMonsterPosBehaviour, "EventMoveMonsterPos")
    int32_t monsterId() const { return GetIntValue(0); }
    int32_t group() const { return GetIntValue(1); }
    double reletivePosX() const { return static_cast<double>(GetVecValue().x); }
    double reletivePosY() const { return static_cast<double>(GetVecValue().y); }
    // The creature of the frame event that made this behaviour; none from a scene-event rule.
    std::weak_ptr<combat::Creature> creature;
};

STAGE_BEHAVIOUR(SCreateAssistantBehaviour, "EventCreateAssistant")
    int32_t logicId() const { return GetIntValue(0); }
    float reletivePos() const { return GetVecValue().x; }
    std::string bornState() const { return GetStringValue(); }
};

#undef STAGE_BEHAVIOUR
// clang-format on

}  // namespace stage
