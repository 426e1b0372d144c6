#pragma once
// The friend window ("window_friend"): on the left the friend count against the cap of 80 and two lists, friends
// and recent contacts, with their friend-point buttons; the private chat pane with the chosen player; the add-friend
// tab (search by account number, three recommendations); the requests tab; over them the player detail card and
// the delete confirmation. It opens in the mode the opener set in the friend module (normal, a world-chat player,
// a union member) and redraws itself from the friend, chat and union modules' events.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/chat/ChatInput.h"
#include "features/chat/FriendRows.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace guild {
class Module_Union;
}

namespace chat {

class Window_Friend : public ui::Window {
public:
    static constexpr const char* kName = "window_friend";
    static constexpr int32_t kFriendCap = 80;
    static constexpr size_t kMaxBubbles = 200;
    static constexpr float kColumnStart = 5;
    static constexpr float kVoiceHold = 0.2f;  // seconds a voice hold lasts before it counts

    using Player = std::shared_ptr<net::PPlayerInfo>;
    using Players = std::shared_ptr<std::vector<Player>>;

    // The frame.
    std::shared_ptr<engine::Toggle> chatBtn, addFriend, friendRequests, friendBtn, Lately_Btn;
    std::shared_ptr<engine::GameObject> Apply_hint, friendlist, m_lateHint, ChatNothing, FlistNothing, ApplyNothing;
    std::shared_ptr<engine::Text> friendNow, friendTop;
    std::shared_ptr<ui::ScrollView> Scroll_friend, Scroll_Lately, Scroll_Apply;
    // The chat pane.
    std::shared_ptr<engine::GameObject> Chat_Panel, Chat_headbg, other_speak_obj, my_speak_obj, chat_content, emoticons,
        m_newThisObj;
    std::shared_ptr<engine::Text> Chat_name, Chat_level, Chat_id, m_newThisTxt;
    std::shared_ptr<engine::Button> m_newThisBtn;
    std::shared_ptr<engine::Slider> friend_value;  // the pane's scroll bar: 0 at the newest line, 1 at the oldest
    std::shared_ptr<engine::Button> Chat_details, Chat_deleted, send_Btn;
    std::shared_ptr<engine::InputField> mes_add;
    // The pane's emoji and voice input.
    std::shared_ptr<engine::Button> record_Btn, keyboard_btn, face_Btn, return_Btn;
    std::shared_ptr<engine::GameObject> voice_enable;
    std::shared_ptr<ui::ScrollView> emojiView;
    FaceList faces = std::make_shared<FaceList::element_type>();
    std::unique_ptr<EmojiSource> EmoticonsList;
    // Search, recommendations, requests, the card and the confirmation.
    std::shared_ptr<engine::GameObject> selectfriend, recommend_panel, selectok_panel, selectfalse_panel, requestslist,
        selectok_bg, Character_details, Deleted_group;
    std::shared_ptr<engine::GameObject> Random[3];
    std::shared_ptr<engine::InputField> select_Id;
    std::shared_ptr<engine::Button> select_Btn, switch_Btn, details_selectok, selectok_add, Deleted_Yes, Deleted_No;
    std::shared_ptr<engine::Text> selectok_name, selectok_level, selectok_IDFalse, Deleted_Text, IDIDID;

    std::deque<std::shared_ptr<engine::GameObject>> chat_obj;
    float AllHeught = kColumnStart;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Friend>& e);
    void _ME(core::ModuleEventOf<Module_Chat>& e);
    void _ME(core::ModuleEventOf<guild::Module_Union>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(Window_Friend, Module_Friend), UI_ME(Window_Friend, Module_Chat),
                UI_ME(Window_Friend, guild::Module_Union)};
    }

    // The frame.
    void SetChatBtnClick();
    void Late_Btn();
    void Onclick(const Player& player);
    void UpDatePoint(uint64_t roleId);
    int32_t FriendCount() const;
    // The chat pane.
    void change_chat_friend(uint64_t id);
    void friend_chat_detials(const Player& player, int32_t have);
    void SendText();
    void Word_My_Send(int32_t type, const std::string& content);
    void VoiceMode(bool voice);
    void EmojiClick(const std::string& headIcon);
    uint64_t ChatPartner() const;
    // Search, requests, deletion.
    void Add_overflow(uint64_t roleId);
    void agree_overflow(uint64_t roleId);
    void OnselectFriend();
    void OpenDetelePlane(uint64_t roleId);
    void ConfirmDelete();

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;

private:
    void ResetFriendRows();
    void ResetLateRows();
    void ResetApplyRows();
    void FillRow(const std::shared_ptr<engine::GameObject>& row, const Player& p, bool first);
    void SetPointState(const std::shared_ptr<engine::GameObject>& row, const Player& p);
    void friend_color();
    void SetFriendCount();
    void ShowChatPane(bool on);
    void ClearBubbles();
    void position_clear(bool mysend, int32_t type, const std::string& content, const Player& partner);
    void ContentSort();
    // The new-message button after a live line of the partner (`recv`) or a move of the scroll bar.
    void CanshowHint(bool recv);
    void FriendSearchReplay(int32_t result, const Player& player);
    void FriendRecommend(const std::vector<Player>& list);
    void SetCommedInter();
    void hintshow();
    void ShowApplyNothing();
    void ArgeeFriendIsOk(const Player& player);
    void RefuseFriendIsOk(const Player& player);
    void DeleteFriendIsOk(const Player& player, bool latehave);
    void delete_friend_replay(const Player& player, bool latehave);
    void DeletSame(const Player& player, bool latehave);
    Player FindPlayer(uint64_t id) const;

    Players m_friends = std::make_shared<std::vector<Player>>();
    Players m_late = std::make_shared<std::vector<Player>>();
    Players m_apply = std::make_shared<std::vector<Player>>();
    std::unique_ptr<ui::DataSource<Player>> FrinednewList, RecentlynewList, ApplynewList;
    std::unique_ptr<FriendDetailInfo> m_detail;
    std::vector<Player> m_recommend;
    bool m_fLateChange = false;
};

}  // namespace chat
