/*
 * Plays clips by name on reusable holders. A request puts its name in m_loading, a routine on the
 * host finds or loads the clip, and OnClipLoaded goes on if the name is still there: it sets up a
 * holder, files it in the play list, under its kind and by id, and starts WaitPlayComplete. That
 * routine later takes the holder out of those lists and pools or destroys it, while Clear empties
 * them at once. Stopping therefore changes the holder and not the lists. Initialize must run after
 * CreateInScene and before the first request.
 */
#include "settings/AudioManager.h"

#include <algorithm>
#include <climits>

#include "core/EventManager.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "settings/ManagerHost.h"
#include "settings/SettingsManager.h"

namespace settings {

core::Hook<std::shared_ptr<engine::AudioClip>(const std::string&)> AudioHooks::preloadedClip{
    "AudioHooks::preloadedClip"};
core::Hook<std::optional<float>()> AudioHooks::levelMusicVolume{"AudioHooks::levelMusicVolume"};
core::Hook<void(float volume, float duration)> AudioHooks::setLevelMusicVolume{"AudioHooks::setLevelMusicVolume"};
core::Hook<std::shared_ptr<AudioClipRequest>(const std::string& bundle, const std::string& clip)> AudioHooks::loadClip{
    "AudioHooks::loadClip"};
core::Hook<void(const std::string& bundle)> AudioHooks::releaseBundle{"AudioHooks::releaseBundle"};
namespace {

// The name is that of the holder's scene object, which CreateAudioHolder sets to the clip name, so
// a reused holder answers to its new clip.
bool NameIs(const std::shared_ptr<AudioHolder>& h, std::string_view name) { return h && h->name() == name; }

template <class List>
void EraseOne(List& list, const std::shared_ptr<AudioHolder>& holder) {
    auto it = std::find(list.begin(), list.end(), holder);
    if (it != list.end()) list.erase(it);
}

}  // namespace

// --- Lifecycle ---

AudioManager& AudioManager::CreateInScene() {
    auto h = ManagerHost::Create("audioManager");
    auto manager = std::make_shared<AudioManager>();
    manager->m_host = h;
    // The host owns the manager and the manager keeps a weak pointer back, so the two do not hold
    // each other alive. It also lets the hook below use a plain pointer.
    h->owned = manager;
    AudioManager* raw = manager.get();
    h->onDestroy = [raw] { raw->OnEngineDestroy(); };
    manager->Awake();
    return *manager;
}

void AudioManager::Awake() { SingletonBehaviourOf<AudioManager>::Awake(); }

void AudioManager::OnEngineDestroy() {
    // Reset comes here directly and then destroys the host, whose hook leads here again; the flag
    // keeps the listener from being removed twice.
    if (m_listening)
        core::EventManager::RemoveEventListener(SettingsManager::kAudioSettingsUpdate,
                                                core::Handler(this, &AudioManager::OnAudioSettingsChanged));
    m_listening = false;
    SingletonBehaviourOf<AudioManager>::OnEngineDestroy();
}

void AudioManager::Reset() {
    if (auto* m = instance()) {
        auto h = m->m_host.lock();
        m->OnEngineDestroy();
        if (h)
            if (auto go = h->gameObject()) engine::DestroyImmediate(go);
    }
    s_initialized = false;
}

void AudioManager::Initialize() {
    auto* m = instance();
    if (!m || s_initialized) return;
    auto h = m->host();
    if (!h || !h->gameObject()) return;
    // Set after the checks above, so a call made before the host exists changes nothing and can be
    // repeated. Once set, later calls return until Reset clears it.
    s_initialized = true;
    m->m_pool = engine::GameObject::CreateChild(h->gameObject(), "pool");
    m->m_playing = engine::GameObject::CreateChild(h->gameObject(), "playing");
    core::EventManager::AddEventListener(SettingsManager::kAudioSettingsUpdate, m,
                                         &AudioManager::OnAudioSettingsChanged);
    m->m_listening = true;
}

bool AudioManager::activeAndEnabled() const {
    auto h = host();
    // The two nodes are made by Initialize, so a play request before that ends without a sound or
    // a log line.
    return h && h->isActiveAndEnabled() && m_pool && m_playing;
}

// --- Holders ---

std::vector<std::shared_ptr<AudioHolder>>& AudioManager::ListOf(int32_t type) {
    if (type == VOICE) return m_voices;
    if (type == SOUND) return m_sounds;
    // Whatever is neither voice nor sound lands here, -1 included: a clip played as All is filed
    // with the music, and OnClipLoaded gives it the music volume to match.
    return m_musics;
}

const std::vector<std::shared_ptr<AudioHolder>>& AudioManager::TypeList(int32_t type) const {
    if (type == ALL) return m_playList;
    return const_cast<AudioManager*>(this)->ListOf(type);
}

void AudioManager::AddRemoveTypeList(const std::shared_ptr<AudioHolder>& holder, int32_t type, bool add) {
    auto& list = ListOf(type);
    if (add) list.push_back(holder);
    else EraseOne(list, holder);
}

std::shared_ptr<AudioHolder> AudioManager::CreateAudioHolder(const std::string& name,
                                                             const std::shared_ptr<engine::AudioClip>& clip, bool play,
                                                             int32_t type) {
    std::shared_ptr<AudioHolder> holder;
    while (!m_cachedAudioSources.empty() && !holder) {
        auto next = m_cachedAudioSources.front();
        m_cachedAudioSources.pop_front();
        if (next && next->live()) holder = next;
    }
    if (!holder) holder = AudioHolder::Create(name);
    // Ids start at 1 and go from INT32_MAX back to 1, so 0 is not handed out. A reused holder gets
    // a new id, so an id kept from its earlier clip no longer reaches it.
    m_cachedID = m_cachedID == INT32_MAX ? 1 : m_cachedID + 1;
    holder->id = m_cachedID;
    auto go = holder->gameObject();
    if (!holder->source) holder->source = go->GetOrAddComponent<engine::AudioSource>();
    auto& source = *holder->source;
    source.playOnAwake = false;
    source.SetEnabled(true);
    holder->SetEnabled(true);
    go->SetName(name);
    go->SetParent(m_playing, false);
    source.spatialBlend = 0.0f;
    source.loop = false;
    source.clip = clip;
    // The holder's setter ignores a value equal to the stored one, so the source has to start from
    // the stored volume; otherwise a later call with that same number would leave the source as it
    // was.
    source.volume = holder->volume();
    if (play) source.Play();
    m_playList.push_back(holder);
    m_hashList[holder->id] = holder;
    AddRemoveTypeList(holder, type, true);
    return holder;
}

engine::Routine AudioManager::WaitPlayComplete(std::shared_ptr<AudioHolder> holder, int32_t type,
                                               float bgmFadeDuration) {
    // Noted before the wait, so a Clear during it shows as a difference: with 3 here and 4
    // afterwards the lists were emptied and the removal below is skipped.
    const uint32_t clears = m_clearCount;
    // The predicate holds a plain pointer: the routine's own copy keeps the holder alive.
    co_await engine::WaitUntil([h = holder.get()] { return !h->live() || (!h->isPlaying() && !h->isPaused()); });
    // Also a piece that Clear dropped: the last piece to end gives the music back on the level then current.
    if (holder->globalBgmVolume >= 0 && m_duckCount > 0 && --m_duckCount == 0) {
        // The optional is tested, not the number in it, so a level whose music stands at 0 counts
        // as present. Without a level nothing is restored.
        if (AudioHooks::levelMusicVolume && AudioHooks::levelMusicVolume() && AudioHooks::setLevelMusicVolume)
            AudioHooks::setLevelMusicVolume(m_duckVolume, bgmFadeDuration);
    }
    if (clears == m_clearCount) {
        EraseOne(m_playList, holder);
        if (auto it = m_hashList.find(holder->id); it != m_hashList.end() && it->second == holder) m_hashList.erase(it);
        AddRemoveTypeList(holder, type, false);
    }
    if (!holder->live()) co_return;
    if (holder->source) holder->source->clip.reset();
    auto go = holder->gameObject();
    // Tested before the push, so the pool stops at 100: with 99 waiting this holder becomes the
    // hundredth, with 100 its object is destroyed instead.
    if (static_cast<int32_t>(m_cachedAudioSources.size()) >= MAX_CACHED_AUDIO_HOLDERS || !m_pool) {
        engine::DestroyImmediate(go);
        co_return;
    }
    if (holder->source) holder->source->Stop();
    go->SetParent(m_pool, false);
    holder->SetEnabled(false);
    m_cachedAudioSources.push_back(holder);
}

void AudioManager::OnAudioSettingsChanged() {
    for (auto& h : m_sounds) h->volume(SettingsManager::realSoundVolume());
    for (auto& h : m_voices) h->volume(SettingsManager::realVoiceVolume());
    for (auto& h : m_musics) h->volume(SettingsManager::realBgmVolume());
}

// --- Playing ---

void AudioManager::PlayAudio(const std::string& audio, AudioTypes type, bool loop, int32_t overrideType, OnPlay onPlay,
                             const std::string& bundle) {
    if (auto* m = instance())
        m->_PlayAudio(audio, static_cast<int32_t>(type), loop, std::move(onPlay), bundle, overrideType, false, -1);
}

void AudioManager::PlayAudio(const std::string& audio, bool loop, OnPlay onPlay, const std::string& bundle,
                             AudioTypes type, int32_t overrideType, bool muteBGM, float bgmFadeDuration) {
    if (auto* m = instance())
        m->_PlayAudio(audio, static_cast<int32_t>(type), loop, std::move(onPlay), bundle, overrideType, muteBGM,
                      bgmFadeDuration);
}

void AudioManager::PlaySound(const std::string& audio, bool loop, int32_t overrideType, OnPlay onPlay,
                             const std::string& bundle) {
    if (auto* m = instance()) m->_PlayAudio(audio, SOUND, loop, std::move(onPlay), bundle, overrideType, false, -1);
}

void AudioManager::PlayVoice(const std::string& audio, bool loop, int32_t overrideType, OnPlay onPlay,
                             const std::string& bundle) {
    if (auto* m = instance()) m->_PlayAudio(audio, VOICE, loop, std::move(onPlay), bundle, overrideType, false, -1);
}

void AudioManager::PlayMusic(const std::string& audio, bool loop, OnPlay onPlay, const std::string& bundle,
                             bool muteBGM, float bgmFadeDuration) {
    // Rule 1 is fixed for music: a piece of the same name is stopped when the new clip arrives,
    // not when the request is made.
    if (auto* m = instance()) m->_PlayAudio(audio, MUSIC, loop, std::move(onPlay), bundle, 1, muteBGM, bgmFadeDuration);
}

void AudioManager::PlayMusicMix(const std::string& audio, float bgmFadeDuration) {
    PlayMusic(audio, false, nullptr, {}, true, bgmFadeDuration);
}
void AudioManager::PlayMusicMix(const std::string& audio, bool loop, float bgmFadeDuration) {
    PlayMusic(audio, loop, nullptr, {}, true, bgmFadeDuration);
}

engine::Routine AudioManager::PlayAudio(std::string audio, std::weak_ptr<engine::AudioSource> source,
                                        std::string bundle, int32_t overrideType) {
    auto* m = instance();
    if (!m) co_return;
    co_await m->_PlayAudio(std::move(audio), std::move(source), std::move(bundle), overrideType);
}

// Parameters are copies because the routine outlives the call that made it, and the source is weak
// so that waiting for a clip does not keep it alive. This load is not entered in m_loading, so
// Stop and Clear cannot call it off.
engine::Routine AudioManager::_PlayAudio(std::string audio, std::weak_ptr<engine::AudioSource> source,
                                         std::string bundle, int32_t overrideType) {
    if (!activeAndEnabled() || audio.empty()) co_return;
    if (source.expired()) {
        core::Logger::LogError("AudioManager::_PlayAudio: Custom AudioSource can not be null.");
        co_return;
    }
    if (overrideType == 2 && KeepExisting(audio)) co_return;
    // Shared with the callback: the load runs as a routine of the host and may still deliver after
    // this routine was dropped, when a plain local would be gone.
    auto result = std::make_shared<std::shared_ptr<engine::AudioClip>>();
    std::function<void(const std::shared_ptr<engine::AudioClip>&)> receive =
        [result](const std::shared_ptr<engine::AudioClip>& clip) { *result = clip; };
    auto load = host()->StartRoutine(_LoadAudioClip(bundle, audio, std::move(receive)), "_LoadAudioClip");
    co_await load;
    auto target = source.lock();
    if (!target) co_return;
    // Asked again since a holder of that name may have started or been paused during the load.
    if (overrideType == 2 && KeepExisting(audio)) co_return;
    if (overrideType == 1) _Stop(audio);
    target->clip = *result;
    target->Play();
}

bool AudioManager::KeepExisting(std::string_view name) {
    // A playing holder decides first: with one playing and one paused under the name, the paused
    // one stays paused. Otherwise the paused ones are resumed together.
    if (_IsPlaying(name)) return true;
    if (_IsPaused(name)) {
        _Resum(name);
        return true;
    }
    return false;
}

void AudioManager::_PlayAudio(const std::string& audio, int32_t type, bool loop, OnPlay onPlay,
                              const std::string& bundle, int32_t overrideType, bool muteBGM, float bgmFadeDuration) {
    if (!activeAndEnabled() || audio.empty()) return;
    if (overrideType == 2 && KeepExisting(audio)) return;
    // One entry per request, duplicates included; it is the request's permit to play, and removing
    // it calls the request off. It goes in before the routine starts because a cached clip reaches
    // OnClipLoaded without a wait.
    m_loading.push_back(audio);
    auto receive = [this, audio, type, loop, onPlay = std::move(onPlay), bundle, overrideType, muteBGM,
                    bgmFadeDuration](const std::shared_ptr<engine::AudioClip>& clip) {
        OnClipLoaded(audio, type, loop, onPlay, bundle, overrideType, muteBGM, bgmFadeDuration, clip);
    };
    host()->StartRoutine(_LoadAudioClip(bundle, audio, std::move(receive)), "_LoadAudioClip");
}

std::shared_ptr<engine::AudioClip> AudioManager::FindCachedClip(const std::string& name) const {
    for (const auto& c : m_cachedAudioClips)
        if (c && c->name == name) return c;
    return nullptr;
}

engine::Routine AudioManager::_LoadAudioClip(std::string bundle, std::string audio,
                                             std::function<void(const std::shared_ptr<engine::AudioClip>&)> onLoad) {
    // The cache comes first, then the level's preloads, and a bundle last. A preloaded clip is not
    // added to the cache, since the push sits in the bundle branch.
    auto clip = FindCachedClip(audio);
    if (!clip && AudioHooks::preloadedClip) clip = AudioHooks::preloadedClip(audio);
    if (!clip) {
        std::string from = bundle;
        if (from.empty()) from = audio;
        std::shared_ptr<AudioClipRequest> request;
        if (AudioHooks::loadClip) request = AudioHooks::loadClip(from, audio);
        if (request) {
            co_await engine::Wait(request);
            clip = request->clip;
        }
        if (AudioHooks::releaseBundle) AudioHooks::releaseBundle(from);
        if (clip) {
            m_cachedAudioClips.push_back(clip);
            // The front is the oldest load. The push that brings the list to 50 removes it,
            // leaving 49; a holder still playing that clip keeps it through its source.
            if (static_cast<int32_t>(m_cachedAudioClips.size()) >= MAX_CACHED_AUDIOS)
                m_cachedAudioClips.erase(m_cachedAudioClips.begin());
        }
    }
    onLoad(clip);
}

void AudioManager::OnClipLoaded(const std::string& audio, int32_t type, bool loop, const OnPlay& onPlay,
                                const std::string& bundle, int32_t overrideType, bool muteBGM, float bgmFadeDuration,
                                const std::shared_ptr<engine::AudioClip>& clip) {
    auto pending = std::find(m_loading.begin(), m_loading.end(), audio);
    if (pending == m_loading.end()) return;  // stopped or cleared meanwhile
    // Removed before the _Stop below, which also takes out a pending entry of this name. With two
    // loads of one clip under rule 1, the first to arrive uses one entry and drops the other, and
    // the second then ends above.
    m_loading.erase(pending);
    if (!clip) {
        core::Logger::LogError("AudioManager::_PlayAudio: Load Audio Clip [{1}:{0}] failed.", audio, bundle);
        if (onPlay) onPlay(nullptr);
        return;
    }
    if (overrideType == 2 && KeepExisting(audio)) return;
    if (overrideType == 1) _Stop(audio);
    auto holder = CreateAudioHolder(audio, clip, true, type);
    holder->loop(loop);
    holder->volume(type == SOUND   ? SettingsManager::realSoundVolume()
                   : type == VOICE ? SettingsManager::realVoiceVolume()
                                   : SettingsManager::realBgmVolume());
    // A reused holder may still carry the value of its last piece; -1 tells WaitPlayComplete that
    // this one did not lower the music and must not lower the count.
    holder->globalBgmVolume = -1;
    if (muteBGM && AudioHooks::levelMusicVolume && AudioHooks::setLevelMusicVolume) {
        if (auto level = AudioHooks::levelMusicVolume()) {
            // The first piece that lowers the level music keeps its volume for the last one to give back.
            if (m_duckCount++ == 0) m_duckVolume = *level;
            // Example: the level is at 0.8, piece one stores it and counts 1, piece two finds the
            // level lowered, keeps 0.8 and counts 2. The first end leaves 1 and restores nothing,
            // the second reaches 0 and sets 0.8 again.
            holder->globalBgmVolume = m_duckVolume;
            AudioHooks::setLevelMusicVolume(0, bgmFadeDuration);
        }
    }
    host()->StartRoutine(WaitPlayComplete(holder, type, bgmFadeDuration), "WaitPlayComplete");
    if (onPlay) onPlay(holder);
}

// --- Queries and control ---

bool AudioManager::IsInPlayListOrLoading(std::string_view name) {
    auto* m = instance();
    if (!m) return false;
    if (std::find(m->m_loading.begin(), m->m_loading.end(), name) != m->m_loading.end()) return true;
    return std::any_of(m->m_playList.begin(), m->m_playList.end(), [&](const auto& h) { return NameIs(h, name); });
}

bool AudioManager::_IsPlaying(std::string_view name) const {
    return std::any_of(m_playList.begin(), m_playList.end(),
                       [&](const auto& h) { return NameIs(h, name) && h->isPlaying(); });
}
bool AudioManager::_IsPaused(std::string_view name) const {
    return std::any_of(m_playList.begin(), m_playList.end(),
                       [&](const auto& h) { return NameIs(h, name) && h->isPaused(); });
}
bool AudioManager::_IsPlaying(int32_t id) const {
    auto it = m_hashList.find(id);
    return it != m_hashList.end() && it->second->live() && it->second->isPlaying();
}
bool AudioManager::_IsPaused(int32_t id) const {
    auto it = m_hashList.find(id);
    return it != m_hashList.end() && it->second->live() && it->second->isPaused();
}
void AudioManager::_Pause(std::string_view name) {
    for (auto& h : m_playList)
        if (NameIs(h, name)) h->isPaused(true);
}
void AudioManager::_Resum(std::string_view name) {
    for (auto& h : m_playList)
        if (NameIs(h, name)) h->isPaused(false);
}
void AudioManager::_Pause(int32_t id) {
    if (auto it = m_hashList.find(id); it != m_hashList.end() && it->second->live()) it->second->isPaused(true);
}
void AudioManager::_Resum(int32_t id) {
    if (auto it = m_hashList.find(id); it != m_hashList.end() && it->second->live()) it->second->isPaused(false);
}
void AudioManager::_Stop(std::string_view name) {
    // A load still under way is called off here, one entry per call. Holders stay in the list
    // during the loop, since Stop touches their own state and WaitPlayComplete removes them later.
    if (auto it = std::find(m_loading.begin(), m_loading.end(), name); it != m_loading.end()) m_loading.erase(it);
    for (auto& h : m_playList)
        if (NameIs(h, name)) h->Stop();
}
void AudioManager::_Stop(int32_t id) {
    if (auto it = m_hashList.find(id); it != m_hashList.end() && it->second->live()) it->second->Stop();
}
void AudioManager::_PauseAll(int32_t type) {
    for (auto& h : TypeList(type)) h->isPaused(true);
}
void AudioManager::_ResumAll(int32_t type) {
    for (auto& h : TypeList(type)) h->isPaused(false);
}
// Pending loads are not touched: a clip that arrives after this call still plays. Clear is the
// call that drops them too.
void AudioManager::_StopAll(int32_t type) {
    for (auto& h : TypeList(type)) h->Stop();
}

bool AudioManager::IsPlaying(std::string_view name) { return instance() && instance()->_IsPlaying(name); }
bool AudioManager::IsPlaying(int32_t id) { return instance() && instance()->_IsPlaying(id); }
bool AudioManager::IsPaused(std::string_view name) { return instance() && instance()->_IsPaused(name); }
bool AudioManager::IsPaused(int32_t id) { return instance() && instance()->_IsPaused(id); }
void AudioManager::Pause(std::string_view name) {
    if (auto* m = instance()) m->_Pause(name);
}
void AudioManager::Pause(int32_t id) {
    if (auto* m = instance()) m->_Pause(id);
}
void AudioManager::Resum(std::string_view name) {
    if (auto* m = instance()) m->_Resum(name);
}
void AudioManager::Resum(int32_t id) {
    if (auto* m = instance()) m->_Resum(id);
}
void AudioManager::PauseAll(AudioTypes type) {
    if (auto* m = instance()) m->_PauseAll(static_cast<int32_t>(type));
}
void AudioManager::ResumAll(AudioTypes type) {
    if (auto* m = instance()) m->_ResumAll(static_cast<int32_t>(type));
}
void AudioManager::Stop(std::string_view name) {
    if (auto* m = instance()) m->_Stop(name);
}
void AudioManager::Stop(int32_t id) {
    if (auto* m = instance()) m->_Stop(id);
}
void AudioManager::StopAll(AudioTypes type) {
    if (auto* m = instance()) m->_StopAll(static_cast<int32_t>(type));
}
void AudioManager::Clear() {
    if (auto* m = instance()) m->_Clear();
}

void AudioManager::_Clear() {
    ++m_clearCount;
    if (m_playing)
        for (int i = m_playing->childCount() - 1; i >= 0; --i)
            if (auto child = m_playing->GetChild(i)) engine::Destroy(child);
    // With its entry gone, a load that finishes later stops at the top of OnClipLoaded and plays
    // nothing. m_cachedID is left running, so an id from before the Clear does not reach the next
    // holder by mistake.
    m_loading.clear();
    m_playList.clear();
    m_hashList.clear();
    m_sounds.clear();
    m_voices.clear();
    m_musics.clear();
    if (m_pool)
        for (int i = m_pool->childCount() - 1; i >= 0; --i)
            if (auto child = m_pool->GetChild(i)) engine::Destroy(child);
    m_cachedAudioSources.clear();
    m_cachedAudioClips.clear();
}

}  // namespace settings
