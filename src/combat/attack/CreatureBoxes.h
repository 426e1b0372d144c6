#pragma once
// A creature's three boxes of the collision world (attack box, hit box, body) on its morph root node. The logic
// owns them: the creature's position setter places them inside the logic update, so they are where the logic left
// them whatever the engine frames do, and a fight runs the same with no view. A model that does not carry the
// boxes gets them made once, as children "attack_collider", "hit_collider" and "collider" of its node. The
// creature's box references follow the node that is active (a morph switch binds the other node's boxes).
#include <memory>

#include "engine/scene/Component.h"

namespace combat {

class Creature;
class CreatureAttackCollider;
class CreatureCollider;
class CreatureHitCollider;

class CreatureBoxes : public engine::Component {
    ENGINE_COMPONENT(CreatureBoxes)
public:
    CreatureBoxes() = default;
    // A copy binds nothing: the boxes are found again below the copy.
    CreatureBoxes(const CreatureBoxes& o) : Component(o) {}

    std::shared_ptr<CreatureAttackCollider> attackCollider() const { return m_attackCollider.lock(); }
    std::shared_ptr<CreatureHitCollider> hitCollider() const { return m_hitCollider.lock(); }
    std::shared_ptr<CreatureCollider> collider() const { return m_collider.lock(); }

    // The component on the creature's active morph node, added when missing and bound; the creature's box
    // references follow it. None without a node.
    static std::shared_ptr<CreatureBoxes> BindTo(Creature& c);
    // The creature's boxes at its logic position.
    static void Place(Creature& c);
    // Switches the creature's boxes on or off; switching on places them again. The body box stays off while the
    // creature's body is (ethereal, dead).
    static void SetEnabled(Creature& c, bool enabled);
    // A morph switch: the boxes of the node left behind go off and forget what they touched.
    static void Leave(Creature& c);
    // A morph switch: the new node's boxes take the creature's state and join the collision world.
    static void Enter(Creature& c);

    // Binds the creature (once; binding the same creature again does nothing).
    void creature(const std::shared_ptr<Creature>& c);
    // Once: wakes the boxes whose objects are inactive, so they join the collision world.
    void Wake();

protected:
    void OnDestroy() override { m_creature.reset(); }

private:
    void FindOrMake();

    std::weak_ptr<Creature> m_creature;
    std::weak_ptr<CreatureAttackCollider> m_attackCollider;
    std::weak_ptr<CreatureHitCollider> m_hitCollider;
    std::weak_ptr<CreatureCollider> m_collider;
    bool m_awaked = false;
};

}  // namespace combat
