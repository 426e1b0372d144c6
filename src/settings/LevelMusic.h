#pragma once
// The level's music: the controller on the scene's "audios" node plays the main music; music zones under
// "audios/bgm" each play their own loop while the player's listener is inside their box, sharing the volume with
// the main music by weights (a zone may silence it). A global factor lowers and restores all of it.
//
// Volumes: mixed = the share of the mix; real = mixed x the controller's global volume; on the source, once no
// fade runs, real x SettingsManager::realBgmVolume(). Fades are exponential (in on the way up, out on the way down);
// while one rises the ceiling step holds it under the current target.
//
// Layers: the controller and its zones sit on layer 15, the listener on layer 16; zones only touch the listener.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/Tween.h"

namespace core {
class EventDispatcher;
}

namespace settings {

class AudioBGMTrigger;

class AudioHelper : public engine::Component {
    ENGINE_COMPONENT(AudioHelper)
public:
    AudioHelper() = default;
    AudioHelper(const AudioHelper& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("fadeInVolume", &AudioHelper::fadeInVolume);
        v("fadeInDuration", &AudioHelper::fadeInDuration);
        v("fadeOutVolume", &AudioHelper::fadeOutVolume);
        v("fadeOutDuration", &AudioHelper::fadeOutDuration);
        v("mixWeight", &AudioHelper::mixWeight);
        v("audioName", &AudioHelper::audioName);
    }

    float fadeInVolume = 1.0f;
    float fadeInDuration = 2.5f;
    float fadeOutVolume = 0.0f;
    float fadeOutDuration = 2.5f;
    float mixWeight = 5.0f;
    std::string audioName;  // the main music clip to preload; blank when the source carries it already
    // Called after every change of the global volume; every zone of the level is registered.
    std::vector<std::function<void()>> onGlobalVolumeChanged;

    // Starts the controller once: the main music, its zones, the listeners of the level and of the settings.
    void Initialize(const std::shared_ptr<engine::AudioClip>& clip, core::EventDispatcher* level);
    float globalVolume() const { return m_globalVolume; }
    void globalVolume(float value);
    // At once (duration 0) or tweened; a duration not above 0 takes the fade-out or fade-in duration.
    void SetGlobalVolume(float volume, float tweenDuration = 0.0f);
    float mixedVolume() const { return m_mixedVolume; }
    void mixedVolume(float value);
    float realVolume() const { return m_realVolume; }
    bool muted() const { return m_muted; }
    bool initialized() const { return m_initialized; }
    const std::shared_ptr<engine::AudioSource>& source() const { return m_source; }
    const std::vector<std::shared_ptr<AudioBGMTrigger>>& triggers() const { return m_triggers; }
    const std::vector<std::shared_ptr<AudioBGMTrigger>>& current() const { return m_current; }
    bool fading() const { return m_tweener && m_tweener->IsActive() && !m_tweener->IsComplete(); }

    void MuteOrUnMuteMainBGM(bool mute);
    void UpdateTriggerState(const std::shared_ptr<AudioBGMTrigger>& trigger, bool triggered);
    void UpdateMixVolumes();
    void BuildBgmList();
    void Go();
    void FadeInOut();
    void TweenUpdate();
    void TweenComplete();
    void OnAudioSettingsChanged();
    void UpdateRealVolume();
    void Teardown();

    void OnDestroy() override { Teardown(); }

private:
    void Fade(float to, float duration, engine::Ease ease, bool ceiling, bool complete);

