/*
 * Fills the notice's labels and keeps its time text current. Becoming visible and later time
 * events both lead into RefreshForStep, so one rule decides whether the window updates its text or
 * closes. The no-activity text is loaded in OnOpen, which has to come before OnBecameVisible shows
 * it.
 */
#include "features/labyrinth/Window_Countdown.h"

#include "boot/config/ConfigText.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "ui/widgets/Listeners.h"

namespace labyrinth {

using boot::ConfigText;

std::vector<ui::ModuleHandlerInfo> Window_Countdown::ModuleHandlers() {
    return {UI_ME(Window_Countdown, Module_Labyrinth)};
}

void Window_Countdown::OnOpen() {
    isFullScreen = false;
    m_noActivityStr = ConfigText::GetDefalutString(215, 1);
    // The click handlers hold the window weakly, so they don't keep it alive and do nothing once
    // it is gone.
    const std::weak_ptr<Window_Countdown> weak = std::static_pointer_cast<Window_Countdown>(shared_from_this());
    for (const auto& button : {m_confirmBtn, m_exitBtn}) {
        if (!button || !button->gameObject()) continue;
        ui::EventTriggerListener::Get(button->gameObject())->onClick = [weak](const auto&) {
            if (auto w = weak.lock()) w->Hide();
        };
    }
    if (m_equipInfo) m_equipInfo->SetText(ConfigText::GetDefalutString(200, 25));
    if (m_confirmText) m_confirmText->SetText(ConfigText::GetDefalutString(200, 4));
    if (m_tip) m_tip->SetText(ConfigText::GetDefalutString(215, 34));
}

void Window_Countdown::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    const auto m = Module_Labyrinth::instance();
    if (!m) return;
    const int64_t interval = m->openTimeInterval();
    // A negative interval shows the no-activity text and a positive one follows the current step;
    // 0 leaves the label as it was.
    if (interval < 0) {
        if (m_restTimeText) m_restTimeText->SetText(m_noActivityStr);
    } else if (interval > 0) {
        RefreshForStep(m->currentLabyrinthStep);
    }
}

void Window_Countdown::RefreshForStep(EnumLabyrinthTimeStep step) {
    const auto m = Module_Labyrinth::instance();
    // Closing needs no module, so it is decided before the module is tested.
    if (step == EnumLabyrinthTimeStep::Chanllenge || step == EnumLabyrinthTimeStep::Rest) {
        Hide();
    } else if (step == EnumLabyrinthTimeStep::Ready && m && m_restTimeText) {
        m_restTimeText->SetText(m->GetTimeString(m->currentStepRestTimespan));
    }
}

void Window_Countdown::_ME(core::ModuleEventOf<Module_Labyrinth>& e) {
    if (e.moduleEvent != Module_Labyrinth::EventLabyrinthTimeRefresh) return;
    // A payload of another type casts to null, and the event is then passed over.
    if (const auto* step = std::any_cast<EnumLabyrinthTimeStep>(&e.param1)) RefreshForStep(*step);
}

void Window_Countdown::PoolReset() {
    m_noActivityStr.clear();
    ui::Window::PoolReset();
}

}  // namespace labyrinth
