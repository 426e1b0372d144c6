#pragma once
// Keyframed curves: data for animations, tweens and blends.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    int tangentMode = 0;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

inline bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent && a.outTangent == b.outTangent &&
           a.tangentMode == b.tangentMode;
}

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts a key in time order; returns its index.
    int AddKey(const Keyframe& key);

    // The value at `t` (clamped to the first and last key): cubic Hermite between keys with
    // their tangents. A curve without keys gives 0; one key gives its value.
    float Evaluate(float t) const;

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

private:
    std::vector<Keyframe> keys_;  // ascending time
};

}  // namespace engine
