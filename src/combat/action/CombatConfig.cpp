#include "combat/action/CombatConfig.h"

namespace action {

std::shared_ptr<CombatConfig> CombatConfig::BuiltIn() {
    auto c = std::make_shared<CombatConfig>();
    c->ID = 0;
    return c;
}

std::shared_ptr<CombatConfig>& CombatConfig::defaultConfig() {
    static auto config = BuiltIn();
    return config;
}

void CombatConfig::Initialize() {
    if (touchSensitivityRange.x < 0) touchSensitivityRange.x = 0;
    if (touchSensitivityRange.y < 0 || touchSensitivityRange.y <= touchSensitivityRange.x) touchSensitivityRange.y = touchSensitivityRange.x + 50;
    // The default config is the row as mended, whichever reads it first.
    if (ID == 0) defaultConfig() = std::static_pointer_cast<CombatConfig>(Clone());
}

}  // namespace action
