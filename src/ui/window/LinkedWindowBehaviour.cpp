/*
 * Links components to the window above them in the object tree. A component tries by itself as it
 * wakes and again when its window enters the scene; the first try that finds a live window
 * subscribes to its show and hide events and to video settings changes. Widget fields bound by
 * path are filled here too, once per component.
 */
#include "ui/window/LinkedWindowBehaviour.h"

#include "core/EventManager.h"
#include "ui/window/Window.h"

namespace ui {

void BindWidgetBehavior::BindWidget() {
    if (isBind) return;
    // Set before binding, so a call made while the fields are being filled returns at once.
    isBind = true;
    ui::BindWidget(*this, gameObject());
}

std::shared_ptr<Window> LinkedWindowBehaviour::DetectLinkedWindow() const {
    for (auto go = gameObject(); go; go = go->parent())
        if (auto b = go->GetComponent<WindowBehaviour>()) return b->window();
    return nullptr;
}

void LinkedWindowBehaviour::Initialize(const std::shared_ptr<Window>& window) {
    if (m_initialized) return;
    auto w = window ? window : DetectLinkedWindow();
    m_linkedWindow = w;
    // Awake can come before the window has claimed its object. Leaving m_initialized false lets
    // CollectLinkedWindowBehaviours try again with the window itself.
    if (!core::IsLive(w)) return;
    m_initialized = true;
    w->AddEventListener("UI_WINDOW_SHOW", core::Handler(this, &LinkedWindowBehaviour::WindowShown, "OnWindowShow"));
    w->AddEventListener("UI_WINDOW_HIDE", core::Handler(this, &LinkedWindowBehaviour::WindowHidden, "OnWindowHide"));
    // The settings manager's "OnVideoSettingsUpdate" reaches global listeners.
    core::EventManager::AddEventListener("OnVideoSettingsUpdate",
                                         core::Handler(this, &LinkedWindowBehaviour::VideoSettingsChanged,
                                                       "OnVedioSettingsChanged"));
    OnInitialize();
}

void LinkedWindowBehaviour::CollectLinkedWindowBehaviours(Window& window) {
    auto go = window.gameObject();
    if (!go || !go->activeInHierarchy()) return;
    auto self = std::static_pointer_cast<Window>(window.shared_from_this());
    for (const auto& c : go->GetComponentsInChildren<LinkedWindowBehaviour>(false)) c->Initialize(self);
}

void LinkedWindowBehaviour::OnDestroy() {
    m_linkedWindow.reset();
    core::EventManager::RemoveEventListener(this);
}

}  // namespace ui
