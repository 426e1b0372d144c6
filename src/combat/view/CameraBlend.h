#pragma once
// How the combat camera blends into a shot: a preset easing or a custom curve.
#include <memory>

#include "config_xml/ValueKinds.h"
#include "core/EnumNames.h"
#include "engine/math/AnimationCurve.h"

namespace view {

#define CameraBlendType_LIST(X) \
    X(Cut, 0) X(EaseInOut, 1) X(EaseIn, 2) X(EaseOut, 3) X(HardIn, 4) X(HardOut, 5) X(Linear, 6) X(Custom, 7)
CORE_ENUM(CameraBlendType, int32_t, CameraBlendType_LIST)

struct CameraBlend {
    CameraBlendType blendType = CameraBlendType::Cut;
    std::shared_ptr<engine::AnimationCurve> curve;  // may be absent

    // Type Cut without a curve.
    static const CameraBlend& defaultBlend() {
        static const CameraBlend blend{};
        return blend;
    }

    // The preset curve of a type: two keys (0, 0) and (1, 1) with the type's tangents; Cut (and any type outside
    // the presets) is the empty curve, which is 0 everywhere.
    static const engine::AnimationCurve& GetDefaultCurve(CameraBlendType type);
    // The preset, or the own curve for Custom (the Cut curve when it has none).
    const engine::AnimationCurve& validCurve() const;
    // The blend factor at a progress already clamped to 0..1.
    float Evaluate(float progress) const;
    CameraBlend Clone() const { return *this; }

    template <class V>
    void Fields(V& v) {
        v("blendType", blendType);
        v("curve", curve);
    }
};

}  // namespace view
