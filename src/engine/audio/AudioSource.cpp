/*
 * Keeps the play state of a source and moves its position on each Update until the clip ends,
 * loops or is taken away.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/time/Clock.h"

namespace engine {

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.0f;
    // Counts calls that start a clip; a loop starting over does not add to it.
    ++playCount_;
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
    if (!playing_ || paused_) return;
    if (!clip) {
        Stop();
        return;
    }
    time_ += Time::unscaledDeltaTime();
    if (time_ < clip->length) return;
    if (loop && clip->length > 0.0f) {
        // Keeps the overshoot: a 0.5-second clip at 1.25 goes on at 0.25. A zero length never gets
        // here, as fmod would give NaN.
        time_ = std::fmod(time_, clip->length);
    } else {
        Stop();
    }
}

namespace {
float& MasterVolume() {
    static float volume = 1.0f;
    return volume;
}
}  // namespace

float AudioListener::volume() { return MasterVolume(); }
void AudioListener::SetVolume(float volume) { MasterVolume() = volume; }

}  // namespace engine
