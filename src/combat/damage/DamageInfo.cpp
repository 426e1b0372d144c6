/*
 * Builds and empties the pooled records that carry one hit or heal. The specialised factories all
 * end in the first full Create, which sets the calculated, final and real amounts alike; the
 * overload with absorption then overwrites the last two. Creature::TakeDamage later rewrites final
 * and real amounts in place.
 */
#include "combat/damage/DamageInfo.h"

#include "combat/action/AttackInfo.h"
#include "core/Mathd.h"

namespace combat {

// Runs both when a record is taken and when it is given back, so a new field must be reset here
// too or its value leaks into the next hit.
void DamageInfo::Clear() {
    fromBuff = preCalculate = uiDamage = isHeal = crit = false;
    buffEffectType = EffectTypes::Unknow;
    buffEffectFlag = EffectFlags::Unknow;
    elementType = CreatureElementTypes::None;
    damage = weaponDamage = elementDamage = 0;
    finalDamage = finalWeaponDamage = finalElementDamage = 0;
    absorbed = reduced = 0;
    realDamage = realWeaponDamage = realElementDamage = 0;
    // Lets go of the attack, so that a pooled record does not keep it alive.
    attackInfo.reset();
}

DamagePtr DamageInfo::Create(int32_t weapon, CreatureElementTypes element, int32_t elementPart, bool crit,
                             AttackPtr attack, bool fromBuff, bool preCalculate, EffectTypes effectType,
                             EffectFlags effectFlag) {
    auto d = Create(true);
    // The sum wraps around on overflow instead of being undefined.
    d->damage = d->finalDamage = d->realDamage = core::Mathd::AddWrapped(weapon, elementPart);
    d->weaponDamage = d->finalWeaponDamage = d->realWeaponDamage = weapon;
    d->elementDamage = d->finalElementDamage = d->realElementDamage = elementPart;
    d->elementType = element;
    d->crit = crit;
    d->attackInfo = std::move(attack);
    d->fromBuff = fromBuff;
    d->preCalculate = preCalculate;
    d->buffEffectType = effectType;
    d->buffEffectFlag = effectFlag;
    d->isHeal = effectFlag == EffectFlags::Heal;
    return d;
}

DamagePtr DamageInfo::Create(int32_t weapon, CreatureElementTypes element, int32_t elementPart, int32_t absorbed,
                             int32_t reduced, bool crit, AttackPtr attack, bool fromBuff, bool preCalculate,
                             EffectTypes effectType, EffectFlags effectFlag) {
    auto d =
        Create(weapon, element, elementPart, crit, std::move(attack), fromBuff, preCalculate, effectType, effectFlag);
    d->absorbed = absorbed;
    d->reduced = reduced;
    const int32_t final = d->damage - absorbed - reduced;
    d->finalDamage = final;
    // Without an element part everything left is weapon damage; a total below 1 would make the
    // division meaningless. Otherwise 60 weapon and 40 element damage with 30 taken off leave 70,
    // of which 60 * 70 / 100 = 42 is weapon and 28 element. The product is formed in double, so it
    // cannot overflow an int.
    if (elementPart <= 0) d->finalWeaponDamage = final;
    else if (d->damage < 1) d->finalWeaponDamage = 0;
    else d->finalWeaponDamage = core::Mathd::ToInt32(static_cast<double>(weapon) * final / d->damage);
    d->finalElementDamage = final - d->finalWeaponDamage;
    d->realDamage = d->finalDamage;
    d->realWeaponDamage = d->finalWeaponDamage;
    d->realElementDamage = d->finalElementDamage;
    return d;
}

DamagePtr DamageInfo::CreatePreCalculate(int32_t damage) {
    return Create(damage, CreatureElementTypes::None, 0, false, nullptr, false, true);
}

DamagePtr DamageInfo::CreateUIDamage(int32_t damage, EffectTypes effectType, EffectFlags effectFlag) {
    // The amount counts as coming from a buff exactly when an effect type is given. It is all
    // weapon damage, so TakeUIDamage needs no split.
    auto d = Create(damage, CreatureElementTypes::None, 0, false, nullptr, effectType != EffectTypes::Unknow, false,
                    effectType, effectFlag);
    d->uiDamage = true;
    return d;
}

}  // namespace combat
