#pragma once
// One amount of damage or healing with its weapon and element parts, as calculated, after
// absorption and reduction (final) and as actually removed from health (real). Pooled: a record
// taken from the pool starts empty.
#include <cstdint>
#include <memory>

#include "combat/creature/BuffEffectKinds.h"
#include "combat/creature/CreatureFields.h"
#include "core/PoolObject.h"

namespace action {
class AttackInfo;
}

namespace combat {

class DamageInfo : public core::PoolObject<DamageInfo> {
public:
    using EffectTypes = BuffEffectKinds::EffectTypes;
    using EffectFlags = BuffEffectKinds::EffectFlags;
    using AttackPtr = std::shared_ptr<const action::AttackInfo>;

    bool fromBuff = false, preCalculate = false, uiDamage = false, isHeal = false;
    EffectTypes buffEffectType = EffectTypes::Unknow;
    EffectFlags buffEffectFlag = EffectFlags::Unknow;
    CreatureElementTypes elementType = CreatureElementTypes::None;
    int32_t damage = 0, weaponDamage = 0, elementDamage = 0;
    int32_t finalDamage = 0, finalWeaponDamage = 0, finalElementDamage = 0;
    int32_t absorbed = 0, reduced = 0;
    int32_t realDamage = 0, realWeaponDamage = 0, realElementDamage = 0;
    bool crit = false;
    AttackPtr attackInfo;

    // The final and real amounts equal the calculated ones.
    static std::shared_ptr<DamageInfo> Create(int32_t weaponDamage, CreatureElementTypes elementType,
                                              int32_t elementDamage, bool crit, AttackPtr attackInfo, bool fromBuff,
                                              bool preCalculate, EffectTypes effectType = EffectTypes::Unknow,
                                              EffectFlags effectFlag = EffectFlags::Unknow);
    static std::shared_ptr<DamageInfo> Create(int32_t weaponDamage, bool crit, AttackPtr attackInfo, bool fromBuff,
                                              bool preCalculate) {
        return Create(weaponDamage, CreatureElementTypes::None, 0, crit, std::move(attackInfo), fromBuff, preCalculate);
    }
    // With absorption and reduction already known: the final parts split by the weapon share.
    static std::shared_ptr<DamageInfo> Create(int32_t weaponDamage, CreatureElementTypes elementType,
                                              int32_t elementDamage, int32_t absorbed, int32_t reduced, bool crit,
                                              AttackPtr attackInfo, bool fromBuff, bool preCalculate,
                                              EffectTypes effectType, EffectFlags effectFlag);
    static std::shared_ptr<DamageInfo> CreatePreCalculate(int32_t damage);
    static std::shared_ptr<DamageInfo> CreateUIDamage(int32_t damage, EffectTypes effectType, EffectFlags effectFlag);

    using core::PoolObject<DamageInfo>::Create;

protected:
    void OnInitialize() override { Clear(); }
    void OnDestroy() override { Clear(); }

private:
    void Clear();
};

using DamagePtr = std::shared_ptr<DamageInfo>;

}  // namespace combat
