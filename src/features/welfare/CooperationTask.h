#pragma once
// A co-operation task and its kill conditions.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace welfare {

class CooperationTask : public boot::ConfigItem {
public:
    class KillMonster {
    public:
        std::optional<std::vector<int32_t>> monsterId;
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

    std::vector<std::shared_ptr<KillMonster>> conditions;

    template <class V>
    void Fields(V& v) {
        v("conditions", conditions);
        ConfigItem::Fields(v);
    }
};

class CooperationTasks : public boot::ConfigOf<CooperationTask> {};

}  // namespace welfare
