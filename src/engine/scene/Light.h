#pragma once
// Light records: what a scene's lights are (kind, colour, intensity, shadows). Nothing is lit; the record is what a
// level reads (its first directional light) and what a test checks.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    enum class Type { Spot, Directional, Point, Area };
    enum class Shadows { None, Hard, Soft };

    Light() = default;
    Light(const Light&) = default;
    template <class V>
    static void Fields(V& v) {
        v("type", &Light::type, FieldRange{0, 3});
        v("color", &Light::color);
        v("intensity", &Light::intensity);
        v("range", &Light::range);
        v("spotAngle", &Light::spotAngle);
        v("shadows", &Light::shadows, FieldRange{0, 2});
        v("shadowStrength", &Light::shadowStrength);
        v("cullingMask", &Light::cullingMask);
    }

    Type type = Type::Directional;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f;
    Shadows shadows = Shadows::None;
    float shadowStrength = 1.0f;
    int32_t cullingMask = -1;
};

}  // namespace engine
