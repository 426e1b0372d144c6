/*
 * Builds the hit receiver and the attack trigger on two child nodes of a creature's root and links
 * them with the creature in both directions. Placement reads the boxes through the creature's
 * references, so these have to be set before the first placement; a creature that is null or has
 * no root gets nothing.
 */
#include "combat/attack/CombatColliders.h"

#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/creature/Creature.h"
#include "engine/scene/GameObject.h"

namespace combat {

void AttachCombatColliders(const std::shared_ptr<Creature>& creature) {
    auto root = creature ? creature->gameObject() : nullptr;
    if (!root) return;
    auto hitNode = engine::GameObject::CreateChild(root, "hit_collider");
    auto hit = hitNode->AddComponent<CreatureHitCollider>();
    hit->layer(Creature::COLLIDER_LAYER_HIT);
    hit->syncPosition(false);
    hit->size(core::Vector2_(creature->hitColliderSize(), creature->height()));
    hit->creature(creature);
    auto attackNode = engine::GameObject::CreateChild(root, "attack_collider");
    auto attack = attackNode->AddComponent<CreatureAttackCollider>();
    attack->layer(Creature::COLLIDER_LAYER_ATTACK);
    attack->isTrigger(true);
    attack->AddLayerToTarget(Creature::COLLIDER_LAYER_HIT);
    attack->syncPosition(false);
    attack->creature = creature;
    creature->hitCollider = hit;
    creature->attackCollider = attack;
    PlaceCombatColliders(*creature);
}

void PlaceCombatColliders(Creature& creature) {
    const core::Vector3_& p = creature.LogicPosition();
    if (auto hit = creature.hitCollider.lock()) {
        // Half the height lifts the box's centre: a creature 1.8 high gets an offset of 0.9, so
        // its box reaches from the logic position upwards.
        hit->offset(core::Vector2_(creature.hitColliderOffset(), creature.height() * 0.5));
        hit->position(p);
    }
    if (auto attack = creature.attackCollider.lock()) attack->position(p);
}

}  // namespace combat
