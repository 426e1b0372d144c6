/*
 * Keeps one loading window over a scene load and takes it away when the load ends. OnModuleCreated
 * prepares the default window and subscribes to the two scene events; OnSceneLoadStart chooses a
 * window and records it in m_current, and OnSceneLoadComplete hides whatever m_current holds by
 * then. m_defaultWindow owns its window while m_current is weak, so a window destroyed elsewhere
 * simply reads as null. Windows opened by name arrive through a callback, and m_current changes
 * only when that callback runs.
 */
#include "features/global/Module_Loading.h"

#include "boot/assets/AssetManager.h"
#include "core/EventManager.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "engine/assets/AssetObject.h"
#include "level/Level.h"
#include "ui/UIManager.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"

namespace global {

// Tries two sources for the default window: the UI root's object, then the asset bundle. If
// neither gives one, m_defaultWindow stays null and UseDefault opens it by name at the first load
// that needs it.
void Module_Loading::OnModuleCreated() {
    std::shared_ptr<engine::GameObject> obj;
    if (auto* root = ui::UIManager::instance()) obj = root->window_defaultLoading.lock();
    if (obj) obj = engine::GameObject::Instantiate(obj);
    // Also reached when instantiating the root's object gave null. The bundle goes by the
    // lowercase name, the asset inside it by the mixed-case kDefaultWindow.
    if (!obj && boot::AssetManager::GetAssetPath("window_defaultloading")) {
        if (auto tpl = boot::AssetManager::LoadAsset<engine::TemplateAsset>("window_defaultloading", kDefaultWindow))
            obj = tpl->Instantiate();
        boot::AssetManager::UnloadAssetBundle("window_defaultloading");
    }
    if (obj) m_defaultWindow = ui::Window::Open(kDefaultWindow, obj);
    if (m_defaultWindow) {
        m_defaultWindow->markedGlobal = true;
        m_defaultWindow->isFullScreen = false;
    }
    core::EventManager::AddEventListener("OnSceneLoadStart",
                                         core::Handler(this, &Module_Loading::OnSceneLoadStart, "OnSceneLoadStart"));
    core::EventManager::AddEventListener("OnSceneLoadComplete",
                                         core::Handler(this, &Module_Loading::OnSceneLoadComplete,
                                                       "OnSceneLoadComplete"));
}

void Module_Loading::UseDefault() {
    if (core::IsLive(m_defaultWindow)) {
        m_current = m_defaultWindow;
        m_defaultWindow->Show(true);
        return;
    }
    // Its template was not loaded yet when the module was made: opened by name now, and kept.
    ui::Window::ShowImmediatelyAsync(kDefaultWindow, [this](const std::shared_ptr<ui::Window>& w) {
        if (!core::IsLive(w))
            return core::Logger::LogWarning("Module_Loading: the default loading window could not be opened.");
        m_defaultWindow = w;
        m_current = w;
        w->markedGlobal = true;
        w->isFullScreen = false;
    });
}

void Module_Loading::OnSceneLoadStart(core::Event_& e) {
    auto* level = dynamic_cast<level::Level*>(e.sender);
    if (!level) return;
    // Read before UseDefault can overwrite m_current; afterwards HidePrevious would compare the
    // new window with itself and hide nothing.
    auto previous = m_current.lock();
    const std::string& name = level->loadingWindow;
    if (name.empty() || name == kDefaultWindow) {
        UseDefault();
        return HidePrevious(previous);
    }
    // The previous window goes at once, not when the named one has opened: a load that follows another at once
    // would otherwise keep the default window over the screen, still in its hide, until then.
    if (core::IsLive(previous) && previous->name != name) previous->Hide(true, previous->hideDestroy(), 1.0f);
    // Held weakly so that a pending open does not keep the old window alive.
    std::weak_ptr<ui::Window> before = previous;
    ui::Window::ShowImmediatelyAsync(name, [this, before](const std::shared_ptr<ui::Window>& w) {
        if (!core::IsLive(w)) {
            UseDefault();
        } else {
            m_current = w;
            w->markedGlobal = true;
            w->isFullScreen = false;
        }
        // Runs after m_current is set: when the same window was opened again, it equals m_current
        // and stays up.
        HidePrevious(before.lock());
    });
}

void Module_Loading::HidePrevious(const std::shared_ptr<ui::Window>& previous) {
    if (core::IsLive(previous) && previous != m_current.lock()) previous->Hide(true, previous->hideDestroy(), 1.0f);
}

void Module_Loading::OnSceneLoadComplete(core::Event_&) {
    m_firstLoading = false;
    auto current = m_current.lock();
    if (!core::IsLive(current)) return;
    // The second argument stands where other calls pass hideDestroy(): true for a level's own
    // window, false for the default, which is kept for the next load.
    current->Hide(false, current != m_defaultWindow, 1.0f);
}

void Module_Loading::FakeShow() {
    // m_current is left alone, so OnSceneLoadComplete hides this window only if a load had made it
    // current.
    if (core::IsLive(m_defaultWindow)) m_defaultWindow->Show(true);
}

void Module_Loading::SetWaitLoadingText(const std::string& tip) {
    if (!tip.empty()) DispatchModuleEvent(EventChangeLoadingText, tip);
}

void Module_Loading::SetWaitLoadingText(int32_t configTextId, int32_t index) {
    SetWaitLoadingText(util::TextLookupFunctions::GetString(configTextId, index));
}

void Module_Loading::PoolReset() {
    // Drops the scene listeners; OnModuleCreated has to run again before loads are followed.
    core::EventManager::RemoveEventListener(this);
    m_firstLoading = true;
    m_defaultWindow.reset();
    m_current.reset();
    ModuleOf::PoolReset();
}

}  // namespace global
