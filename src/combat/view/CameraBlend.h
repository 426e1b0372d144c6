#pragma once
// How the combat camera blends into a shot: a preset easing or a custom curve.
#include <memory>

#include "config_xml/ValueKinds.h"
#include "core/EnumNames.h"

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

    template <class V>
    void Fields(V& v) {
        v("blendType", blendType);
        v("curve", curve);
    }
};

}  // namespace view
