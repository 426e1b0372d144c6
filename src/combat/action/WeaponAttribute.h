#pragma once
// The quality levels of a weapon and the attributes each level gives.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "combat/action/ConsumePercentSubType.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class WeaponAttribute : public boot::ConfigItem {
public:
    class LevelInfo {
    public:
        int32_t id = 0;
        int32_t type = 0;
        float value = 0;
        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("type", type);
            v("value", value);
        }
    };

    class WeaponLevel {
    public:
        ConsumePercentSubType quality{};
        int32_t debrisNum = 0;
        std::optional<std::vector<std::shared_ptr<LevelInfo>>> attributes;
        template <class V>
        void Fields(V& v) {
            v("quality", quality);
            v("debrisNum", debrisNum);
            v("attributes", attributes);
        }
    };

    int32_t elementType = 0;  // 1 to 5
    int32_t debrisId = 0;     // the item of the weapon's debris
    int32_t compositionNum = 0;
    int32_t decompositionNum = 0;
    int32_t elementId = 0;                              // the item of the element
    std::vector<std::shared_ptr<WeaponLevel>> quality;  // one per star, index star - 1

    template <class V>
    void Fields(V& v) {
        v("elementType", elementType);
        v("debrisId", debrisId);
        v("compositionNum", compositionNum);
        v("decompositionNum", decompositionNum);
        v("elementId", elementId);
        v("quality", quality);
        ConfigItem::Fields(v);
    }
};

class WeaponAttributes : public boot::ConfigOf<WeaponAttribute> {};

}  // namespace action
