#pragma once
// What fires a buff: the listeners its trigger attaches at activation, the trigger dispatch
// (chance, counts, then the ordinary effects) and the special dispatch (shields, reflection,
// death immunity with the event's own data).
#include <cstdint>
#include <memory>

#include "combat/buff/Buff.h"
#include "core/Hook.h"

namespace combat {

struct BuffTriggers {
    // Launches a buff's follow effects (FollowTargetEffect), each from and towards the creatures its divisions name
    // (a pet division falls back to the creature itself, a target one to the owner without a trigger creature); a
    // completed round waits for them, and FollowEffectEnded runs as each one ends.
    static void PlayFollowEffects(Buff& buff, const std::shared_ptr<Creature>& trigger);
    // One follow effect of the buff ended with its condition value.
    static void FollowEffectEnded(Buff& buff, double value);

    // The owner-dead, trigger and destroy-trigger listeners.
    static void AttachListeners(Buff& buff);
    // The special listener of a special-triggered slot, and its flag bits.
    static void AttachSpecial(Buff& buff, Buff::BuffEffectInfo& slot);
    static void AttachParamTrigger(Buff& buff, Buff::BuffEffectInfo& slot);
    static void DetachParamTrigger(Buff& buff, Buff::BuffEffectInfo& slot);
    // The first reading of Health, Rage and Field triggers.
    static void FirstReading(Buff& buff);

    // One draw (unless reversing), the counters, then the ordinary effects with rParam.
    static void TriggerDispatch(Buff& buff, bool reverse, std::shared_ptr<Buff::AdditionalParameters> rParam = nullptr,
                                bool followEnd = false);
    // One draw, then every slot whose flags hold all of `flag`; the value carried through is returned.
    static double SpecialDispatch(Buff& buff, uint32_t flag, double value, const std::shared_ptr<Creature>& creature,
                                  const std::shared_ptr<DamageInfo>& damage,
                                  const std::shared_ptr<const action::AttackInfo>& attack);
};

}  // namespace combat
