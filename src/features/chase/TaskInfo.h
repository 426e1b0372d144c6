#pragma once
// A stage task of the campaign and the conditions and rewards of its stars.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "stage/PveDataType.h"

namespace chase {

class TaskInfo : public boot::ConfigItem {
public:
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
        template <class V>
        void Fields(V& v) {
            v("star", star);
            v("conditions", conditions);
            v("reward", reward);
        }
    };

    int32_t challengeCount = 0;  // daily entries

    template <class V>
    void Fields(V& v) {
        v("challengeCount", challengeCount);
        ConfigItem::Fields(v);
    }
};

class TaskInfos : public boot::ConfigOf<TaskInfo> {};

}  // namespace chase
