/*
 * Turns each frame's real length into a raw clock and a capped, scaled one. Advance feeds both and
 * keeps the latest scaled deltas in a window that smoothDeltaTime averages. The scale and cap
 * setters affect later frames only. Current returns the clock last given to SetCurrent, or a
 * static fallback.
 */
#include "engine/time/Clock.h"

#include <cmath>

namespace engine {

namespace {
Clock* g_current = nullptr;

// NaN and infinity become 0 too, since either would stay in the running sums until Reset.
float NonNegative(float v) { return (std::isfinite(v) && v > 0.0f) ? v : 0.0f; }
}  // namespace

void Clock::Advance(float unscaledDelta) {
    const float real = NonNegative(unscaledDelta);
    unscaledDeltaTime_ = real;
    // The cap comes before the scale: with a cap of 0.1 and a scale of 2, a 0.5 s frame adds 0.2
    // to time_ but 0.5 to unscaledTime_.
    const float capped = real > maximumDeltaTime_ ? maximumDeltaTime_ : real;
    deltaTime_ = capped * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += real;
    realtime_ += real;
    ++frameCount_;
    recent_.push_back(deltaTime_);
    while (static_cast<int>(recent_.size()) > smoothingFrames_) recent_.pop_front();
}

void Clock::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = unscaledTime_ = realtime_ = 0.0;
    frameCount_ = 0;
    recent_.clear();
}

float Clock::smoothDeltaTime() const {
    if (smoothOverride_) return *smoothOverride_;
    if (recent_.empty()) return 0.0f;
    double sum = 0.0;
    for (float d : recent_) sum += d;
    return static_cast<float>(sum / static_cast<double>(recent_.size()));
}

void Clock::SetTimeScale(float scale) { timeScale_ = NonNegative(scale); }

void Clock::SetFixedDeltaTime(float step) {
    if (std::isfinite(step) && step > 0.0f) fixedDeltaTime_ = step;
}

void Clock::SetMaximumDeltaTime(float limit) {
    if (std::isfinite(limit) && limit > 0.0f) maximumDeltaTime_ = limit;
}

void Clock::SetSmoothingFrames(int frames) {
    smoothingFrames_ = frames < 1 ? 1 : frames;
    while (static_cast<int>(recent_.size()) > smoothingFrames_) recent_.pop_front();
}

Clock& Clock::Current() {
    static Clock fallback;
    return g_current ? *g_current : fallback;
}

Clock* Clock::SetCurrent(Clock* clock) {
    Clock* previous = g_current;
    // Only the pointer is kept, so the clock must outlive its time as current.
    g_current = clock;
    return previous;
}

}  // namespace engine
