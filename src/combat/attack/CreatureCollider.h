#pragma once
// A creature's body box on the collision world. Bodies push each other in the creature's own movement
// step (Creature::Check2D); the box is what the world and its queries see of the body. The creature
// switches it off while ethereal or dead.
#include <memory>

#include "combat/collision/ShapeColliders.h"
#include "core/Live.h"

namespace combat {

class Creature;

class CreatureCollider : public Box2DCollider {
    ENGINE_COMPONENT(CreatureCollider)
public:
    CreatureCollider() = default;
    CreatureCollider(const CreatureCollider&) = default;

    core::Ref<Creature> creature;
};

}  // namespace combat
