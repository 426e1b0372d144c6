/*
 * Fills the scroll view from the answer module when the window opens, redraws the cells each time
 * it becomes visible, and passes a chosen answer back to that module.
 */
#include "features/npc/Window_AnswerOption.h"

#include "features/global/Module_Global.h"
#include "features/npc/Dating.h"
#include "util/UiText.h"

namespace npc {

void Window_AnswerOption::OnOpen() {
    if (m_btnClose) {
        // Removes this window's earlier listener so that opening again does not stack a second
        // one.
        m_btnClose->onClick.RemoveListeners(this);
        m_btnClose->onClick.AddListener([] { ui::Window::Hide<Window_AnswerOption>(false); }, this, "OnClose");
    }
    const auto module = Module_AnswerOption::instance();
    if (!module) return;
    m_dataSource = std::make_unique<ui::DataSource<Answer>>(
        module->ListAnswerItem(), m_scrollView,
        [](const ui::DataSource<Answer>::Node& node, const Answer& answer) {
            if (!node || !answer) return;
            if (auto label = node->gameObject()->Find("Text"))
                util::UiTextFunctions::SetText(label, answer->contentId, 0);
        },
        [](const ui::DataSource<Answer>::Node&, const Answer& answer) {
            if (!answer) return;
            // Copied before hiding, because a pool reset drops the data source and with it
            // possibly the last reference to the answer.
            const auto chosen = *answer;
            ui::Window::Hide<Window_AnswerOption>(false);
            if (auto m = Module_AnswerOption::instance()) m->Choose(chosen);
        });
}

void Window_AnswerOption::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    global::Module_Global::ShowGlobalLayerDefault(3, false);
    if (m_dataSource) m_dataSource->UpdateItems();
}

void Window_AnswerOption::PoolReset() {
    m_dataSource.reset();
    Window::PoolReset();
}

}  // namespace npc
