#pragma once
// The default loading screen ("window_defaultLoading"): a progress bar fed by the level load's
// "OnSceneLoadProgress", a tip that changes every few seconds and the wait text of the loading module. A loading
// that follows another while the screen stays shown goes on from where the bar was; after a hide it starts at 0.
#include <memory>
#include <string>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "ui/window/Window.h"

namespace global {
class Module_Loading;
}

namespace ui {

class Window_DefaultLoading : public Window {
public:
    static constexpr const char* defaultName = "window_defaultLoading";

    // What the screen uses of the loading module and the level framework: whether this is the first loading of the
    // run (Module_Loading::firstLoading; true while unbound) and a random loading tip (LoadingInfo::SelectRandomInfo).
    static core::Hook<bool()> firstLoading;
    static core::Hook<std::string()> selectRandomInfo;

    std::shared_ptr<engine::Image> m_progress;
    float m_startProgress = 0.0f;
    std::shared_ptr<engine::GameObject> m_loadingInfo;
    std::shared_ptr<engine::Text> m_tipText;
    std::shared_ptr<engine::GameObject> m_firstMark;
    bool m_reset = false;
    std::shared_ptr<engine::Text> m_waitTipText;

    void Hide(bool immediately = false, bool destroy = false, float speed = 1.0f) override;
    void OnProgress(core::Event_& e);
    void OnSetWaitTipText(const std::string& text);
    void _ME(core::ModuleEventOf<global::Module_Loading>& e);
    static std::vector<ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(Window_DefaultLoading, global::Module_Loading)};
    }

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnReturn() override {}  // the return button does not close the loading screen

private:
    engine::Routine TipRoutine(float interval);
};

}  // namespace ui
