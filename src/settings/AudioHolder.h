#pragma once
// One pooled player of a named clip: a component on a scene object of its own, whose name is the
// clip name it plays. Idle under the audio manager's "pool" node (id of its last use), active
// under "playing" while the manager tracks it by name, id and kind.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace settings {

class AudioHolder : public engine::Component {
    ENGINE_COMPONENT(AudioHolder)
public:
    AudioHolder() = default;
    AudioHolder(const AudioHolder& o) : engine::Component(o) {}

    std::shared_ptr<engine::AudioSource> source;
    int32_t id = 0;
    float globalBgmVolume = -1.0f;  // the level music volume to restore, -1 when it was not lowered

    // A new scene object of that name carrying a holder.
    static std::shared_ptr<AudioHolder> Create(const std::string& name);

    float volume() const { return m_volume; }
    void volume(float value);
    bool loop() const { return m_loop; }
    void loop(bool value);
    bool isPlaying() const;
    bool isPaused() const { return m_isPaused; }
    // A holder without a clip cannot be paused.
    void isPaused(bool value);
    // Loop and pause off, the source stopped; the manager takes the holder back later.
    void Stop();
    // Present, not destroyed, still on its object.
    bool live() const;

    void Awake() override;
    void OnDestroy() override;

private:
    float m_volume = 0;
    bool m_loop = false;
    bool m_isPaused = false;
};

}  // namespace settings
