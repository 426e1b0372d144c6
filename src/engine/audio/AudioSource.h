#pragma once
// Audio records: sources that play clips and the listener's master volume. Nothing is heard; a
// source keeps what a player would hear (which clip, whether it plays, its volume and loop), and
// its play position advances with the frame clock's real (unscaled) time, as a device's audio
// does: a paused or slowed game neither stops nor stretches a sound.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {

class AudioSource;
class TemplateFields;
// A clip of a loaded bundle, written "bundle/clip"; one not found leaves the source without a clip.
void ReadAudioSourceClip(AudioSource& source, TemplateFields& fields, const std::string& name);

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = default;
    template <class V>
    static void Fields(V& v) {
        v("clip", &AudioSource::clip, ReadWith(&ReadAudioSourceClip));
        v("volume", &AudioSource::volume);
        v("loop", &AudioSource::loop);
        v("playOnAwake", &AudioSource::playOnAwake);
        v("spatialBlend", &AudioSource::spatialBlend);
        v("minDistance", &AudioSource::minDistance);
        v("maxDistance", &AudioSource::maxDistance);
    }

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float spatialBlend = 0.0f;  // 0 plain two-dimensional, 1 fully positioned
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // From the start of the clip; nothing without a clip.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    float time() const { return time_; }
    int playCount() const { return playCount_; }

    void Awake() override;
    void Update() override;

private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    int playCount_ = 0;
};

// The object that hears: the one the player's ears are on.
class AudioListenerComponent : public Component {
    ENGINE_COMPONENT(AudioListenerComponent)
public:
    AudioListenerComponent() = default;
    AudioListenerComponent(const AudioListenerComponent&) = default;
};

// The listener's master volume (0..1) over everything heard.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
