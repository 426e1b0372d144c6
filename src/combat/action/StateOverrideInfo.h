#pragma once
// Per-weapon overrides of action states.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class StateOverrideInfo : public boot::ConfigItem {
public:
    static constexpr int32_t kConfigSortOrder = 1;

    class StateOverride {
    public:
        std::string state;
        int32_t stateID = 0;
        int32_t weaponID = 0;
        std::optional<std::vector<std::shared_ptr<StateMachineInfo::StateDetail>>> overrides;
        std::optional<std::vector<std::shared_ptr<StateMachineInfo::StateDetail>>> originOverrides;

        // The fields an override never changes.
        static const std::vector<std::string>& ignoreFields() {
            static const std::vector<std::string> fields = {"ID", "state", "animation"};
            return fields;
        }
        template <class V>
        void Fields(V& v) {
            v("state", state);
            v("<stateID>", stateID);
            v("<weaponID>", weaponID);
            v("overrides", overrides);
            v("originOverrides", originOverrides);
        }
    };

    std::vector<std::shared_ptr<StateOverride>> overrides;

    template <class V>
    void Fields(V& v) {
        v("overrides", overrides);
        ConfigItem::Fields(v);
    }
};

class StateOverrideInfos : public boot::ConfigOf<StateOverrideInfo> {};

}  // namespace action
