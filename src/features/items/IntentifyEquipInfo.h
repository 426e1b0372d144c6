#pragma once
// One strengthening level of one equipment slot type.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/text/Format.h"
#include "features/records/ItemAttachAttr.h"
#include "features/records/ItemTypes.h"

namespace forging {

class IntentifyEquipInfo : public boot::ConfigItem {
public:
    items::EquipType type = items::EquipType::None;
    int32_t level = 0;
    int32_t exp = 0;         // total strengthening experience at which `level` is reached
    int32_t costNumber = 0;  // gold for the span from the previous row's exp to this row's
    std::optional<std::vector<items::ItemAttachAttr>> attributes;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("type", type);
        v("level", level);
        v("exp", exp);
        v("costNumber", costNumber);
        v("attributes", attributes);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<IntentifyEquipInfo>(*this); }
    // The row's text in log lines.
    std::string ToString() const { return util::FormatFunctions::Format("type = {0},level = {1}", type, level); }
};

class IntentifyEquipInfos : public boot::ConfigOf<IntentifyEquipInfo> {};

}  // namespace forging
