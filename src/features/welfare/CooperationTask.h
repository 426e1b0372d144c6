/*
 * Describes config records by pairing members with their names in Fields templates, so the visitor
 * passed in decides what is done with them; a task hands over its reward and conditions as shared
 * pointers.
 */
#pragma once
// A co-operation task and its kill conditions.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "features/chase/TaskInfo.h"
#include "core/SmallVector.h"

namespace welfare {

class CooperationTask : public boot::ConfigItem {
public:
    class KillMonster {
    public:
        // Unset is distinct from an empty list, so test for a value before reading the ids.
        std::optional<core::SmallVector<int32_t>> monsterId;
        int32_t number = 0;
        int32_t type = 0;
        int32_t text = 0;
        template <class V>
        void Fields(V& v) {
            v("monsterId", monsterId);
            v("number", number);
            v("type", type);
            v("text", text);
        }
    };

    int32_t type = 0;  // 1 with a friend, 2 alone
    int32_t difficult = 0;
    int32_t name = 0, desc = 0;  // text records
    std::string icon;
    int32_t limitLevel = 0;
    std::shared_ptr<chase::TaskInfo::TaskStarReward> reward;
    // Element 0 the owner's condition, 1 the partner's.
    std::vector<std::shared_ptr<KillMonster>> conditions;

    template <class V>
    void Fields(V& v) {
        // The template here hides the base's Fields, so without this qualified call the inherited
        // members would go unvisited.
        ConfigItem::Fields(v);
        v("type", type);
        v("difficult", difficult);
        v("name", name);
        v("desc", desc);
        v("icon", icon);
        v("limitLevel", limitLevel);
        v("reward", reward);
        v("conditions", conditions);
    }
};

// A distinct type, not an alias, that adds no members to its base.
class CooperationTasks : public boot::ConfigOf<CooperationTask> {};

}  // namespace welfare
