#pragma once
// The frame clock. One clock is current at a time (the engine loop's); `Time` reads it.
//
// Nothing here reads the system clock on its own: whoever drives the frames passes each
// frame's real (unscaled) length to Advance, so tests step time exactly and never sleep.
// The real time since start-up is the sum of those lengths.
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>

namespace engine {

class Clock {
public:
    // Starts a new frame that lasted `unscaledDelta` real seconds (negative counts as 0).
    void Advance(float unscaledDelta);
    // Back to the state before the first frame; keeps the settings (scale, step, smoothing).
    void Reset();

    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const;
    float time() const { return static_cast<float>(time_); }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double timeAsDouble() const { return time_; }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    int64_t frameCount() const { return frameCount_; }

    // 0 freezes scaled time; negative values count as 0.
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float step);

    // When set, a frame longer than this is cut to it for the scaled clock (a stall must not
    // make the scaled world leap); the unscaled delta and the real time keep the true length.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float limit);

    // The smoothed delta is the mean scaled delta of the last `frames` frames (1 = equal to
    // deltaTime, the default). An override, when set, is returned as it is.
    void SetSmoothingFrames(int frames);
    void SetSmoothDeltaOverride(std::optional<float> value) { smoothOverride_ = value; }

    // The target frame rate asked for by the game (recorded; -1 = platform default).
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    static Clock& Current();
    // Makes `clock` the one `Time` reads (nullptr = the built-in default clock); returns the
    // one set before.
    static Clock* SetCurrent(Clock* clock);

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = std::numeric_limits<float>::max();  // no cut unless set
    int smoothingFrames_ = 1;
    std::deque<float> recent_;
    std::optional<float> smoothOverride_;
    int targetFrameRate_ = -1;
};

// Read access to the current clock, as game code uses it.
struct Time {
    static float deltaTime() { return Clock::Current().deltaTime(); }
    static float unscaledDeltaTime() { return Clock::Current().unscaledDeltaTime(); }
    static float smoothDeltaTime() { return Clock::Current().smoothDeltaTime(); }
    static float time() { return Clock::Current().time(); }
    static float unscaledTime() { return Clock::Current().unscaledTime(); }
    static float realtimeSinceStartup() { return Clock::Current().realtimeSinceStartup(); }
    static int64_t frameCount() { return Clock::Current().frameCount(); }
    static float timeScale() { return Clock::Current().timeScale(); }
    static void SetTimeScale(float scale) { Clock::Current().SetTimeScale(scale); }
    static float fixedDeltaTime() { return Clock::Current().fixedDeltaTime(); }
};

}  // namespace engine
