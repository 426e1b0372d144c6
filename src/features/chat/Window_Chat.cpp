/*
 * Runs the chat window with its world, system, union and team channels. OnOpen wires the widgets
 * and asks the chat module for rooms and lines; OnBecameVisible then picks a channel and hands it
 * to ShowChannel, which also serves the tabs. Incoming messages arrive in _ME and become a Bubble
 * or a SystemLine, both built on Append, which caps each list. Outgoing world and union lines are
 * drawn locally by Word_My_Send before they are sent, while team lines go out as friend messages.
 * The shown channel is held both here and in the chat module, whose unread flags also choose the
 * wording of the jump-down tip.
 */
#include "features/chat/Window_Chat.h"

#include <charconv>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "engine/scene/RectTransform.h"
#include "features/chat/ChatInput.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "features/team/Module_AwakeMatch.h"
#include "net/messages/Group13_World.h"
#include "ui/text/Chathyperlink.h"
#include "util/Parse.h"
#include "util/TextChecks.h"
#include "util/UiText.h"
#include "features/chat/ChatParts.h"

namespace chat {

namespace {

// Sender ids whose messages are drawn as plain system lines instead of player bubbles: the first
// is checked in replayed world lines, the second in union messages.
constexpr uint64_t kSystemSender = 110, kUnionSystemSender = 111;

// Empty fields are kept so that positions stay fixed: "a/3//7" gives "a", "3", "" and "7". An
// empty tag gives one empty part, so the result has at least one element.
std::vector<std::string> SplitTag(const std::string& tag) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = tag.find('/', from);
        parts.push_back(tag.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

// For a GameObject pointer this plain overload wins over the template below, which switches the
// object that owns a component. Both ignore null, so callers need no test for widgets that were
// not bound.
void Active(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
template <class C>
void Active(const std::shared_ptr<C>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void Window_Chat::Widgets(ui::WidgetBinder& b) {
    b(word_mes, "bg/chat_btn");
    b(sys_mes, "bg/system_btn");
    b(m_unionBtn, "bg/gonghui_btn");
    b(teamToggle, "bg/team_btn");
    b(m_close, "bg/close");
    b(world.plane, "bg/chat_room");
    b(world.content, "bg/chat_room/Scroll View/Viewport/Content");
    b(sys.plane, "bg/systems");
    b(sys.content, "bg/systems/Scroll View/Viewport/Content");
    b(unionList.plane, "bg/union_room");
    b(unionList.content, "bg/union_room/Scroll View/Viewport/Content");
    // Two members share this node: input_mes is used to show or hide the field, mes_add to read
    // and set its text.
    b(input_mes, "bg/input_btn/InputField");
    b(mes_add, "bg/input_btn/InputField");
    b(send_Btn, "bg/input_btn/send");
    b(input_false, "bg/input_btn/input__false");
    b(roomchange_btn, "bg/chat_room/room");
    b(roomchange_btn_txt, "bg/chat_room/room/room_num");
    b(roomchange_plane, "tip_change");
    b(roomchange_close, "tip_change/change_room/top/button");
    b(room_num, "tip_change/change_room/num_room/input");
    b(room_all, "tip_change/change_room/room_all");
    b(change_sure, "tip_change/change_room/sure");
    b(my_speak, "bg/my_speak");
    b(other_speak, "bg/other_speak");
    b(system_mes, "bg/sys-img");
    b(world.bar, "bg/chat_room/Scroll View/Scrollbar Vertical");
    b(sys.bar, "bg/systems/Scroll View/Scrollbar Vertical");
    b(unionList.bar, "bg/union_room/Scroll View/Scrollbar Vertical");
    // The trailing space is part of the node's name, as is the leading space in the keyboard path
    // below. Trimming either one changes the path that is looked up.
    b(face_Btn, "bg/input_btn/face ");
    b(record_Btn, "bg/input_btn/record");
    b(keyboard_btn, "bg/input_btn/ keyboard");
    b(voice_enable, "bg/input_btn/voice_btn");
    b(emoticons, "emoticons");
    b(emojiView, "emoticons/Image/scrollView");
    b(emoreturn_Btn, "emoticons/Image/Image/return");
    b(m_tipObj, "downBtn");
    b(m_tipText, "downBtn/Text");
    b(m_detailPlane, "Character details");
}

// A missing table gives an empty string, but the index itself is not checked here.
std::string Window_Chat::Text(int32_t index) const {
    auto texts = boot::ConfigManager::Get<boot::ConfigText>(kTexts);
    return texts ? (*texts)[index] : std::string();
}

void Window_Chat::OnOpen() {
    isFullScreen = false;
    if (!boot::ConfigManager::Get<boot::ConfigText>(kTexts)) core::Logger::LogError("this id can not");
    Clear(world);
    Clear(sys);
    Clear(unionList);
    static constexpr std::pair<const char*, int32_t> kFixed[] = {{"bg/chat_btn/word", 0},
                                                                 {"bg/system_btn/system", 1},
                                                                 {"bg/gonghui_btn/system", 2},
                                                                 {"bg/chat_room/room/Text", 3},
                                                                 {"bg/input_btn/send/send_text", 4},
                                                                 {"tip_change/change_room/top/equipinfo", 5},
                                                                 {"tip_change/change_room/Text", 6},
                                                                 {"tip_change/change_room/sure/Text", 7}};
    for (const auto& [path, index] : kFixed)
        if (auto go = gameObject() ? gameObject()->Find(path) : nullptr)
            util::UiTextFunctions::SetText(go->GetComponent<engine::Text>(), Text(index));
    static constexpr std::pair<const char*, int32_t> kInputLabels[] = {{"bg/input_btn/face /Text", 0},
                                                                       {"bg/input_btn/record/Text", 1},
                                                                       {"bg/input_btn/ keyboard/Text", 2},
                                                                       {"bg/input_btn/voice_btn/Text", 3}};
    // Each entry is a path, a text table id and an index in that table, since these labels draw on
    // more than one table.
    static constexpr std::tuple<const char*, int32_t, int32_t> kDetailLabels[] = {
        {"Character details/bg/zhi_text", 221, 38},
        {"Character details/Rawback/isfriend/chat/chat_text", 218, 27},
        {"Character details/Rawback/notfriend /add/add_text", 218, 28},
        {"Character details/Rawback/isfriend/delete/delete_text", 218, 24},
        {"Character details/Rawback/isfriend/compare/compare_text", 218, 26},
        {"downBtn/Text", 218, 48}};
    for (const auto& [path, table, index] : kDetailLabels)
        if (auto go = gameObject() ? gameObject()->Find(path) : nullptr)
            util::UiTextFunctions::SetText(go->GetComponent<engine::Text>(),
                                           boot::ConfigText::GetDefalutString(table, index));
    Active(m_detailPlane, false);
    m_detail = std::make_unique<FriendDetailInfo>(m_detailPlane);
    for (const auto& [path, index] : kInputLabels)
        if (auto go = gameObject() ? gameObject()->Find(path) : nullptr)
            util::UiTextFunctions::SetText(go->GetComponent<engine::Text>(),
                                           boot::ConfigText::GetDefalutString(kInputTexts, index));
    if (send_Btn) send_Btn->onClick.AddListener([this] { SendText(); }, this, "SendText");
    if (m_close)
        m_close->onClick.AddListener(
            [this] {
                // Closing discards the draft. Setting it without notify keeps the field's change
                // listeners from running.
                if (mes_add) mes_add->SetTextWithoutNotify("");
                Hide(true, false);
            },
            this, "Close");
    if (roomchange_btn)
        roomchange_btn->onClick.AddListener(
            [this] {
                auto chat = Module_Chat::instance();
                // Until a room list has arrived there is nothing to switch to, so the panel stays
                // shut.
                if (!chat || chat->chat_list.empty()) return;
                if (room_num) room_num->SetTextWithoutNotify(std::to_string(chat->word_chat_num));
                Active(roomchange_plane, true);
            },
            this, "RoomPanel");
    if (roomchange_close) roomchange_close->onClick.AddListener([this] { Active(roomchange_plane, false); });
    if (change_sure) change_sure->onClick.AddListener([this] { ChangeSure(); }, this, "ChangeSure");
    if (record_Btn) record_Btn->onClick.AddListener([this] { VoiceMode(true); }, this, "Voice");
    if (keyboard_btn) keyboard_btn->onClick.AddListener([this] { VoiceMode(false); }, this, "Keyboard");
    // Each tap flips the picker. If it was not bound the argument is false and Active ignores the
    // null.
    if (face_Btn)
        face_Btn->onClick.AddListener([this] { Active(emoticons, emoticons && !emoticons->activeSelf()); }, this,
                                      "Face");
    if (emoreturn_Btn) emoreturn_Btn->onClick.AddListener([this] { Active(emoticons, false); }, this, "EmoReturn");
    // A hold that reached the delay sends an empty voice line when it ends; a short tap sends nothing.
    BindVoiceHold(voice_enable, kVoiceHold, this, [this](bool held) {
        const auto chat = Module_Chat::instance();
        if (!held && chat && chat->can_chat_word) Word_My_Send(2, "");
    });
    // The lambdas keep the address of a member list, valid for as long as the window is. Capturing
    // the loop variable by value gives each scrollbar its own list.
    for (List* list : {&world, &sys, &unionList})
        if (list->bar) {
            list->bar->onValueChanged.RemoveAllListeners();
            list->bar->onValueChanged.AddListener([this, list](float v) { BarMoved(*list, v); }, this, "CanShowTip");
        }
    Active(emoticons, false);
    Active(m_tipObj, false);
    VoiceMode(false);
    // Built once and kept over later opens until OnClose or PoolReset drops it. Its root starts
    // inactive because the team channel is not shown yet.
    if (!teamContent)
        if (const auto root = gameObject() ? gameObject()->Find("bg/team_room") : nullptr) {
            teamContent = ui::SubWindowBase::CreateSubWindow<ChatContent_Team>(std::static_pointer_cast<ui::Window>(
                                                                                   shared_from_this()),
                                                                               root);
            root->SetActive(false);
        }
    ResetTabs();
    const std::pair<std::shared_ptr<engine::Toggle>, OpenWhichChat> tabs[] = {{word_mes, OpenWhichChat::WorldChat},
                                                                              {sys_mes, OpenWhichChat::SysChat},
                                                                              {m_unionBtn, OpenWhichChat::UnionChat},
                                                                              {teamToggle, OpenWhichChat::TeamChat}};
    for (const auto& tab : tabs) {
        // The listener below gets a weak pointer to its toggle. A strong one would make the toggle
        // own a callback that owns the toggle, and neither would be freed.
        const auto toggle = tab.first;
        const auto channel = tab.second;
        if (!toggle) continue;
        toggle->onValueChanged.RemoveAllListeners();
        // A tap on the tab that is on keeps it on: its channel stays shown.
        toggle->onValueChanged.AddListener([this, channel, weak = std::weak_ptr<engine::Toggle>(toggle)](bool on) {
            if (on) return ShowChannel(channel);
            // If switching tabs turns the old one off first, this puts it back on for a moment.
            // ShowChannel for the new tab then sets all four toggles, so the final state is right
            // in either order.
            if (const auto t = weak.lock(); t && m_shown == channel) t->SetIsOnWithoutNotify(true);
        });
    }
    // Stays disabled until EventChatRoomList arrives. The "1" is a placeholder that the same event
    // replaces.
    Interactable(roomchange_btn, false);
    util::UiTextFunctions::SetText(roomchange_btn_txt, "1");
    Active(roomchange_plane, false);
    // These three are templates: Append clones them and activates the clone, so the originals must
    // stay hidden.
    Active(my_speak, false);
    Active(other_speak, false);
    Active(system_mes, false);
    // Kept behind the clearing and wiring above, so that anything these calls deliver at once
    // lands in empty lists and bound widgets.
    if (auto chat = Module_Chat::instance()) {
        chat->SendChatRoomList();
        chat->AddWorldScence();
        chat->AddUnionScence();
    }
    BindEmoji();
}

void Window_Chat::BindEmoji() {
    EmoticonsList = EmojiList(
        faces, emojiView, [this](const std::string& icon) { EmojiClick(icon); },
        [] { core::Logger::LogError("emjio is null"); });
}

// The team channel needs its own route because Word_My_Send drops team lines. When can_chat_word
// is false nothing is sent and the picker stays open for another try.
void Window_Chat::EmojiClick(const std::string& headIcon) {
    const auto chat = Module_Chat::instance();
    if (!chat || !chat->can_chat_word) return;
    if (m_shown == OpenWhichChat::TeamChat) {
        const auto team = team::Module_AwakeMatch::instance();
        chat->SendFriendMessage(headIcon, 1, team ? team->TeamFriend() : 0, 2);
    } else {
        Word_My_Send(1, headIcon);
    }
    Active(emoticons, false);
}

void Window_Chat::SendAddPlayer(uint64_t playerId) {
    const auto f = Module_Friend::instance();
    if (!f) return;
    // Stops at 80 friends: with 79 the request still goes out, with 80 only the message is shown.
    if (f->FriendList().size() > 79) return global::Module_Global::ShowMessage(Module_Friend::kTexts, 13);
    f->SendAddMes(playerId);
}

// Swaps the typing controls for the voice controls. Entering voice mode discards the draft;
// leaving it touches no text. ShowChannel calls this first and then overrides parts of it for the
// system channel.
void Window_Chat::VoiceMode(bool voice) {
    if (voice && mes_add) mes_add->SetTextWithoutNotify("");
    Active(input_mes, !voice);
    Active(face_Btn, !voice);
    Active(record_Btn, !voice);
    Active(voice_enable, voice);
    Active(keyboard_btn, voice);
    Interactable(send_Btn, !voice);
}

void Window_Chat::ScrollToEnd(List& list) {
    ScrollToNewest(list.content, list.bar);
    Active(m_tipObj, false);
}

// Strictly above the configured value: at the newest line (0) with a value of 0 there is nothing below to show.
bool Window_Chat::BarAway(const List& list) {
    const auto& g = *boot::GeneralConfigInfo::defaultConfig();
    // An inactive scrollbar, such as one on a hidden channel, counts as being at the end, whatever
    // value it holds.
    return list.bar && list.bar->gameObject()->activeInHierarchy() && list.bar->value() > g.chatLerp;
}

// The list is recognised by its address, so pass one of the three members, not a copy. Anything
// other than world or sys is taken as the union list.
std::string Window_Chat::TipText(const List& list) const {
    const auto chat = Module_Chat::instance();
    const bool fresh = chat && (&list == &world ? chat->m_newWordMes
                                : &list == &sys ? chat->m_newSysMes
                                                : chat->m_newUnionMes);
    return Text(fresh ? 14 : 15);
}

void Window_Chat::TipUpdate(List& list) {
    // One tip object serves all the lists, so a line that arrives on a hidden channel must not
    // change the tip of the visible one.
    if (!list.content || !list.content->activeInHierarchy()) return;
    util::UiTextFunctions::SetText(m_tipText, TipText(list));
    Active(m_tipObj, BarAway(list));
}

// The bar is read again through BarAway, so the value passed in is not needed. Away from the end
// the tip is shown; back at the end it is hidden and the unread flags of all three lists are
// cleared together.
void Window_Chat::BarMoved(List& list, float) {
    if (BarAway(list)) {
        util::UiTextFunctions::SetText(m_tipText, TipText(list));
        return Active(m_tipObj, true);
    }
    Active(m_tipObj, false);
    if (const auto chat = Module_Chat::instance()) chat->m_newWordMes = chat->m_newSysMes = chat->m_newUnionMes = false;
}

// Done without notify, since a normal change would run the tab listeners and switch channels.
void Window_Chat::ResetTabs() {
    for (const auto& toggle : {word_mes, sys_mes, m_unionBtn, teamToggle})
        if (toggle) toggle->SetIsOnWithoutNotify(false);
}

void Window_Chat::OnHide(bool forward) {
    // The team content is only put to rest here so that it can be initialised again at the next
    // showing; OnClose is what destroys it.
    if (teamContent) teamContent->UnInitialize(true);
    ResetTabs();
    // The chat module's opChatType is left alone, so the next showing returns to the same channel.
    m_shown = OpenWhichChat::None;
    ui::Window::OnHide(forward);
}

void Window_Chat::OnClose() {
    if (teamContent) teamContent->Destroy();
    teamContent.reset();
    ui::Window::OnClose();
}

void Window_Chat::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    auto chat = Module_Chat::instance();
    if (!chat) return;
    const auto team = team::Module_AwakeMatch::instance();
    const bool inTeam = team && team->IsInTeam();
    Active(teamToggle, inTeam);
    chat->m_newWordMes = chat->m_newSysMes = chat->m_newUnionMes = false;
    if (m_unionBtn) {
        auto p = player::Module_Player::instance();
        // A leagueID of 0, or a role not loaded yet, leaves the union tab visible but not
        // tappable.
        m_unionBtn->SetInteractable(p && p->roleInfo() && p->roleInfo()->leagueID != 0);
    }
    if (!chat->connected()) {
        chat->WorldSession();
        core::Logger::LogError("chat server not link");
    }
    auto channel = chat->opChatType;
    // The router names the channel by its sub-page when nobody chose one.
    if (channel == OpenWhichChat::None)
        if (auto a = global::Module_Announcement::instance(); a && a->subType >= 1 && a->subType <= 3)
            channel = static_cast<OpenWhichChat>(a->subType);
    // A remembered team channel is no use after leaving the team: with opChatType at TeamChat and
    // inTeam false, the window opens on the world channel.
    if (channel == OpenWhichChat::None || (channel == OpenWhichChat::TeamChat && !inTeam))
        channel = OpenWhichChat::WorldChat;
    ShowChannel(channel);
}

void Window_Chat::ShowChannel(OpenWhichChat channel) {
    if (channel == OpenWhichChat::None) return;
    // m_shown and opChatType are set together because the senders read different ones: SendText
    // tests opChatType, while Word_My_Send and EmojiClick test m_shown. Changing just one could
    // send a line to the wrong channel.
    m_shown = channel;
    const auto chat = Module_Chat::instance();
    if (chat) chat->opChatType = channel;
    const bool isSys = channel == OpenWhichChat::SysChat, isTeam = channel == OpenWhichChat::TeamChat;
    Active(world.plane, channel == OpenWhichChat::WorldChat);
    Active(sys.plane, isSys);
    Active(unionList.plane, channel == OpenWhichChat::UnionChat);
    // Must come before the system channel's settings, because it shows the input field and enables
    // the send button again. In the other order the system channel would accept typing.
    VoiceMode(false);
    Active(input_mes, !isSys);
    Active(input_false, isSys);
    Interactable(send_Btn, !isSys);
    Interactable(face_Btn, !isSys);
    Interactable(record_Btn, !isSys);
    Active(emoticons, false);
    const std::pair<std::shared_ptr<engine::Toggle>, OpenWhichChat> tabs[] = {{word_mes, OpenWhichChat::WorldChat},
                                                                              {sys_mes, OpenWhichChat::SysChat},
                                                                              {m_unionBtn, OpenWhichChat::UnionChat},
                                                                              {teamToggle, OpenWhichChat::TeamChat}};
    // Without notify, because these toggles' listeners call ShowChannel and would enter it again.
    for (const auto& [toggle, c] : tabs)
        if (toggle) toggle->SetIsOnWithoutNotify(c == channel);
    if (!isTeam) {
        if (teamContent) teamContent->UnInitialize(true);
        return ScrollToEnd(channel == OpenWhichChat::WorldChat ? world : isSys ? sys : unionList);
    }
    // The team channel has no entry among the three lists, so the shared tip is hidden here
    // instead of by ScrollToEnd.
    Active(m_tipObj, false);
    if (teamContent) teamContent->Initialize();
    if (chat) chat->DispatchModuleEvent(Module_Chat::EventSeeTeamMsg);
}

void Window_Chat::SendText() {
    auto chat = Module_Chat::instance();
    if (!chat || !mes_add) return;
    std::string text = mes_add->text();
    // A backslash followed by the letter n, as typed, becomes a real line break before the text is
    // filtered.
    ui::ReplaceAll(text, "\\n", "\n");
    if (text.empty()) return;
    const auto filtered = util::TextCheckFunctions::ValidateSensitiveWords(text);
    if (chat->opChatType == OpenWhichChat::TeamChat) {
        auto team = team::Module_AwakeMatch::instance();
        return chat->SendFriendMessage(filtered, 0, team ? team->TeamFriend() : 0, 2);
    }
    // While can_chat_word is false the text stays in the field, so nothing typed is lost. A line
    // that does go out is cleared from the field by Bubble.
    if (chat->can_chat_word) Word_My_Send(0, filtered);
}

// Draws the user's own line at once, without waiting for the server, and then sends it. System is
// read-only, and team lines take the friend-message route, so both are turned away here.
void Window_Chat::Word_My_Send(int32_t type, const std::string& content) {
    auto chat = Module_Chat::instance();
    if (!chat || m_shown == OpenWhichChat::SysChat || m_shown == OpenWhichChat::TeamChat) return;
    if (m_shown == OpenWhichChat::UnionChat) {
        Bubble(unionList, true, chat->ChatTag(), OwnId(), type, content);
        chat->SendWordMessage(content, type, OpenWhichChat::UnionChat);
        return;
    }
    if (m_shown == OpenWhichChat::WorldChat) Bubble(world, true, chat->ChatTag(), OwnId(), type, content);
    chat->SendWordMessage(content, type, OpenWhichChat::WorldChat);
}

// Clones a template into a list, removing the oldest line first once kMaxLines is reached. It only
// subtracts the removed height; the caller adds the new one. With a total of 1000, an oldest line
// of 80 and a new line of 120, the total goes to 920 here and to 1040 in the caller. Null means
// that nothing was added.
std::shared_ptr<engine::GameObject> Window_Chat::Append(List& list, const std::shared_ptr<engine::GameObject>& templ) {
    if (!templ || !list.content) return nullptr;
    auto line = engine::GameObject::Instantiate(templ);
    if (list.lines.size() >= kMaxLines) {
        auto oldest = list.lines.front();
        list.lines.pop_front();
        if (oldest) {
            // This matches what was added earlier only while the line's rect height equals the
            // height its caller counted, so keep the two in step.
            if (auto rt = oldest->rectTransform()) list.height -= rt->sizeDelta().y;
            engine::Destroy(oldest);
        }
    }
    list.lines.push_back(line);
    line->SetActive(true);
    // Passing false keeps the clone's local placement, so it takes on the list's scale and layout
    // instead of holding its world position.
    line->transform()->SetParent(list.content->transform(), false);
    return line;
}

// Turns a tag and its content into a player line. For the tag "Ann/12/x/3/7", parts[0] is "Ann",
// num(1) is 12, parts[2] is "x", num(3) is 3 and num(4) is 7. An own tag may stop after four
// parts, and num(4) is then 0. The result is false when no line was added.
bool Window_Chat::Bubble(List& list, bool own, const std::string& tag, uint64_t sendId, int32_t type,
                         const std::string& content) {
    const auto parts = SplitTag(tag);
    // Tested before Append, so a short tag neither leaves an empty bubble nor pushes out the
    // oldest line.
    if (parts.size() < (own ? 4u : 5u)) return false;
    auto line = Append(list, own ? my_speak : other_speak);
    if (!line) return false;
    auto mes = line->GetOrAddComponent<ChatMes>();
    const auto num = [&](size_t i) { return i < parts.size() ? util::ParseFunctions::Parse<int32_t>(parts[i]) : 0; };
    // The tap callback captures nothing and finds the module when it runs, so it does not depend
    // on this window still existing.
    mes->show_details(own, parts[0], parts[2], num(1), sendId, num(4), [](uint64_t id) {
        if (auto chat = Module_Chat::instance()) chat->Show_word_details(id);
    });
    mes->caht_show(type, content, own, num(3));
    // Read only after both calls above have filled the bubble. The content is then resized to the
    // new total so the scroll range covers the line.
    list.height += mes->This_height;
    if (auto rt = list.content->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, list.height});
    // Another player's line does not move the view, so someone reading older lines keeps their
    // place and TipUpdate offers the jump. An own line clears the input and scrolls down.
    if (!own) return true;
    if (mes_add) mes_add->SetTextWithoutNotify("");
    ScrollToEnd(list);
    return true;
}

// Adds a line without a sender. It keeps the fixed kSysLineHeight unless the text is wider than
// kSysOneLine; then the wrapped text's preferred height plus padding is used.
void Window_Chat::SystemLine(List& list, const std::string& content) {
    auto line = Append(list, system_mes);
    if (!line) return;
    auto mesGo = line->Find("mes");
    auto text = mesGo ? mesGo->GetOrAddComponent<ui::Chathyperlink>() : nullptr;
    float height = kSysLineHeight;
    if (text) {
        const std::string shown = "\xE3\x80\x80\xE3\x80\x80" + content;  // two ideographic spaces
        text->gettxt = shown;
        text->SetText(shown);
        text->Set(false);
        // Assigned a second time from gettxt, so that whatever Set left there is what gets
        // displayed and measured below.
        text->SetText(text->gettxt);
        if (text->preferredWidth() > kSysOneLine) height = text->preferredHeight() + kSysLinePadding;
    }
    if (auto rt = line->rectTransform()) rt->SetSizeDelta({kSysLineWidth, height});
    list.height += height;
    if (auto rt = list.content->rectTransform()) rt->SetSizeDelta({rt->sizeDelta().x, list.height});
}

void Window_Chat::Clear(List& list) {
    for (const auto& line : list.lines)
        if (line) engine::Destroy(line);
    list.lines.clear();
    // The total has to go back to zero along with the lines, or the next line would size the
    // content with blank space for the destroyed ones.
    list.height = 0;
}

void Window_Chat::ChangeSure() {
    auto chat = Module_Chat::instance();
    if (!chat || !room_num) return;
    const auto& typed = room_num->text();
    if (typed == std::to_string(chat->word_chat_num)) return global::Module_Global::ShowMessage(kTexts, 12);
    int64_t n = 0;
    // from_chars must consume the whole text: "12a" stops early and fails, and a number too large
    // for 64 bits sets an error. Rooms count from 1 while the list counts from 0, so with five
    // rooms "5" picks chat_list[4] and "6" is refused.
    const auto r = std::from_chars(typed.data(), typed.data() + typed.size(), n);
    // A number that is not a room from 1 up, or beyond the list, is no room.
    if (typed.empty() || r.ec != std::errc{} || r.ptr != typed.data() + typed.size() || n < 1 ||
        n > static_cast<int64_t>(chat->chat_list.size()))
        return global::Module_Global::ShowMessage(kTexts, 10);
    // RoomResult receives only a result code, so the typed number is kept for its label and
    // message.
    m_typedRoom = typed;
    chat->SendChangeRoom(chat->chat_list[static_cast<size_t>(n - 1)]);
}

void Window_Chat::RoomResult(int32_t result) {
    Active(roomchange_plane, false);
    switch (result) {
        case 0:
            // The lines on show came from the old room, so they are dropped once the change has
            // succeeded.
            Clear(world);
            util::UiTextFunctions::SetText(roomchange_btn_txt, m_typedRoom);
            global::Module_Global::ShowMessage(Text(8) + m_typedRoom + Text(9));
            return;
        case 1:
            // The chosen room was refused, so the list is requested again before the user makes
            // another choice.
            if (auto chat = Module_Chat::instance()) chat->SendChatRoomList();
            return global::Module_Global::ShowMessage(kTexts, 10);
        case 2: return global::Module_Global::ShowMessage(kTexts, 11);
        case 3: core::Logger::LogChat("正在进入中，请等待"); return;
        default: return;
    }
}

// Sorts the chat module's events by name. Replayed lines are added quietly, while live ones may
// also raise the tip or scroll. A message of an unexpected type is dropped.
void Window_Chat::_ME(core::ModuleEventOf<Module_Chat>& e) {
    const auto& name = e.moduleEvent;
    const uint64_t me = OwnId();
    if (name == Module_Chat::EventRecWordMes || name == Module_Chat::EventAddWordScence) {
        auto m = std::dynamic_pointer_cast<net::ScChatRoomMessage>(e.msg);
        if (!m) return;
        if (name == Module_Chat::EventAddWordScence && m->sendId == kSystemSender) return SystemLine(world, m->content);
        // Only a replayed line can count as own here; one sent from this window was already drawn
        // by Word_My_Send.
        const bool own = name == Module_Chat::EventAddWordScence && m->sendId == me;
        // A malformed tag drops the line, and no tip follows it.
        if (!Bubble(world, own, m->tag, m->sendId, m->type, m->content)) return;
        if (name == Module_Chat::EventRecWordMes) TipUpdate(world);
        return;
    }
    if (name == Module_Chat::EventRecSysMes) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing.
        const auto* text = std::any_cast<std::string>(&e.param1);
        if (!text) return;
        // System text goes into both lists. The system list jumps to its end, while the world list
        // keeps its place; of the two TipUpdate calls, the one for a hidden list returns early.
        SystemLine(sys, *text);
        ScrollToEnd(sys);
        SystemLine(world, *text);
        TipUpdate(sys);
        return TipUpdate(world);
    }
    if (name == Module_Chat::EventAddSysScence) {
        if (auto m = std::dynamic_pointer_cast<net::ScChatRoomMessage>(e.msg)) SystemLine(sys, m->content);
        return;
    }
    if (name == Module_Chat::EventRecUnionMes) {
        auto m = std::dynamic_pointer_cast<net::ScChatGroup>(e.msg);
        if (!m) return;
        // Checked before the tag, because a system line needs none. From any other sender an empty
        // tag is logged and skipped, with no tip.
        if (m->sendId == kUnionSystemSender) {
            SystemLine(unionList, m->content);
            ScrollToEnd(unionList);
        } else if (m->tag.empty()) {
            return core::Logger::LogError("no tag");
        } else {
            Bubble(unionList, m->sendId == me, m->tag, m->sendId, m->type, m->content);
        }
        return TipUpdate(unionList);
    }
    if (name == Module_Chat::EventChatRoomList) {
        auto chat = Module_Chat::instance();
        Interactable(roomchange_btn, true);
        if (chat) {
            util::UiTextFunctions::SetText(roomchange_btn_txt, std::to_string(chat->word_chat_num));
            util::UiTextFunctions::SetText(room_all, std::to_string(chat->chat_list.size()));
        }
        return;
    }
    if (name == Module_Chat::EventChangeRoomResult) {
        // any_cast matches the exact type and does not convert, so both integer widths are tried.
        if (const auto* r = std::any_cast<int8_t>(&e.param1)) RoomResult(*r);
        else if (const auto* r32 = std::any_cast<int32_t>(&e.param1)) RoomResult(*r32);
        return;
    }
    if (name == Module_Chat::EventWordDetails) {
        const auto chat = Module_Chat::instance();
        const auto* isFriend = std::any_cast<int32_t>(&e.param2);
        // The details must already be in the chat module; the event itself carries only the friend
        // flag, which counts as 0 when absent.
        if (!chat || !chat->word_play_details || !m_detail) return;
        m_detail->IsfriendDetails(
            isFriend ? *isFriend : 0, chat->word_play_details, [this](uint64_t id) { SendAddPlayer(id); }, true,
            nullptr,
            [](int32_t type, const std::string& content, uint64_t playerId) {
                if (const auto c = Module_Chat::instance()) c->SendFriendMessage(content, type, playerId, 0);
            });
        return Active(m_detailPlane, true);
    }
    // The router asks to hide the chat right after it opened a window, this one included.
    if (name == Module_Chat::EventChatWindowHide && actived() && !showing()) Hide(true, false);
}

// Returns the window to a blank state for reuse. Lines, typed room, team content, emoji list and
// detail panel are released here and built again by the next OnOpen; faces is emptied but kept,
// because BindEmoji passes it on again.
void Window_Chat::PoolReset() {
    Clear(world);
    Clear(sys);
    Clear(unionList);
    m_shown = OpenWhichChat::None;
    m_typedRoom.clear();
    if (teamContent) teamContent->Destroy();
    teamContent.reset();
    EmoticonsList.reset();
    faces->clear();
    m_detail.reset();
    ui::Window::PoolReset();
}

}  // namespace chat
