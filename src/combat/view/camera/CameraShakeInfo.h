#pragma once
// A camera shake of the battle: its intensity, length in milliseconds and the range around the player it reaches.
#include <cstdint>
#include <memory>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace core {
class SceneObject;
}  // namespace core

namespace view {

class CameraShakeInfo : public boot::ConfigItem {
public:
    float intensity = 0;
    int32_t duration = 0;  // ms
    float range = 0;

    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<CameraShakeInfo>(*this); }

    // Shakes the current battle camera on behalf of `source` (intensity, duration in seconds, range as they stand).
    void ShakeFrom(const std::shared_ptr<core::SceneObject>& source) const;

    template <class V>
    void Fields(V& v) {
        v("intensity", intensity);
        v("duration", duration);
        v("range", range);
        ConfigItem::Fields(v);
    }
};

class CameraShakeInfos : public boot::ConfigOf<CameraShakeInfo> {};

}  // namespace view
