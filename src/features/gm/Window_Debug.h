#pragma once
// The developers' console ("window_debug"): a log and a command line. A line is split into words; the first names
// a command of the help table (help, clear, open, destroy, set, session, pvp), whose output goes to the log.
// Accepted lines are kept, newest first, and recalled with the arrow keys. Only in a developer build.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/gm/CommandInfo.h"
#include "ui/window/Window.h"

namespace gm {

class Window_Debug : public ui::Window {
public:
    static constexpr const char* kName = "window_debug";
    static constexpr std::size_t kHistory = 100;
    static constexpr int32_t kDefaultPort = 12345;

    std::shared_ptr<engine::Text> m_log;
    std::shared_ptr<engine::Button> m_btnHide, m_btnClose;
    std::shared_ptr<engine::InputField> m_input;
    std::shared_ptr<engine::RectTransform> m_content, m_panel;
    bool m_contentState = true;
    std::string m_sb;
    std::vector<std::string> m_history;
    int32_t m_currHistory = -1;

    void Widgets(ui::WidgetBinder& b) override {
        b(m_panel, "panel");
        b(m_btnHide, "panel/title/btnHide");
        b(m_btnClose, "panel/title/btnClose");
        b(m_content, "panel/view/content");
        b(m_log, "panel/view/content/log/view/txt");
        b(m_input, "panel/view/content/command");
    }

    void OnCommand(const std::string& command);
    void OnHistory(int32_t key);
    void HideContent();
    std::string logText() const { return m_log ? m_log->text() : std::string(); }

    void PoolReset() override;

protected:
    void OnOpen() override;
    // The command line takes the focus, so that typing goes there.
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void OnSetCommand(const std::vector<std::string>& words, const CommandInfo& info);
    void OnSessionCommand(const std::vector<std::string>& words, const CommandInfo& info);
    void OnPVPCommand(const std::vector<std::string>& words, const CommandInfo& info);
    // How many of a line's words its command reads; the rest are ignored.
    static std::size_t UsedWords(const std::vector<std::string>& words);
    static bool IsInteger(const std::string& word);
    float m_savedHeight = 0;
};

}  // namespace gm
