#pragma once
// The named creature states and their IDs.
#include <cstdint>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class CreatureStateInfo : public boot::ConfigItem {
public:
    struct StateInfo {
        int32_t ID = 0;
        std::string name;
        int32_t hash = 0;
        int32_t groupMask = 0;
        bool isEmpty() const { return ID < 1; }
        template <class V>
        void Fields(V& v) {
            v("ID", ID);
            v("name", name);
            v("<hash>", hash);
            v("<groupMask>", groupMask);
        }
    };

    std::vector<StateInfo> states;

    template <class V>
    void Fields(V& v) {
        v("states", states);
        ConfigItem::Fields(v);
    }
};

class CreatureStateInfos : public boot::ConfigOf<CreatureStateInfo> {};

}  // namespace action
