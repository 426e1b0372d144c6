#pragma once
// The skill tables: a skill of a class and its weapon types (SkillInfo), one row per level of a skill with the cost
// of reaching it and its damage bonus (UpSkillInfo), and the per-process cache of those bonuses that the damage
// preview and the combat state machine read.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "features/records/ItemAttachAttr.h"
#include "features/records/ItemTypes.h"
#include "core/SmallVector.h"

namespace growth {

#define SkillType_LIST(X) \
    X(None, 0) X(Click, 1) X(Foward, 2) X(Up, 3) X(Down, 4) X(DoubleFoward, 5) X(Special, 6) X(Single, 7)
CORE_ENUM(SkillType, int32_t, SkillType_LIST)

class SkillInfo : public boot::ConfigItem {
public:
    int32_t protoId = 0;
    std::optional<std::vector<items::WeaponSubType>> weaponType;
    int32_t skillType = 0;  // a SkillType value
    std::string skillFrame;
    std::string skillIcon;
    int32_t skillName = 0;
    std::optional<core::SmallVector<int32_t>> skillDesc;
    int32_t skillPosition = 0;
    int32_t unLockLv = 0;
    int32_t maxLv = 0;
    std::optional<core::SmallVector<int32_t>> inputs;

    // Entry 0 of the name table; "" when the table is missing.
    std::string _name() const;
    bool ServesWeapon(int32_t subType) const;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("protoId", protoId);
        v("weaponType", weaponType);
        v("skillType", skillType);
        v("skillFrame", skillFrame);
        v("skillIcon", skillIcon);
        v("skillName", skillName);
        v("skillDesc", skillDesc);
        v("skillPosition", skillPosition);
        v("unLockLv", unLockLv);
        v("maxLv", maxLv);
        v("inputs", inputs);
    }
};
class SkillInfos : public boot::ConfigOf<SkillInfo> {};

class UpSkillInfo : public boot::ConfigItem {
public:
    int32_t skillId = 0;
    int32_t skillLevel = 0;
    int32_t expendSp = 0;
    int32_t expendGold = 0;  // below 0: no gold check
    int32_t needLv = 0;
    double damageMul = 0;
    std::optional<std::vector<items::ItemAttachAttr>> attributes;

    // Rebuilds the damage cache from the whole table (the once-per-table hook); a later row of the same skill and
    // level wins.
    void InitializeOnce() override;
    // The cached bonus of (skill, level); with usePrev the first one found from level down to 0. 0 when none.
    static double GetOverrideDamage(int32_t skill, int32_t level, bool usePrev);
    static void ClearCache();

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("skillId", skillId);
        v("skillLevel", skillLevel);
        v("expendSp", expendSp);
        v("expendGold", expendGold);
        v("needLv", needLv);
        v("damageMul", damageMul);
        v("attributes", attributes);
    }

private:
    static std::map<int64_t, double>& m_cachedDamage();
};
class UpSkillInfos : public boot::ConfigOf<UpSkillInfo> {};

}  // namespace growth
