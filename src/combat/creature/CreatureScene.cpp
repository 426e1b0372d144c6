// The creature's binding to its scene tree: the collider slots and the boxes they shape, the render layers of
// the model and its parts, the model offset and the asset names derived from weapon and gender.
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/CreatureCollider.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/dress/CharacterEquip.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/SpringBones.h"
#include "core/text/Format.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Transform.h"

namespace combat {

namespace {
using F = CreatureFields;
constexpr int32_t kModelLayer = 8, kMainWeaponLayer = 9, kOffWeaponLayer = 10, kJewelryLayer = 11, kEffectLayer = 12;
}  // namespace

// ---- collider slots ----

void Creature::UpdateColliders() {
    if (auto body = collider.lock()) {
        body->size(core::Vector2_(2 * colliderSize(), colliderHeight()));
        body->offset(core::Vector2_(0, colliderHeight() * 0.5 + colliderOffset()));
    }
    if (auto hit = hitCollider.lock()) {
        hit->size(core::Vector2_(2 * hitColliderSize(), height()));
        hit->offset(core::Vector2_(0, height() * 0.5 + hitColliderOffset()));
    }
}

void Creature::SetColliderSlots(double size, double hitSize, double h, double colliderH, double offset, double hitOffset) {
    SetColliderSlot(F::ColliderSize, size);
    SetColliderSlot(F::HitColliderSize, hitSize);
    SetColliderSlot(F::Height, h);
    SetColliderSlot(F::ColliderHeight, colliderH);
    SetColliderSlot(F::ColliderOffset, offset);
    SetColliderSlot(F::HitColliderOffset, hitOffset);
    UpdateColliders();
    if (auto v = behaviour.lock()) v->UpdateRenderGuard();
}

void Creature::colliderSize(double v) {
    v = std::max(0.0, v);
    if (v == colliderSize()) return;
    SetColliderSlot(F::ColliderSize, v);
    if (auto body = collider.lock()) body->size(core::Vector2_(2 * v, colliderHeight()));
}

void Creature::colliderHeight(double v) {
    v = std::max(0.0, v);
    if (v == colliderHeight()) return;
    SetColliderSlot(F::ColliderHeight, v);
    if (auto body = collider.lock()) {
        body->size(core::Vector2_(2 * colliderSize(), v));
        body->offset(core::Vector2_(0, v * 0.5 + colliderOffset()));
    }
}

void Creature::colliderOffset(double v) {
    if (v == colliderOffset()) return;
    SetColliderSlot(F::ColliderOffset, v);
    if (auto body = collider.lock()) body->offset(core::Vector2_(0, colliderHeight() * 0.5 + v));
}

void Creature::hitColliderSize(double v) {
    v = std::max(0.0, v);
    if (v == hitColliderSize()) return;
    SetColliderSlot(F::HitColliderSize, v);
    if (auto hit = hitCollider.lock()) hit->size(core::Vector2_(2 * v, height()));
    if (auto b = behaviour.lock()) b->UpdateRenderGuard();
}

void Creature::height(double v) {
    v = std::max(0.0, v);
    if (v == height()) return;
    SetColliderSlot(F::Height, v);
    if (auto hit = hitCollider.lock()) {
        hit->size(core::Vector2_(2 * hitColliderSize(), v));
        hit->offset(core::Vector2_(0, v * 0.5 + hitColliderOffset()));
    }
    if (auto b = behaviour.lock()) b->UpdateRenderGuard();
}

void Creature::hitColliderOffset(double v) {
    if (v == hitColliderOffset()) return;
    SetColliderSlot(F::HitColliderOffset, v);
    if (auto hit = hitCollider.lock()) hit->offset(core::Vector2_(0, height() * 0.5 + v));
}

void Creature::UpdateAllColliderState(bool enabled) {
    collidersEnabled = enabled;
    if (auto b = behaviour.lock()) b->UpdateAllColliderState(enabled);
}

// ---- nodes ----

std::shared_ptr<engine::GameObject> Creature::activeRootNode() const { return m_activeRootNode ? m_activeRootNode : m_morphNodes[0]; }

void Creature::SwitchViewTo() {
    if (auto old = behaviour.lock()) {
        old->UpdateAllColliderState(false);
        if (auto a = old->attackCollider()) a->ClearTouchedColliders();
        if (auto h = old->hitCollider()) h->ClearTouchedColliders();
    }
    bindView(*this);
    // The render hook advances the model's animator itself.
    if (auto a = animator()) a->SetEnabled(false);
    if (auto v = behaviour.lock()) {
        v->UpdateWeaponModel(2);
        v->UpdateWeaponAnimator();
        v->UpdateAllColliderState(isCombat && collidersEnabled);
        v->UpdateAwakeState();
    }
    if (auto m = model()) {
        auto inverter = m->GetOrAddComponent<view::InvertHelper>();
        inverter->invert(!m_isForward);
    }
    if (auto springs = springManager()) springs->Initialize();
    if (m_currentState) ResetStateView(*m_currentState);
    UpdateRimLight();
    UpdateColliders();
    UpdateModelOffset();
    UpdateAnimator();
}

void Creature::ResetStateView(const action::StateMachineState& state) {
    if (auto springs = springManager()) {
        springs->SetState(useSpringBone && !(state.info && state.info->disableSpringManager));
        springs->SetExtendColliderState(state.isVictory);
    }
    auto v = behaviour.lock();
    if (!v) return;
    v->SetWeaponVisibility(-1, state.showOffWeapon(), true);
    v->SetWeaponVisibility(-1, true, false);
    v->SetWeaponBind(state.bindInfo(), false);
    if (state.off)
        if (auto offSet = boot::ConfigManager::Get<action::StateMachineInfoOff>(1)) v->SetWeaponBind(offSet->defaultWeaponBinds, true);
    SetLayer(-1);
}

std::shared_ptr<engine::GameObject> Creature::model() const {
    auto root = activeRootNode();
    return root ? root->FindChild("model") : nullptr;
}

std::shared_ptr<engine::Animator> Creature::animator() const {
    auto root = activeRootNode();
    if (!root) return nullptr;
    if (auto found = m_animatorFound.lock(); found && !found->destroyed() && m_animatorRoot.lock() == root) {
        if (auto go = found->gameObject(); go && go->IsChildOf(*root)) return found;
    }
    auto found = root->GetComponentInChildren<engine::Animator>(true);
    m_animatorFound = found;
    m_animatorRoot = root;
    return found;
}

std::shared_ptr<engine::GameObject> Creature::hairNode() const {
    auto m = model();
    const std::string name = GetHairNodeName(gender);
    return m && !name.empty() ? m->FindInDescendants(name) : nullptr;
}

std::shared_ptr<view::SpringManager> Creature::springManager() const {
    auto root = activeRootNode();
    return root ? root->GetComponent<view::SpringManager>() : nullptr;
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
    return util::FormatFunctions::Format(ANIMATOR_NAME, weaponID, weaponID >= MAX_WEAPON_ID ? 1 : g);
}

std::string Creature::GetAnimatorNameSimple(int32_t weaponID, int32_t g) {
    return util::FormatFunctions::Format(ANIMATOR_NAME_SIMPLE, weaponID, g);
}

// ---- layers ----

namespace {
std::shared_ptr<engine::GameObject> EffectsNode(const std::shared_ptr<engine::GameObject>& root) {
    return root ? root->FindInDescendants("effects") : nullptr;
}

// Every state entry resets the layers: the walk allocates nothing.
void Layer(const std::shared_ptr<engine::GameObject>& node, int32_t layer) {
    if (node) view::SetTreeLayer(*node, layer);
}
}  // namespace

void Creature::ResetLayers() {
    auto m = model();
    if (!m) return;
    Layer(m, kModelLayer);
    Layer(hairNode(), kModelLayer);
    Layer(shadow(), kModelLayer);
    Layer(EffectsNode(activeRootNode()), kEffectLayer);
    if (auto equip = characterEquip.lock()) equip->SetJewelryLayer(kJewelryLayer);
    if (auto b = behaviour.lock()) b->SetWeaponLayer(kMainWeaponLayer, kOffWeaponLayer);
}

void Creature::SetLayer(int32_t layer, bool) {
    if (layer < 0) {
        ResetLayers();
        return;
    }
    auto m = model();
    if (!m) return;
    Layer(m, layer);
    Layer(hairNode(), layer);
    Layer(shadow(), layer);
    Layer(EffectsNode(activeRootNode()), layer);
    if (auto b = behaviour.lock()) b->SetWeaponLayer(layer, layer);
}

// ---- model offset ----

void Creature::modelOffset(const engine::Vector2& v) {
    const engine::Vector2 d{v.x - m_modelOffset.x, v.y - m_modelOffset.y};
    if (d.sqrMagnitude() < 9.99999944e-11f) return;
    m_modelOffset = v;
    UpdateModelOffset();
}

void Creature::UpdateModelOffset() {
    if (auto m = model()) m->transform()->SetLocalPosition(engine::Vector3{m_modelOffset.x, m_modelOffset.y, 0});
}

void Creature::UpdateInverter(bool refreshRenderers) {
    if (destroyed()) return;
    auto m = model();
    auto node = m ? m : activeRootNode();
    if (!node) return;
    if (auto inverter = node->GetComponent<view::InvertHelper>()) inverter->Refresh(refreshRenderers);
}

}  // namespace combat
