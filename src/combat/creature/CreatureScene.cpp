// The creature's binding to its scene tree: the collider slots and the boxes they shape, the render layers of
// the model and its parts, the model offset and the asset names derived from weapon and gender.
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureViews.h"
#include "core/text/Format.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace combat {

namespace {
using F = CreatureFields;
}  // namespace

// ---- collider slots ----

void Creature::UpdateColliders() {
    // The second argument picks the box: false for the body, true for the hit box. The last two
    // tell which aspects to refresh, so a width change passes only the first of them and an offset
    // change only the second.
    shapeBox(*this, false, true, true);
    shapeBox(*this, true, true, true);
}

// Stores the six slots before shaping, so the boxes are built once from a consistent set. Calling
// the single setters in turn would shape them from a mix of old and new values.
void Creature::SetColliderSlots(double size, double hitSize, double h, double colliderH, double offset,
                                double hitOffset) {
    SetColliderSlot(F::ColliderSize, size);
    SetColliderSlot(F::HitColliderSize, hitSize);
    SetColliderSlot(F::Height, h);
    SetColliderSlot(F::ColliderHeight, colliderH);
    SetColliderSlot(F::ColliderOffset, offset);
    SetColliderSlot(F::HitColliderOffset, hitOffset);
    UpdateColliders();
    CreatureViews::renderGuard(*this);
}

void Creature::colliderSize(double v) {
    // Clamped before the comparison, so a negative value on a body already at 0 counts as no
    // change.
    v = std::max(0.0, v);
    if (v == colliderSize()) return;
    SetColliderSlot(F::ColliderSize, v);
    shapeBox(*this, false, true, false);
}

void Creature::colliderHeight(double v) {
    v = std::max(0.0, v);
    if (v == colliderHeight()) return;
    SetColliderSlot(F::ColliderHeight, v);
    shapeBox(*this, false, true, true);
}

void Creature::colliderOffset(double v) {
    // An offset may be negative, so it is not clamped as the sizes are.
    if (v == colliderOffset()) return;
    SetColliderSlot(F::ColliderOffset, v);
    shapeBox(*this, false, false, true);
}

void Creature::hitColliderSize(double v) {
    v = std::max(0.0, v);
    if (v == hitColliderSize()) return;
    SetColliderSlot(F::HitColliderSize, v);
    shapeBox(*this, true, true, false);
    // The guard is refreshed when the hit size or the height changes, but not for the body's size
    // or the offsets.
    CreatureViews::renderGuard(*this);
}

void Creature::height(double v) {
    v = std::max(0.0, v);
    if (v == height()) return;
    SetColliderSlot(F::Height, v);
    shapeBox(*this, true, true, true);
    CreatureViews::renderGuard(*this);
}

void Creature::hitColliderOffset(double v) {
    if (v == hitColliderOffset()) return;
    SetColliderSlot(F::HitColliderOffset, v);
    shapeBox(*this, true, false, true);
}

void Creature::UpdateAllColliderState(bool enabled) {
    // UpdateMovement reads this flag too: with colliders off, the creature is no longer stopped by
    // other bodies.
    collidersEnabled = enabled;
    boxesEnabled(*this, enabled);
}

// ---- nodes ----

std::shared_ptr<engine::GameObject> Creature::activeRootNode() const {
    // Before a root has been chosen, the first morph node stands in for it.
    return m_activeRootNode ? m_activeRootNode : m_morphNodes[0];
}

std::shared_ptr<engine::Transform> Creature::morphRootNode() const {
    const auto m = static_cast<std::size_t>(morph());
    if (m >= MORPH_NODE_NAMES.size()) return nullptr;
    // A live cached node is used first. Otherwise the node is looked up by name and not stored, so
    // the lookup repeats until m_morphNodes is filled.
    if (const auto& node = m_morphNodes[m]; engine::Live(node)) return node->transform();
    auto go = gameObject();
    auto node = go ? go->Find(MORPH_NODE_NAMES[m]) : nullptr;
    return node ? node->transform() : nullptr;
}

