/*
 * Sets up and runs the root of the interface: canvas, scaler and fade on awake, then the fit to
 * the camera's view and the handling of UI events. A change of camera or resolution leads to
 * ApplyResolution, which measures the view, sets the letterbox and refreshes the sizes that the
 * static getters return. Each hooked event goes to the global listeners, then to those of its
 * kind, then to the sound hooks. The static front needs an instance and otherwise returns null,
 * zero or a default, or does nothing. Notifications and the visible flag are static and outlive
 * the instance until Reset.
 */
#include "ui/UIManager.h"

#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "core/EventManager.h"
#include "core/Logger.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "ui/tween/TweenAlpha.h"

namespace ui {

// Only find is tested before use; the other three are called once it has returned a sound, so bind
// them together with it.
core::Hook<std::optional<UISoundHooks::Sound>(const std::shared_ptr<engine::GameObject>& target,
                                              engine::EventInterfaceTypes kind)>
    UISoundHooks::find{"UISoundHooks::find"};
core::Hook<void(const std::string& name, int32_t type)> UISoundHooks::play{"UISoundHooks::play"};
core::Hook<void(const std::string& name)> UISoundHooks::stop{"UISoundHooks::stop"};
core::Hook<bool(const std::string& name)> UISoundHooks::isInPlayListOrLoading{"UISoundHooks::isInPlayListOrLoading"};

using core::Logger;
using engine::EventInterfaceTypes;

namespace {

// Together with the this pointer it identifies the listener, so adding and removing must use the
// same pair.
constexpr const char* kPreExecute = "OnPreExecute";

int32_t Int(float v) { return engine::Mathf::ToIntSaturated(v); }

// The cast goes across to a base beside Component, so a component of any singleton type counts.
// The caller passes a non-null object.
bool HasPart(const std::shared_ptr<engine::GameObject>& go) {
    for (const auto& c : go->components())
        if (dynamic_cast<core::SingletonBehaviour*>(c.get())) return true;
    return false;
}

}  // namespace

// The singleton base starts fresh, so a copy does not take over the source's registration. Links
// such as m_canvas and the m_hooked flag keep their defaults until Awake.
UIManager::UIManager(const UIManager& o) : engine::Component(o), core::SingletonBehaviourOf<UIManager>() {
    engine::CopyOwnFields(*this, o);
}

UIManager::OnUIEvent* UIManager::Notification(EventInterfaceTypes kind) {
    switch (kind) {
#define UI_MANAGER_CASE(name, value, iface, method, data) \
    case EventInterfaceTypes::name: return &on##name;
        // The kind list expands to one case per kind, each returning a static notification. The
        // header's declarations and Reset expand the same list, so a new kind reaches all three
        // together.
        ENGINE_UI_EVENT_KINDS(UI_MANAGER_CASE)
#undef UI_MANAGER_CASE
        default: return nullptr;
    }
}

void UIManager::Reset() {
#define UI_MANAGER_CLEAR(name, value, iface, method, data) on##name.RemoveAllListeners();
    ENGINE_UI_EVENT_KINDS(UI_MANAGER_CLEAR)
#undef UI_MANAGER_CLEAR
    onGlobalUIEvent.RemoveAllListeners();
    // Only the flag changes; the alpha on screen and a running fade are left alone.
    s_visible = false;
}

void UIManager::Awake() {
    // The hook first: the same listener identity is removed again on destruction.
    engine::EventExecutor::onPreExecute.AddListener([this](const std::shared_ptr<engine::GameObject>& target,
                                                           EventInterfaceTypes kind) { OnPreExecute(target, kind); },
                                                    this, kPreExecute);
    m_hooked = true;

    auto go = gameObject();
    auto parent = go ? go->parent() : nullptr;
    // Only the direct parent is looked at. The value is stored before the singleton step so that
    // it is ready when that step runs.
    placement = !parent ? Placement::Root : HasPart(parent) ? Placement::UnderSingleton : Placement::UnderOther;
    SingletonBehaviourOf<UIManager>::Awake();
    if (refused) {
        // A refused second root must not hook the events twice; the component goes, its object stays.
        engine::EventExecutor::onPreExecute.RemoveListener(this, kPreExecute);
        // Keeps OnDestroy from removing the listener a second time when the refused component
        // goes.
        m_hooked = false;
        engine::Destroy(std::static_pointer_cast<engine::Component>(shared_from_this()));
        return;
    }
    if (!go) return;
    if (dontDestroyOnLoad) engine::DontDestroyOnLoad(go);

    auto canvasComponent = go->GetOrAddComponent<engine::Canvas>();
    auto scaler = go->GetOrAddComponent<engine::CanvasScaler>();
    auto group = go->GetOrAddComponent<engine::CanvasGroup>();
    m_canvas = canvasComponent;
    m_canvasScaler = scaler;
    m_canvasGroup = group;
    // Starts transparent so that the _Show at the end of Awake has something to fade in from.
    group->SetAlpha(0.0f);

    auto tween = go->GetComponent<TweenAlpha>();
    // A tween already on the object keeps its own ease and duration, and fadeDuration applies only
    // to one added here. The settings below are forced on both.
    if (!tween) {
        tween = go->AddComponent<TweenAlpha>();
        tween->ease(engine::Ease::Linear);
        tween->duration(fadeDuration);
    }
    // Off until Fade enables it, so it cannot start by itself.
    tween->SetEnabled(false);
    tween->autoStart = false;
    tween->delayStart = 0.0f;
    tween->loop = false;
    tween->startVisible = true;
    tween->currentAsFrom = true;
    tween->ignoreTimeScale = true;
    tween->from = 0.0f;
    tween->to = 1.0f;
    tween->onComplete.AddListener([this](bool show) { OnFadeComplete(show); }, this, "OnFadeComplete");
    m_tween = tween;

    Logger::LogInfo("Detecting Device Resolution...");
    m_referenceResolution = scaler->referenceResolution;
    // The design aspect is taken once, here, because ApplyResolution later rewrites the width of
    // m_referenceResolution. A 1920x1080 design gives about 1.778.
    m_refAspect = m_referenceResolution.x / m_referenceResolution.y;
    Logger::LogDetail(
        "Designed Resolution: <color=#00DDFF>Size: <color=#00FF00><b>[{0},{1}]</b></color>, Aspect: <color=#00FF00><b>[{2}]</b></color></color>",
        Int(m_referenceResolution.x), Int(m_referenceResolution.y), m_refAspect);
    // Does nothing if the canvas has no camera yet; _SetCamera runs it again when one is set.
    ApplyResolution();
    _Show(false);
    core::EventManager::AddEventListener("OnResolutionChanged", core::Handler(this, &UIManager::OnResolutionChanged));
}

void UIManager::OnDestroy() {
    SingletonBehaviourOf<UIManager>::OnEngineDestroy();
    if (m_hooked) engine::EventExecutor::onPreExecute.RemoveListener(this, kPreExecute);
    m_hooked = false;
}

std::shared_ptr<engine::Camera> UIManager::_worldCamera() const {
    auto c = m_canvas.lock();
    return c ? c->worldCamera.lock() : nullptr;
}

// --- fade ---

void UIManager::_Show(bool immediately) { Fade(true, immediately); }
void UIManager::_Hide(bool immediately) { Fade(false, immediately); }

void UIManager::Fade(bool show, bool immediately) {
    // Set when the fade begins, not when it ends, so visible() is already true during a fade-in
    // and false during a fade-out.
    s_visible = show;
    auto tween = m_tween.lock();
    if (!tween) return;
    if (immediately) {
        // Jumps to the end through the same step the tween's completion uses, which also stops a
        // fade still running.
        OnFadeComplete(show);
        return;
    }
    tween->SetEnabled(true);
    // From the current alpha and in unscaled time: a fade turns round smoothly and runs while the game is paused.
    if (show) tween->PlayForward();
    else tween->PlayReverse();
}

void UIManager::OnFadeComplete(bool show) {
    if (auto group = m_canvasGroup.lock()) group->SetAlpha(show ? 1.0f : 0.0f);
    if (auto tween = m_tween.lock()) tween->SetEnabled(false);
    // Dispatched last: a listener may call Show or Hide at once, and switching the tween off after
    // that would stop the new fade.
    DispatchEvent(show ? "OnUIFadeIn" : "OnUIFadeOut");
}

// --- resolution ---

engine::Rect UIManager::LetterboxRect() const {
    // A band centred vertically: with a height fix of 0.75 it starts at 0.125 and ends at 0.875.
    // Views at least as wide as the design get the full rect.
    if (m_aspect < m_refAspect) return {0.0f, (1.0f - m_heightFix) * 0.5f, 1.0f, m_heightFix};
    return {0.0f, 0.0f, 1.0f, 1.0f};
}

void UIManager::ApplyResolution() {
    auto camera = _worldCamera();
    if (!camera) return;
    // The pixel sizes follow the rect, so it is opened fully before measuring. Otherwise a second
    // call would measure the old band, find the design aspect and drop the letterbox.
    camera->rect = {0.0f, 0.0f, 1.0f, 1.0f};
    const float width = static_cast<float>(camera->pixelWidth()), height = static_cast<float>(camera->pixelHeight());
    if (width <= 0.0f || height <= 0.0f) {
        // A zero-sized view has no aspect: keep the previous values rather than fill them with infinities.
        Logger::LogWarning("UIManager: the UI camera has an empty view ({0}x{1}), resolution unchanged.", Int(width),
                           Int(height));
        return;
    }
    m_realViewResolution = {width, height};
    m_aspect = width / height;
    m_heightFix = 0.0f;
    auto scaler = m_canvasScaler.lock();
    if (m_aspect < m_refAspect) {
        // 0 scales by width and 1 by height, so the side on which the view is tighter decides the
        // scale.
        if (scaler) scaler->matchWidthOrHeight = 0.0f;
        // The band's share of the view height. For a 16:9 design on 1600x1200: 1600 / 1.778 = 900,
        // and 900 / 1200 = 0.75. Wider views keep 0, meaning no band.
        m_heightFix = width / m_refAspect / height;
    } else if (scaler) {
        scaler->matchWidthOrHeight = 1.0f;
    }
    camera->rect = LetterboxRect();
    // Measured again inside the new rect: 1600x900 in the example above.
    m_viewResolution = {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
    if (m_viewResolution.y > 0.0f)
        m_referenceResolution.x = m_referenceResolution.y * m_viewResolution.x / m_viewResolution.y;
    m_maxResolution = {std::ceil(m_viewResolution.y * boot::GeneralConfigInfo::smaxAspectRatio()), m_viewResolution.y};
    // Placeholders follow the argument order, not their place in the text: the aspect is argument
    // 6 though it is printed last.
    Logger::LogDetail(
        "Resolution Changed: <color=#00DDFF>View: <color=#00FF00><b>[{0},{1}]</b></color>, Fixed View: <color=#00FF00><b>[{2},{3}]</b></color>, "
        "Ref: <color=#00FF00><b>[{4},{5}]</b></color>, Max: <color=#00FF00><b>[{7},{8}]</b></color>, Aspect: <color=#00FF00><b>[{6:F2}]</b></color></color>",
        Int(m_realViewResolution.x), Int(m_realViewResolution.y), Int(m_viewResolution.x), Int(m_viewResolution.y),
        Int(m_referenceResolution.x), Int(m_referenceResolution.y), m_aspect, Int(m_maxResolution.x),
        Int(m_maxResolution.y));
}

void UIManager::_FixCameraRect(const std::shared_ptr<engine::Camera>& camera) const {
    // A camera that draws into a texture does not share the screen, so it gets no band. Cameras
    // passed here are not remembered; pass them again after a resolution change.
    if (!camera || camera->targetTexture) return;
    camera->rect = LetterboxRect();
}

void UIManager::_SetCamera(const std::shared_ptr<engine::Camera>& camera) {
    // Null means back to the default camera.
    auto target = camera ? camera : defaultCamera.lock();
    auto canvasComponent = m_canvas.lock();
    if (!canvasComponent) return;
    if (canvasComponent->worldCamera.lock() == target) return;
    canvasComponent->worldCamera = target;
    // The default camera is enabled only while it is the one drawing the interface. A camera
    // passed in is not enabled here.
    if (auto fallback = defaultCamera.lock()) fallback->SetEnabled(fallback == target);
    // The sizes are refreshed before the event, so its listeners read values for the new camera.
    ApplyResolution();
    DispatchEvent("OnUICameraChanged");
}

// --- the hook ---

void UIManager::OnPreExecute(const std::shared_ptr<engine::GameObject>& target, EventInterfaceTypes kind) {
    if (onGlobalUIEvent.listenerCount() > 0) onGlobalUIEvent.Invoke(target, kind);
    auto* n = Notification(kind);
    // A kind without a notification reaches only the global listeners and makes no sound.
    if (!n) return;
    if (n->listenerCount() > 0) n->Invoke(target);
    if (!UISoundHooks::find) return;
    if (auto sound = UISoundHooks::find(target, kind)) PlayUISound(*sound);
}

void UIManager::PlayUISound(const UISoundHooks::Sound& sound) {
    // Plain sounds may overlap and are not tracked.
    if (sound.type == 0) {
        UISoundHooks::play(sound.name, 0);
        return;
    }
    // One UI voice and one UI music at a time: the same clip asked again goes on unless the
    // record restarts it; another one stops the previous first.
    std::string& last = sound.type == 1 ? m_lastVoice : m_lastMusic;
    if (!last.empty()) {
        const bool active = UISoundHooks::isInPlayListOrLoading(last);
        // With "a" still playing, a plain request for "a" ends here. With override set, or once
        // "a" has finished, it is stopped and played anew.
        if (last == sound.name && !sound.override && active) return;
        UISoundHooks::stop(last);
    }
    last = sound.name;
    UISoundHooks::play(sound.name, sound.type);
}

// --- static front ---

std::shared_ptr<engine::Camera> UIManager::worldCamera() { return instance() ? instance()->_worldCamera() : nullptr; }
std::shared_ptr<engine::Camera> UIManager::fixCamera() { return instance() ? instance()->_fixCamera.lock() : nullptr; }
std::shared_ptr<engine::Canvas> UIManager::canvas() { return instance() ? instance()->_canvas() : nullptr; }
std::shared_ptr<engine::CanvasScaler> UIManager::canvasScaler() {
    return instance() ? instance()->_canvasScaler() : nullptr;
}
// Without an instance the size is zero, and so are the aspects below; check before dividing by
// them.
engine::Vector2 UIManager::realViewResolution() {
    return instance() ? instance()->m_realViewResolution : engine::Vector2{};
}
engine::Vector2 UIManager::viewResolution() { return instance() ? instance()->m_viewResolution : engine::Vector2{}; }
engine::Vector2 UIManager::referenceResolution() {
    return instance() ? instance()->m_referenceResolution : engine::Vector2{};
}
engine::Vector2 UIManager::maxResolution() { return instance() ? instance()->m_maxResolution : engine::Vector2{}; }
float UIManager::aspect() { return instance() ? instance()->m_aspect : 0.0f; }
float UIManager::refAspect() { return instance() ? instance()->m_refAspect : 0.0f; }
float UIManager::heightFix() { return instance() ? instance()->m_heightFix : 0.0f; }

// Reads the event system's enabled state, which the setter below does not touch, so a lock set
// there does not show here.
bool UIManager::inputState() {
    auto* self = instance();
    if (!self) return true;
    auto es = self->eventSystem.lock();
    return !es || es->enabled();
}

void UIManager::inputState(bool v) {
    auto* self = instance();
    if (!self) return;
    auto es = self->eventSystem.lock();
    auto module = es ? es->currentInputModule() : nullptr;
    // The lock lives on the module that is current now. Without one the call has no effect and is
    // not kept for a later module.
    if (module) module->disableDownEvent = !v;
}

void UIManager::Show(bool immediately) {
    if (auto* self = instance()) self->_Show(immediately);
}

void UIManager::Hide(bool immediately) {
    if (auto* self = instance()) self->_Hide(immediately);
}

void UIManager::SetCamera(const std::shared_ptr<engine::Camera>& camera) {
    if (auto* self = instance()) self->_SetCamera(camera);
}

void UIManager::FixCameraRect(const std::shared_ptr<engine::Camera>& camera) {
    if (auto* self = instance()) self->_FixCameraRect(camera);
}

void UIManager::SetFixCameraState(int state) {
    auto camera = fixCamera();
    if (!camera) return;
    camera->depth = static_cast<float>(state);
    if (state == 0) camera->SetEnabled(false);
}

void UIManager::SetCameraLayer(const std::vector<int>& layers) {
    auto camera = worldCamera();
    if (!camera) return;
    // One bit per layer: {0, 5} gives 1 + 32 = 33. An empty list leaves 0, and the camera then
    // draws no layer. The mask is unsigned so that layer 31 can be shifted into the top bit.
    uint32_t mask = 0;
    for (int layer : layers) {
        if (layer < 0 || layer > 31) continue;
        mask |= 1u << static_cast<uint32_t>(layer);
        Logger::LogInfo("set camera culling mask has {0}", layer);
    }
    camera->cullingMask = static_cast<int32_t>(mask);
}

}  // namespace ui
