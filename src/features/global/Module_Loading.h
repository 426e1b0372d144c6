#pragma once
// The loading window over every level load: the level's own (Level::loadingWindow) or the default one, which
// the module opens once at creation and keeps for the whole run. It also tells the loading window whether this
// is the run's first load and forwards short waiting texts ("EventChangeLoadingText", the text).
#include <memory>
#include <string>

#include "core/Event.h"
#include "core/Module.h"

namespace ui {
class Window;
}

namespace global {

class Module_Loading : public core::ModuleOf<Module_Loading> {
public:
    static constexpr const char* EventChangeLoadingText = "EventChangeLoadingText";
    static constexpr const char* kDefaultWindow = "window_defaultLoading";

    bool firstLoading() const { return m_firstLoading; }
    const std::shared_ptr<ui::Window>& defaultWindow() const { return m_defaultWindow; }
    std::shared_ptr<ui::Window> currentWindow() const { return m_current.lock(); }

    // The default loading window at once, without a level load.
    void FakeShow();
    // Nothing for an empty text.
    void SetWaitLoadingText(const std::string& tip);
    void SetWaitLoadingText(int32_t configTextId, int32_t index);

    void OnModuleCreated() override;
    void PoolReset() override;

private:
    void OnSceneLoadStart(core::Event_& e);
    void OnSceneLoadComplete(core::Event_& e);
    void UseDefault();
    void HidePrevious(const std::shared_ptr<ui::Window>& previous);

    bool m_firstLoading = true;
    std::shared_ptr<ui::Window> m_defaultWindow;
    std::weak_ptr<ui::Window> m_current;
};

}  // namespace global
