#pragma once
// The chat overlay ("window_chat"): world, system and union channels on tabs, each a list of lines (at most 200),
// the text input and its send button, and the panel that changes the world room. Lines are ChatMes views made
// from the own and other templates; system lines carry rich text. The window is only hidden when closed, so its
// lists keep growing from the chat module's events while hidden.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/chat/Module_Chat.h"
#include "ui/window/Window.h"

namespace chat {

class Window_Chat : public ui::Window {
public:
    static constexpr const char* kName = "window_chat";
    static constexpr int32_t kTexts = 222;
    static constexpr size_t kMaxLines = 200;
    static constexpr float kSysLineWidth = 440, kSysOneLine = 423, kSysLineHeight = 33, kSysLinePadding = 8;

    // One channel's list: its panel, content and the lines, oldest first, with the content's tracked height.
    struct List {
        std::shared_ptr<engine::GameObject> plane, content;
        std::deque<std::shared_ptr<engine::GameObject>> lines;
        float height = 0;
    };

    std::shared_ptr<engine::Toggle> word_mes, sys_mes, m_unionBtn;
    std::shared_ptr<engine::Button> m_close, send_Btn, roomchange_btn, roomchange_close, change_sure;
    std::shared_ptr<engine::GameObject> input_mes, input_false, roomchange_plane;
    std::shared_ptr<engine::InputField> mes_add, room_num;
    std::shared_ptr<engine::Text> roomchange_btn_txt, room_all;
    std::shared_ptr<engine::GameObject> my_speak, other_speak, system_mes;
    List world, sys, unionList;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Chat>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Chat, Module_Chat)}; }

    void ShowChannel(OpenWhichChat channel);
    void SendText();
    void Word_My_Send(int32_t type, const std::string& content);
    void ChangeSure();
    OpenWhichChat shown() const { return m_shown; }

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void Bubble(List& list, bool own, const std::string& tag, uint64_t sendId, int32_t type,
                const std::string& content);
    void SystemLine(List& list, const std::string& content);
    std::shared_ptr<engine::GameObject> Append(List& list, const std::shared_ptr<engine::GameObject>& templ);
    static void Clear(List& list);
    void RoomResult(int32_t result);
    std::string Text(int32_t index) const;

    OpenWhichChat m_shown = OpenWhichChat::None;
    std::string m_typedRoom;
};

}  // namespace chat
