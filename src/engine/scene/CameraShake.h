#pragma once
// The platform's camera shake: for a time on game time, the object it sits on is moved off its rest place by a
// random offset of the asked strength each frame, then put back. The offset of the last frame is kept.
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {

class CameraShake : public Component {
    ENGINE_COMPONENT(CameraShake)
public:
    CameraShake() = default;
    CameraShake(const CameraShake&) = default;

    // Shakes for `seconds` with offsets up to `intensity`; a new call replaces a running shake.
    void Shake(float seconds, float intensity);
    float remaining() const { return m_remaining; }
    float intensity() const { return m_intensity; }
    const Vector3& offset() const { return m_offset; }

protected:
    void Update() override;

private:
    float m_remaining = 0, m_intensity = 0;
    Vector3 m_offset;
};

}  // namespace engine
