/*
 * Defines the config record of an NPC mission, with its finish conditions nested inside, and the
 * table that holds such records. Each Fields template hands a visitor pairs of key and member, so
 * one function describes the layout for whatever visitor is passed in.
 */
#pragma once
// An NPC mission and the conditions that finish it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace npc {

#define EnumTaskType_LIST(X) X(NpcType, 1) X(EngagementType, 2) X(Max, 3)
CORE_ENUM(EnumTaskType, int32_t, EnumTaskType_LIST)
#define EnumTaskConditionType_LIST(X) \
    X(FinishAll, 0) X(FinishOne, 1) X(FinishTwo, 2) X(FinishThree, 3) X(FinishFour, 4) X(FinishFive, 5) X(Max, 6)
CORE_ENUM(EnumTaskConditionType, int32_t, EnumTaskConditionType_LIST)
// clang-format off
#define EnumTaskCondition_LIST(X)                                                                             \
    X(None, 0) X(MoodValue, 1) X(EnergyValue, 2) X(FinishAllEvent, 3) X(ChooseGoodAnswer, 4) X(ConsumeGold, 5) \
        X(Gift, 6) X(DateScore, 7) X(FinishSceneEvent, 8) X(Max, 9)
// clang-format on
CORE_ENUM(EnumTaskCondition, int32_t, EnumTaskCondition_LIST)

class TaskConfig : public boot::ConfigItem {
public:
    class TaskFinishCondition {
    public:
        // The types match TaskCondition: a signed target and an unsigned current value.
        EnumTaskCondition condition = EnumTaskCondition::None;
        int32_t value = 0;
        uint32_t progress = 0;
        template <class V>
        void Fields(V& v) {
            v("condition", condition);
            v("value", value);
            v("progress", progress);
        }
    };

    int32_t taskNameID = 0, taskIconID = 0, descID = 0, markSceneID = 0, addMood = 0, targetID = 0;
    // Starts as 0, which no EnumTaskType name has, so an unset type differs from NpcType, which is
    // 1.
    EnumTaskType tasktype{};
    EnumTaskConditionType taskFinishType = EnumTaskConditionType::FinishAll;
    // An absent list and an empty one are different states, so test the optional before reading
    // the vector.
    std::optional<std::vector<std::shared_ptr<TaskFinishCondition>>> taskFinishConditions;

    template <class V>
    void Fields(V& v) {
        v("taskNameID", taskNameID);
        v("taskIconID", taskIconID);
        v("descID", descID);
        v("markSceneID", markSceneID);
        v("addMood", addMood);
        v("targetID", targetID);
        v("tasktype", tasktype);
        v("taskFinishType", taskFinishType);
        v("taskFinishConditions", taskFinishConditions);
        // Visits the base record's fields as well; without this call the visitor would not see
        // them.
        ConfigItem::Fields(v);
    }
};

class TaskConfigs : public boot::ConfigOf<TaskConfig> {};

}  // namespace npc
