#pragma once
// The UI's tween components: each animates one property of its object between `from` and `to` with one run of
// the engine's tween facility, and owns when that run starts, pauses, resumes, resets and ends.
//
// Re-activation rules: a one-shot tween is never replayed or reset by re-activation (disabling only pauses);
// a tween with autoStart and without oneShot is killed and reset when its object is deactivated and replays
// forward when it is activated again.
#include <cstdint>
#include <memory>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UIEvent.h"

namespace ui {

class TweenBase : public engine::Component {
public:
    // Raised with the direction of the run (true: towards `to`).
    using OnState = engine::UIEvent<bool>;

    static constexpr int32_t RESET_POSITION = 1, RESET_ROTATION = 2, RESET_SCALE = 4, RESET_SIZE = 8;

    bool autoStart = true;
    bool oneShot = true;
    bool currentAsFrom = false;
    bool ignoreTimeScale = false;
    float delayStart = 0.0f;
    OnState onStart;
    OnState onComplete;
    // Only lets changes of duration and ease act on the run in progress.
    bool loop = false;
    int32_t loopCount = 1;  // -1: endless
    engine::LoopType loopType = engine::LoopType::Restart;
    engine::AnimationCurve curve;

    float duration() const { return m_duration; }
    void duration(float value);
    engine::Ease ease() const { return m_ease; }
    void ease(engine::Ease value);
    float timeScale() const { return m_timeScale; }
    void timeScale(float value);
    // A run handle is held (a completed run still counts until it is replaced or dropped).
    bool playing() const { return m_t != nullptr; }
    virtual int32_t resetType() const { return 0; }
    const std::shared_ptr<engine::Tween>& run() const { return m_t; }
    bool paused() const { return m_paused; }
    bool forward() const { return m_forward; }

    void Tween(bool forward);
    void Play(bool forward) { Tween(forward); }
    void PlayForward() { Tween(true); }
    void PlayReverse() { Tween(false); }
    void ReversePlay(bool reverse) { Tween(!reverse); }
    // Starts a run and completes it at once (target at the end value, onComplete raised), then drops it.
    void PlayComplete(bool forward);
    void ReversePlayComplete(bool reverse) { PlayComplete(!reverse); }
    void Pause();
    void Resum();
    void PauseResum(bool pause);
    void ResumPause(bool resum) { PauseResum(!resum); }
    void TogglePause();
    // Kills the run without completing it; with reset, puts the target back to its start values.
    void Kill(bool reset);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    TweenBase() = default;
    TweenBase(const TweenBase& o);

public:
    template <class V>
    static void Fields(V& v) {
        v("autoStart", &TweenBase::autoStart);
        v("oneShot", &TweenBase::oneShot);
        v("currentAsFrom", &TweenBase::currentAsFrom);
        v("ignoreTimeScale", &TweenBase::ignoreTimeScale);
        v("delayStart", &TweenBase::delayStart);
        v("duration", &TweenBase::m_duration, [](TweenBase& t, float value) { t.duration(value); });
        v("timeScale", &TweenBase::m_timeScale, [](TweenBase& t, float value) { t.timeScale(value); });
        v("loop", &TweenBase::loop);
        v("loopCount", &TweenBase::loopCount);
        v("loopType", &TweenBase::loopType, engine::FieldRange{0, 2});
        v("ease", &TweenBase::m_ease, engine::FieldRange{0, 35},
          [](TweenBase& t, engine::Ease value) { t.ease(value); });
        v("curve", &TweenBase::curve);
    }

protected:
    virtual void SetEase(const std::shared_ptr<engine::Tween>& run);
    virtual std::shared_ptr<engine::Tween> SetTweener(const std::shared_ptr<engine::Tween>& run);
    // Writes the start value to the target and returns a run towards the end value, or none.
    virtual std::shared_ptr<engine::Tween> OnTween() { return nullptr; }
    virtual void OnComplete();
    virtual void OnReset();

    // A run of m_duration seconds calling `set` with the progress, owned by this component.
    std::shared_ptr<engine::Tween> MakeRun(engine::Tween::Setter set);
    // Sets the start value on the target now and returns a run that moves it to the end value.
    template <class Target, class V, class Set>
    std::shared_ptr<engine::Tween> RunOn(const std::shared_ptr<Target>& target, const V& start, const V& end, Set set);

    float m_duration = 1.0f;
    float m_timeScale = 1.0f;
    engine::Ease m_ease = engine::Ease::Linear;
    std::shared_ptr<engine::Tween> m_t;
    std::weak_ptr<engine::RectTransform> m_rc;
    bool m_firstEnable = true;
    bool m_forward = true;
    bool m_paused = false;
    bool m_starting = false;  // inside Tween, before its run exists
    engine::Vector2 m_startPosition;
    engine::Vector2 m_startSize;
    engine::Vector3 m_startRotation;
    engine::Vector3 m_startScale{1.0f, 1.0f, 1.0f};
};

// The value at progress p (beyond 1 for incremental loops).
inline float TweenLerp(float a, float b, float p) { return a + (b - a) * p; }
inline engine::Vector2 TweenLerp(engine::Vector2 a, engine::Vector2 b, float p) {
    return engine::Vector2::LerpUnclamped(a, b, p);
}
inline engine::Vector3 TweenLerp(const engine::Vector3& a, const engine::Vector3& b, float p) {
    return engine::Vector3::LerpUnclamped(a, b, p);
}
inline engine::Color TweenLerp(const engine::Color& a, const engine::Color& b, float p) {
    return {TweenLerp(a.r, b.r, p), TweenLerp(a.g, b.g, p), TweenLerp(a.b, b.b, p), TweenLerp(a.a, b.a, p)};
}

template <class Target, class V, class Set>
std::shared_ptr<engine::Tween> TweenBase::RunOn(const std::shared_ptr<Target>& target, const V& start, const V& end,
                                                Set set) {
    set(*target, start);
    std::weak_ptr<Target> weak = target;
    return MakeRun([weak, start, end, set](float p) {
        if (auto x = weak.lock()) set(*x, TweenLerp(start, end, p));
    });
}

// A component of the tween's object kept in `cache`: looked up again when the kept one is missing or
// destroyed, and added when the object has none and Add is set.
template <bool Add, class T>
std::shared_ptr<T> CachedComponent(std::weak_ptr<T>& cache, const engine::Component& owner);

// Start and end of a run: from the current value when asked, else from `from` forward and `to` backward.
template <class T>
struct TweenEnds {
    T start, end;
    static TweenEnds Of(const T& from, const T& to, const T& current, bool currentAsFrom, bool forward) {
        return {currentAsFrom ? current : (forward ? from : to), forward ? to : from};
    }
};

template <bool Add, class T>
std::shared_ptr<T> CachedComponent(std::weak_ptr<T>& cache, const engine::Component& owner) {
    auto kept = cache.lock();
    if (engine::Live(kept)) return kept;
    auto go = owner.gameObject();
    if (!go) return nullptr;
    if constexpr (Add) kept = go->template GetOrAddComponent<T>();
    else kept = go->template GetComponent<T>();
    cache = kept;
    return kept;
}

}  // namespace ui
