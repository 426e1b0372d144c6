#pragma once
// The config record of the UI's colour group. The last record the config tables initialise becomes the group
// in force (Default); before any, Default is an empty group, whose lookups give white.
#include <memory>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "ui/ColorGroup.h"

namespace ui {

class ColorGroupConfig : public boot::ConfigItem {
public:
    std::shared_ptr<ColorGroup> colorGroup;

    static std::shared_ptr<ColorGroup>& Default();
    void Initialize() override;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("colorGroup", colorGroup);
    }
};

class ColorGroupConfigs : public boot::ConfigOf<ColorGroupConfig> {};

}  // namespace ui
