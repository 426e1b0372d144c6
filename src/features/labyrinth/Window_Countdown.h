#pragma once
// The notice shown when the labyrinth is entered while it is not open: the time left in the ready step, kept
// current while shown, or the no-activity text; it closes itself once the challenge or rest step begins.
#include <memory>
#include <string>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace labyrinth {

class Module_Labyrinth;

class Window_Countdown : public ui::Window {
public:
    static constexpr const char* kName = "window_countdown";

    std::shared_ptr<engine::Button> m_confirmBtn, m_exitBtn;
    std::shared_ptr<engine::Text> m_restTimeText, m_equipInfo, m_confirmText, m_tip;
    std::string m_noActivityStr;

    void Widgets(ui::WidgetBinder& b) override {
        b(m_confirmBtn, "panel/confirm_btn");
        b(m_exitBtn, "panel/button");
        b(m_restTimeText, "panel/time");
        b(m_equipInfo, "panel/equipinfo");
        b(m_confirmText, "panel/confirm_btn/Text");
        b(m_tip, "panel/tip");
    }

    void _ME(core::ModuleEventOf<Module_Labyrinth>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void RefreshForStep(EnumLabyrinthTimeStep step);
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

}  // namespace labyrinth