void Creature::SwitchViewTo(const std::shared_ptr<engine::GameObject>& oldRoot) {
    // The old boxes leave before new ones are bound, and the new ones enter only after binding.
    // The updates at the end then apply colliders, model offset and animation pose to the new
    // tree.
    leaveBoxes(*this);
    bindBoxes(*this);
    bindView(*this);
    // The render hook advances the model's animator itself.
    if (auto a = animator()) a->SetEnabled(false);
    enterBoxes(*this);
    CreatureViews::enterView(*this, oldRoot);
    if (m_currentState) action::StateMachineState::refreshFrameState(*m_currentState);
    UpdateRimLight();
    UpdateColliders();
    UpdateModelOffset();
    UpdateAnimator();
}

void Creature::ResetStateView(const action::StateMachineState& state) { CreatureViews::stateView(*this, state); }

std::shared_ptr<engine::GameObject> Creature::model() const {
    auto root = activeRootNode();
    return root ? root->FindChild("model") : nullptr;
}

std::shared_ptr<engine::Animator> Creature::animator() const {
    auto root = activeRootNode();
    if (!root) return nullptr;
    // The cached animator counts only while it is alive, was found under this same root and still
    // hangs below it. After a morph switch the root differs and the search runs again.
    if (auto found = m_animatorFound.lock(); found && !found->destroyed() && m_animatorRoot.lock() == root) {
        if (auto go = found->gameObject(); go && go->IsChildOf(*root)) return found;
    }
    const uint64_t changes = engine::Engine::Current().sceneChanges();
    // A failed search is remembered with the scene's change counter, so a root without an animator
    // is not searched again until the scene changes.
    if (m_animatorMissedAt == changes && m_animatorRoot.lock() == root) return nullptr;
    auto found = root->GetComponentInChildren<engine::Animator>(true);
    m_animatorFound = found;
    m_animatorRoot = root;
    // The highest uint64_t value marks that no miss is recorded.
    m_animatorMissedAt = found ? ~uint64_t{0} : changes;
    return found;
}

std::shared_ptr<engine::GameObject> Creature::hairNode() const {
    auto m = model();
    // Genders other than 0 and 1 give an empty name and thus no hair node.
    const std::string name = GetHairNodeName(gender);
    return m && !name.empty() ? m->FindInDescendants(name) : nullptr;
}

std::shared_ptr<engine::GameObject> Creature::shadow() const {
    auto root = activeRootNode();
    return root ? root->FindChild("shadow") : nullptr;
}

std::string Creature::GetHairNodeName(int32_t g) { return g == 0 ? HAIR_NODE_FEMALE : g == 1 ? HAIR_NODE_MALE : ""; }

std::string Creature::GetAnimatorName(int32_t weaponID, int32_t g, bool simple) {
    return simple ? GetAnimatorNameSimple(weaponID, g) : GetAnimatorName(weaponID, g);
}

std::string Creature::GetAnimatorName(int32_t weaponID, int32_t g) {
    // Weapon IDs from MAX_WEAPON_ID up use the gender 1 name for both genders; the simple variant
    // has no such rule.
    return util::FormatFunctions::Format(ANIMATOR_NAME, weaponID, weaponID >= MAX_WEAPON_ID ? 1 : g);
}

std::string Creature::GetAnimatorNameSimple(int32_t weaponID, int32_t g) {
    return util::FormatFunctions::Format(ANIMATOR_NAME_SIMPLE, weaponID, g);
}

// ---- layers ----

void Creature::ResetLayers() { CreatureViews::layer(*this, -1); }

// Any negative layer becomes -1, the value ResetLayers passes. The bool has no effect.
void Creature::SetLayer(int32_t layer, bool) { CreatureViews::layer(*this, layer < 0 ? -1 : layer); }

// ---- model offset ----

void Creature::modelOffset(const engine::Vector2& v) {
    const engine::Vector2 d{v.x - m_modelOffset.x, v.y - m_modelOffset.y};
    // Changes shorter than about 0.00001 are ignored and not stored. Small steps are therefore
    // measured against the last applied offset and take effect once they add up.
    if (d.sqrMagnitude() < 9.99999944e-11f) return;
    m_modelOffset = v;
    UpdateModelOffset();
}

void Creature::UpdateModelOffset() {
    // Without a model the offset simply stays in m_modelOffset, and SwitchViewTo applies it when a
    // new view is bound.
    if (auto m = model()) m->transform()->SetLocalPosition(engine::Vector3{m_modelOffset.x, m_modelOffset.y, 0});
}

void Creature::UpdateInverter(bool refreshRenderers) {
    if (!destroyed()) CreatureViews::refreshInverter(*this, refreshRenderers);
}

}  // namespace combat
