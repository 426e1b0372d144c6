#pragma once
// The one place that plays named clips outside a scene's own music: sound effects, voices and
// short music. A request names a clip, its kind, whether it loops and what to do with one of the
// same name already playing; the clip comes from the manager's cache, the running level's
// preloads or its bundle; it plays on a pooled holder at the player's volume for its kind, and
// the holder goes back to the pool when the clip has finished.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Hook.h"
#include "core/EnumNames.h"
#include "core/Singleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Routine.h"
#include "settings/AudioHolder.h"

namespace engine {
class GameObject;
}

namespace settings {

class ManagerHost;

#define AudioTypes_LIST(X) X(All, -1) X(Sound, 0) X(Voice, 1) X(Music, 2)
CORE_ENUM(AudioTypes, int32_t, AudioTypes_LIST)

// A clip load under way; `clip` is set (or stays none on failure) when it is done.
class AudioClipRequest : public engine::CustomYield {
public:
    bool done = false;
    std::shared_ptr<engine::AudioClip> clip;
    bool KeepWaiting() override { return !done; }
};

// What the manager uses of the level framework, the level music and the asset bundles; unset
// hooks mean no level, no level music and no bundles.
struct AudioHooks {
    // A clip among the running level's preloaded objects.
    static core::Hook<std::shared_ptr<engine::AudioClip>(const std::string&)> preloadedClip;
    // The running level's music volume, none when it has no level music.
    static core::Hook<std::optional<float>()> levelMusicVolume;
    static core::Hook<void(float volume, float duration)> setLevelMusicVolume;
    // Starts loading a clip of that name from a bundle; none when it cannot start.
    static core::Hook<std::shared_ptr<AudioClipRequest>(const std::string& bundle, const std::string& clip)> loadClip;
    // Releases the reference the load took on the bundle.
    static core::Hook<void(const std::string& bundle)> releaseBundle;
};

class AudioManager : public core::SingletonBehaviourOf<AudioManager> {
public:
    static constexpr int32_t ALL = -1, SOUND = 0, VOICE = 1, MUSIC = 2;
    static constexpr int32_t MAX_CACHED_AUDIOS = 50;
    static constexpr int32_t MAX_CACHED_AUDIO_HOLDERS = 100;
    using OnPlay = std::function<void(const std::shared_ptr<AudioHolder>&)>;

    // A manager on a root object "audioManager" kept across scene loads, owned by that object.
    static AudioManager& CreateInScene();

    void Awake() override;
    void OnEngineDestroy() override;

    // Once per run, when the manager exists: the "pool" and "playing" nodes and the settings listener.
    static void Initialize();
    static bool initialized() { return s_initialized; }

    static void PlayAudio(const std::string& audio, AudioTypes type, bool loop = false, int32_t overrideType = 0,
                          OnPlay onPlay = nullptr, const std::string& bundle = {});
    static void PlayAudio(const std::string& audio, bool loop, OnPlay onPlay, const std::string& bundle,
                          AudioTypes type, int32_t overrideType, bool muteBGM, float bgmFadeDuration);
    static void PlaySound(const std::string& audio, bool loop = false, int32_t overrideType = 0,
                          OnPlay onPlay = nullptr, const std::string& bundle = {});
    static void PlayVoice(const std::string& audio, bool loop = false, int32_t overrideType = 0,
                          OnPlay onPlay = nullptr, const std::string& bundle = {});
    static void PlayMusic(const std::string& audio, bool loop = false, OnPlay onPlay = nullptr,
                          const std::string& bundle = {}, bool muteBGM = true, float bgmFadeDuration = -1);
    static void PlayMusicMix(const std::string& audio, float bgmFadeDuration = -1);
    static void PlayMusicMix(const std::string& audio, bool loop, float bgmFadeDuration);
    // A routine for the caller to run: plays the clip on the caller's own source (no holder, no
    // id, no settings volume; untouched by pause, stop and clear).
    static engine::Routine PlayAudio(std::string audio, std::weak_ptr<engine::AudioSource> source,
                                     std::string bundle = {}, int32_t overrideType = 0);

    static bool IsInPlayListOrLoading(std::string_view name);
    static bool IsPlaying(std::string_view name);
    static bool IsPlaying(int32_t id);
    static bool IsPaused(std::string_view name);
    static bool IsPaused(int32_t id);
    static void Pause(std::string_view name);
    static void Pause(int32_t id);
    static void Resum(std::string_view name);
    static void Resum(int32_t id);
    static void PauseAll(AudioTypes type = AudioTypes::All);
    static void ResumAll(AudioTypes type = AudioTypes::All);
    static void Stop(std::string_view name);
    static void Stop(int32_t id);
    static void StopAll(AudioTypes type = AudioTypes::All);
    static void Clear();

