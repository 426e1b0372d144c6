/*
 * Fills the hooks through which fight logic and level code reach the effect view, so that those
 * callers need no knowledge of view classes. Hooks that play a creature effect go through
 * CreatureEffects::Of and PlayEffect. Where the logic must end an effect later, it receives an
 * opaque handle made by Held and passes it back to DestroyHeld. RegisterEffects has to run before
 * the fight or the level relies on these hooks.
 */
#include "combat/view/effects/EffectsRegistration.h"

#include "combat/action/StateMachineState.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/attack/FrameEvents.h"
#include "combat/buff/Buff.h"
#include "combat/buff/FollowTargetEffect.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/EffectComponents.h"
#include "combat/view/effects/CreatureEffects.h"
#include "combat/view/effects/Effect.h"
#include "combat/view/effects/FlyingEffectDrawing.h"
#include "combat/view/render/InvertHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "level/Level.h"

namespace view {

namespace {

using SMI = action::StateMachineInfo;

// The ring of a state with a fatal radius shows that radius and lives until the state ends it.
constexpr const char* kFatalRing = "effect_ringring";

// An effect kept by the logic (inherited, a buff's step): the life it was played in only.
std::shared_ptr<void> Held(const std::shared_ptr<Effect>& effect) {
    // The handle owns a small Ref box, not the effect, so holding it does not keep the effect
    // alive.
    return core::IsLive(effect) ? std::make_shared<core::Ref<Effect>>(effect) : nullptr;
}
void DestroyHeld(const std::shared_ptr<void>& held) {
    if (!held) return;
    // The cast relies on Held having made the box: only handles from there may reach this
    // function. An effect that has already ended resolves to null and is skipped.
    if (auto e = static_cast<const core::Ref<Effect>*>(held.get())->get()) e->Destroy();
}

std::shared_ptr<void> PlayStateEffect(action::StateMachineState& s, const SMI::Effect& entry) {
    auto* c = combat::Creature::Of(s.owner());
    // A state whose owner is no creature, or a dead one, plays nothing.
    auto player = c && core::IsLive(c) ? CreatureEffects::Of(*c) : nullptr;
    auto effect = player ? player->PlayEffect(entry, nullptr) : nullptr;
    if (!core::IsLive(effect)) return nullptr;
    // The effect runs at the state's animation speed, so at speed 2 both its particles and its
    // clock follow the doubled rate.
    effect->localTimeScale(s.animationSpeed());
    if (effect->name == kFatalRing && s.info && s.info->fatalRadius > 0) {
        // No time limit for the ring, and a uniform scale equal to the radius: a fatalRadius of 3
        // gives a scale of 3 on each axis.
        effect->lifeTime = -1;
        effect->localScale(engine::Vector3{1, 1, 1} * static_cast<float>(s.info->fatalRadius));
    }
    // Only inherited effects hand back a handle; the others end by their own clock or by the
    // owner's events.
    return entry.inherit ? Held(effect) : nullptr;
}

}  // namespace

void RegisterEffects() {
    engine::ComponentRegistry::RegisterOnce<CreatureEffects>({});
    combat::FrameEventViews::playEffect.Set(PlayStateEffect);
    combat::FrameEventViews::weaponVisibility.Set([](combat::Creature& c, bool visible, bool off) {
        if (auto v = CreatureBehaviour::Of(c)) v->SetWeaponVisibility(-1, visible, off);
    });
    combat::FlyingEffect::attachView.Set([](combat::FlyingEffect& f) -> std::shared_ptr<combat::FlyingEffectView> {
        return FlyingEffectDrawing::Attach(f);
    });
    action::StateMachineState::destroyInherited.Set(DestroyHeld);
    combat::Buff::playEffect.Set(
        [](combat::Creature& owner, const SMI::Effect& row, combat::Buff* source) -> std::shared_ptr<void> {
            auto player = CreatureEffects::Of(owner);
            if (!player) return nullptr;
            // The effect needs shared ownership of the buff to compare its version later, so the
            // raw pointer is turned back into a shared one. Without a buff the effect keeps its
            // normal time limit.
            auto buff = source ? std::static_pointer_cast<combat::Buff>(source->shared_from_this()) : nullptr;
            return Held(player->PlayEffect(row, buff));
        });
    combat::Buff::destroyEffect.Set(DestroyHeld);
    combat::CreatureHitCollider::playHitEffect.Set([](combat::Creature& victim, const SMI::Effect& hit) {
        // No handle is kept: with no buff behind it, a hit effect ends by itself.
        if (auto player = CreatureEffects::Of(victim)) player->PlayEffect(hit, nullptr);
    });
    combat::FollowTargetEffect::ready.Set([](combat::FollowTargetEffect& f) {
        // Never started paused: the false here stands where Effect passes its freeze.
        if (auto go = f.gameObject()) Effect::Prepare(*go, static_cast<float>(f.localTimeScale()), false, f.inverted());
    });
    using level::LevelHooks;
    LevelHooks::attachEffect.Set(
        [](const std::shared_ptr<engine::GameObject>& node) -> std::shared_ptr<engine::Component> {
            return node ? node->GetOrAddComponent<LevelEffect>() : nullptr;
        });
    LevelHooks::invertMaterials.Set([](const std::shared_ptr<engine::GameObject>& effect) {
        auto helper = EffectInvertHelper::AddToEffect(effect);
        // The list is what the helper collected from the renderers, without duplicates; a null
        // effect yields an empty list.
        return helper ? helper->materials() : MaterialList{};
    });
}

}  // namespace view
