/*
 * Runs timed progress for setters from one process-wide list. To adds a run to the list, and
 * StepAll advances the listed runs and then drops those killed or complete. Within a run, Step
 * turns frame time into elapsed time, ApplyAt turns that into a loop index and a position in the
 * loop, and Eased bends the position before the setter gets it.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// The list holds strong references, so a run goes on even if its caller drops the returned
// pointer.
std::vector<std::shared_ptr<Tween>>& Active() {
    static std::vector<std::shared_ptr<Tween>> list;
    return list;
}

// Four parabola pieces that meet at height 1: at t = 1/d the first gives n / (d * d) = 1, and the
// second starts there with 0.25 + 0.75.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The ends are returned exactly, because the formula leaves about -0.0005 at 0.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return -std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.075f) * (2.0f * kPi) / 0.3f);
}

float OutElastic(float t) {
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - 0.075f) * (2.0f * kPi) / 0.3f) + 1.0f;
}

// In, out and in-out forms of one in-curve.
template <class F>
float Form(int form, float t, F in) {
    // Out is the in-curve turned about the middle; in-out plays the in-curve at half size, then
    // its mirror. For x * x, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    switch (form) {
        case 0: return in(t);
        case 1: return 1.0f - in(1.0f - t);
        default: return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
    }
}

}  // namespace

float EaseValue(Ease ease, float t) {
    const int e = static_cast<int>(ease);
    if (e < 2 || e > 35) return t;
    if (e >= 32) {
        // A single flash: the flash kinds follow the linear and quadratic curves.
        if (e == 32) return t;
        return Form(e - 33, t, [](float x) { return x * x; });
    }
    // Kinds 2 to 31 come in triples of in, out and in-out, so the enum's order matters here.
    // InOutCubic is 10: family 2, form 2.
    const int family = (e - 2) / 3, form = (e - 2) % 3;
    switch (family) {
        case 0: return Form(form, t, [](float x) { return 1.0f - std::cos(x * kPi * 0.5f); });
        case 1: return Form(form, t, [](float x) { return x * x; });
        case 2: return Form(form, t, [](float x) { return x * x * x; });
        case 3: return Form(form, t, [](float x) { return x * x * x * x; });
        case 4: return Form(form, t, [](float x) { return x * x * x * x * x; });
        case 5: return Form(form, t, [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (x - 1.0f)); });
        case 6: return Form(form, t, [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); });
        case 7:
            if (form == 0) return InElastic(t);
            if (form == 1) return OutElastic(t);
            return t < 0.5f ? InElastic(2.0f * t) * 0.5f : OutElastic(2.0f * t - 1.0f) * 0.5f + 0.5f;
        case 8: return Form(form, t, [](float x) { return x * x * ((kBack + 1.0f) * x - kBack); });
        default: return Form(form, t, [](float x) { return 1.0f - OutBounce(1.0f - x); });
    }
}

std::shared_ptr<Tween> Tween::To(float duration, Setter setter, std::weak_ptr<const Object> owner) {
    std::shared_ptr<Tween> t(new Tween());
    t->duration_ = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    t->setter_ = std::move(setter);
    // Read before the move below, which empties the argument.
    t->hasOwner_ = !owner.expired();
    t->owner_ = std::move(owner);
    Active().push_back(t);
    return t;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    // Eased prefers a curve over an ease kind, so the curve must go for the new kind to take
    // effect.
    curve_.reset();
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    curve_ = curve;
    return *this;
}

Tween& Tween::SetLoops(int32_t count, LoopType type) {
    // The stored count is -1 or at least 1, never 0; other code tests loops_ > 0 for a run that
    // ends.
    loops_ = count < 0 ? -1 : std::max(1, count);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    delay_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    unscaled_ = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetSpeed(float timeScale) {
    // A speed of 0 holds the run still, its delay included, without marking it paused.
    speed_ = std::isfinite(timeScale) ? std::max(0.0f, timeScale) : 1.0f;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

float Tween::Eased(float t) const {
    if (!curve_) return EaseValue(ease_, t);
    const auto& keys = curve_->keys();
    if (keys.empty()) return t;
    const float t0 = keys.front().time, t1 = keys.back().time;
    // Stretches 0..1 over the curve's own key times: with keys from 2 to 4, t = 0.25 reads the
    // curve at 2.5.
    return curve_->Evaluate(t0 + (t1 - t0) * t);
}

void Tween::ApplyAt(float elapsed) {
    if (!setter_) return;
    // Handled apart to avoid dividing by zero: the setter gets the final value directly. A yoyo of
    // two loops ends on a backward loop and so at Eased(0), and three incremental loops give 3.
    if (duration_ <= 0.0f) {
        const float last = loops_ < 0 ? 0.0f : static_cast<float>(loops_ - 1);
        if (loopType_ == LoopType::Incremental) setter_(last + 1.0f);
        else setter_(loopType_ == LoopType::Yoyo && static_cast<int64_t>(last) % 2 == 1 ? Eased(0.0f) : Eased(1.0f));
        return;
    }
    // With a duration of 2 and 5 seconds elapsed, the index is 2 and t is 0.5.
    float index = std::floor(elapsed / duration_);
    float t = (elapsed - index * duration_) / duration_;
    const bool finite = loops_ > 0;
    // At the exact end the division lands on the start of a loop past the last one. Three loops of
    // 2 seconds at elapsed 6 give index 3 and t 0, which becomes index 2 and t 1.
    if (finite && index >= static_cast<float>(loops_)) {
        index = static_cast<float>(loops_ - 1);
        t = 1.0f;
    }
    if (t > 1.0f) t = 1.0f;
    switch (loopType_) {
        case LoopType::Restart: setter_(Eased(t)); break;
        case LoopType::Yoyo: setter_(Eased(std::fmod(index, 2.0f) == 1.0f ? 1.0f - t : t)); break;
        case LoopType::Incremental: setter_(index + Eased(t)); break;
    }
}

bool Tween::OwnerGone() const {
    if (!hasOwner_) return false;
    auto o = owner_.lock();
    // An object marked destroyed counts as gone even while something still holds a reference to
    // it.
    return !o || o->destroyed();
}

void Tween::Complete() {
    if (killed_ || complete_) return;
    if (OwnerGone()) {
        killed_ = true;
        return;
    }
    // Set before the setter and callback run, so a call to Complete from inside them returns at
    // once.
    complete_ = true;
    const float total = duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
    elapsed_ = total;
    ApplyAt(total);
    if (onComplete_) onComplete_();
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // Must come before killed_ is set, since Complete does nothing on a killed run.
    if (complete) Complete();
    killed_ = true;
}

void Tween::Step(float scaledDelta, float unscaledDelta) {
    if (!IsPlaying()) return;
    if (OwnerGone()) {
        killed_ = true;
        return;
    }
    float dt = (unscaled_ ? unscaledDelta : scaledDelta) * speed_;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
    if (!(dt >= 0.0f)) dt = 0.0f;
    if (waited_ < delay_) {
        waited_ += dt;
        if (waited_ < delay_) return;
        // Time left over from the delay goes to the run: with a delay of 0.5, 0.45 waited and a
        // step of 0.1, the run advances by 0.05.
        dt = waited_ - delay_;
        waited_ = delay_;
    }
    elapsed_ += dt;
    const bool finite = loops_ > 0;
    const float total = duration_ * static_cast<float>(loops_);
    if (finite && elapsed_ >= total) {
        Complete();
        return;
    }
    ApplyAt(elapsed_);
}

void Tween::StepAll(float scaledDelta, float unscaledDelta) {
    // Setters and callbacks may start new runs, which would grow the list under the loop. Stepping
    // a copy avoids that, and new runs get their first step on the next call.
    const auto snapshot = Active();
    for (const auto& t : snapshot) t->Step(scaledDelta, unscaledDelta);
    auto& list = Active();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->complete_; }),
               list.end());
}

void Tween::KillAll() {
    auto list = std::move(Active());
    Active().clear();
    // The flag also stops runs that a StepAll in progress still holds in its snapshot.
    for (const auto& t : list) t->killed_ = true;
}

int Tween::activeCount() {
    return static_cast<int>(std::count_if(Active().begin(), Active().end(), [](const std::shared_ptr<Tween>& t) {
        // A completed run stays listed until StepAll sweeps it, so it is left out of the count
        // here.
        return t->IsActive() && !t->complete_;
    }));
}

void InstallTweens(Engine& engine) {
    engine.AddHook(FramePhase::Tweens,
                   [&engine] { Tween::StepAll(engine.clock().deltaTime(), engine.clock().unscaledDeltaTime()); });
}

}  // namespace engine
