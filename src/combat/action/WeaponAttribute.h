#pragma once
// The quality levels of a weapon and the attributes each level gives.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace action {

#define ConsumePercentSubType_LIST(X) X(D, 1) X(C, 2) X(B, 3) X(A, 4) X(S, 5)
CORE_ENUM(ConsumePercentSubType, int32_t, ConsumePercentSubType_LIST)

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

    std::vector<std::shared_ptr<WeaponLevel>> quality;

    template <class V>
    void Fields(V& v) {
        v("quality", quality);
        ConfigItem::Fields(v);
    }
};

}  // namespace action
