#pragma once
// A creature's effect player: the component on the "effects" node of the creature's active morph root. Its
// PlayEffect forms find the node an effect record names under the active root (depth first, inactive nodes
// included; an empty name is the player's own node) and create the effect there. Projectiles and buffs' follow
// effects are the fight's own (combat::FlyingEffect::Play, combat::FollowTargetEffect::Play).
#include <memory>

#include "boot/StateMachineInfo.h"
#include "core/Live.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace action {
class StateMachine;
}
namespace combat {
class Buff;
class Creature;
}  // namespace combat

namespace view {

class CreatureBehaviour;
class Effect;

class CreatureEffects : public engine::Component {
    ENGINE_COMPONENT(CreatureEffects)
public:
    using SMI = action::StateMachineInfo;
    static constexpr const char* kNodeName = "effects";

    CreatureEffects() = default;
    CreatureEffects(const CreatureEffects& o) : Component(o) {}

    // The bound creature while it is alive.
    std::shared_ptr<combat::Creature> creature() const { return m_creature.get(); }
    void creature(const std::shared_ptr<combat::Creature>& c) { m_creature = c; }
    std::shared_ptr<CreatureBehaviour> behaviour() const;
    std::shared_ptr<action::StateMachine> animator() const;

    // A plain effect; none for an empty record or a missing node. The node's shown copies of the same effect are
    // hidden first: the newest one plays, an older one comes back when it ends.
    std::shared_ptr<Effect> PlayEffect(const SMI::Effect& effInfo, const std::shared_ptr<combat::Buff>& sourceBuff);

    // The player on the creature's active morph root ("effects" made when the model has none), bound to it.
    static std::shared_ptr<CreatureEffects> Of(combat::Creature& c);

private:
    core::Ref<combat::Creature> m_creature;
};

}  // namespace view
