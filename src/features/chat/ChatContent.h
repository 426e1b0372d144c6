#pragma once
// A page of chat lines inside a window: ChatMes lines made from the own and other templates in a scrolled list,
// at most 199 of them, the list's height kept, and the tip that new lines wait below the shown part. The team
// page (ChatContent_Team) is the chat window's team channel, fed from the chat module's team record and events.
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
#include "net/messages/Group13_World.h"
#include "ui/window/SubWindow.h"

namespace chat {

class ChatContent : public ui::SubWindowBase {
public:
    static constexpr size_t kMaxLines = 200;

    std::deque<std::shared_ptr<engine::GameObject>> m_Objects;
    std::shared_ptr<engine::Toggle> m_Btn;
    std::shared_ptr<engine::GameObject> m_Plane, m_Content, other_speak, my_speak, m_tipObj;
    std::shared_ptr<engine::InputField> inputField;
    std::shared_ptr<engine::Text> m_tipText;
    std::shared_ptr<engine::Slider> m_scrollBar;
    float ContentAllheigh = 10;

    void Widgets(ui::WidgetBinder& b) override;
    // Appends one line; the oldest goes once the page holds 199.
    void position_clear(bool mysend, int32_t type, const std::string& matter,
                        const std::shared_ptr<engine::GameObject>& objclone, const std::string& word_name,
                        const std::string& word_head, uint64_t id, int32_t gender, int32_t headboxid, int32_t proto);
    void ContentHeight(float itemheight, bool isadd);
    void ContentSort();
    // Another player's head: his details in the friend window, the chat hidden.
    void Player_show(uint64_t id);
    void SetTipTxtShow();
    void CanShowTip();
    void PoolReset() override;

protected:
    void ClearLines();
};

class ChatContent_Team : public ChatContent {
public:
    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void SendPrivateMsg(const net::CsChatPrivate& msg);
    void RecieveMsg(const net::ScChatPrivate& msg);
    void _ME(core::ModuleEventOf<Module_Chat>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(ChatContent_Team, Module_Chat)}; }
};

}  // namespace chat