    float m_mixedVolume = 1.0f;
    float m_realVolume = 1.0f;
    std::shared_ptr<engine::AudioSource> m_source;
    float m_globalVolume = 1.0f;
    std::vector<std::shared_ptr<AudioBGMTrigger>> m_triggers;
    std::vector<std::shared_ptr<AudioBGMTrigger>> m_current;
    std::shared_ptr<engine::Tween> m_tweener;
    std::shared_ptr<engine::Tween> m_gTweener;
    bool m_muted = false;
    bool m_initialized = false;
    bool m_destroyed = false;
};

class AudioBGMTrigger : public engine::Component, public engine::TriggerReceiver {
    ENGINE_COMPONENT(AudioBGMTrigger)
public:
    AudioBGMTrigger() = default;
    AudioBGMTrigger(const AudioBGMTrigger& o) : engine::Component(o), engine::TriggerReceiver() {
        engine::CopyOwnFields(*this, o);
    }
    template <class V>
    static void Fields(V& v) {
        v("fadeInVolume", &AudioBGMTrigger::fadeInVolume);
        v("fadeInDuration", &AudioBGMTrigger::fadeInDuration);
        v("fadeOutDuration", &AudioBGMTrigger::fadeOutDuration);
        v("mixWeight", &AudioBGMTrigger::mixWeight);
        v("audioName", &AudioBGMTrigger::audioName);
        v("muteMainBGM", &AudioBGMTrigger::m_muteMainBGM, [](AudioBGMTrigger& t, bool mute) { t.muteMainBGM(mute); });
    }

    float fadeInVolume = 1.0f;
    float fadeInDuration = 2.5f;
    float fadeOutDuration = 2.5f;
    float mixWeight = 10.0f;
    std::string audioName;

    // Sets the zone up: its looping source and its trigger box, the listeners of the level and of the settings.
    void Initialize(const std::shared_ptr<engine::AudioClip>& clip, core::EventDispatcher* level);
    void UpdateState(bool triggered);
    bool triggered() const { return m_triggered; }
    void triggered(bool value) { UpdateState(value); }
    float mixedVolume() const { return m_mixedVolume; }
    void mixedVolume(float value);
    float realVolume() const { return m_realVolume; }
    bool muteMainBGM() const { return m_muteMainBGM; }
    void muteMainBGM(bool value);
    const std::shared_ptr<engine::AudioSource>& source() const { return m_source; }
    std::shared_ptr<AudioHelper> helper() const { return m_helper.lock(); }
    // Once: a second controller is refused with an error line.
    void helper(const std::shared_ptr<AudioHelper>& value);
    bool fading() const { return m_tweener && m_tweener->IsActive() && !m_tweener->IsComplete(); }

    void FadeInOut();
    void TweenUpdate();
    void TweenComplete();
    void OnAudioSettingsChanged();
    void UpdateRealVolume();
    void Teardown();

    void OnTriggerEnter(const std::shared_ptr<engine::Collider>&) override { UpdateState(true); }
    void OnTriggerExit(const std::shared_ptr<engine::Collider>&) override { UpdateState(false); }
    void OnDestroy() override { Teardown(); }

private:
    std::shared_ptr<AudioBGMTrigger> self() { return std::static_pointer_cast<AudioBGMTrigger>(shared_from_this()); }

    float m_mixedVolume = 1.0f;
    float m_realVolume = 1.0f;
    bool m_muteMainBGM = false;
    bool m_triggered = false;
    std::shared_ptr<engine::AudioSource> m_source;
    std::weak_ptr<AudioHelper> m_helper;
    std::shared_ptr<engine::Tween> m_tweener;
    bool m_destroyed = false;
};

// The player's ears: an audio listener with a solid box and a body gravity leaves alone, on layer 16.
class AudioListenerHelper : public engine::Component {
    ENGINE_COMPONENT(AudioListenerHelper)
public:
    AudioListenerHelper() = default;
    AudioListenerHelper(const AudioListenerHelper& o) : engine::Component(o) {}

    const std::shared_ptr<engine::AudioListenerComponent>& listener() const { return m_listener; }
    const std::shared_ptr<engine::BoxCollider>& collider() const { return m_collider; }
    void UpdateParams(const engine::Vector3& center, const engine::Vector3& size);

    void Awake() override;

private:
    std::shared_ptr<engine::AudioListenerComponent> m_listener;
    std::shared_ptr<engine::BoxCollider> m_collider;
};

// Layer 15 (music zones) touches only layer 16 (the listener): a project setting of the physics.
void SetMusicZoneLayers();

}  // namespace settings