    // Inspection.
    const std::shared_ptr<engine::GameObject>& poolNode() const { return m_pool; }
    const std::shared_ptr<engine::GameObject>& playingNode() const { return m_playing; }
    const std::vector<std::shared_ptr<AudioHolder>>& playList() const { return m_playList; }
    const std::vector<std::shared_ptr<AudioHolder>>& TypeList(int32_t type) const;
    size_t pooledCount() const { return m_cachedAudioSources.size(); }
    const std::vector<std::shared_ptr<engine::AudioClip>>& cachedClips() const { return m_cachedAudioClips; }
    const std::vector<std::string>& loading() const { return m_loading; }
    int32_t lastId() const { return m_cachedID; }

    std::shared_ptr<AudioHolder> CreateAudioHolder(const std::string& name,
                                                   const std::shared_ptr<engine::AudioClip>& clip, bool play,
                                                   int32_t type);
    void OnAudioSettingsChanged();

    void _Clear();
    bool _IsPlaying(std::string_view name) const;
    bool _IsPlaying(int32_t id) const;
    bool _IsPaused(std::string_view name) const;
    bool _IsPaused(int32_t id) const;
    void _Pause(std::string_view name);
    void _Pause(int32_t id);
    void _Resum(std::string_view name);
    void _Resum(int32_t id);
    void _Stop(std::string_view name);
    void _Stop(int32_t id);
    void _PauseAll(int32_t type);
    void _ResumAll(int32_t type);
    void _StopAll(int32_t type);

    // Manager, flags and hooks back to their start (tests only).
    static void Reset();

private:
    void _PlayAudio(const std::string& audio, int32_t type, bool loop, OnPlay onPlay, const std::string& bundle,
                    int32_t overrideType, bool muteBGM, float bgmFadeDuration);
    void OnClipLoaded(const std::string& audio, int32_t type, bool loop, const OnPlay& onPlay,
                      const std::string& bundle, int32_t overrideType, bool muteBGM, float bgmFadeDuration,
                      const std::shared_ptr<engine::AudioClip>& clip);
    engine::Routine _PlayAudio(std::string audio, std::weak_ptr<engine::AudioSource> source, std::string bundle,
                               int32_t overrideType);
    engine::Routine _LoadAudioClip(std::string bundle, std::string audio,
                                   std::function<void(const std::shared_ptr<engine::AudioClip>&)> onLoad);
    engine::Routine WaitPlayComplete(std::shared_ptr<AudioHolder> holder, int32_t type, float bgmFadeDuration);
    std::shared_ptr<engine::AudioClip> FindCachedClip(const std::string& name) const;
    void AddRemoveTypeList(const std::shared_ptr<AudioHolder>& holder, int32_t type, bool add);
    std::vector<std::shared_ptr<AudioHolder>>& ListOf(int32_t type);
    // Overwrite rule 2: true when a holder of the name plays or was resumed (the request ends).
    bool KeepExisting(std::string_view name);
    bool activeAndEnabled() const;
    std::shared_ptr<ManagerHost> host() const { return m_host.lock(); }

    static inline bool s_initialized = false;

    std::shared_ptr<engine::GameObject> m_pool;
    std::shared_ptr<engine::GameObject> m_playing;
    std::deque<std::shared_ptr<AudioHolder>> m_cachedAudioSources;
    int32_t m_cachedID = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> m_cachedAudioClips;
    std::vector<std::shared_ptr<AudioHolder>> m_playList;
    std::vector<std::shared_ptr<AudioHolder>> m_musics, m_voices, m_sounds;
    std::unordered_map<int32_t, std::shared_ptr<AudioHolder>> m_hashList;
    std::vector<std::string> m_loading;
    std::weak_ptr<ManagerHost> m_host;
    bool m_listening = false;
    // Pieces that lowered the level music now (those Clear dropped count until their routines
    // end), the volume to give back when the last ends, and a counter raised by every Clear so
    // that routines of dropped holders leave the emptied lists alone.
    int32_t m_duckCount = 0;
    float m_duckVolume = 0;
    uint32_t m_clearCount = 0;
};

}  // namespace settings
