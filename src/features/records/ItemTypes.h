/*
 * Gives the item kinds and their sub-kinds fixed numbers, each written out in a list macro that
 * CORE_ENUM expands. An item stores its kind as a PropType and its sub-kind as a plain integer, so
 * the integer has a meaning only together with the kind: 5 is Gloves on a Weapon but Hair on a
 * FashionCloth. GetEquipTypeByItem reads that pair to choose an EquipType, whose numbers are
 * separate again, since fashion sub-type 5 lands in slot Hair, which is 4. Convert between these
 * enums with a switch, not a cast.
 */
#pragma once
// The item kinds and the sub-kind enumerations that belong to them; the server and the
// tables use them as numbers.
#include <cstdint>

#include "combat/action/ConsumePercentSubType.h"
#include "core/EnumNames.h"

namespace items {

// clang-format off
#define PropType_LIST(X)                                                                                      \
    X(None, 0) X(Weapon, 1) X(Placeholder, 2) X(FashionCloth, 3) X(Rune, 4) X(Currency, 5) X(UseableProp, 6) \
    X(Sundries, 7) X(LabyrinthProp, 8) X(HeadAvatar, 9) X(IntentyProp, 10) X(EvolveProp, 11) X(Debris, 12)  \
    X(ElementType, 13) X(BordGrade, 14) X(PetFood, 15) X(Pet, 16) X(AwakeCurrency, 17) X(SkillPoint, 18)     \
    X(Drawing, 19) X(NpcFashion, 20)
// clang-format on
CORE_ENUM(PropType, int32_t, PropType_LIST)

#define WeaponSubType_LIST(X) X(LongSword, 1) X(Katana, 2) X(Spear, 3) X(GiantAxe, 4) X(Gloves, 5) X(Gun, 100)
CORE_ENUM(WeaponSubType, int32_t, WeaponSubType_LIST)

// clang-format off
#define FashionSubType_LIST(X)                                                                             \
    X(None, 0) X(UpperGarment, 1) X(Pants, 2) X(Glove, 3) X(Shoes, 4) X(Hair, 5) X(Accessory, 6)           \
    X(TwoPieceSuit, 7) X(FourPieceSuit, 8) X(newStyle, 9) X(limited, 10) X(ClothGuise, 11) X(Count, 12)
// clang-format on
CORE_ENUM(FashionSubType, int32_t, FashionSubType_LIST)

#define RuneType_LIST(X) X(All, 0) X(One, 1) X(Two, 2) X(Three, 3) X(Four, 4) X(Five, 5) X(Six, 6)
CORE_ENUM(RuneType, int32_t, RuneType_LIST)

// clang-format off
#define CurrencySubType_LIST(X)                                                                              \
    X(None, 0) X(Gold, 1) X(Diamond, 2) X(Emblem, 3) X(RiskBi, 4) X(PetSummonStone, 5) X(HeartSoul, 6)       \
    X(WishCoin, 7) X(FriendPoint, 8) X(Count, 9)
// clang-format on
CORE_ENUM(CurrencySubType, int32_t, CurrencySubType_LIST)

#define UseablePropSubType_LIST(X) \
    X(WantedWithBlood, 1) X(ExpCardProp, 2) X(CoinBag, 3) X(PropBag, 4) X(MonthCard, 5) X(QuarterCard, 6)
CORE_ENUM(UseablePropSubType, int32_t, UseablePropSubType_LIST)

#define SundriesSubType_LIST(X) \
    X(None, 0) X(NpcgoodFeeling, 1) X(Bullet, 2) X(HelpFighting, 3) X(EquipStuff, 4) X(Ticket, 5) X(Revive, 6)
CORE_ENUM(SundriesSubType, int32_t, SundriesSubType_LIST)

#define LabyrinthPropSubType_LIST(X) X(TrapProp, 1) X(AttackProp, 2) X(ProtectedProp, 3)
CORE_ENUM(LabyrinthPropSubType, int32_t, LabyrinthPropSubType_LIST)

#define DebrisSubType_LIST(X) \
    X(None, 0) X(WeaponDebris, 1) X(OffWeaponDebris, 2) X(DefendClothDebris, 3) X(PetDebris, 5) X(RuneDebris, 10)
CORE_ENUM(DebrisSubType, int32_t, DebrisSubType_LIST)

// The grade letters, declared with the weapon records that use them.
using action::ConsumePercentSubType;

// All is 0 and acts as a wildcard: IsValidVocation accepts any vocation for an item that lists it,
// and Initialize then leaves the item without a class limit. Count is one past the last vocation,
// so a new vocation must go before it and raise its number.
#define CreatureVocationType_LIST(X) \
    X(All, 0) X(Vocation1, 1) X(Vocation2, 2) X(Vocation3, 3) X(Vocation4, 4) X(Vocation5, 5) X(Count, 6)
// The underlying type is int32_t, so PropItemInfo can cast a value and print it as a number.
CORE_ENUM(CreatureVocationType, int32_t, CreatureVocationType_LIST)

#define GenderRole_LIST(X) X(Female, 0) X(Male, 1) X(All, 2)
CORE_ENUM(GenderRole, uint8_t, GenderRole_LIST)

// The equipment slot of an item.
#define EquipType_LIST(X) X(None, 0) X(Weapon, 1) X(Gun, 2) X(Cloth, 3) X(Hair, 4) X(Accessory, 5) X(Guise, 6)
CORE_ENUM(EquipType, int32_t, EquipType_LIST)

}  // namespace items
