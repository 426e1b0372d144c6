#pragma once
// Sounds of UI objects. `UIAudio` plays its object's show and hide sounds (the `onEnable` and
// `onDisable` lists of the object's `UISoundEffect`) when the object is enabled and disabled;
// both components offer play-by-name operations that controls and animations call with a clip
// name set in the scene.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/scene/Component.h"

namespace settings {

class UISoundEffect;

// Play-by-name operations; an empty name plays nothing.
struct UIAudioPlays {
    static void PlaySound(const std::string& audioName);
    static void PlayVoice(const std::string& audioName);
    // Lowers the level music while it plays, with the level music's own fades.
    static void PlayMusic(const std::string& audioName);
    static void PlayMusicMix(const std::string& audioName);
};

class UIAudio : public engine::Component {
    ENGINE_COMPONENT(UIAudio)
public:
    static constexpr int32_t NONE = -1, SHOW = 0, HIDE = 1;

    UIAudio() = default;
    UIAudio(const UIAudio& o) : engine::Component(o) {}

    // The show sound (type 0) or the hide sound (any other type) of the object's record, always
    // on the sound channel.
    void PlaySound(int32_t type);
    void PlaySound(const std::string& audioName) { UIAudioPlays::PlaySound(audioName); }
    void PlayVoice(const std::string& audioName) { UIAudioPlays::PlayVoice(audioName); }
    void PlayMusic(const std::string& audioName) { UIAudioPlays::PlayMusic(audioName); }
    void PlayMusicMix(const std::string& audioName) { UIAudioPlays::PlayMusicMix(audioName); }

    int32_t lastPlayed() const { return m_lastPlayed; }
    int32_t current() const { return m_current; }
    const std::shared_ptr<UISoundEffect>& sound() const { return m_sound; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<UISoundEffect> m_sound;
    // What a control or an animation played directly since the last enable or disable, so
    // that enabling or disabling does not play it twice.
    int32_t m_lastPlayed = NONE;
    int32_t m_current = 0;  // holder of the last sound started here; 0 none
};

class UIAudioSimple : public engine::Component {
    ENGINE_COMPONENT(UIAudioSimple)
public:
    UIAudioSimple() = default;
    UIAudioSimple(const UIAudioSimple&) = default;

    void PlaySound(const std::string& audioName) { UIAudioPlays::PlaySound(audioName); }
    void PlayVoice(const std::string& audioName) { UIAudioPlays::PlayVoice(audioName); }
    void PlayMusic(const std::string& audioName) { UIAudioPlays::PlayMusic(audioName); }
    void PlayMusicMix(const std::string& audioName) { UIAudioPlays::PlayMusicMix(audioName); }
};

}  // namespace settings
