#pragma once
// The pet tables: level rows, skills, moods, idle talk and training tasks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "features/chase/TaskInfo.h"
#include "features/growth/AwakeInfo.h"
#include "core/SmallVector.h"

namespace pet {

#define EnumPetMood_LIST(X) X(Normal, 0) X(Good, 1) X(Happy, 2) X(Excitement, 3)
CORE_ENUM(EnumPetMood, int32_t, EnumPetMood_LIST)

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

    // One entry per level, ascending.
    std::optional<std::vector<std::shared_ptr<PetAttribute>>> PetAttributes;

    template <class V>
    void Fields(V& v) {
        v("PetAttributes", PetAttributes);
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

// A mood and the lowest mood points at which it applies; the table is shared by all pets.
class PetMood : public boot::ConfigItem {
public:
    EnumPetMood mood = EnumPetMood::Normal;
    int32_t moodValue = 0;
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("mood", mood);
        v("moodValue", moodValue);
    }
};

// What an idle pet may say, and how often (0..1).
class ConfigPetInfo : public boot::ConfigItem {
public:
    int32_t fightType = 0;
    float TalkRate = 0;
    std::optional<core::SmallVector<int32_t>> Words;
    int32_t FightType() const { return fightType; }
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("fightType", fightType);
        v("TalkRate", TalkRate);
        v("Words", Words);
    }
};

// A training task; its ID fits 16 bits.
class PetTask : public boot::ConfigItem {
public:
    int32_t name = 0, desc = 0;
    std::optional<std::string> icon;
    uint8_t type = 0;
    uint32_t costTime = 0;  // minutes
    std::shared_ptr<chase::TaskInfo::TaskStarReward> reward;
    uint8_t level = 0;  // the lowest mean pet level
    int32_t minlv = 0, maxlv = 0;
    uint8_t petCountMin = 0;
    int32_t diffcult = 0;  // the success-rate divisor
    int32_t daily = 0, week = 0;
    int32_t fastCost = 0;
    std::optional<core::SmallVector<int32_t>> previewRewardItemId;

    int32_t count() const { return daily > week ? daily : week; }
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("name", name);
        v("desc", desc);
        v("icon", icon);
        v("type", type);
        v("costTime", costTime);
        v("reward", reward);
        v("level", level);
        v("minlv", minlv);
        v("maxlv", maxlv);
        v("petCountMin", petCountMin);
        v("diffcult", diffcult);
        v("daily", daily);
        v("week", week);
        v("fastCost", fastCost);
        v("previewRewardItemId", previewRewardItemId);
    }
};

class PetAttributeInfos : public boot::ConfigOf<PetAttributeInfo> {};
class PetSkills : public boot::ConfigOf<PetSkill> {};
class PetMoods : public boot::ConfigOf<PetMood> {};
class ConfigPetInfos : public boot::ConfigOf<ConfigPetInfo> {};
class PetTasks : public boot::ConfigOf<PetTask> {};

}  // namespace pet
