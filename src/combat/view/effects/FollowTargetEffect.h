#pragma once
// An effect a buff launches when it triggers: spawned at a creature's logic position (turned like one of its
// nodes), it may first step towards a random point near the spawn point and wait there until its owner's combo
// breaks, then homes in on its target along the slanting throw and ends when it reaches the aim point or passes
// it (seen from where the chase started). Ending, it sends "OnFollowEffectDESTORY" on itself with the value that
// released it; the buff runs its follow-up from that. All of it runs in logic frames on the logic position (the
// random point from the battle's generator); the engine object is only moved to it.
//
// A release that comes while the first step still runs is kept: the chase starts as soon as the step ends.
#include <any>
#include <memory>

#include "boot/SlantingThrowData.h"
#include "combat/view/effects/Effect.h"
#include "combat/view/effects/SlantingThrow.h"
#include "core/Vector.h"

namespace view {

class FollowTargetEffect : public Effect, public ILogicTransform {
public:
    using TriggerType = SMI::FollowTargetEffect::TriggerType;
    // Ends within this distance of the aim point; the first step within this distance of its point.
    static constexpr double kReachDistance = 0.2;

    static std::shared_ptr<FollowTargetEffect> Create(const SMI::FollowTargetEffect& effInfo,
                                                      const std::shared_ptr<engine::Transform>& node,
                                                      const std::shared_ptr<combat::Creature>& target,
                                                      const core::Vector3_& position,
                                                      const std::shared_ptr<combat::Creature>& source,
                                                      const std::shared_ptr<combat::Buff>& sourceBuff);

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

    std::shared_ptr<combat::Creature> target() const { return m_target.creature.get(); }

    void PoolReset() override;

protected:
    void OnInitialized() override;
    void OnAddedToScene() override;
    void OnDestroy() override;
    void OnUpdate(int32_t diff) override;

private:
    // The target as the motion reads it: its logic position, or where it was last seen once it is gone.
    struct TargetTransform : ILogicTransform {
        core::Ref<combat::Creature> creature;
        mutable core::Vector3_ last;
        core::Vector3_ LogicPosition() const override;
        void LogicPosition(const core::Vector3_&) override {}
    };

    void Chase(int32_t diff);
    void Step(int32_t diff);
    void MoveObject();

    TargetTransform m_target;
    SlantingThrowData m_motionData;
    bool m_released = false;  // the trigger came (or there is none)
};

}  // namespace view
