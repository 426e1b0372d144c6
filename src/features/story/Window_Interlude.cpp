/*
 * Plays a chapter card as a chain of tweens, each started when the one before completes. Opening
 * loads the text, silences the level music and starts a timeout, while showing starts the title's
 * fade-in. The end of that fade requests the home window and queues the fade-out, whose end hides
 * the window. Hiding is where everything converges, from the chain or the timeout: tweens are
 * killed, sound is restored and the caller's callback runs.
 */
#include "features/story/Window_Interlude.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tween.h"
#include "features/home/Window_Home.h"
#include "settings/AudioManager.h"
#include "settings/SettingsManager.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/window/WindowBehaviour.h"

namespace story {

namespace {

constexpr float kBgmFade = 0.1f;

// True picks the window's timings, false the title's. Without a configured entry a default
// InterludeTime is used, so callers need no null check.
boot::GeneralConfigInfo::InterludeTime Times(bool window) {
    auto t = window ? boot::GeneralConfigInfo::sinterludeWindowTime() : boot::GeneralConfigInfo::sinterludeTextTime();
    return t ? *t : boot::GeneralConfigInfo::InterludeTime{};
}

std::shared_ptr<ui::TweenAlpha> WindowTween(const ui::Window& w) {
    auto b = w.behaviour();
    return b ? b->tween : nullptr;
}

}  // namespace

// False means no card was requested and the callback will not run, so the caller must go on by
// itself. True means only that opening has begun.
bool Window_Interlude::OpenInterlude(const guide::GuideInfo::GuideItem& item, std::function<void()> callback) {
    if (item.type != guide::EnumGuideType::Interlude) return false;
    OpenInterlude(item.titleId, item.audio.value_or(""), std::move(callback));
    return true;
}

void Window_Interlude::OpenInterlude(int32_t configId, const std::string& audioName, std::function<void()> callback) {
    ui::Window::ShowAsync(
        kName,
        [configId, audioName, callback](const std::shared_ptr<ui::Window>& w) {
            // The cast also yields null for a null window, so both a failed load and a wrong type
            // reach the fallback below.
            if (auto card = std::dynamic_pointer_cast<Window_Interlude>(w))
                return card->InitData(configId, audioName, callback);
            // A card that cannot open must not hold the guide.
            core::Logger::LogError("window_interlude cannot be opened, the card is skipped");
            if (callback) callback();
        },
        {}, false);
}

void Window_Interlude::Widgets(ui::WidgetBinder& b) { b(m_title, "info"); }

void Window_Interlude::OnOpen() {
    isFullScreen = false;
    if (!m_title) {
        core::Logger::LogError("title text component is null");
        return;
    }
    // The title fades through a CanvasGroup, added here if its object has none. Without a title
    // the group stays null, which the fade code tolerates.
    auto obj = m_title->gameObject();
    m_titleCanvas = obj->GetComponent<engine::CanvasGroup>();
    if (!m_titleCanvas) m_titleCanvas = obj->AddComponent<engine::CanvasGroup>();
}

float Window_Interlude::titleAlpha() const { return m_titleCanvas ? m_titleCanvas->alpha() : 0.0f; }

void Window_Interlude::InitData(int32_t configId, const std::string& audioName, std::function<void()> callback) {
    titleId = configId;
    audio = audioName;
    m_onComplete = std::move(callback);
    m_hiding = false;
    RefreshInterlude();
    settings::AudioManager::PauseAll(settings::AudioTypes::Music);
    SetBGMPlayState(false);
    if (!audio.empty()) settings::AudioManager::PlaySound(audio, false);
    StartTimeout();
}

void Window_Interlude::RefreshInterlude() {
    if (m_title) m_title->SetText(boot::ConfigText::GetDefalutString(titleId, 0));
    // The hide step writes its fade-out time into this same tween, so the fade-in time has to be
    // set again for each card.
    if (auto tween = WindowTween(*this)) tween->duration(Times(true).fadeInTime);
    RefreshTitleFofward();
}

void Window_Interlude::RefreshTitleFofward() {
    if (m_titleTween) m_titleTween->Kill();
    m_titleTween.reset();
    if (m_titleCanvas) m_titleCanvas->SetAlpha(0.0f);
}

// Only one title tween lives at a time; starting one kills the last. Alpha is interpolated
// linearly: from 1 to 0, progress 0.25 gives 0.75.
void Window_Interlude::RunTitle(float delay, float duration, float from, float to, std::function<void()> done) {
    if (m_titleTween) m_titleTween->Kill();
    std::weak_ptr<engine::CanvasGroup> group = m_titleCanvas;
    // Without a title the timings still run, so the card always hides and calls back.
    m_titleTween = engine::Tween::To(
        duration,
        [group, from, to](float p) {
            if (auto g = group.lock()) g->SetAlpha(from + (to - from) * p);
        },
        gameObject());
    m_titleTween->SetDelay(delay).SetUpdate(true).SetEase(engine::Ease::Linear).OnComplete(std::move(done));
}

void Window_Interlude::OnShow() {
    Window::OnShow();
    RunTitle(Times(true).remainInTime, Times(false).fadeInTime, 0.0f, 1.0f, [this] { OnTitlePlayFadeInComplete(); });
}

void Window_Interlude::OnTitlePlayFadeInComplete() {
    if (m_titleCanvas) m_titleCanvas->SetAlpha(1.0f);
    RunTitle(Times(false).remainInTime, Times(false).fadeOutTime, 1.0f, 0.0f, [this] { OnTitlePlayFadeOutComplete(); });
    ChangeToWindowHome();
}

void Window_Interlude::ChangeToWindowHome() {
    ui::Window::ShowAsync("window_home", {}, [](const std::shared_ptr<ui::Window>& w) {
        if (auto home = std::dynamic_pointer_cast<home::Window_Home>(w)) home->SwitchTo(0, false);
    });
}

void Window_Interlude::OnTitlePlayFadeOutComplete() {
    if (auto tween = WindowTween(*this)) {
        // Both hold times pass before the window fades: 0.5 for the title and 0.3 for the window
        // give a delay of 0.8.
        tween->delayStart = Times(false).remainOutTime + Times(true).remainOutTime;
        tween->duration(Times(true).fadeOutTime);
    }
    m_hiding = true;
    Hide(false, false, 1.0f);
}

void Window_Interlude::OnHide(bool forward) {
    Window::OnHide(forward);
    ClearData();
    if (!audio.empty()) settings::AudioManager::Stop(audio);
    settings::AudioManager::ResumAll(settings::AudioTypes::Music);
    SetBGMPlayState(true);
    // The callback is moved out before it runs, so it fires once and may store a new one in this
    // window without that being cleared afterwards.
    auto done = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (done) done();
}

void Window_Interlude::ClearData() {
    if (m_titleTween) m_titleTween->Kill();
    m_titleTween.reset();
    if (m_timeout) m_timeout->Kill();
    m_timeout.reset();
}

void Window_Interlude::StartTimeout() {
    if (m_timeout) m_timeout->Kill();
    const auto w = Times(true), t = Times(false);
    // Sums all eight timings plus the margin: at 0.5 seconds each, 4 + 2 gives 6 seconds.
    const float total = w.fadeInTime + w.remainInTime + t.fadeInTime + t.remainInTime + t.fadeOutTime +
                        t.remainOutTime + w.remainOutTime + w.fadeOutTime + kTimeoutMargin;
    m_timeout = engine::Tween::To(
        total, [](float) {}, gameObject());
    m_timeout->SetUpdate(true).OnComplete([this] {
        m_timeout.reset();
        core::Logger::LogWarning("window_interlude did not finish in time; it is hidden now");
        Hide(true, false, 1.0f);
    });
}

void Window_Interlude::SetBGMPlayState(bool play) {
    auto volume = settings::AudioHooks::levelMusicVolume();
    if (!volume) return;
    float target = 0;
    if (!play) {
        m_bgmVolume = *volume;
    } else {
        // Zero doubles as "nothing saved". With 0.6 stored the music returns to 0.6; with 0 it
        // takes the volume from the settings.
        target = m_bgmVolume != 0 ? m_bgmVolume : settings::SettingsManager::realBgmVolume();
    }
    settings::AudioHooks::setLevelMusicVolume(target, kBgmFade);
}

// Drops a pending callback without calling it, so a pooled card cannot carry one into its next
// use.
void Window_Interlude::PoolReset() {
    Window::PoolReset();
    ClearData();
    titleId = 0;
    audio.clear();
    m_bgmVolume = 0;
    m_onComplete = nullptr;
    m_hiding = false;
}

}  // namespace story
