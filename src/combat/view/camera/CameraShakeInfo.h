#pragma once
// A camera shake of the battle: its intensity, length in milliseconds and the range around the player it reaches.
#include <cstdint>
#include <memory>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

#include "engine/scene/CameraShake.h"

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
    // Story steps shake through a camera's shake component: duration / 1000 seconds of game time, intensity x 0.1.
    void ShakeWith(engine::CameraShake& shake) const {
        shake.Shake(static_cast<float>(duration) / 1000.0f, intensity * 0.1f);
    }

    template <class V>
    void Fields(V& v) {
        v("intensity", intensity);
        v("duration", duration);
        v("range", range);
        ConfigItem::Fields(v);
    }
};

class CameraShakeInfos : public boot::ConfigOf<CameraShakeInfo> {};

// The camera shake component of the scenes; nothing of its own.
class _CameraShake : public engine::CameraShake {
    ENGINE_COMPONENT(_CameraShake)
public:
    _CameraShake() = default;
    _CameraShake(const _CameraShake&) = default;
};

}  // namespace view
