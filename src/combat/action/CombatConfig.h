#pragma once
// The global tunables of combat, read through the static accessors from the default config: the row with ID 0
// once it has loaded, a built-in config until then. So far the record carries the touch-control defaults and the
// skill-entry text; the other tunables come with the combat code that reads them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Vector.h"

namespace action {

class CombatConfig : public boot::ConfigItem {
public:
    // The text shown when a skill state is entered.
    struct ShowText {
        float delay = 0;
        std::optional<std::string> assets;
        int32_t showTextId = 0;
        bool showSkillName = false;
        engine::Vector2 offset;
        template <class V>
        void Fields(V& v) {
            v("delay", delay);
            v("assets", assets);
            v("showTextId", showTextId);
            v("showSkillName", showSkillName);
            v("offset", offset);
        }
    };

    int32_t defaultMovementType = 0;
    float defaultTouchSensitivity = 75;
    engine::Vector2 touchSensitivityRange{25, 150};  // (min, max) of the settings slider
    ShowText showText;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("defaultMovementType", defaultMovementType);
        v("defaultTouchSensitivity", defaultTouchSensitivity);
        v("touchSensitivityRange", touchSensitivityRange);
        v("showText", showText);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<CombatConfig>(*this); }
    // The row with ID 0 becomes the default config; a sensitivity range below 0 or not rising is mended.
    void Initialize() override;

    static std::shared_ptr<CombatConfig>& defaultConfig();
    static std::shared_ptr<CombatConfig> BuiltIn();

    static int32_t sdefaultMovementType() { return defaultConfig()->defaultMovementType; }
    static float sdefaultTouchSensitivity() { return defaultConfig()->defaultTouchSensitivity; }
    static engine::Vector2 stouchSensitivityRange() { return defaultConfig()->touchSensitivityRange; }
    static ShowText sshowText() { return defaultConfig()->showText; }
};

class CombatConfigs : public boot::ConfigOf<CombatConfig> {};

}  // namespace action
