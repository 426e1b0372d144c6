#pragma once
// The upload record of the update addresses: how many pieces an upload is cut into. The table ships with the
// data bundle; nothing in the client reads it yet.
#include <cstdint>
#include <memory>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace boot {

class Upload : public ConfigItem {
public:
    int32_t debris_num = 0;

    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<Upload>(*this); }

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("debris_num", debris_num);
    }
};

class Uploads : public ConfigOf<Upload> {};

}  // namespace boot
