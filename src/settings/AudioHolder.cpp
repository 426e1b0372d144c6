/*
 * Keeps a player's volume, loop and pause state in step with its audio source. The setters skip a
 * value that is already stored, so code that writes to the source directly must leave it matching
 * what the holder remembers.
 */
#include "settings/AudioHolder.h"

#include "engine/scene/GameObject.h"

namespace settings {

std::shared_ptr<AudioHolder> AudioHolder::Create(const std::string& name) {
    auto go = engine::GameObject::Create(name);
    return go->AddComponent<AudioHolder>();
}

void AudioHolder::Awake() {
    id = 0;
    if (auto go = gameObject()) source = go->GetOrAddComponent<engine::AudioSource>();
    if (source) source->volume = m_volume;
}

void AudioHolder::OnDestroy() {
    source.reset();
    id = 0;
    m_loop = false;
    m_isPaused = false;
}

bool AudioHolder::live() const { return !destroyed() && gameObject() != nullptr; }

void AudioHolder::volume(float value) {
    if (value == m_volume) return;
    m_volume = value;
    if (source) source->volume = value;
}

void AudioHolder::loop(bool value) {
    if (value == m_loop) return;
    m_loop = value;
    if (source) source->loop = value;
}

bool AudioHolder::isPlaying() const {
    if (m_isPaused || !source || !source->clip) return false;
    return source->isPlaying();
}

void AudioHolder::isPaused(bool value) {
    value = value && source && source->clip;
    if (value == m_isPaused) return;
    m_isPaused = value;
    if (!source) return;
    if (value) source->Pause();
    else source->UnPause();
}

void AudioHolder::Stop() {
    loop(false);
    // The pause flag must go too: the manager's WaitPlayComplete waits while a holder is paused,
    // so a stopped one would otherwise stay out of the pool.
    isPaused(false);
    if (source) source->Stop();
}

}  // namespace settings
