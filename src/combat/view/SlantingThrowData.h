#pragma once
// A parabolic throw of a follow effect.
#include "core/Vector.h"

namespace view {

struct SlantingThrowData {
    double acceleration = 0, strength = 0, velocity = 0;
    core::Vector3_ offset;
    template <class V>
    void Fields(V& v) {
        v("acceleration", acceleration);
        v("strength", strength);
        v("velocity", velocity);
        v("offset", offset);
    }
};

}  // namespace view
