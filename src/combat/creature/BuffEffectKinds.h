#pragma once
// The kinds of buff effects and their flags. The creature's damage and buff calls name them, so they sit below the
// buff records (combat/buff/BuffInfo.h), which know them by their own names, BuffInfo::EffectTypes and EffectFlags.
#include <cstdint>

#include "core/EnumNames.h"

namespace combat {

struct BuffEffectKinds {
// clang-format off
#define BuffEffectTypes_LIST(X)                                                                                     \
    X(Unknow, 0) X(ModifyAttribute, 1) X(Invincible, 2) X(Tough, 3) X(Revive, 4) X(Dispel, 5) X(AddBuff, 6)        \
    X(Shield, 7) X(ReflectDamage, 8) X(NightWatch, 9) X(Steady, 10) X(ImmuneDeath, 11) X(Berserker, 12) X(Heal, 13) \
    X(Rage, 14) X(ForceState, 15) X(Freez, 16) X(ClearAttackBox, 17) X(ShieldForBurst, 18) X(ResetPetSkill, 19)     \
    X(BreakTough, 20) X(SetDuration, 21) X(SlowClock, 22) X(HawkEye, 23) X(Mark, 24) X(MaskColor, 25)               \
    X(SwitchMorph, 26) X(DarkScreen, 27) X(SwitchMorphModel, 28) X(DamageTargetLimit, 29)                           \
    X(DamageForTargetProperty, 30) X(Count, 31)
    // clang-format on
    CORE_ENUM_IN_CLASS(EffectTypes, int32_t, BuffEffectTypes_LIST)

#define BuffEffectFlags_LIST(X) X(Unknow, 0) X(Damage, 1) X(Heal, 2) X(Flame, 3) X(Poisoning, 4) X(Count, 5)
    CORE_ENUM_IN_CLASS(EffectFlags, int32_t, BuffEffectFlags_LIST)
};

}  // namespace combat
