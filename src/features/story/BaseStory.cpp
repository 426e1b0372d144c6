/*
 * Plays a story as a sequence of items, from the dialog's fade-in to its fade-out. Module_Story
 * holds the current story, its type and the item index; this class keeps the state of the item on
 * show: timers, text tweens, voice and music. ShowDialog resets everything and fades in, then
 * UpdatePerStoryItem starts each item or, when there is none, closes the dialog and reports the
 * end. Timers queued by StartCheckWhenItemRefresh are counted down in Update. An item's step runs
 * Wait, Show, OnlyShowEnded, End, and reaches End only when its text is complete and its force
 * time has passed.
 */
#include "features/story/BaseStory.h"

#include <algorithm>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/view/camera/CameraShakeInfo.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/text/Utf16.h"
#include "engine/scene/Camera.h"
#include "engine/scene/CameraShake.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "level/Level.h"
#include "level/battle/Module_Team.h"
#include "settings/AudioManager.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PveTeam.h"
#include "ui/tween/MotionWidgets.h"

namespace story {

namespace {

// The visible part of a revealed line: `units` UTF-16 units, never cutting a rich-text tag in two.
std::string RevealedPart(const std::u16string& full, std::size_t units) {
    std::size_t end = std::min(units, full.size());
    // Looks for the last tag that opens inside the visible part. If it closes at or after the cut,
    // the cut moves behind the closing bracket. In "<b>Hi</b>" one unit gives "<b>", four give
    // "<b>H" and six give the whole string. Zero units give an empty string, and an opening
    // bracket that is never closed is cut like ordinary text.
    const std::size_t open = full.rfind(u'<', end == 0 ? 0 : end - 1);
    if (end > 0 && open != std::u16string::npos) {
        const std::size_t close = full.find(u'>', open);
        if (close != std::u16string::npos && close >= end) end = close + 1;
    }
    return util::ToUtf8(std::u16string_view(full).substr(0, end));
}

// With a shake info each camera is shaken, and a CameraShake is added where there is none. With
// null, only cameras that already have the component get a zero shake, so resetting adds nothing
// to the others.
void ShakeAllCameras(const std::shared_ptr<view::CameraShakeInfo>& info) {
    for (const auto& cam : engine::Camera::allCameras()) {
        auto obj = cam ? cam->gameObject() : nullptr;
        if (!obj) continue;
        auto shake = obj->GetComponent<engine::CameraShake>();
        if (!shake && !info) continue;
        if (!shake) shake = obj->AddComponent<engine::CameraShake>();
        if (info) info->ShakeWith(*shake);
        else shake->Shake(0, 0);
    }
}

}  // namespace

void BaseStory::Awake() { InitStoryComponent(); }

// The canvas group and effect node are fetched before InitComponent and AddEvent, so both are
// already in place when those hooks run. Without a game object nothing is set up.
void BaseStory::InitStoryComponent() {
    auto obj = gameObject();
    if (!obj) return;
    m_baseDialogCg = obj->GetComponent<engine::CanvasGroup>();
    InitEffectNode();
    InitComponent();
    AddEvent();
}

void BaseStory::InitEffectNode() {
    auto obj = gameObject();
    // The child is looked up as "effct_node", created if absent, and named "effect_node" in either
    // case.
    auto node = obj->FindChild("effct_node");
    if (!node) node = engine::GameObject::CreateChild(obj, "effect_node");
    auto rect = node->GetComponent<engine::RectTransform>();
    if (!rect) rect = node->AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with zero offsets stretch the node over its whole parent, so effects
    // placed under it can fill the dialog.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    node->SetName("effect_node");
    m_effectNode = node;
}

void BaseStory::OnEnable() { ResetPerStoryItem(); }

// The time scale belongs to the whole game, so it must not stay raised once the dialog is gone.
// The flag is cleared first because speed() reads it and then returns 1.
void BaseStory::OnDisable() {
    fastForward = false;
    SetTimeScale(speed());
    SetFastForwardBtnVisible(false);
}

void BaseStory::Update() { UpdateCheckFunction(); }

void BaseStory::SetTimeScale(float scale) { core::ObjectManager::timeScale(scale); }

// --- derived values ---

float BaseStory::speed() const {
    if (!fastForward) return 1.0f;
    const float s = boot::GeneralConfigInfo::sstorySpeed();
    return s > 0 ? s : 1.0f;
}
std::shared_ptr<StoryInfo> BaseStory::storyInfo() const {
    auto m = Module_Story::instance();
    return m ? m->currentStory : nullptr;
}
EnumStoryType BaseStory::storyType() const {
    auto m = Module_Story::instance();
    return m ? m->currentStoryType : EnumStoryType::None;
}
int32_t BaseStory::curStoryItemIndex() const {
    auto m = Module_Story::instance();
    return m ? m->currentStoryIndex : 0;
}
void BaseStory::curStoryItemIndex(int32_t index) {
    if (auto m = Module_Story::instance()) m->currentStoryIndex = index;
}
std::shared_ptr<StoryInfo::StoryItem> BaseStory::storyItem() const {
    auto m = Module_Story::instance();
    return m ? m->currentStoryItem() : nullptr;
}
// Minus one stands for no current story, which is also what the log lines print in that case.
int32_t BaseStory::storyId() const {
    auto info = storyInfo();
    return info ? info->ID : -1;
}
bool BaseStory::canUseFastForward() const {
    const auto t = storyType();
    return t == EnumStoryType::TheatreStory || t == EnumStoryType::PauseBattleStory;
}

// --- showing ---

void BaseStory::ShowDialog(int32_t, EnumStoryType) {
    InitData();
    SetFastForwardBtnVisible(false);
    m_playDefalutMusic = true;
    OnOpenStory();
}

// Returns the dialog to the first item at normal speed and cancels whatever an earlier story left
// in timers, voice and camera shake. Clearing the last music name means a story cannot bring back
// a track from the one before it.
void BaseStory::InitData() {
    curStoryItemIndex(0);
    m_contentStrDic.clear();
    m_lastPlayMusic.clear();
    m_tweenPlaying = false;
    SetTimeScale(1.0f);
    fastForward = false;
    ResetPerStoryItem();
    ShakeAllCameras(nullptr);
}

// The argument is the current state, not the button wanted: false shows the fast-forward button
// and true the one that returns to normal. Neither appears in team mode or for a story type that
// canUseFastForward rejects.
void BaseStory::SetFastForwardBtnVisible(bool forward) {
    auto pve = stage::Module_PVE::instance();
    const bool offered = canUseFastForward() && !(pve && pve->isTeamMode);
    if (m_fastForwardBtn && m_fastForwardBtn->gameObject())
        m_fastForwardBtn->gameObject()->SetActive(!forward && offered);
    if (m_normalBtn && m_normalBtn->gameObject()) m_normalBtn->gameObject()->SetActive(forward && offered);
}

void BaseStory::LabelSpeedButtons() {
    const auto label = [](const std::shared_ptr<engine::Button>& b, int32_t row) {
        if (!b || !b->gameObject()) return;
        auto textObj = b->gameObject()->FindChild("Text");
        auto text = textObj ? textObj->GetComponent<engine::Text>() : nullptr;
        if (text) text->SetText(boot::ConfigText::GetDefalutString(boot::TextForMatType::StoryUIText, row));
    };
    label(m_fastForwardBtn, 0);
    label(m_normalBtn, 1);
}

// Activates the dialog and fades it in from alpha 0. The start of the story is dispatched on both
// paths, and the first item waits until the fade has completed.
void BaseStory::OnOpenStory() {
    auto obj = gameObject();
    if (!obj) return;
    obj->SetActive(true);
    auto m = Module_Story::instance();
    const auto fadedIn = [this] {
        m_tweenPlaying = false;
        if (m_baseDialogCg) m_baseDialogCg->SetAlpha(1.0f);
        auto mod = Module_Story::instance();
        if (mod && mod->currentStory) mod->DispatchStoryMaskEnd(storyId(), storyType());
        OnUIFadeInComplete();
    };
    if (!engine::Live(m_baseDialogCg)) {
        // A dialog without its root canvas group has nothing to fade: it counts as faded in at once.
        if (m && m->currentStory) m->DispatchStoryStart(storyId(), storyType());
        fadedIn();
        return;
    }
    // A fade still running, such as that of a story just closing, is killed so that two tweens do
    // not write the same alpha.
    if (m_baseDialogTween) m_baseDialogTween->Kill();
    m_baseDialogCg->SetAlpha(0.0f);
    m_tweenPlaying = true;
    std::weak_ptr<engine::CanvasGroup> group = m_baseDialogCg;
    m_baseDialogTween = engine::Tween::To(
        StoryConst::BASE_DIALOG_ALPHA_DURACTION,
        [group](float p) {
            if (auto g = group.lock()) g->SetAlpha(p);
        },
        obj);
    m_baseDialogTween->SetEase(engine::Ease::Linear).OnComplete(fadedIn);
    if (m && m->currentStory) m->DispatchStoryStart(storyId(), storyType());
}

void BaseStory::OnUIFadeInComplete() {
    if (storyInfo()) UpdatePerStoryItem();
    else core::Logger::LogError("storyInfo id = {0} connot be loaded,please check out ", storyId());
}

// Restores normal speed, then fades out and deactivates the dialog. Without a live canvas group it
// is deactivated at once.
void BaseStory::OnCloseStory() {
    fastForward = false;
    SetTimeScale(speed());
    if (!engine::Live(m_baseDialogCg)) return OnUIFadeOutComplete();
    m_tweenPlaying = true;
    if (m_baseDialogTween) m_baseDialogTween->Kill();
    std::weak_ptr<engine::CanvasGroup> group = m_baseDialogCg;
    // The fade starts from the present alpha, so closing during the fade-in causes no jump: from
    // 0.6, half way through gives 0.3.
    const float from = m_baseDialogCg->alpha();
    m_baseDialogTween = engine::Tween::To(
        StoryConst::BASE_DIALOG_ALPHA_DURACTION,
        [group, from](float p) {
            if (auto g = group.lock()) g->SetAlpha(from * (1.0f - p));
        },
        gameObject());
    m_baseDialogTween->SetEase(engine::Ease::Linear).OnComplete([this] {
        if (m_baseDialogCg) m_baseDialogCg->SetAlpha(0.0f);
        m_tweenPlaying = false;
        OnUIFadeOutComplete();
    });
}

void BaseStory::OnUIFadeOutComplete() {
    if (auto obj = gameObject()) obj->SetActive(false);
}

// --- the step flow ---

void BaseStory::ChangeToNextStoryItem() {
    curStoryItemIndex(curStoryItemIndex() + 1);
    UpdatePerStoryItem();
}

void BaseStory::UpdatePerStoryItem() {
    // The old item's state is cleared before the new one starts, so its timers and voice cannot
    // run on into the next item.
    ResetPerStoryItem();
    if (storyItem()) OnUpdatePerStorySuccess();
    else OnUpdatePerStoryFail();
}

// Drops pending timers, puts the step back to Wait and stops the voice line. The last sent step is
// reset as well, so the leader can send the same steps again for the next item.
void BaseStory::ResetPerStoryItem() {
    m_delayFuncList.clear();
    m_isForceTimeEnd = false;
    m_contextStep = EnumContextStep::Wait;
    m_lastSendStep = EnumContextStep::Wait;
    if (!m_lastPlayVoiceName.empty()) {
        settings::AudioManager::Stop(m_lastPlayVoiceName);
        m_lastPlayVoiceName.clear();
    }
}

// Reached when the index has no item, which is the normal end of a story. With a canvas group the
// fade-out has only begun when the end is dispatched, so listeners can run while the dialog is
// still visible.
void BaseStory::OnUpdatePerStoryFail() {
    OnCloseStory();
    if (auto m = Module_Story::instance()) m->DispatchStoryEnd(storyId(), storyType());
}

void BaseStory::OnUpdatePerStorySuccess() {
    PlayBgMusic();
    PlayUIEffect();
}

// Called when the text has run to its end, was empty, or was shown whole by ShowAllContextImme.
void BaseStory::OnContextAnimEnd() {
    m_contextStep = EnumContextStep::OnlyShowEnded;
    CheckCanChangeToNext();
}

// Two conditions are needed for End: finished text and elapsed force time. Both sides call this
// when they are met, so it does not matter which comes first. It only sets the step; moving to the
// next item is left to ChangeToNextStoryItem.
void BaseStory::CheckCanChangeToNext() {
    if (m_contextStep == EnumContextStep::OnlyShowEnded && m_isForceTimeEnd) m_contextStep = EnumContextStep::End;
}

void BaseStory::HandleDelayContext() { m_contextStep = EnumContextStep::Show; }

// Queues the item's camera shake, sounds, content delay and force time. Entries without a delay
// run during this call, in the order written here.
void BaseStory::StartCheckWhenItemRefresh() {
    auto item = storyItem();
    if (!item) return;
    if (item->cameraShake) AddCheckFunction(EnumStroyCheckFunc::CameraShake, item->cameraShake->delayTime);
    // Each sound has a delay of its own. A missing name becomes an empty string, which
    // HandleSoundEffect logs instead of playing.
    if (item->soundEffect)
        for (const auto& s : *item->soundEffect)
            if (s) AddCheckFunction(EnumStroyCheckFunc::SoundEffect, s->delayTime, s->soundName.value_or(""));
    AddCheckFunction(EnumStroyCheckFunc::ContentDelay, item->contentDelayTime);
    AddCheckFunction(EnumStroyCheckFunc::ContentForce, item->forceTime);
}

void BaseStory::AddCheckFunction(EnumStroyCheckFunc func, int32_t delayTime, const std::string& paramers) {
    // Delays are given in milliseconds and counted in seconds, so 1500 becomes 1.5. Zero or less
    // is handled at once and never enters the list.
    DelayStoryFunc f(func, static_cast<float>(delayTime) * 0.001f);
    f.paramers = paramers;
    if (f.delayTime <= 0) return HandleDelayFunc(f);
    m_delayFuncList.push_back(std::move(f));
}

void BaseStory::UpdateCheckFunction() {
    const float dt = engine::Engine::Current().clock().deltaTime();
    // Walks by index and reads the size afresh each time, because an action may clear the list or
    // add to it, which would invalidate iterators.
    for (std::size_t i = 0; i < m_delayFuncList.size(); ++i) {
        DelayStoryFunc& f = m_delayFuncList[i];
        // Entries that have fired stay in the list until ResetPerStoryItem clears it, so the flag
        // is what stops them from firing again.
        if (f.isHandle || f.delayTime <= 0) continue;
        f.delayTime -= dt;
        if (f.delayTime > 0) continue;
        // Marked before the action runs, since f may no longer refer to a valid entry afterwards.
        f.isHandle = true;
        const DelayStoryFunc copy = f;  // the action may reset the list
        HandleDelayFunc(copy);
    }
}

void BaseStory::HandleDelayFunc(const DelayStoryFunc& func) {
    switch (func.funcType) {
        case EnumStroyCheckFunc::CameraShake: HandleCameraShake(); break;
        case EnumStroyCheckFunc::SoundEffect: HandleSoundEffect(func.paramers); break;
        case EnumStroyCheckFunc::ContentDelay:
            // Show is set first. If the play state finished its text at once, it would set
            // OnlyShowEnded, and setting Show afterwards would overwrite that and keep the item
            // from reaching End.
            HandleDelayContext();
            HandleDelayPlayState();
            HandleDelayVoice();
            break;
        case EnumStroyCheckFunc::ContentForce:
            m_isForceTimeEnd = true;
            CheckCanChangeToNext();
            break;
        default: break;
    }
}

void BaseStory::HandleCameraShake() {
    auto item = storyItem();
    // An id below 1 means no shake and is not an error; an id without a config row is logged.
    if (!item || !item->cameraShake || item->cameraShake->shakeId < 1) return;
    auto info = boot::ConfigManager::Get<view::CameraShakeInfo>(item->cameraShake->shakeId);
    if (!info) {
        return core::Logger::LogError("storyInfo id = {0} ,index = {1},CameraShakeInfoId = {2} connot be finded!!!",
                                      storyId(), curStoryItemIndex(), item->cameraShake->shakeId);
    }
    ShakeAllCameras(std::const_pointer_cast<view::CameraShakeInfo>(info));
}

void BaseStory::HandleSoundEffect(const std::string& name) {
    if (name.empty()) {
        return core::Logger::LogError("storyInfo id = {0} ,index = {1},sound_effect_name is String.Empty!!!", storyId(),
                                      curStoryItemIndex());
    }
    settings::AudioManager::PlayAudio(name, settings::AudioTypes::Sound, false);
}

void BaseStory::HandleDelayVoice() {
    auto item = storyItem();
    if (!item || !item->voiceName || item->voiceName->empty()) return;
    // The name is remembered so that ResetPerStoryItem can stop the line when the item changes.
    m_lastPlayVoiceName = *item->voiceName;
    settings::AudioManager::PlayVoice(m_lastPlayVoiceName, false);
}

// Reveals the text one UTF-16 unit after another. The full string is stored first, so
// ShowAllContextImme can complete it at any point. A tween already running on the same text is
// killed, or two of them would write to it in turn.
void BaseStory::DoContentTextAnim(const std::shared_ptr<engine::Text>& text, const std::string& endText) {
    if (!text) return;
    m_contentStrDic[text.get()] = endText;
    if (auto old = m_textTweens[text.get()]) old->Kill();
    m_textTweens.erase(text.get());
    // Empty text has nothing to reveal and counts as finished immediately, otherwise the item
    // would never get past Show.
    if (endText.empty()) {
        text->SetText({});
        OnContextAnimEnd();
        return;
    }
    const auto full = std::make_shared<std::u16string>(util::ToUtf16(endText));
    const float interval = boot::GeneralConfigInfo::scontextInterval();
    std::weak_ptr<engine::Text> weak = text;
    text->SetText({});
    auto run = engine::Tween::To(
        static_cast<float>(full->size()) * interval,
        [weak, full](float p) {
            auto t = weak.lock();
            if (!t) return;
            // The small addition makes up for float rounding: a product of 2.99999 would floor to
            // 2 and show the third unit late.
            const auto units = static_cast<std::size_t>(std::floor(p * static_cast<float>(full->size()) + 0.0001f));
            t->SetText(RevealedPart(*full, units));
        },
        gameObject());
    run->SetEase(engine::Ease::Linear).OnComplete([this, weak] {
        // The finished tween is removed before the step changes, so nothing that follows finds it
        // as still running.
        if (auto t = weak.lock()) m_textTweens.erase(t.get());
        OnContextAnimEnd();
    });
    m_textTweens[text.get()] = run;
}

// Skips the reveal: the tween is killed before the full text is set, as it would otherwise shorten
// the text again on its next update. The text then counts as ended, even when no tween was
// running.
void BaseStory::ShowAllContextImme(const std::shared_ptr<engine::Text>& text) {
    if (!text) return;
    if (auto it = m_textTweens.find(text.get()); it != m_textTweens.end()) {
        if (it->second) it->second->Kill();
        m_textTweens.erase(it);
    }
    if (auto it = m_contentStrDic.find(text.get()); it != m_contentStrDic.end()) text->SetText(it->second);
    OnContextAnimEnd();
}

void BaseStory::SwitchFastForward() {
    // The flag flips first, because speed() derives the time scale from it.
    fastForward = !fastForward;
    SetTimeScale(speed());
    SetFastForwardBtnVisible(fastForward);
}

// --- music and effects ---

void BaseStory::PlayBgMusic() {
    auto item = storyItem();
    if (!item || !item->musicData || !item->musicData->validMusic()) return;
    const std::string& name = *item->musicData->musicName;
    const float fade = StoryConst::BGM_CROSS_FADR_DURACTION;
    const auto levelVolume = [] { return settings::AudioHooks::levelMusicVolume(); };
    // Stops the track but keeps its name, which is what lets RESET_LAST_MUSIC_FLAG start it again
    // later.
    const auto stopStoryMusic = [this] {
        if (!m_lastPlayMusic.empty()) settings::AudioManager::Stop(m_lastPlayMusic);
        m_storyMusicPlaying = false;
    };
    const auto play = [this, fade](const std::string& music, bool loop) {
        settings::AudioManager::PlayMusic(
            music, loop,
            [](const std::shared_ptr<settings::AudioHolder>& holder) {
                // The level music stays silent until a step brings it back.
                if (holder) holder->globalBgmVolume = -1.0f;
            },
            {}, true, fade);
        m_storyMusicPlaying = true;
    };
    if (name == StoryConst::STOP_CURRENT_MUSIC_FLAG) {
        if (!m_storyMusicPlaying) {
            if (auto v = levelVolume()) m_bgmVolume = *v;
        } else {
            stopStoryMusic();
        }
        if (levelVolume()) settings::AudioHooks::setLevelMusicVolume(0.0f, fade);
    } else if (name == StoryConst::RESET_CURRENT_MUSIC_FLAG) {
        // Without a level volume there is nothing to go back to, so the story's track is left
        // playing.
        if (!levelVolume()) return;
        stopStoryMusic();
        settings::AudioHooks::setLevelMusicVolume(m_bgmVolume, fade);
        m_playDefalutMusic = true;
    } else if (name == StoryConst::RESET_LAST_MUSIC_FLAG) {
        // Nothing to replay if no track has been named since InitData cleared the name.
        if (m_lastPlayMusic.empty()) return;
        if (m_playDefalutMusic)
            if (auto v = levelVolume()) m_bgmVolume = *v;
        m_playDefalutMusic = false;
        play(m_lastPlayMusic, m_lastMusicLoop);
    } else {
        if (!m_storyMusicPlaying) {
            if (auto v = levelVolume()) m_bgmVolume = *v;
        } else {
            stopStoryMusic();
        }
        m_lastPlayMusic = name;
        // The loop setting is stored with the name, so a later replay runs the same way as the
        // first time.
        m_lastMusicLoop = item->musicData->loopMusic();
        play(name, m_lastMusicLoop);
        m_playDefalutMusic = false;
    }
}

void BaseStory::PlayUIEffect() {
    auto item = storyItem();
    if (!item || !item->canPlayEffect()) return;
    auto effect = level::Level::GetPreloadObjectStatic(*item->effect, true);
    if (!effect) return core::Logger::LogError("effect name : {0} is null ,cannot be played!", *item->effect);
    // The effect goes under the stretched node without keeping its world placement, and its own
    // rect is then stretched in the same way.
    if (m_effectNode) effect->transform()->SetParent(m_effectNode->transform(), false);
    if (auto rect = effect->GetComponent<engine::RectTransform>()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    if (auto eye = effect->GetComponent<ui::UIEyeTween>()) {
        // The callback is stored in a component of the effect itself; a strong pointer here would
        // make the effect keep itself alive.
        std::weak_ptr<engine::GameObject> weak = effect;
        eye->onComplete = [weak] { engine::Destroy(weak.lock()); };
    }
    OnPlayUIEffect(effect);
}

// --- team steps ---

void BaseStory::SendStoryStepToServer(EnumContextStep step) {
    if (!storyInfo() || step == m_lastSendStep) return;
    auto team = dynamic_cast<stage::Level_PveTeam*>(level::Level::current.get());
    auto pve = stage::Module_PVE::instance();
    if (!team || !team->selfIsleader() || !pve || !pve->isTeamMode) return;
    // Recorded only after all checks have passed, so a call that was turned away does not suppress
    // a later one.
    m_lastSendStep = step;
    if (auto room = level::battle::Module_Team::instance())
        room->SendStoryStep(storyId(), curStoryItemIndex(), static_cast<int32_t>(step));
}

// Follows the room's progress. A different index is taken over first and starts that item, so the
// step that came with it applies to the new item and not the old one.
void BaseStory::RecvFrameData(int32_t id, int32_t index, int32_t changeToStep) {
    core::Logger::LogDetail("recv frame story data is [id: {0} index : {1} step :{2}]", id, index, changeToStep);
    if (!storyInfo()) return core::Logger::LogWarning("current stoty is null,please check out.");
    if (index != curStoryItemIndex()) {
        curStoryItemIndex(index);
        UpdatePerStoryItem();
    }
    // The number comes from the network and is checked against the enum's range before the cast. A
    // bad step is logged and dropped, while an index change from the same message stays in force.
    if (changeToStep < 0 || changeToStep > static_cast<int32_t>(EnumContextStep::End)) {
        return core::Logger::LogWarning("story step {0} from the room is not a step", changeToStep);
    }
    OnRecvFrameData(static_cast<EnumContextStep>(changeToStep));
}

}  // namespace story
