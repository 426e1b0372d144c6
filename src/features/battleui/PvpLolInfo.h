#pragma once
// One dan of ranked PVP; the record ID is the dan level, 1 upward, in ascending table order.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace battleui {

class PvpLolInfo : public boot::ConfigItem {
public:
    std::string icon;
    // The score at which this dan ends: a score lies in the first dan whose integral is greater than it.
    uint16_t integral = 0;
    // Reward entries "itemTypeId-x-y-shownText".
    std::vector<std::string> propIdAndNumber;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("icon", icon), v("integral", integral), v("propIdAndNumber", propIdAndNumber);
    }
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<PvpLolInfo>(*this); }
};
class PvpLolInfos : public boot::ConfigOf<PvpLolInfo> {};

}  // namespace battleui
