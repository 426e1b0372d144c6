#pragma once
// A stage task of the campaign (every kind: the campaign levels, event, emergency and team stages) with its costs,
// the tasks it depends on, and the conditions and rewards of its three stars.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"
#include "features/records/ItemAttachAttr.h"
#include "stage/PveDataType.h"
#include "core/SmallVector.h"

namespace chase {

#define TeamType_LIST(X) X(Single, 0) X(Double, 1) X(Any, 2)
CORE_ENUM(TeamType, int32_t, TeamType_LIST)

class TaskInfo : public boot::ConfigItem {
public:
    // The text table of the star condition descriptions.
    static constexpr int32_t TASK_CONDITION_DESCRIPTION_ID = 300;

    class TaskStarCondition {
    public:
        stage::EnumPVEDataType type = stage::EnumPVEDataType::Health;
        int32_t value = 0;
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("value", value);
        }
    };
    class TaskStarProp {
    public:
        int32_t propId = 0, level = 0, star = 0, num = 0;
        template <class V>
        void Fields(V& v) {
            v("propId", propId);
            v("level", level);
            v("star", star);
            v("num", num);
        }
    };
    class TaskStarReward {
    public:
        int32_t coin = 0, diamond = 0, activePoint = 0, expr = 0, fatigue = 0;
        std::optional<std::vector<std::shared_ptr<TaskStarProp>>> props;
        template <class V>
        void Fields(V& v) {
            v("coin", coin);
            v("diamond", diamond);
            v("activePoint", activePoint);
            v("expr", expr);
            v("fatigue", fatigue);
            v("props", props);
        }
    };
    class TaskStarDetail {
    public:
        int32_t star = 0;
        std::optional<std::vector<std::shared_ptr<TaskStarCondition>>> conditions;
        std::shared_ptr<TaskStarReward> reward;
        // The first condition, or none.
        std::shared_ptr<TaskStarCondition> GetDefalutStarCondition() const;
        // The first condition's description, or "".
        std::string GetStarConditionDesc() const;
        template <class V>
        void Fields(V& v) {
            v("star", star);
            v("conditions", conditions);
            v("reward", reward);
        }
    };

    int32_t nameId = 0;
    std::string icon;
    int32_t difficult = 0;  // emergency difficulty: the level key of an emergency task
    int32_t descId = 0;
    int32_t stageId = 0;
    int32_t level = 0;  // 1-6 the campaign, 0 emergency, an event level, 120/121 team stages
    int32_t isDefault = 0;
    int32_t isSpecial = 0;
    int32_t fatigueCount = 0;
    int32_t isRare = 0;                            // 1 Difficult, 2 Nightmare, else Easy
    std::optional<std::vector<std::string>> cost;  // "itemId-count"
    int32_t dayRemainCount = 0;
    int32_t challengeCount = 0;  // tries a day
    int32_t unlockLv = 0;
    bool limitEnter = false;
    TeamType teamType = TeamType::Single;
    std::optional<core::SmallVector<int32_t>> bossID;
    std::optional<core::SmallVector<int32_t>> dependId;
    std::optional<std::vector<std::shared_ptr<TaskStarDetail>>> taskStarDetails;
    std::vector<items::ItemPair> costItem;  // made from `cost` at load
    std::string bgIcon;
    std::string checkBoxIcon;

    // Parses `cost` into `costItem`; a malformed entry is logged and left out.
    void Initialize() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<TaskInfo>(*this); }

    std::string name() const;
    std::string desc() const;
    bool isSpecialTask() const { return isSpecial > 0; }
    // Star n (1-3), or none.
    std::shared_ptr<TaskStarDetail> GetStarDetail(int32_t star) const;
    static std::string GetStarDescription(stage::EnumPVEDataType type, int32_t value);
    static std::string GetStarDescription(int32_t type, int32_t value);

    template <class V>
    void Fields(V& v) {
        v("nameId", nameId);
        v("icon", icon);
        v("difficult", difficult);
        v("descId", descId);
        v("stageId", stageId);
        v("level", level);
        v("isDefault", isDefault);
        v("isSpecial", isSpecial);
        v("fatigueCount", fatigueCount);
        v("isRare", isRare);
        v("cost", cost);
        v("dayRemainCount", dayRemainCount);
        v("challengeCount", challengeCount);
        v("unlockLv", unlockLv);
        v("limitEnter", limitEnter);
        v("teamType", teamType);
        v("bossID", bossID);
        v("dependId", dependId);
        v("taskStarDetails", taskStarDetails);
        v("costItem", costItem);
        v("bgIcon", bgIcon);
        v("checkBoxIcon", checkBoxIcon);
        ConfigItem::Fields(v);
    }
};

class TaskInfos : public boot::ConfigOf<TaskInfo> {};

// The star reward chests of a campaign level: the stars needed and the rewards ("type-level-star-count").
class ChaseLevelStarInfo : public boot::ConfigItem {
public:
    int32_t level = 0;
    int32_t isRare = 0;  // 0 Easy, 1 Difficult, 2 Nightmare
    int32_t starCount = 0;
    std::optional<std::vector<std::string>> rewards;
    bool isRareTask() const { return isRare > 0; }

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("isRare", isRare);
        v("starCount", starCount);
        v("rewards", rewards);
        ConfigItem::Fields(v);
    }
};

class ChaseLevelStarInfos : public boot::ConfigOf<ChaseLevelStarInfo> {};

// An event level of the campaign: task rows of `taskLv` are its stages, `crossLimit` its tries.
class ActiveTaskInfo : public boot::ConfigItem {
public:
    int32_t activeName = 0;
    int32_t type = 0;
    int32_t taskLv = 0;
    int32_t activeDesc = 0;
    std::string activeIcon;
    std::string activeSubIcon;
    std::optional<std::vector<std::string>> activeTextColor;
    std::optional<core::SmallVector<int32_t>> dropProps;
    int32_t openLv = 0;
    int32_t crossLimit = 0;
    std::optional<core::SmallVector<int32_t>> openWeek;
    int32_t openTimeDesc = 0;
    int32_t startTime = 0;
    int32_t endTime = 0;

    template <class V>
    void Fields(V& v) {
        v("activeName", activeName);
        v("type", type);
        v("taskLv", taskLv);
        v("activeDesc", activeDesc);
        v("activeIcon", activeIcon);
        v("activeSubIcon", activeSubIcon);
        v("activeTextColor", activeTextColor);
        v("dropProps", dropProps);
        v("openLv", openLv);
        v("crossLimit", crossLimit);
        v("openWeek", openWeek);
        v("openTimeDesc", openTimeDesc);
        v("startTime", startTime);
        v("endTime", endTime);
        ConfigItem::Fields(v);
    }
};

class ActiveTaskInfos : public boot::ConfigOf<ActiveTaskInfo> {};

}  // namespace chase
