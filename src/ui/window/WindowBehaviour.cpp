/*
 * Shows and hides a window's root object, animated or at once, and brings both animation kinds
 * together in OnAnimationState, which settles input, alpha and the object's active flag. Show and
 * Hide set m_showing or m_hiding and call Play, which starts the animator or the TweenAlpha; the
 * tween's listeners or a UIAnimatorState then report the start and the end back. Initialize has to
 * come before the first Play, because it finds the animator or prepares the tween. Assigning a
 * live window runs it.
 */
#include "ui/window/WindowBehaviour.h"

#include "boot/GeneralConfigInfo.h"
#include "ui/UIManager.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/window/Window.h"
#include "ui/window/WindowServices.h"

namespace ui {

// --- WindowBehaviour ---

void WindowBehaviour::window(const std::shared_ptr<Window>& w) {
    m_window = w;
    if (core::IsLive(w)) Initialize();
}

void WindowBehaviour::Initialize() {
    auto go = gameObject();
    if (!go) return;
    canvas = go->GetOrAddComponent<engine::Canvas>();
    canvasGroup = go->GetOrAddComponent<engine::CanvasGroup>();
    rayCaster = go->GetComponent<engine::GraphicRaycaster>();
    // The window starts transparent, so nothing of it is seen before a show raises the alpha.
    canvasGroup->SetAlpha(0.0f);
    inputState(true);
    DetectAnimationType();
    // The object's show and hide sounds.
    WindowServices::objectSounds(go);
}

void WindowBehaviour::DetectAnimationType() {
    m_animationType = 0;
    auto go = gameObject();
    auto a = go ? go->GetComponent<engine::Animator>() : nullptr;
    m_animator = a;
    if (a) {
        // Kept disabled until Play enables it, so that the animator does not run its states by
        // itself as soon as the object becomes active.
        a->SetEnabled(false);
        m_animationType = 1;
        return;
    }
    CreateTween();
}

void WindowBehaviour::CreateTween() {
    auto go = gameObject();
    if (!go) return;
    auto t = go->GetComponent<TweenAlpha>();
    if (!t) {
        // Only a newly added tween takes the linear ease and the configured duration. One already
        // on the object keeps its own, while the settings below are forced on both.
        t = go->AddComponent<TweenAlpha>();
        t->ease(engine::Ease::Linear);
        t->duration(boot::GeneralConfigInfo::swindowFadeDuration());
    }
    t->SetEnabled(false);
    t->autoStart = false;
    t->delayStart = 0.0f;
    t->loop = false;
    t->startVisible = true;
    t->currentAsFrom = true;  // a reversal midway goes on from the current alpha
    t->ignoreTimeScale = true;
    t->from = 0.0f;
    t->to = 1.0f;
    // Initialize can run again on the same object; without the removal each start and end would
    // then be reported twice.
    t->onStart.RemoveListeners(this);
    t->onComplete.RemoveListeners(this);
    t->onStart.AddListener([this](bool forward) { OnTweenStart(forward); }, this, "OnAnimationState");
    t->onComplete.AddListener([this](bool forward) { OnTweenComplete(forward); }, this, "OnAnimationState");
    tween = t;
}

void WindowBehaviour::inputState(bool value) {
    m_inputState = value;
    if (rayCaster && !animating()) rayCaster->SetEnabled(value);
}

void WindowBehaviour::Show(float speed) {
    // A show takes over from a running hide, so a later Hide is not turned away as already under
    // way.
    m_hiding = false;
    auto go = gameObject();
    if (go) go->SetActive(true);
    // A repeated animated show leaves the running one alone. Speed 0 or less passes this test and
    // ends the show at once.
    if (speed > 0.0f && m_showing) return;
    m_showing = speed > 0.0f;
    if (speed <= 0.0f) {
        OnAnimationState(true, true);
        return;
    }
    Play(true, speed);
}

void WindowBehaviour::Hide(bool immediately, float speed) {
    m_showing = false;
    auto go = gameObject();
    // A second animated hide is ignored while one runs, but an immediate one gets through and cuts
    // it short. An object that is missing or already inactive has nothing to hide, and no end is
    // reported for it.
    if ((m_hiding && !immediately) || !go || !go->activeSelf()) return;
    m_hiding = !immediately;
    if (immediately) {
        OnAnimationState(false, true);
        return;
    }
    Play(false, speed);
}

// The animator's "In" or "Out" from the start, evaluated at once; else the fade forward or back.
void WindowBehaviour::Play(bool show, float speed) {
    if (auto a = animator(); m_animationType == 1 && a) {
        // Initialize and the end of each hide leave the alpha at 0, and with an animator no fade
        // raises it again. The speed is used by the tween only.
        if (show && canvasGroup) canvasGroup->SetAlpha(1.0f);
        a->SetEnabled(true);
        a->Play(show ? "In" : "Out", 0, 0.0f);
        a->Update(0.0f);
        return;
    }
    if (!tween) return;
    tween->SetEnabled(true);
    tween->timeScale(speed);
    if (show) tween->PlayForward();
    else tween->PlayReverse();
}

void WindowBehaviour::OnAnimationState(bool show, bool end) {
    // Moving the animator to 1.1 further down can make its state behaviour report again from
    // inside this call; the guard drops such nested reports.
    if (m_animGuard) return;  // a report while one is handled
    m_animGuard = true;
    // Off from the start report until the end report. It then takes the stored input state, so a
    // value given to inputState during the animation comes into force here.
    if (rayCaster) rayCaster->SetEnabled(end && m_inputState);
    if (globalLock) UIManager::inputState(end);
    if (end) {
        // Cleared before the callback runs, so that it sees animating() as false.
        m_showing = m_hiding = false;
        if (canvasGroup) canvasGroup->SetAlpha(show ? 1.0f : 0.0f);
        if (auto a = animator(); m_animationType == 1 && a) {
            // Held past the end of the clip, in its last pose.
            a->SetEnabled(false);
            a->Play(show ? "In" : "Out", 0, 1.1f);
            a->Update(0.0f);
        } else if (tween) {
            tween->SetEnabled(false);
        }
        if (auto go = gameObject()) go->SetActive(show);
        // Called through a copy, which stays valid if the callback replaces or clears
        // onAnimationComplete, as OnDestroy does.
        if (auto done = onAnimationComplete) done(show);
    }
    m_animGuard = false;
}

void WindowBehaviour::SetAnimatorCallback(UIAnimatorState& state) {
    // Removed first, so that linking the same state again still leaves one subscription.
    state.onStateChange.Remove(this, &WindowBehaviour::OnAnimationState);
    state.onStateChange.Add(this, &WindowBehaviour::OnAnimationState);
}

void WindowBehaviour::OnDestroy() {
    // A window that goes while it animates never reports its end: the interface must not stay blocked.
    if (animating() && globalLock) UIManager::inputState(true);
    m_showing = m_hiding = false;
    core::SceneObjectBehaviour::OnDestroy();
    onAnimationComplete = nullptr;
    // The listeners hold a bare pointer to this component, so they are taken off before Kill and
    // before the tween is let go. The animator's states below are unhooked for the same reason.
    if (tween) {
        tween->onStart.RemoveListeners(this);
        tween->onComplete.RemoveListeners(this);
        tween->Kill(false);
    }
    if (auto a = animator())
        for (const auto& b : a->behaviours())
            if (auto* s = dynamic_cast<UIAnimatorState*>(b.get())) s->onStateChange.RemoveAll(this);
    m_window.reset();
    m_animator.reset();
    canvas.reset();
    canvasGroup.reset();
    rayCaster.reset();
    tween.reset();
}

// --- UIAnimatorState ---

int32_t UIAnimatorState::hashIn() {
    static const int32_t h = engine::Animator::StringToHash("In");
    return h;
}
int32_t UIAnimatorState::hashOut() {
    static const int32_t h = engine::Animator::StringToHash("Out");
    return h;
}
int32_t UIAnimatorState::hashEnd() {
    static const int32_t h = engine::Animator::StringToHash("End");
    return h;
}

void UIAnimatorState::Initialize(engine::Animator& animator) {
    // The link is kept while its window component lives. Once that is gone or destroyed, the
    // component is looked up again on the animator's own object.
    if (auto w = m_window.lock(); w && !w->destroyed()) return;
    auto go = animator.gameObject();
    auto w = go ? go->GetComponent<WindowBehaviour>() : nullptr;
    m_window = w;
    if (w) w->SetAnimatorCallback(*this);
}

void UIAnimatorState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
    // Has to come before the report: on the first entry nothing is subscribed to onStateChange
    // yet.
    Initialize(animator);
    if (state.shortNameHash == hashEnd()) return;
    onStateChange(state.shortNameHash == hashIn(), false);
}

void UIAnimatorState::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& state, int) {
    // A time of 0.98 reports nothing, 1.02 reports the end. The test stays true on later updates
    // too; OnAnimationState stops the reports by disabling the animator when it handles the end.
    if (state.shortNameHash == hashEnd() || state.normalizedTime < 1.0f) return;
    onStateChange(state.shortNameHash == hashIn(), true);
}

void UIAnimatorState::OnDestroyed() {
    m_window.reset();
    onStateChange.Clear();
}

}  // namespace ui
