/*
 * Plays UI sounds by clip name, or by the show and hide lists of an object's sound record.
 * OnEnable and OnDisable go through PlaySound(type), which notes what it played in m_lastPlayed
 * and, through a callback, the playing holder in m_current.
 */
#include "settings/UIAudio.h"

#include "engine/scene/GameObject.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"

namespace settings {

void UIAudioPlays::PlaySound(const std::string& audioName) {
    if (!audioName.empty()) AudioManager::PlaySound(audioName);
}

void UIAudioPlays::PlayVoice(const std::string& audioName) {
    if (!audioName.empty()) AudioManager::PlayVoice(audioName);
}

void UIAudioPlays::PlayMusic(const std::string& audioName) {
    if (!audioName.empty()) AudioManager::PlayMusic(audioName, false, nullptr, {}, true, -1);
}

void UIAudioPlays::PlayMusicMix(const std::string& audioName) {
    if (!audioName.empty()) AudioManager::PlayMusicMix(audioName, -1);
}

void UIAudio::OnEnable() {
    if (m_lastPlayed != SHOW) PlaySound(SHOW);
    // PlaySound has just set this to SHOW. Clearing it leaves the mark to direct calls: a
    // PlaySound(HIDE) made before the object is disabled makes OnDisable skip its own.
    m_lastPlayed = NONE;
}

void UIAudio::OnDisable() {
    // A show sound still playing is cut off before the hide sound.
    if (m_current > 0) AudioManager::Stop(m_current);
    m_current = 0;
    if (m_lastPlayed != HIDE) PlaySound(HIDE);
    m_lastPlayed = NONE;
}

void UIAudio::OnDestroy() {
    m_sound.reset();
    m_current = 0;
}

void UIAudio::PlaySound(int32_t type) {
    auto go = gameObject();
    if (!go || go->tag().empty()) return;
    // The record is cached by element name. A record found by tag alone has another element, so it
    // is looked up again each time.
    if (!m_sound || m_sound->element != go->name()) m_sound = UISoundEffect::GetSound(go->tag(), go->name());
    const auto name = UISoundEffect::GetSound(type == SHOW ? m_sound->onEnable : m_sound->onDisable);
    if (!name) return;
    // The holder may arrive after this component is gone, so the callback keeps a weak reference
    // and does nothing once it has expired.
    AudioManager::PlaySound(*name, false, 0, [self = weak_from_this()](const std::shared_ptr<AudioHolder>& holder) {
        if (auto me = self.lock()) static_cast<UIAudio&>(*me).m_current = holder ? holder->id : 0;
    });
    m_lastPlayed = type;
}

}  // namespace settings
