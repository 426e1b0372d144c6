#pragma once
// One step of a critically damped spring towards a target (the smoothing of the list's elastic return and of the
// model turner's inertia): smoothTime seconds of smoothing, the speed kept in `velocity`, no speed limit, and a
// step that would pass the target ends on it at rest.
#include <algorithm>

namespace ui {

inline float SpringStep(float current, float target, float& velocity, float smoothTime, float dt) {
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / s, x = omega * dt;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float m = (velocity + omega * change) * dt;
    velocity = (velocity - omega * m) * e;
    float next = target + (change + m) * e;
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        velocity = 0.0f;
    }
    return next;
}

}  // namespace ui
