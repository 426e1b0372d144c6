#pragma once
// An effect a buff launches when it triggers (a buff's follow effect): spawned at a creature's logic position (turned
// like one of its nodes), it may first step towards a random point near the spawn point and wait there until its
// owner's combo breaks, then homes in on its target along the slanting throw and ends when it reaches the aim point
// or passes it (seen from where the chase started). Ending, it sends "OnFollowEffectDESTORY" on itself with the value
// that released it; the buff runs its follow-up from that. It is part of the lock-step fight: all of it runs in logic
// frames on the logic position (the random point from the battle's generator), with or without a presentation; the
// engine object is only moved to it, and the presentation readies it (`ready`).
//
// A release that comes while the first step still runs is kept: the chase starts as soon as the step ends.
#include <any>
#include <cstdint>
#include <memory>

#include "boot/SlantingThrowData.h"
#include "boot/StateMachineInfo.h"
#include "combat/buff/SlantingThrow.h"
#include "core/Event.h"
#include "core/Hook.h"
#include "core/Live.h"
#include "core/SceneObject.h"
#include "core/Vector.h"

namespace combat {

class Buff;
class Creature;

class FollowTargetEffect : public core::SceneObject, public ILogicTransform {
public:
    using SMI = action::StateMachineInfo;
    using TriggerType = SMI::FollowTargetEffect::TriggerType;
    // Sent on the effect as it ends, param1 the value that released it.
    static constexpr const char* FOLLOW_EFFECT_DESTORY = "OnFollowEffectDESTORY";
    // Ends within this distance of the aim point; the first step within this distance of its point.
    static constexpr double kReachDistance = 0.2;

    // The presentation readies the effect's engine object once it is made and in the scene (its particles and
    // mirroring); unbound: nothing.
    static core::Hook<void(FollowTargetEffect&)> ready;

    static std::shared_ptr<FollowTargetEffect> Create(const SMI::FollowTargetEffect& effInfo,
                                                      const std::shared_ptr<engine::Transform>& node,
                                                      const std::shared_ptr<Creature>& target,
                                                      const core::Vector3_& position,
                                                      const std::shared_ptr<Creature>& source,
                                                      const std::shared_ptr<Buff>& sourceBuff);
    // A buff's launch (the effect player's follow form): from `initNode`'s logic position, turned like its node
    // `spawnAt` (its own for an empty name), towards `target`, owned by `source`. None, logged, for an empty record,
    // a missing node or a target that is gone.
    static std::shared_ptr<FollowTargetEffect> Play(const SMI::FollowTargetEffect& effInfo,
                                                    const std::shared_ptr<Buff>& sourceBuff,
                                                    const std::shared_ptr<Creature>& target,
                                                    const std::shared_ptr<Creature>& initNode,
                                                    const std::shared_ptr<Creature>& source);

    core::Vector3_ LogicPosition() const override { return position_; }
    void LogicPosition(const core::Vector3_& value) override { position_ = value; }

    void InitTrigger();
    void OnComboBreak(core::Event_& e);

    double acceleration = 0;
    double velocity = 0;
    core::Vector3_ position_;
    TriggerType triggerType = TriggerType::None;
    bool firstStep = false;
    core::Vector3_ randomPosition;
    core::Vector3_ offset;
    Motion_SlantingThrow motion;
    std::any conditionValue;
    core::Vector3_ startPos;

    std::shared_ptr<Creature> target() const { return m_target.creature.get(); }
    // The owner while it is alive.
    std::shared_ptr<Creature> source() const { return m_source.get(); }
    const std::shared_ptr<Buff>& sourceBuff() const { return m_sourceBuff; }
    bool inverted() const { return m_inverted; }
    int32_t time() const { return m_time; }

    void PoolReset() override;

protected:
    void OnInitialized() override;
    void OnAddedToScene() override;
    void OnDestroy() override;
    void OnUpdate(int32_t diff) override;

private:
    // The target as the motion reads it: its logic position, or where it was last seen once it is gone.
    struct TargetTransform : ILogicTransform {
        core::Ref<Creature> creature;
        mutable core::Vector3_ last;
        core::Vector3_ LogicPosition() const override;
        void LogicPosition(const core::Vector3_&) override {}
    };

    void Chase(int32_t diff);
    void Step(int32_t diff);
    void MoveObject();
    // Readies the engine object once both its asset is in the scene and Create has set the effect up.
    void Ready();

    core::Ref<Creature> m_source;
    std::shared_ptr<Buff> m_sourceBuff;
    int32_t m_buffCheck = 0;
    int32_t m_time = 0;
    bool m_inverted = false;
    TargetTransform m_target;
    view::SlantingThrowData m_motionData;
    bool m_released = false;  // the trigger came (or there is none)
    bool m_created = false, m_addedToScene = false;
};

}  // namespace combat
