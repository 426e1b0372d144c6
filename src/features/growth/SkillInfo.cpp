/*
 * Looks up a skill's name and weapon fit, and keeps one process-wide map of damage bonuses built
 * from the level rows. InitializeOnce fills the map and GetOverrideDamage only reads it, so a
 * lookup before the fill or after ClearCache yields 0.
 */
#include "features/growth/SkillInfo.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "util/TextLookup.h"

namespace growth {

namespace {
// Level in the upper half, the skill ID sign-extended in the lower.
int64_t Key(int32_t skill, int32_t level) {
    // Skill 5 at level 2 gives 2 * 2^32 + 5 = 8589934597.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(level)) << 32) |
                                static_cast<uint64_t>(static_cast<int64_t>(skill)));
}
}  // namespace

std::string SkillInfo::_name() const { return util::TextSource::Ask(skillName, 0); }

bool SkillInfo::ServesWeapon(int32_t subType) const {
    // An unset weapon list serves no weapon.
    return weaponType && std::any_of(weaponType->begin(), weaponType->end(),
                                     [subType](items::WeaponSubType t) { return static_cast<int32_t>(t) == subType; });
}

std::map<int64_t, double>& UpSkillInfo::m_cachedDamage() {
    static std::map<int64_t, double> cache;
    return cache;
}

void UpSkillInfo::ClearCache() { m_cachedDamage().clear(); }

void UpSkillInfo::InitializeOnce() {
    auto& cache = m_cachedDamage();
    cache.clear();
    for (const auto& row : boot::ConfigManager::GetAll<UpSkillInfo>())
        if (row) cache[Key(row->skillId, row->skillLevel)] = row->damageMul;
}

double UpSkillInfo::GetOverrideDamage(int32_t skill, int32_t level, bool usePrev) {
    const auto& cache = m_cachedDamage();
    if (!usePrev) {
        const auto it = cache.find(Key(skill, level));
        return it == cache.end() ? 0.0 : it->second;
    }
    // With rows for levels 1 and 3, a request for 2 returns the row of 1.
    for (int32_t lv = level; lv >= 0; --lv)
        if (const auto it = cache.find(Key(skill, lv)); it != cache.end()) return it->second;
    return 0.0;
}

}  // namespace growth
