#pragma once
// The creature's attribute slots and the small enumerations of the creature record.
#include <cstdint>

#include "core/EnumNames.h"

namespace combat {

// clang-format off
#define CreatureFields_LIST(X)                                                                                     \
    X(Unused0, 0) X(Type, 1) X(Strength, 2) X(Artifice, 3) X(Vitality, 4) X(MaxHealth, 5) X(MaxRage, 6)           \
    X(Attack, 7) X(Defense, 8) X(CritMul, 9) X(Crit, 10) X(Resilience, 11) X(AttackSpeed, 12) X(MoveSpeed, 13)     \
    X(Firm, 14) X(Brutality, 15) X(RegenRage, 16) X(OffAttack, 17) X(ElementAttack, 18) X(ElementDefenseWind, 19)  \
    X(ElementDefenseFire, 20) X(ElementDefenseWater, 21) X(ElementDefenseThunder, 22) X(ElementDefenseIce, 23)     \
    X(ElementType, 24) X(RegenHealth, 25) X(Level, 26) X(Health, 27) X(Rage, 28) X(ColliderSize, 29)               \
    X(AttackRageMul, 30) X(AttackedRageMul, 31) X(RegenRageMul, 32) X(RegenHealthMul, 33) X(DamageIncrease, 34)    \
    X(DamageReduce, 35) X(RegenRagePercent, 36) X(RegenHealthPercent, 37) X(HitColliderSize, 38) X(Height, 39)     \
    X(ColliderHeight, 40) X(ColliderOffset, 41) X(HitColliderOffset, 42) X(Count, 43)
// clang-format on
CORE_ENUM(CreatureFields, int32_t, CreatureFields_LIST)

#define CreatureCamp_LIST(X) X(None, 0) X(MonsterCamp, 1) X(PlayerCamp, 2)
CORE_ENUM(CreatureCamp, int32_t, CreatureCamp_LIST)

#define CreatureMorph_LIST(X) X(Normal, 0) X(Awake, 1) X(Count, 2)
CORE_ENUM(CreatureMorph, int32_t, CreatureMorph_LIST)

#define CreatureElementTypes_LIST(X) X(None, 0) X(Wind, 1) X(Fire, 2) X(Water, 3) X(Thunder, 4) X(Ice, 5) X(Count, 6)
CORE_ENUM(CreatureElementTypes, int32_t, CreatureElementTypes_LIST)

#define CreatureVocationType_LIST(X) \
    X(All, 0) X(Vocation1, 1) X(Vocation2, 2) X(Vocation3, 3) X(Vocation4, 4) X(Vocation5, 5) X(Count, 6)
CORE_ENUM(CreatureVocationType, int32_t, CreatureVocationType_LIST)

inline constexpr int32_t kCreatureFieldCount = 43;

}  // namespace combat
