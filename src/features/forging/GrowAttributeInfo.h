#pragma once
// How a rune's random attribute grows with the rune's level, found by the attribute's item attribute ID.
#include <cstdint>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace forging {

class GrowAttributeInfo : public boot::ConfigItem {
public:
    int32_t attrId = 0;
    int32_t growType = 0;  // 1 linear, 2 proportional, anything else no growth
    double growValue = 0;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("attrId", attrId);
        v("growType", growType);
        v("growValue", growValue);
    }

    // The value at rune level n of an attribute worth v at level L.
    double ValueAt(double v, int32_t L, int32_t n) const {
        if (growType == 1) return v + growValue * (n - L);
        if (growType == 2) {
            const double base = 1 + L * growValue;
            return base == 0 ? v : v * (1 + n * growValue) / base;
        }
        return v;
    }
};

class GrowAttributeInfos : public boot::ConfigOf<GrowAttributeInfo> {};

}  // namespace forging
