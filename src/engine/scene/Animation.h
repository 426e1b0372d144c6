#pragma once
// The legacy clip player: one clip on an object (a camera move, a prop's swing), played from its start on the
// scaled frame time. Headless nothing is sampled; the player keeps the clip's time and, at its end, stops (or
// starts over when the clip loops) and records the end, so callers and tests can wait for it.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/FrameSteps.h"

namespace engine {

// A clip: its name and length in seconds.
struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
};

class Animation;
class TemplateFields;
// A clip written as its name ("clip"), "length" and "loop" flag.
void ReadAnimationClip(Animation& animation, TemplateFields& fields, const std::string& name);

class Animation : public Component, public FrameStepped {
    ENGINE_COMPONENT(Animation)
public:
    Animation() = default;
    Animation(const Animation&) = default;
    template <class V>
    static void Fields(V& v) {
        v("playAutomatically", &Animation::playAutomatically);
        v("speed", &Animation::speed);
        v("clip", &Animation::clip, ReadWith(&ReadAnimationClip));
    }

    std::shared_ptr<const AnimationClip> clip;
    bool playAutomatically = true;
    float speed = 1.0f;
    // Told at each end of the clip (each pass of a looping one).
    std::function<void(const AnimationClip&)> onEnd;

    // Starts the clip from 0; false without a clip.
    bool Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // Seconds into the current pass.
    float time() const { return time_; }
    int playCount() const { return playCount_; }
    int endCount() const { return endCount_; }

    void FrameStep(float scaledDelta, float unscaledDelta) override;

protected:
    void Awake() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
    int endCount_ = 0;
};

}  // namespace engine
