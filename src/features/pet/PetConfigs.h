#pragma once
// Pet level rows and pet skills.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "features/growth/AwakeInfo.h"

namespace pet {

class PetAttributeInfo : public boot::ConfigItem {
public:
    class PetAttribute : public growth::BaseAttribute {
    public:
        using FieldsBase = growth::BaseAttribute;
        int32_t level = 0;
        uint32_t exp = 0;
        template <class V>
        void Fields(V& v) {
            v("level", level);
            v("exp", exp);
            BaseAttribute::Fields(v);
        }
    };

    std::vector<std::shared_ptr<PetAttribute>> levels;

    template <class V>
    void Fields(V& v) {
        v("levels", levels);
        ConfigItem::Fields(v);
    }
};

class PetSkill : public boot::ConfigItem {
public:
    struct Skill {
        int32_t skillID = 0, skillName = 0;
        std::optional<std::string> skillIcon, state;
        int32_t cd = 0, limitCount = 0;
        std::optional<std::vector<int32_t>> buffs, initBuffs;
        // The descriptions of the skill's buffs at a level, in order; a buff the buff table lacks is logged.
        std::string GetDesc(int32_t rLevel) const;
        template <class V>
        void Fields(V& v) {
            v("skillID", skillID);
            v("skillName", skillName);
            v("skillIcon", skillIcon);
            v("state", state);
            v("cd", cd);
            v("limitCount", limitCount);
            v("buffs", buffs);
            v("initBuffs", initBuffs);
        }
    };
    struct skillBuffParam {
        int32_t buffId = 0;
        std::optional<std::string> property;
        double value = 0;
        std::optional<std::string> showValue;
        template <class V>
        void Fields(V& v) {
            v("buffId", buffId);
            v("property", property);
            v("value", value);
            v("showValue", showValue);
        }
    };

    std::vector<std::shared_ptr<Skill>> skills;

    // The first skill with that ID, or none.
    std::shared_ptr<Skill> GetSkill(int32_t skillID) const {
        for (const auto& s : skills)
            if (s && s->skillID == skillID) return s;
        return nullptr;
    }

    template <class V>
    void Fields(V& v) {
        v("skills", skills);
        ConfigItem::Fields(v);
    }
};

class PetAttributeInfos : public boot::ConfigOf<PetAttributeInfo> {};
class PetSkills : public boot::ConfigOf<PetSkill> {};

}  // namespace pet
