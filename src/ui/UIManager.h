#pragma once
// The UI root: the one component on the root object of the interface. It scales the interface to the screen
// (a letterbox band of the design aspect on screens narrower than the design), picks the camera that draws
// it, fades the whole interface in and out, switches the input lock of animating windows and hooks every UI
// event the toolkit delivers.
//
// Events it dispatches on itself, and so to global listeners: "OnUICameraChanged", "OnUIFadeIn",
// "OnUIFadeOut". It listens to the global "OnResolutionChanged".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Singleton.h"
#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace ui {

class TweenAlpha;

// What the root uses of the audio subsystem for the UI sounds; the settings bind it from their
// registration. Unset: UI events make no sound.
struct UISoundHooks {
    struct Sound {
        std::string name;
        int32_t type = 0;       // 0 sound, 1 voice, anything else music
        bool override = false;  // voice and music: restart the same clip while it still plays
    };
    // The clip of a UI event of this kind on this object, by its sound configuration; none for no sound.
    static core::Hook<std::optional<Sound>(const std::shared_ptr<engine::GameObject>& target,
                                           engine::EventInterfaceTypes kind)>
        find;
    // Plays a clip by name on the channel of its type (music lowers the level music while it plays).
    static core::Hook<void(const std::string& name, int32_t type)> play;
    static core::Hook<void(const std::string& name)> stop;
    static core::Hook<bool(const std::string& name)> isInPlayListOrLoading;
};

class UIManager : public engine::Component, public core::SingletonBehaviourOf<UIManager> {
    ENGINE_COMPONENT(UIManager)
public:
    using OnUIEvent = engine::UIEvent<const std::shared_ptr<engine::GameObject>&>;
    using OnGlobalUIEvent = engine::UIEvent<const std::shared_ptr<engine::GameObject>&, engine::EventInterfaceTypes>;

    UIManager() = default;
    UIManager(const UIManager& o);
    template <class V>
    static void Fields(V& v) {
        v("fadeDuration", &UIManager::fadeDuration);
        v("defaultCamera", &UIManager::defaultCamera, engine::kNotInTemplate);
        v("_fixCamera", &UIManager::_fixCamera, engine::kNotInTemplate);
        v("window_defaultLoading", &UIManager::window_defaultLoading, engine::kNotInTemplate);
        v("window_global", &UIManager::window_global, engine::kNotInTemplate);
        v("eventSystem", &UIManager::eventSystem, engine::kNotInTemplate);
    }

    // Settings.
    float fadeDuration = 0.2f;
    std::weak_ptr<engine::Camera> defaultCamera;
    std::weak_ptr<engine::Camera> _fixCamera;
    std::weak_ptr<engine::GameObject> window_defaultLoading;
    std::weak_ptr<engine::GameObject> window_global;
    std::weak_ptr<engine::EventSystem> eventSystem;

    // Notifications of the hooked UI events, raised before the event's UI sound.
#define UI_MANAGER_NOTIFICATION(name, value, iface, method, data) static inline OnUIEvent on##name;
    ENGINE_UI_EVENT_KINDS(UI_MANAGER_NOTIFICATION)
#undef UI_MANAGER_NOTIFICATION
    // Raised first for every hooked event.
    static inline OnGlobalUIEvent onGlobalUIEvent;
    // The notification of a kind; none for Default and values outside the kinds.
    static OnUIEvent* Notification(engine::EventInterfaceTypes kind);

    // The static front: each works on the single instance.
    static std::shared_ptr<engine::Camera> worldCamera();
    static std::shared_ptr<engine::Camera> fixCamera();
    static std::shared_ptr<engine::Canvas> canvas();
    static std::shared_ptr<engine::CanvasScaler> canvasScaler();
    static engine::Vector2 realViewResolution();
    static engine::Vector2 viewResolution();
    static engine::Vector2 referenceResolution();
    static engine::Vector2 maxResolution();
    static float aspect();
    static float refAspect();
    static float heightFix();
    static bool visible() { return s_visible; }
    // Read: whether the event system is enabled (true without an instance). Write: locks new presses (false)
    // or lets them through (true) on the event system's current input module.
    static bool inputState();
    static void inputState(bool v);
    static void Show(bool immediately = false);
    static void Hide(bool immediately = false);
    static void SetCamera(const std::shared_ptr<engine::Camera>& camera);
    static void FixCameraRect(const std::shared_ptr<engine::Camera>& camera);
    // Depth of the fix camera; 0 also disables it. It is never enabled here.
    static void SetFixCameraState(int state);
    // The UI camera draws exactly the given layers (0..31; others are skipped).
    static void SetCameraLayer(const std::vector<int>& layers);
    // Every notification's listeners dropped and the fade flag cleared.
    static void Reset();

    std::shared_ptr<engine::Canvas> _canvas() const { return m_canvas.lock(); }
    std::shared_ptr<engine::CanvasScaler> _canvasScaler() const { return m_canvasScaler.lock(); }
    std::shared_ptr<engine::Camera> _worldCamera() const;
    std::shared_ptr<TweenAlpha> fadeTween() const { return m_tween.lock(); }

    void _Show(bool immediately);
    void _Hide(bool immediately);
    void _SetCamera(const std::shared_ptr<engine::Camera>& camera);
    void _FixCameraRect(const std::shared_ptr<engine::Camera>& camera) const;

    // Both the engine's creation step and the single-instance step.
    void Awake() override;
    void OnDestroy() override;
    // Both bases know destruction: the engine's mark and the dispatcher's.
    bool destroyed() const override { return engine::Object::destroyed() || core::SingletonBehaviour::destroyed(); }

private:
    void Fade(bool show, bool immediately);
    void OnFadeComplete(bool show);
    void OnPreExecute(const std::shared_ptr<engine::GameObject>& target, engine::EventInterfaceTypes kind);
    void PlayUISound(const UISoundHooks::Sound& sound);
    void ApplyResolution();
    void OnResolutionChanged() { ApplyResolution(); }
    engine::Rect LetterboxRect() const;

    std::weak_ptr<engine::Canvas> m_canvas;
    std::weak_ptr<engine::CanvasScaler> m_canvasScaler;
    std::weak_ptr<engine::CanvasGroup> m_canvasGroup;
    std::weak_ptr<TweenAlpha> m_tween;
    engine::Vector2 m_realViewResolution;
    engine::Vector2 m_viewResolution;
    engine::Vector2 m_referenceResolution;
    engine::Vector2 m_maxResolution;
    float m_aspect = 0.0f;
    float m_refAspect = 0.0f;
    float m_heightFix = 0.0f;
    // The last UI voice and UI music by name, for the life of the root.
    std::string m_lastVoice;
    std::string m_lastMusic;
    bool m_hooked = false;

    static inline bool s_visible = false;
};

}  // namespace ui
