#pragma once
// Least stand-ins for the engine and core value types, used until those land; the XML
// form reads and writes only the members below. Replaced by the real headers on merge.
#include <cmath>
#include <vector>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
};
struct Vector3 {
    float x = 0, y = 0, z = 0;
};
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 0;
};
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
};
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    int tangentMode = 0;
};
class AnimationCurve {
public:
    std::vector<Keyframe> keys;
};

}  // namespace engine

namespace core {

struct Vector2_ {
    double m_x = 0, m_y = 0, m_sqrMagnitude = 0, m_magnitude = 0, m_dx = 0, m_dy = 0;
    Vector2_() = default;
    Vector2_(double x, double y) : m_x(x), m_y(y) {
        m_sqrMagnitude = x * x + y * y;
        m_magnitude = std::sqrt(m_sqrMagnitude);
        if (m_magnitude > 1e-05) { m_dx = x / m_magnitude; m_dy = y / m_magnitude; }
    }
};
struct Vector3_ {
    double m_x = 0, m_y = 0, m_z = 0, m_sqrMagnitude = 0, m_magnitude = 0, m_dx = 0, m_dy = 0, m_dz = 0;
    Vector3_() = default;
    Vector3_(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {
        m_sqrMagnitude = (x * x + y * y) + z * z;
        m_magnitude = std::sqrt(m_sqrMagnitude);
        if (m_magnitude > 1e-05) { m_dx = x / m_magnitude; m_dy = y / m_magnitude; m_dz = z / m_magnitude; }
    }
};
struct Vector4_ {
    double m_x = 0, m_y = 0, m_z = 0, m_w = 0, m_sqrMagnitude = 0, m_magnitude = 0, m_dx = 0, m_dy = 0, m_dz = 0, m_dw = 0;
    Vector4_() = default;
    Vector4_(double x, double y, double z, double w) : m_x(x), m_y(y), m_z(z), m_w(w) {
        m_sqrMagnitude = ((x * x + y * y) + z * z) + w * w;
        m_magnitude = std::sqrt(m_sqrMagnitude);
        if (m_magnitude > 1e-05) {
            m_dx = x / m_magnitude; m_dy = y / m_magnitude; m_dz = z / m_magnitude; m_dw = w / m_magnitude;
        }
    }
};

}  // namespace core
