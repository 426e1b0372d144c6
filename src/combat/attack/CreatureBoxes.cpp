/*
 * Finds or makes the attack, hit and body boxes below a creature's active morph node and points
 * the creature's references at them. BindTo does the binding, while placing and switching work
 * through those references and so act on the boxes bound last. In a morph switch, Leave therefore
 * has to run while the references still name the old node's boxes, and Enter once BindTo has moved
 * them to the new ones.
 */
#include "combat/attack/CreatureBoxes.h"

#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/creature/Creature.h"
#include "engine/scene/GameObject.h"

namespace combat {

namespace {

template <class T>
std::shared_ptr<T> MakeBox(const std::shared_ptr<engine::GameObject>& node, const char* name) {
    auto child = engine::GameObject::CreateChild(node, name);
    return child->AddComponent<T>();
}

// Without an active node the root's child with the first morph name is used; the result is null if
// the creature has no root or no such child.
std::shared_ptr<engine::GameObject> ActiveMorphNode(Creature& c) {
    auto node = c.activeRootNode();
    if (node) return node;
    auto root = c.gameObject();
    return root ? root->FindChild(Creature::MORPH_NODE_NAMES[0]) : nullptr;
}

}  // namespace

void CreatureBoxes::FindOrMake() {
    auto node = gameObject();
    if (!node) return;
    auto attack = node->GetComponentInChildren<CreatureAttackCollider>(true);
    // Layer, trigger and target settings are applied only to a box made here; one that the model
    // brings along keeps its own.
    if (!attack) {
        attack = MakeBox<CreatureAttackCollider>(node, "attack_collider");
        attack->layer(Creature::COLLIDER_LAYER_ATTACK);
        attack->isTrigger(true);
        attack->AddLayerToTarget(Creature::COLLIDER_LAYER_HIT);
        attack->syncPosition(false);
    }
    auto hit = node->GetComponentInChildren<CreatureHitCollider>(true);
    if (!hit) {
        hit = MakeBox<CreatureHitCollider>(node, "hit_collider");
        hit->layer(Creature::COLLIDER_LAYER_HIT);
        hit->syncPosition(false);
    }
    auto body = node->GetComponentInChildren<CreatureCollider>(true);
    if (!body) {
        body = MakeBox<CreatureCollider>(node, "collider");
        body->layer(Creature::COLLIDER_LAYER_COLLISION);
        body->syncPosition(false);
    }
    m_attackCollider = attack;
    m_hitCollider = hit;
    m_collider = body;
}

void CreatureBoxes::creature(const std::shared_ptr<Creature>& c) {
    // Searching and linking are skipped for a creature already bound. A creature that has since
    // died locks to null here, so a new one can be bound in its place.
    if (!c || m_creature.lock() == c) return;
    m_creature = c;
    FindOrMake();
    if (auto a = m_attackCollider.lock()) a->creature = c;
    if (auto b = m_collider.lock()) b->creature = c;
    if (auto h = m_hitCollider.lock()) h->creature(c);
    const core::Vector3_& p = c->LogicPosition();
    if (auto a = m_attackCollider.lock()) a->position(p);
    if (auto h = m_hitCollider.lock()) h->position(p);
    if (auto b = m_collider.lock()) b->position(p);
}

void CreatureBoxes::Wake() {
    if (m_awaked) return;
    m_awaked = true;
    const std::shared_ptr<engine::Component> boxes[] = {m_attackCollider.lock(), m_hitCollider.lock(),
                                                        m_collider.lock()};
    for (const auto& box : boxes) {
        auto o = box ? box->gameObject() : nullptr;
        if (!o || o->activeSelf()) continue;
        // Switching on and straight off again takes the object through activation once and leaves
        // it inactive, as it was found. Objects that are already active need no such step.
        o->SetActive(true);
        o->SetActive(false);
    }
}

std::shared_ptr<CreatureBoxes> CreatureBoxes::BindTo(Creature& c) {
    auto node = ActiveMorphNode(c);
    if (!node) return nullptr;
    auto boxes = node->GetOrAddComponent<CreatureBoxes>();
    // The creature must be owned by a shared pointer for shared_from_this to work. This call also
    // fills the three box members, so it has to come before they are copied to the creature below.
    boxes->creature(std::static_pointer_cast<Creature>(c.shared_from_this()));
    boxes->Wake();
    c.attackCollider = boxes->m_attackCollider;
    c.hitCollider = boxes->m_hitCollider;
    c.collider = boxes->m_collider;
    return boxes;
}

void CreatureBoxes::Place(Creature& c) {
    const core::Vector3_& p = c.LogicPosition();
    if (auto a = c.attackCollider.lock()) a->position(p);
    if (auto h = c.hitCollider.lock()) h->position(p);
    if (auto b = c.collider.lock()) b->position(p);
}

void CreatureBoxes::SetEnabled(Creature& c, bool enabled) {
    if (auto a = c.attackCollider.lock()) a->SetEnabled(enabled);
    if (auto h = c.hitCollider.lock()) h->SetEnabled(enabled);
    // The body box needs both flags: enabling the boxes of a creature whose bodyColliderEnabled is
    // false turns on the attack and hit boxes and leaves the body off.
    if (auto b = c.collider.lock()) b->SetEnabled(enabled && c.bodyColliderEnabled);
    if (enabled) Place(c);
}

void CreatureBoxes::Leave(Creature& c) {
    SetEnabled(c, false);
    if (auto a = c.attackCollider.lock()) a->ClearTouchedColliders();
    if (auto h = c.hitCollider.lock()) h->ClearTouchedColliders();
}

void CreatureBoxes::Enter(Creature& c) {
    // Boxes come on only if the creature is in combat and its colliders are enabled; otherwise
    // they are explicitly switched off.
    SetEnabled(c, c.isCombat && c.collidersEnabled);
    auto node = ActiveMorphNode(c);
    // The component is only looked up, not added, so a node that was never bound is left alone.
    // Wake has no effect if BindTo has already called it.
    if (auto boxes = node ? node->GetComponent<CreatureBoxes>() : nullptr) boxes->Wake();
}

}  // namespace combat
