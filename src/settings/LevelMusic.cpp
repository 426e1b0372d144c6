/*
 * Mixes a level's main music with the music of zones placed in it. AudioHelper is the controller:
 * its Initialize starts the main source and hands the controller to the zones it finds. Entering
 * or leaving a zone goes through UpdateState to the controller, which splits the volume by weight,
 * and then the zone fades itself. For both kinds the target volume is the mixed share times the
 * global volume times the bgm volume from the settings. AudioListenerHelper sets up the collider
 * that zones can meet.
 */
#include "settings/LevelMusic.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "engine/scene/GameObject.h"
#include "settings/SettingsManager.h"

namespace settings {

namespace {

void PutOnLayer(const std::shared_ptr<engine::GameObject>& root, int layer) {
    if (!root) return;
    root->Walk([layer](const std::shared_ptr<engine::GameObject>& node) {
        node->SetLayer(layer);
        return true;
    });
}

// Volume for a share at the current settings: 0.5 with a bgm volume of 0.8 gives 0.4. The setting
// is read at each call, so a change also reaches the cap of a running fade.
float Ceiling(float real) { return real * SettingsManager::realBgmVolume(); }

// A fade of a source's volume from where it is to `to`.
std::shared_ptr<engine::Tween> FadeSource(const std::shared_ptr<engine::AudioSource>& source, float to, float duration,
                                          engine::Ease ease, const std::shared_ptr<const engine::Object>& owner,
                                          std::function<void()> step) {
    // The start value is read here, so a fade in needs the volume set to 0 beforehand. The weak
    // pointer keeps the tween from holding the source, and step runs after the write so that it
    // sees the new volume.
    const float from = source->volume;
    std::weak_ptr<engine::AudioSource> weak = source;
    auto tween = engine::Tween::To(
        duration,
        [weak, from, to, step](float p) {
            if (auto s = weak.lock()) s->volume = from + (to - from) * p;
            if (step) step();
        },
        owner);
    tween->SetEase(ease);
    return tween;
}

void Kill(std::shared_ptr<engine::Tween>& tween) {
    if (tween) tween->Kill();
    tween.reset();
}

// The ceiling step: a volume above the target is cut to it and the fade ends there.
void Cap(const std::shared_ptr<engine::AudioSource>& source, float real, std::shared_ptr<engine::Tween>& tween) {
    // If the settings volume drops to 0.5 during a fade at full share, the first step that writes
    // more is cut to 0.5. The tween is killed too, or its next step would raise the volume again.
    if (!source || source->volume <= Ceiling(real)) return;
    source->volume = Ceiling(real);
    Kill(tween);
}

// The end of a fade: never above the target.
void Settle(const std::shared_ptr<engine::AudioSource>& source, float real) {
    if (source && source->volume > Ceiling(real)) source->volume = Ceiling(real);
}

// Only the addresses of these two are used, as keys for the handlers; they differ although both
// values are 0.
constexpr int kUnloadKey = 0, kSettingsKey = 0;

}  // namespace

void SetMusicZoneLayers() {
    // Makes the trigger layer ignore each of the 32 layers except the listener's, so other
    // colliders do not set off music zones.
    for (int layer = 0; layer < 32; ++layer)
        engine::Physics::IgnoreLayerCollision(core::Layers::BGM_TRIGGER, layer, layer != core::Layers::BGM_LISTENER);
}

// --- The controller ---

void AudioHelper::Initialize(const std::shared_ptr<engine::AudioClip>& clip, core::EventDispatcher* level) {
    if (m_destroyed || m_initialized) return;
    m_initialized = true;
    SetEnabled(true);
    m_source = gameObject() ? gameObject()->GetComponent<engine::AudioSource>() : nullptr;
    if (m_source && !m_source->clip) m_source->clip = clip;
    if (m_source && m_source->clip) {
        m_source->SetEnabled(false);
        m_source->playOnAwake = false;
        m_source->spatialBlend = 0.0f;
        m_source->loop = true;
        m_source->minDistance = 2.0f;
        m_source->maxDistance = 2.01f;
    } else {
        m_source.reset();
        // With weight 0 the main music takes no share, and active zones split the whole volume.
        mixWeight = 0.0f;
        core::Logger::LogError("Level missing main bgm!");
    }
    // Negative means not set. This has to come before Go, which takes fadeInVolume as its first
    // target.
    if (fadeInVolume < 0) fadeInVolume = 1.0f;
    if (fadeOutVolume < 0) fadeOutVolume = 0.0f;
    if (level)
        level->AddEventListener("OnSceneUnloadAssets", core::Handler::Bind(
                                                           this, &kUnloadKey, [this] { Teardown(); }, "Teardown"));
    core::EventManager::AddEventListener(SettingsManager::kAudioSettingsUpdate,
                                         core::Handler::Bind(
                                             this, &kSettingsKey, [this] { OnAudioSettingsChanged(); },
                                             "OnAudioSettingsChanged"));
    Go();
}

void AudioHelper::Go() {
    if (m_destroyed) return;
    // Comes before the source check, so zones are wired up even in a level without main music.
    BuildBgmList();
    if (!m_source) return;
    m_source->SetEnabled(true);
    m_source->volume = 0.0f;
    m_source->Play();
    // TweenUpdate caps against this value, so it is set before the fade starts.
    m_realVolume = fadeInVolume;
    Kill(m_tweener);
    m_tweener = FadeSource(m_source, Ceiling(fadeInVolume), fadeInDuration, engine::Ease::InExpo, shared_from_this(),
                           [this] { TweenUpdate(); });
}

// Looks at direct children only: those of a child named bgm if there is one, else those of the
// object itself. Zones are bound to this controller, and plain audio sources are switched off so
// they do not sound beside the mix.
void AudioHelper::BuildBgmList() {
    auto node = gameObject();
    if (!node) return;
    auto bgm = node->FindChild("bgm");
    auto parent = bgm ? bgm : node;
    auto self = std::static_pointer_cast<AudioHelper>(shared_from_this());
    for (const auto& child : parent->children()) {
        if (auto zone = child->GetComponent<AudioBGMTrigger>()) {
            zone->helper(self);
            m_triggers.push_back(zone);
        } else if (auto source = child->GetComponent<engine::AudioSource>()) {
            source->SetEnabled(false);
        }
    }
    PutOnLayer(node, core::Layers::BGM_TRIGGER);
}

void AudioHelper::mixedVolume(float value) {
    if (value == m_mixedVolume) return;
    m_mixedVolume = value;
    UpdateRealVolume();
}

void AudioHelper::UpdateRealVolume() {
    m_realVolume = m_mixedVolume * m_globalVolume;
    OnAudioSettingsChanged();
}

void AudioHelper::globalVolume(float value) {
    if (value == m_globalVolume) return;
    m_globalVolume = value;
    UpdateRealVolume();
    // The loop runs over a copy, so a callback may change the list without breaking it.
    const auto callbacks = onGlobalVolumeChanged;
    for (const auto& callback : callbacks)
        if (callback) callback();
}

void AudioHelper::SetGlobalVolume(float volume, float tweenDuration) {
    Kill(m_gTweener);
    // Zero applies the value at once and notifies even if it is unchanged. A negative duration
    // picks the default for the direction: going from 1 to 0.2 with -1 takes fadeOutDuration.
    if (tweenDuration == 0.0f) {
        m_globalVolume = volume;
        UpdateRealVolume();
        const auto callbacks = onGlobalVolumeChanged;
        for (const auto& callback : callbacks)
            if (callback) callback();
        return;
    }
    if (tweenDuration <= 0.0f) tweenDuration = volume < m_globalVolume ? fadeOutDuration : fadeInDuration;
    const float from = m_globalVolume;
    // The steps go through the setter, which is what makes the zones follow.
    m_gTweener = engine::Tween::To(
        tweenDuration, [this, from, volume](float p) { globalVolume(from + (volume - from) * p); }, shared_from_this());
    m_gTweener->SetEase(engine::Ease::OutQuad).OnComplete([this] { m_gTweener.reset(); });
}

void AudioHelper::MuteOrUnMuteMainBGM(bool mute) {
    if (mute == m_muted) return;
    m_muted = mute;
    FadeInOut();
}

void AudioHelper::UpdateTriggerState(const std::shared_ptr<AudioBGMTrigger>& trigger, bool triggered) {
    // m_current keeps the order of entry, which UpdateMixVolumes relies on; a repeated entry or an
    // unknown leave changes nothing.
    auto it = std::find(m_current.begin(), m_current.end(), trigger);
    if (triggered && it == m_current.end()) m_current.push_back(trigger);
    else if (!triggered && it != m_current.end()) m_current.erase(it);
    else return;
    UpdateMixVolumes();
}

// Main weight 1 and one zone of weight 3, both with fadeInVolume 1, give shares of 0.25 and 0.75.
// If the zone entered last mutes the main music, the main weight is left out and that zone gets 3
// / 3 = 1.
void AudioHelper::UpdateMixVolumes() {
    float total = 0.0f;
    for (const auto& zone : m_current) total += zone->mixWeight;
    const bool mute = !m_current.empty() && m_current.back()->muteMainBGM();
    if (!mute) total += mixWeight;
    // Avoids dividing by zero when the weights add up to 0; with zero weights the shares then come
    // out as 0.
    if (total <= 0.0f) total = 1.0f;
    for (const auto& zone : m_current) zone->mixedVolume(zone->fadeInVolume * (zone->mixWeight / total));
    mixedVolume(mute ? 0.0f : fadeInVolume * (mixWeight / total));
    // The flag changes after the shares are set, so a fade in aims at the new m_realVolume.
    if (mute != m_muted) {
        m_muted = mute;
        FadeInOut();
    }
}

void AudioHelper::Fade(float to, float duration, engine::Ease ease, bool ceiling, bool complete) {
    Kill(m_tweener);
    m_tweener = FadeSource(m_source, to, duration, ease, shared_from_this(),
                           ceiling ? std::function<void()>([this] { TweenUpdate(); }) : nullptr);
    if (complete) m_tweener->OnComplete([this] { TweenComplete(); });
}

void AudioHelper::FadeInOut() {
    if (!m_source) return;
    // The source is not stopped while muted, so the music runs on unheard or at fadeOutVolume. The
    // per-step cap is left off, because a share of 0 would end the fade at its first step.
    if (m_muted) {
        Fade(fadeOutVolume, fadeOutDuration, engine::Ease::OutExpo, false, true);
        return;
    }
    Kill(m_tweener);
    // Fade takes the current volume as its start, so this makes the music rise from silence.
    m_source->volume = 0.0f;
    Fade(Ceiling(m_realVolume), fadeInDuration, engine::Ease::InExpo, true, true);
}

void AudioHelper::TweenUpdate() { Cap(m_source, m_realVolume, m_tweener); }

void AudioHelper::TweenComplete() {
    m_tweener.reset();
    Settle(m_source, m_realVolume);
}

void AudioHelper::OnAudioSettingsChanged() {
    // A running fade keeps control of the volume, and a muted source is left as it is.
    if (!m_source || m_muted || fading()) return;
    m_source->volume = Ceiling(m_realVolume);
}

void AudioHelper::Teardown() {
    if (m_destroyed) return;
    // Set first, so a later Initialize, Go or second Teardown returns at once. The tweens are
    // killed before the source is dropped, since their steps work on it.
    m_destroyed = true;
    Kill(m_tweener);
    Kill(m_gTweener);
    m_triggers.clear();
    m_current.clear();
    if (m_source) {
        m_source->clip.reset();
        m_source->Stop();
    }
    m_source.reset();
    onGlobalVolumeChanged.clear();
    core::EventManager::RemoveTarget(this);
}

// --- A zone ---

void AudioBGMTrigger::Initialize(const std::shared_ptr<engine::AudioClip>& clip, core::EventDispatcher* level) {
    if (m_destroyed) return;
    SetEnabled(true);
    auto go = gameObject();
    m_source = go ? go->GetComponent<engine::AudioSource>() : nullptr;
    if (m_source && !m_source->clip) m_source->clip = clip;
    if (m_source && m_source->clip) {
        m_source->SetEnabled(false);
        m_source->playOnAwake = false;
        m_source->spatialBlend = 0.0f;
        m_source->loop = true;
        m_source->maxDistance = m_source->minDistance + 0.01f;
        auto box = go->GetOrAddComponent<engine::BoxCollider>();
        // minDistance serves as half the width of the zone: a value of 5 gives a box 10 wide and
        // 40 high, centred on the object.
        box->size = {2.0f * m_source->minDistance, 40.0f, 0.1f};
        box->center = {};
        box->isTrigger = true;
        box->SetEnabled(true);
    } else {
        m_source.reset();
        if (auto sphere = go ? go->GetComponent<engine::SphereCollider>() : nullptr) sphere->SetEnabled(false);
    }
    if (fadeInVolume < 0) fadeInVolume = 1.0f;
    if (level)
        level->AddEventListener("OnSceneUnloadAssets", core::Handler::Bind(
                                                           this, &kUnloadKey, [this] { Teardown(); }, "Teardown"));
    core::EventManager::AddEventListener(SettingsManager::kAudioSettingsUpdate,
                                         core::Handler::Bind(
                                             this, &kSettingsKey, [this] { OnAudioSettingsChanged(); },
                                             "OnAudioSettingsChanged"));
}

void AudioBGMTrigger::helper(const std::shared_ptr<AudioHelper>& value) {
    if (m_helper.lock()) {
        core::Logger::LogError("Audio helper already assigned!");
        return;
    }
    m_helper = value;
    if (!value) return;
    UpdateRealVolume();
    // The controller's list holds the zone weakly, so a zone that is gone is neither kept alive
    // nor called.
    std::weak_ptr<AudioBGMTrigger> weak = self();
    value->onGlobalVolumeChanged.push_back([weak] {
        if (auto zone = weak.lock()) zone->UpdateRealVolume();
    });
    // The zone may have been entered before it had a controller, when UpdateState could only note
    // the flag; the entry is made up for here.
    if (m_triggered) {
        value->UpdateTriggerState(self(), true);
        FadeInOut();
    }
}

void AudioBGMTrigger::UpdateState(bool triggered) {
    if (triggered == m_triggered) return;
    m_triggered = triggered;
    auto controller = m_helper.lock();
    if (!controller) return;
    // The controller goes first, so a zone being entered has its new share when FadeInOut reads
    // it. A zone being left is already out of the mix and keeps its last share while it fades out.
    controller->UpdateTriggerState(self(), triggered);
    FadeInOut();
}

void AudioBGMTrigger::mixedVolume(float value) {
    if (value == m_mixedVolume) return;
    m_mixedVolume = value;
    UpdateRealVolume();
}

void AudioBGMTrigger::muteMainBGM(bool value) {
    if (value == m_muteMainBGM) return;
    m_muteMainBGM = value;
    // Only entered zones take part in the mix, so for others the flag is just stored.
    if (auto controller = m_helper.lock(); controller && m_triggered) controller->UpdateMixVolumes();
}

void AudioBGMTrigger::UpdateRealVolume() {
    auto controller = m_helper.lock();
    m_realVolume = m_mixedVolume * (controller ? controller->globalVolume() : 1.0f);
    OnAudioSettingsChanged();
}

void AudioBGMTrigger::FadeInOut() {
    if (!m_source) return;
    Kill(m_tweener);
    if (m_triggered) {
        m_source->SetEnabled(true);
        m_source->volume = 0.0f;
        // Stop before Play makes the clip start anew, even if the zone is entered again during its
        // fade out.
        m_source->Stop();
        m_source->Play();
        m_tweener = FadeSource(m_source, Ceiling(m_realVolume), fadeInDuration, engine::Ease::InExpo,
                               shared_from_this(), [this] { TweenUpdate(); });
    } else {
        m_tweener = FadeSource(m_source, 0.0f, fadeOutDuration, engine::Ease::OutExpo, shared_from_this(), nullptr);
    }
    m_tweener->OnComplete([this] { TweenComplete(); });
}

void AudioBGMTrigger::TweenUpdate() { Cap(m_source, m_realVolume, m_tweener); }

void AudioBGMTrigger::TweenComplete() {
    m_tweener.reset();
    if (!m_source) return;
    Settle(m_source, m_realVolume);
    // Only a finished fade out switches the source off; after a fade in it must go on playing.
    if (!m_triggered) {
        m_source->Stop();
        m_source->SetEnabled(false);
    }
}

void AudioBGMTrigger::OnAudioSettingsChanged() {
    if (!m_source || !m_triggered || fading()) return;
    m_source->volume = Ceiling(m_realVolume);
}

void AudioBGMTrigger::Teardown() {
    if (m_destroyed) return;
    m_destroyed = true;
    Kill(m_tweener);
    if (m_source) {
        m_source->clip.reset();
        m_source->Stop();
    }
    m_source.reset();
    m_helper.reset();
    core::EventManager::RemoveTarget(this);
}

// --- The listener ---

void AudioListenerHelper::Awake() {
    auto go = gameObject();
    m_listener = go->GetOrAddComponent<engine::AudioListenerComponent>();
    m_collider = go->GetOrAddComponent<engine::BoxCollider>();
    // The zones' boxes are the triggers, so this one is solid; its body has gravity off so that it
    // does not fall.
    m_collider->isTrigger = false;
    auto body = go->GetOrAddComponent<engine::Rigidbody>();
    body->useGravity = false;
    PutOnLayer(go, core::Layers::BGM_LISTENER);
}

void AudioListenerHelper::UpdateParams(const engine::Vector3& center, const engine::Vector3& size) {
    // Before Awake there is no collider, and the call does nothing.
    if (!m_collider) return;
    m_collider->center = center;
    m_collider->size = size;
}

}  // namespace settings
