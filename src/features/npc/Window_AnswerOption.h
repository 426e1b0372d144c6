#pragma once
// The answer options of a date: one cell per answer the answer module offers, labelled with entry 0 of its text
// record. Choosing one hides the window and runs the answer's event item; the background only hides it.
#include <memory>

#include "engine/ui/Selectable.h"
#include "features/story/StoryInfo.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"

namespace npc {

class Window_AnswerOption : public ui::Window {
public:
    static constexpr const char* kName = "window_answerOption";
    using Answer = std::shared_ptr<story::DialogueAnswersConfig::AnswerItem>;

    std::shared_ptr<engine::Button> m_btnClose;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::unique_ptr<ui::DataSource<Answer>> m_dataSource;

    void Widgets(ui::WidgetBinder& b) override {
        b(m_btnClose, "bg");
        b(m_scrollView, "scrollView");
    }
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

}  // namespace npc
