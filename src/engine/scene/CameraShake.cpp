/*
 * Shake arms a timer and strength that Update uses to jitter the object's local position.
 */
#include "engine/scene/CameraShake.h"

#include "engine/platform/Random.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

namespace engine {

void CameraShake::Shake(float seconds, float intensity) {
    m_remaining = seconds;
    m_intensity = intensity;
}

void CameraShake::Update() {
    auto t = transform();
    if (!t || (m_remaining <= 0 && m_offset == Vector3{})) return;
    // Taking off the last offset first recovers the rest place, so offsets don't accumulate and
    // movement by other code is kept.
    Vector3 rest = t->localPosition() - m_offset;
    m_remaining -= Time::deltaTime();
    if (m_remaining > 0) {
        m_offset =
            Vector3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)} * m_intensity;
    } else {
        m_remaining = 0;
        m_offset = Vector3{};
    }
    t->SetLocalPosition(rest + m_offset);
}

}  // namespace engine
