// The creature's presentation steps (combat/creature/CreatureViews.h), bound from the creature view's
// registration: what the logic asks of its view component, render layers, mirroring and spring bones.
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureViews.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/dress/CharacterEquip.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/SpringBones.h"

namespace view {

namespace {

// The spring bones of the active morph node's model; none without them.
std::shared_ptr<SpringManager> Springs(const combat::Creature& c) {
    auto root = c.activeRootNode();
    return root ? root->GetComponent<SpringManager>() : nullptr;
}

using combat::Creature;
using combat::CreatureViews;
constexpr int32_t kModelLayer = 8, kMainWeaponLayer = 9, kOffWeaponLayer = 10, kJewelryLayer = 11, kEffectLayer = 12;

std::shared_ptr<engine::GameObject> EffectsNode(const std::shared_ptr<engine::GameObject>& root) {
    return root ? root->FindInDescendants("effects") : nullptr;
}

// Every state entry resets the layers: the walk allocates nothing.
void Layer(const std::shared_ptr<engine::GameObject>& node, int32_t layer) {
    if (node) SetTreeLayer(*node, layer);
}

void ResetLayers(Creature& c) {
    auto m = c.model();
    if (!m) return;
    Layer(m, kModelLayer);
    Layer(c.hairNode(), kModelLayer);
    Layer(c.shadow(), kModelLayer);
    Layer(EffectsNode(c.activeRootNode()), kEffectLayer);
    if (auto equip = CharacterEquip::Of(c)) equip->SetJewelryLayer(kJewelryLayer);
    if (auto b = CreatureBehaviour::Of(c)) b->SetWeaponLayer(kMainWeaponLayer, kOffWeaponLayer);
}

void SetLayer(Creature& c, int32_t layer) {
    if (layer < 0) {
        ResetLayers(c);
        return;
    }
    auto m = c.model();
    if (!m) return;
    Layer(m, layer);
    Layer(c.hairNode(), layer);
    Layer(c.shadow(), layer);
    Layer(EffectsNode(c.activeRootNode()), layer);
    if (auto b = CreatureBehaviour::Of(c)) b->SetWeaponLayer(layer, layer);
}

void StateView(Creature& c, const action::StateMachineState& state) {
    if (auto springs = Springs(c)) {
        springs->SetState(c.useSpringBone && !(state.info && state.info->disableSpringManager));
        springs->SetExtendColliderState(state.isVictory);
    }
    auto v = CreatureBehaviour::Of(c);
    if (!v) return;
    v->SetWeaponVisibility(-1, state.showOffWeapon(), true);
    v->SetWeaponVisibility(-1, true, false);
    v->SetWeaponBind(state.bindInfo(), false);
    if (state.off)
        if (auto offSet = boot::ConfigManager::Get<action::StateMachineInfoOff>(1))
            v->SetWeaponBind(offSet->defaultWeaponBinds, true);
    c.SetLayer(-1);
}

void EnterView(Creature& c) {
    if (auto v = CreatureBehaviour::Of(c)) {
        v->UpdateWeaponModel(2);
        v->UpdateWeaponAnimator();
    }
    if (auto m = c.model()) {
        auto inverter = m->GetOrAddComponent<InvertHelper>();
        inverter->invert(!c.isForward());
    }
    if (auto springs = Springs(c)) springs->Initialize();
}

}  // namespace

void BindCreatureViewSteps() {
    CreatureViews::weaponInvert.Set([](Creature& c) {
        if (auto v = CreatureBehaviour::Of(c)) v->UpdateWeaponEffectInvert();
    });
    CreatureViews::weaponModel.Set([](Creature& c, int32_t hand) {
        if (auto v = CreatureBehaviour::Of(c)) v->UpdateWeaponModel(hand);
    });
    CreatureViews::weaponAnimator.Set([](Creature& c) {
        if (auto v = CreatureBehaviour::Of(c)) v->UpdateWeaponAnimator();
        if (auto springs = Springs(c)) springs->currentWeapon(c.weaponID());
    });
    CreatureViews::renderGuard.Set([](Creature& c) {
        if (auto v = CreatureBehaviour::Of(c)) v->UpdateRenderGuard();
    });
    CreatureViews::enterView.Set(EnterView);
    CreatureViews::stateView.Set(StateView);
    CreatureViews::stateEntered.Set([](Creature& c) {
        if (auto v = CreatureBehaviour::Of(c)) v->ResetTimer();
    });
    CreatureViews::layer.Set(SetLayer);
    CreatureViews::refreshInverter.Set([](Creature& c, bool refreshRenderers) {
        auto m = c.model();
        auto node = m ? m : c.activeRootNode();
        if (!node) return;
        if (auto inverter = node->GetComponent<InvertHelper>()) inverter->Refresh(refreshRenderers);
    });
    CreatureViews::initSprings.Set([](Creature& c) {
        if (auto springs = Springs(c)) springs->Initialize();
    });
    CreatureViews::limitSprings.Set([](Creature& c) {
        if (auto springs = Springs(c)) springs->SetEnabled(springs->enabled() && c.useSpringBone);
    });
}

}  // namespace view
