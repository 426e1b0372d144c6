#include "combat/view/effects/EffectsRegistration.h"

#include <any>

#include "combat/action/StateMachineState.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/attack/FrameEvents.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffTriggers.h"
#include "combat/creature/Creature.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/EffectComponents.h"
#include "combat/view/effects/CreatureEffects.h"
#include "combat/view/effects/Effect.h"
#include "combat/view/effects/FlyingEffect.h"
#include "combat/view/effects/FollowTargetEffect.h"
#include "combat/view/render/InvertHelper.h"
#include "core/Handler.h"
#include "engine/assets/ComponentRegistry.h"
#include "level/Level.h"

namespace view {

namespace {

using SMI = action::StateMachineInfo;
using Division = SMI::FollowTargetEffect::TargetDivision;

const char kFollowEndKey = 0;

// The ring of a state with a fatal radius shows that radius and lives until the state ends it.
constexpr const char* kFatalRing = "effect_ringring";

double Number(const std::any& v) {
    if (const auto* i = std::any_cast<int32_t>(&v)) return *i;
    if (const auto* d = std::any_cast<double>(&v)) return *d;
    if (const auto* f = std::any_cast<float>(&v)) return *f;
    if (const auto* l = std::any_cast<int64_t>(&v)) return static_cast<double>(*l);
    return 0;
}

// A pet division falls back to the creature itself when it has no pet; a target one to the owner without a target.
std::shared_ptr<combat::Creature> Resolve(Division d, const std::shared_ptr<combat::Creature>& owner,
                                          const std::shared_ptr<combat::Creature>& trigger) {
    auto petOr = [](const std::shared_ptr<combat::Creature>& c) -> std::shared_ptr<combat::Creature> {
        if (auto pet = c ? c->Pet.get() : nullptr) return pet;
        return c;
    };
    const auto target = core::IsLive(trigger) ? trigger : owner;
    switch (d) {
        case Division::OwnerPet: return petOr(owner);
        case Division::Target: return target;
        case Division::TargetPet: return petOr(target);
        default: return owner;
    }
}

// An effect kept by the logic (inherited, a buff's step): the life it was played in only.
std::shared_ptr<void> Held(const std::shared_ptr<Effect>& effect) {
    return core::IsLive(effect) ? std::make_shared<core::Ref<Effect>>(effect) : nullptr;
}
void DestroyHeld(const std::shared_ptr<void>& held) {
    if (!held) return;
    if (auto e = static_cast<const core::Ref<Effect>*>(held.get())->get()) e->Destroy();
}

std::shared_ptr<void> PlayStateEffect(action::StateMachineState& s, const SMI::Effect& entry) {
    auto* c = combat::Creature::Of(s.owner());
    auto player = c && core::IsLive(c) ? CreatureEffects::Of(*c) : nullptr;
    auto effect = player ? player->PlayEffect(entry, nullptr) : nullptr;
    if (!core::IsLive(effect)) return nullptr;
    effect->localTimeScale(s.animationSpeed());
    if (effect->name == kFatalRing && s.info && s.info->fatalRadius > 0) {
        effect->lifeTime = -1;
        effect->localScale(engine::Vector3{1, 1, 1} * static_cast<float>(s.info->fatalRadius));
    }
    return entry.inherit ? Held(effect) : nullptr;
}

void PlayFollowEffects(combat::Buff& buff, const std::shared_ptr<combat::Creature>& trigger) {
    auto owner = buff.owner();
    auto player = owner ? CreatureEffects::Of(*owner) : nullptr;
    if (!player || !buff.info()) return;
    auto self = std::static_pointer_cast<combat::Buff>(buff.shared_from_this());
    const core::Ref<combat::Buff> ref(self);
    for (const auto& row : buff.info()->followEffects) {
        auto effect = player->PlayEffect(row, self, Resolve(row.targetBind, owner, trigger),
                                         Resolve(row.initBind, owner, trigger));
        if (!effect) continue;
        effect->AddEventListener(Effect::FOLLOW_EFFECT_DESTORY,
                                 core::Handler::BindEvent<core::Event_>(&buff, &kFollowEndKey, [ref](core::Event_& e) {
                                     if (auto b = ref.get())
                                         combat::BuffTriggers::FollowEffectEnded(*b, Number(e.param1));
                                 }));
    }
}

}  // namespace

void RegisterEffects() {
    engine::ComponentRegistry::RegisterOnce<CreatureEffects>({});
    combat::FrameEventViews::playEffect.Set(PlayStateEffect);
    combat::FrameEventViews::weaponVisibility.Set([](combat::Creature& c, bool visible, bool off) {
        if (auto v = c.behaviour.lock()) v->SetWeaponVisibility(-1, visible, off);
    });
    combat::FrameEventViews::playFlyingEffect.Set(
        [](combat::Creature& c, const SMI::FlyingEffect& e, const SMI::Effect& hit) {
            if (auto player = CreatureEffects::Of(c)) player->PlayEffect(e, hit);
        });
    action::StateMachineState::destroyInherited.Set(DestroyHeld);
    combat::Buff::playEffect.Set(
        [](combat::Creature& owner, const SMI::Effect& row, combat::Buff* source) -> std::shared_ptr<void> {
            auto player = CreatureEffects::Of(owner);
            if (!player) return nullptr;
            auto buff = source ? std::static_pointer_cast<combat::Buff>(source->shared_from_this()) : nullptr;
            return Held(player->PlayEffect(row, buff));
        });
    combat::Buff::destroyEffect.Set(DestroyHeld);
    combat::CreatureHitCollider::playHitEffect.Set([](combat::Creature& victim, const SMI::Effect& hit) {
        if (auto player = CreatureEffects::Of(victim)) player->PlayEffect(hit, nullptr);
    });
    combat::BuffTriggers::playFollowEffects.Set(PlayFollowEffects);
    using level::LevelHooks;
    LevelHooks::attachEffect.Set(
        [](const std::shared_ptr<engine::GameObject>& node) -> std::shared_ptr<engine::Component> {
            return node ? node->GetOrAddComponent<LevelEffect>() : nullptr;
        });
    LevelHooks::invertMaterials.Set([](const std::shared_ptr<engine::GameObject>& effect) {
        auto helper = EffectInvertHelper::AddToEffect(effect);
        return helper ? helper->materials() : MaterialList{};
    });
}

}  // namespace view
