// The creature's presentation steps (combat/creature/CreatureViews.h), bound from the creature view's
// registration: what the logic asks of its view component, render layers, mirroring, rim light, shadow and spring
// bones.
#include "boot/config/ConfigManager.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureViews.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/dress/CharacterEquip.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/Projector.h"
#include "combat/view/render/SpringBones.h"
#include "level/Level.h"

namespace view {

namespace {

// The spring bones of the active morph node's model; none without them.
std::shared_ptr<SpringManager> Springs(const combat::Creature& c) {
    auto root = c.activeRootNode();
    return root ? root->GetComponent<SpringManager>() : nullptr;
}

using combat::Creature;
using combat::CreatureViews;
// CreatureBehaviour::UpdateWeaponModel passes 9 and 10 as plain numbers for the two hands, so a
// change to the weapon layers has to be made there too.
constexpr int32_t kModelLayer = 8, kMainWeaponLayer = 9, kOffWeaponLayer = 10, kJewelryLayer = 11, kEffectLayer = 12;

// May answer null, which Layer accepts, so the result can be passed on unchecked.
std::shared_ptr<engine::GameObject> EffectsNode(const std::shared_ptr<engine::GameObject>& root) {
    return root ? root->FindInDescendants("effects") : nullptr;
}

// Every state entry resets the layers: the walk allocates nothing.
void Layer(const std::shared_ptr<engine::GameObject>& node, int32_t layer) {
    if (node) SetTreeLayer(*node, layer);
}

// The model goes first because its walk covers everything below it except skeletons; the later
// calls then overrule it for nodes that hang under the model. Weapons need their own call, as the
// walk does not enter a Bip001 subtree. Without a model nothing changes.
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

// A negative layer asks for the defaults; any other value puts model, hair, shadow, effects and
// both hands on that one layer.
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

// The shadow projector of a morph node (or of the active one).
std::shared_ptr<Projector> ShadowOf(const std::shared_ptr<engine::GameObject>& root) {
    auto node = root ? root->FindChild("shadow") : nullptr;
    return node ? node->GetComponent<Projector>() : nullptr;
}

// The model's mirroring component; none before the creature entered the scene.
std::shared_ptr<InvertHelper> Inverter(const Creature& c) {
    auto m = c.model();
    return m ? m->GetComponent<InvertHelper>() : nullptr;
}

// The entry of a list a state's cursor passed last; none before the first.
template <class List>
auto LastReached(const List& list, int32_t cursor) -> decltype(&(*list)[0]) {
    // The cursor counts the entries already passed: 0 gives none, 2 gives the entry at index 1. A
    // missing list or a cursor beyond its end also gives none.
    if (!list || cursor < 1 || static_cast<std::size_t>(cursor) > list->size()) return nullptr;
    return &(*list)[static_cast<std::size_t>(cursor - 1)];
}

// At a state's entry (its cursors at 0) the state's defaults; after a model switch, as the entries reached leave it.
void StateView(Creature& c, const action::StateMachineState& state) {
    // Null for a state without a config record; every use below then falls back to the defaults:
    // weapons shown, creature visible, shadow on.
    const auto* d = state.info.get();
    if (auto v = CreatureBehaviour::Of(c)) {
        // A hide entry that was reached affects only the hand this state belongs to. Without one
        // both hands are set, so that whatever the previous state hid comes back.
        if (const auto* hide = d ? LastReached(d->hideWeapons, state.m_curHideIdx) : nullptr) {
            v->SetWeaponVisibility(-1, !hide->hide, state.off);
        } else {
            v->SetWeaponVisibility(-1, state.showOffWeapon(), true);
            v->SetWeaponVisibility(-1, true, false);
        }
        // The main hand is bound on every call; the off hand only for an off-hand state, from the
        // default binds of record 1.
        v->SetWeaponBind(state.bindInfo(), false);
        if (state.off)
            if (auto offSet = boot::ConfigManager::Get<action::StateMachineInfoOff>(1))
                v->SetWeaponBind(offSet->defaultWeaponBinds, true);
    }
    const auto* hidden = d ? LastReached(d->invisibles, state.m_curInvisibleIndex) : nullptr;
    // Called with false as well, which ends an invisibility left over from the state before.
    c.SetInvisible(hidden && hidden->invisible);
    if (auto shadow = ShadowOf(c.activeRootNode())) shadow->SetEnabled(!(d && d->hideShadow));
    if (auto springs = Springs(c)) {
        // Both must agree: the creature's own switch and the state, which can only turn the
        // springs off.
        springs->SetState(c.useSpringBone && !(d && d->disableSpringManager));
        springs->SetExtendColliderState(state.isVictory);
    }
}

// Prepares a newly active morph node: weapons and their animator, then the shadow material, the
// mirroring for the current facing and the springs. The weapon calls do nothing unless the
// component has been bound to this creature before.
void EnterView(Creature& c, const std::shared_ptr<engine::GameObject>& oldRoot) {
    if (auto v = CreatureBehaviour::Of(c)) {
        v->UpdateWeaponModel(2);
        v->UpdateWeaponAnimator();
    }
    // A player's shadow keeps its material across the forms.
    if (c.isPlayer())
        if (auto before = ShadowOf(oldRoot), now = ShadowOf(c.activeRootNode()); before && now)
            now->material = before->material;
    if (auto m = c.model()) {
        // Added when missing, because the facing and rim light steps only look the component up
        // and skip a model that has none.
        auto inverter = m->GetOrAddComponent<InvertHelper>();
        inverter->invert(!c.isForward());
    }
    if (auto springs = Springs(c)) springs->Initialize();
}

void EnterScene(Creature& c) {
    if (auto m = c.model()) m->GetOrAddComponent<InvertHelper>()->ResetToDefault();
    if (auto springs = Springs(c)) springs->Initialize();
}

// The level's preloaded self shadow, when it has one.
void SelfShadow(Creature& c) {
    auto shadow = ShadowOf(c.activeRootNode());
    const auto& running = level::Level::current;
    // Without a projector, a current level or the preloaded asset, the shadow keeps the material
    // it has.
    if (!shadow || !running) return;
    if (auto asset = running->GetPreloadObject<MaterialAsset>(action::CombatConfig::sdefaultSelfShadow(), false))
        shadow->material = asset->material;
}

}  // namespace

// The steps capture nothing and look up view, springs and inverter from the creature on each call.
// That keeps them right after a morph switch, and a creature lacking one of these parts simply
// skips it.
void BindCreatureViewSteps() {
    CreatureViews::facing.Set([](Creature& c) {
        // Model and weapon effects are mirrored by separate helpers, so both must be told on each
        // turn, or the effects would face the old way.
        if (auto inverter = Inverter(c)) inverter->invert(!c.isForward());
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
        // The motion curve is read at the view's own timer, so a new state has to start it at 0;
        // otherwise its motion would begin somewhere in the middle.
        if (auto v = CreatureBehaviour::Of(c)) v->ResetTimer();
    });
    CreatureViews::layer.Set(SetLayer);
    CreatureViews::refreshInverter.Set([](Creature& c, bool refreshRenderers) {
        auto m = c.model();
        // Uses the active root node when the creature has no model, unlike the other inverter
        // steps.
        auto node = m ? m : c.activeRootNode();
        if (!node) return;
        if (auto inverter = node->GetComponent<InvertHelper>()) inverter->Refresh(refreshRenderers);
    });
    CreatureViews::rimLight.Set([](Creature& c, int32_t mode) {
        // The number is cast unchecked, so callers must pass a value of RimType.
        if (auto inverter = Inverter(c)) inverter->UpdateRimLight(static_cast<RimType>(mode));
    });
    CreatureViews::selfShadow.Set(SelfShadow);
    CreatureViews::enterScene.Set(EnterScene);
    CreatureViews::limitSprings.Set([](Creature& c) {
        // Can only switch off: enabled springs stay on if the creature uses them, while springs
        // that are already off stay off even when useSpringBone is true.
        if (auto springs = Springs(c)) springs->SetEnabled(springs->enabled() && c.useSpringBone);
    });
}

}  // namespace view
