#pragma once
// A parabolic throw of a follow effect (a record of the combat presentation, namespace view, kept
// with the move-set records that hold it).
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
