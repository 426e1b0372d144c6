#pragma once
// The component on the root object of every window: it owns the window's canvas, canvas group and ray caster,
// plays the show and hide animation (a fade of the canvas group's alpha, or the "In" and "Out" states of an
// animator on the root object), blocks input while it runs and reports the end of each show or hide to the window.
//
// UIAnimatorState is the animator state behaviour that reports an animator's states to it: "In" is the show,
// "End" an idle state that reports nothing, any other state a hide; a state reports once on entry (not ended) and
// once when its normalised time reaches 1 (ended).
#include <cstdint>
#include <functional>
#include <memory>

#include "core/Live.h"
#include "core/Multicast.h"
#include "core/SceneObject.h"
#include "engine/scene/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"

namespace ui {

class TweenAlpha;
class Window;
class UIAnimatorState;

class WindowBehaviour : public core::SceneObjectBehaviour {
    ENGINE_COMPONENT(WindowBehaviour)
public:
    WindowBehaviour() = default;
    WindowBehaviour(const WindowBehaviour& o) : core::SceneObjectBehaviour(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("globalLock", &WindowBehaviour::globalLock);
    }

    // While this window animates, new presses are blocked in the whole interface.
    bool globalLock = true;
    // Set by the window: called with true when a show ends, false when a hide ends.
    std::function<void(bool show)> onAnimationComplete;

    std::shared_ptr<engine::Canvas> canvas;
    std::shared_ptr<engine::CanvasGroup> canvasGroup;
    std::shared_ptr<engine::GraphicRaycaster> rayCaster;
    std::shared_ptr<TweenAlpha> tween;

    // 0: alpha tween; 1: animator.
    int32_t animationType() const { return m_animationType; }
    bool showing() const { return m_showing; }
    bool hiding() const { return m_hiding; }
    bool animating() const { return m_showing || m_hiding; }
    std::shared_ptr<engine::Animator> animator() const { return m_animator.lock(); }

    std::shared_ptr<Window> window() const { return m_window.get(); }
    // Stores the window and, when it is live, initialises the component for it.
    void window(const std::shared_ptr<Window>& w);

    bool inputState() const { return m_inputState; }
    // Applies to the ray caster at once unless an animation runs (its end applies it).
    void inputState(bool value);

    // Speed 0 or less shows at once.
    void Show(float speed);
    void Hide(bool immediately, float speed);
    void OnAnimationState(bool show, bool end);
    void SetAnimatorCallback(UIAnimatorState& state);

    void Initialize();
    void DetectAnimationType();
    void CreateTween();

    void OnDestroy() override;

private:
    void Play(bool show, float speed);
    void OnTweenStart(bool forward) { OnAnimationState(forward, false); }
    void OnTweenComplete(bool forward) { OnAnimationState(forward, true); }

    int32_t m_animationType = 0;
    bool m_showing = false;
    bool m_hiding = false;
    bool m_inputState = true;
    bool m_animGuard = false;
    core::Ref<Window> m_window;
    std::weak_ptr<engine::Animator> m_animator;
};

class UIAnimatorState : public engine::StateMachineBehaviour {
public:
    static int32_t hashIn();
    static int32_t hashOut();
    static int32_t hashEnd();

    // (in, end): in is true for the state "In".
    core::Multicast<bool, bool> onStateChange;
    std::shared_ptr<WindowBehaviour> window() const { return m_window.lock(); }

    void Initialize(engine::Animator& animator);
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
    void OnDestroyed() override;

private:
    std::weak_ptr<WindowBehaviour> m_window;
};

}  // namespace ui
