#pragma once
// Value runs over time: a run calls its setter with the eased progress (0 at the start value, 1 at the end
// value) each frame until it completes, with a delay, loops, a speed factor, scaled or unscaled time, pause,
// play, kill and complete. Runs advance in the frame's tween phase (InstallTweens); tests can also step them.
//
// The setter turns progress into a value (start + (end - start) * p); incremental loops pass progress beyond 1
// (loop n runs from n to n + 1), yoyo loops run odd loops backwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/scene/Object.h"

namespace engine {

class Engine;

// The stored numbers of the standard ease list.
enum class Ease : int32_t {
    Unset = 0,
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

enum class LoopType : int32_t { Restart = 0, Yoyo = 1, Incremental = 2 };

// Eased progress of t in 0..1; unknown kinds and Unset ease linearly.
float EaseValue(Ease ease, float t);

class Tween {
public:
    using Setter = std::function<void(float progress)>;

    // A run of `duration` seconds that starts advancing at the next tween phase. When `owner` is given, the run
    // kills itself (without completing) once the owner is no longer live.
    static std::shared_ptr<Tween> To(float duration, Setter setter, std::weak_ptr<const Object> owner = {});

    // Settings (chainable).
    Tween& SetEase(Ease ease);
    // Eases along the curve, read over its own time span; a curve without keys eases linearly.
    Tween& SetEase(const AnimationCurve& curve);
    // count -1 loops for ever; 0 counts as 1.
    Tween& SetLoops(int32_t count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& SetSpeed(float timeScale);
    Tween& OnComplete(std::function<void()> callback);

    float duration() const { return duration_; }
    float speed() const { return speed_; }
    int32_t loops() const { return loops_; }
    bool ignoreTimeScale() const { return unscaled_; }
    // Not killed.
    bool IsActive() const { return !killed_; }
    // Active, not paused and not complete.
    bool IsPlaying() const { return !killed_ && !paused_ && !complete_; }
    bool IsComplete() const { return complete_; }
    bool IsPaused() const { return paused_; }

    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    void TogglePause() { paused_ = !paused_; }
    // Jumps to the end value and runs the completion (a run that loops for ever takes the end of its first loop).
    void Complete();
    // Stops the run for good; with `complete` it first completes when it has not yet.
    void Kill(bool complete = false);

    // Advances every active run; the tween phase calls it with the frame's scaled and unscaled time.
    static void StepAll(float scaledDelta, float unscaledDelta);
    static void KillAll();
    static int activeCount();

private:
    Tween() = default;
    void Step(float scaledDelta, float unscaledDelta);
    void ApplyAt(float elapsed);
    float Eased(float t) const;
    bool OwnerGone() const;

    float duration_ = 0.0f;
    Setter setter_;
    std::weak_ptr<const Object> owner_;
    bool hasOwner_ = false;
    Ease ease_ = Ease::Linear;
    std::optional<AnimationCurve> curve_;
    int32_t loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0.0f;
    bool unscaled_ = false;
    float speed_ = 1.0f;
    std::function<void()> onComplete_;

    float waited_ = 0.0f;
    float elapsed_ = 0.0f;
    bool paused_ = false;
    bool complete_ = false;
    bool killed_ = false;
};

// Plugs the tween step into an engine's tween phase (once per engine; InstallPlatformHooks does it).
void InstallTweens(Engine& engine);

}  // namespace engine
