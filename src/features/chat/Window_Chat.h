#pragma once
// The chat overlay ("window_chat"): world, system and union channels on tabs, each a list of lines (at most 200),
// the team page, the text input with emoji and voice input, and the panel that changes the world room. Lines are ChatMes views made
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
#include "ui/toolkit/ScrollView.h"
#include "features/chat/ChatContent.h"
#include "features/chat/ChatInput.h"
#include "features/chat/FriendRows.h"
#include "features/chat/Module_Chat.h"
#include "ui/window/Window.h"

namespace chat {

class Window_Chat : public ui::Window {
public:
    static constexpr const char* kName = "window_chat";
    static constexpr int32_t kTexts = 222;
    static constexpr int32_t kInputTexts = 33200;  // the labels of the emoji and voice buttons
    static constexpr size_t kMaxLines = 200;
    static constexpr float kVoiceHold = 0.2f;  // seconds a voice hold lasts before it counts
    static constexpr float kSysLineWidth = 440, kSysOneLine = 423, kSysLineHeight = 33, kSysLinePadding = 8;

    // One channel's list: its panel, content and the lines, oldest first, with the content's tracked height.
    struct List {
        std::shared_ptr<engine::GameObject> plane, content;
        std::shared_ptr<engine::Slider> bar;  // the vertical scroll bar: 1 at the oldest line, 0 at the newest
        std::deque<std::shared_ptr<engine::GameObject>> lines;
        float height = 0;
    };

    std::shared_ptr<engine::Toggle> word_mes, sys_mes, m_unionBtn, teamToggle;
    std::shared_ptr<ChatContent_Team> teamContent;
    std::shared_ptr<engine::Button> m_close, send_Btn, roomchange_btn, roomchange_close, change_sure;
    std::shared_ptr<engine::GameObject> input_mes, input_false, roomchange_plane;
    std::shared_ptr<engine::InputField> mes_add, room_num;
    std::shared_ptr<engine::Text> roomchange_btn_txt, room_all;
    std::shared_ptr<engine::GameObject> my_speak, other_speak, system_mes;
    List world, sys, unionList;
    // Emoji and voice input, and the tip that new lines wait below the shown part of a list.
    std::shared_ptr<engine::Button> face_Btn, record_Btn, keyboard_btn, emoreturn_Btn;
    std::shared_ptr<engine::GameObject> voice_enable, emoticons, m_tipObj, m_detailPlane;
    std::unique_ptr<FriendDetailInfo> m_detail;
    std::shared_ptr<engine::Text> m_tipText;
    std::shared_ptr<ui::ScrollView> emojiView;
    FaceList faces = std::make_shared<FaceList::element_type>();
    std::unique_ptr<EmojiSource> EmoticonsList;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Chat>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Chat, Module_Chat)}; }

    void ShowChannel(OpenWhichChat channel);
    void SendText();
    void Word_My_Send(int32_t type, const std::string& content);
    void ChangeSure();
    void VoiceMode(bool voice);
    void EmojiClick(const std::string& headIcon);
    // The detail card's add: refused with a toast at the friend cap.
    void SendAddPlayer(uint64_t playerId);
    OpenWhichChat shown() const { return m_shown; }

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;

private:
    bool Bubble(List& list, bool own, const std::string& tag, uint64_t sendId, int32_t type,
                const std::string& content);
    void SystemLine(List& list, const std::string& content);
    std::shared_ptr<engine::GameObject> Append(List& list, const std::shared_ptr<engine::GameObject>& templ);
    static void Clear(List& list);
    void RoomResult(int32_t result);
    void ScrollToEnd(List& list);
    void TipUpdate(List& list);
    void BarMoved(List& list, float value);
    bool BarAway(const List& list);
    std::string TipText(const List& list) const;
    void BindEmoji();
    void ResetTabs();
    std::string Text(int32_t index) const;

    OpenWhichChat m_shown = OpenWhichChat::None;
    std::string m_typedRoom;
};

}  // namespace chat
