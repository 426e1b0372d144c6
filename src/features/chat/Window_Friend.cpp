/*
 * Drives a friends screen: friends and recent partners beside a private chat pane, plus player
 * search, friend requests and a delete confirmation. OnOpen wires the widgets to handlers that
 * send through Module_Friend and Module_Chat, and the _ME overloads turn module events back into
 * rows, bubbles and panels. The chat partner's id is kept as text in the Chat_id label and read
 * back through ChatPartner(), so whatever writes that label decides who gets the next message. The
 * vectors m_friends, m_late and m_apply are shared with the data sources that draw them; the
 * Reset...Rows methods refill a vector and then redraw it. OnOpen has to build those sources
 * before a tab handler can fill them with effect.
 */
#include "features/chat/Window_Friend.h"

#include <algorithm>
#include <charconv>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ToggleGroup.h"
#include "features/chat/ChatInput.h"
#include "features/chat/ChatMes.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group13_World.h"
#include "ui/Shown.h"
#include "util/TextChecks.h"
#include "util/UiText.h"
#include "features/chat/ChatParts.h"

namespace chat {

namespace {

using global::Module_Global;
using ui::SetShown;
constexpr int32_t kPublicTexts = 200, kSetTexts = 221, kChatTexts = 222;

std::string TextOf(int32_t table, int32_t index) { return boot::ConfigText::GetDefalutString(table, index); }
std::string Label(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : std::string(); }
// Listeners of this owner are removed first, so opening again on the same widgets does not make
// one press act twice. A null button is skipped and only its action is lost.
template <class F>
void Bind(const std::shared_ptr<engine::Button>& b, void* owner, const char* name, F&& f) {
    if (!b) return;
    b->onClick.RemoveListeners(owner);
    b->onClick.AddListener(std::forward<F>(f), owner, name);
}
// The handler runs only for a change to on. A tab that loses its selection reports a change too,
// and acting on that would redraw the pane being left.
template <class F>
void OnToggle(const std::shared_ptr<engine::Toggle>& t, void* owner, const char* name, F&& f) {
    if (!t) return;
    t->onValueChanged.RemoveListeners(owner);
    t->onValueChanged.AddListener(
        [f = std::forward<F>(f)](bool on) {
            if (on) f();
        },
        owner, name);
}
bool IsOn(const std::shared_ptr<engine::Toggle>& t) { return t && t->isOn(); }
// A missing root, a missing node and a missing component each give null, so callers need a single
// test on the result.
template <class T>
std::shared_ptr<T> ChildOf(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
std::shared_ptr<engine::GameObject> RowOf(const std::shared_ptr<engine::RectTransform>& node) {
    return node ? node->gameObject() : nullptr;
}
// A role id held as a label's text; 0 for none or anything else.
uint64_t IdOf(const std::string& text) {
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text has to be a number: "123" gives 123, while "", "12a", "-5" and a value above
    // 64 bits give 0. Word_My_Send and OpenDetelePlane take 0 as nobody.
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}
// Gives a new vector in display order, and an empty one without the module. Its first entry is the
// friend whose chat opens by default, so callers test for empty before they use front().
std::vector<Window_Friend::Player> Sorted() {
    const auto f = Module_Friend::instance();
    return f ? Module_Friend::SortWay(f->FriendList()) : std::vector<Window_Friend::Player>{};
}
std::vector<Window_Friend::Player> Late() {
    const auto c = Module_Chat::instance();
    return c ? c->late_ListAllInfo : std::vector<Window_Friend::Player>{};
}

}  // namespace

void Window_Friend::Widgets(ui::WidgetBinder& b) {
    constexpr const char* kBg = "fiend_Panel/background/";
    const auto P = [&](const char* rest) { return std::string(kBg) + rest; };
    b(chatBtn, P("myfriend"));
    b(addFriend, P("addfriend"));
    b(friendRequests, P("friendrequests"));
    b(Apply_hint, P("friendrequests/hint"));
    b(friendlist, P("friendlist"));
    b(friendBtn, P("friendlist/friend_toggle"));
    b(friendNow, P("friendlist/friend_toggle/freind/froendclamp/friendNow"));
    b(friendTop, P("friendlist/friend_toggle/freind/froendclamp/friendTop"));
    b(Scroll_friend, P("friendlist/scrollView"));
    b(Lately_Btn, P("friendlist/lately_toggle"));
    b(m_lateHint, P("friendlist/lately_toggle/lateHint"));
    b(Scroll_Lately, P("friendlist/scrollView1"));
    b(ChatNothing, P("Panle_list/no_chat_panel"));
    b(FlistNothing, P("Panle_list/nothing"));
    b(ApplyNothing, P("Panle_list/no_request_panel"));
    const auto C = [&](const char* rest) { return P("Panle_list/chat/") + rest; };
    b(Chat_Panel, P("Panle_list/chat"));
    b(Chat_name, C("chatname/textname"));
    b(Chat_level, C("chatlevel/textlevel"));
    b(Chat_headbg, C("bg/mask"));
    b(Chat_id, C("chatid"));
    b(Chat_details, C("detailsButton"));
    b(Chat_deleted, C("deleteButton"));
    // One node is bound twice: as an object to show and hide, and on the next line as the button
    // that takes the press.
    b(m_newThisObj, C("downBtn"));
    b(m_newThisBtn, C("downBtn"));
    b(m_newThisTxt, C("downBtn/Text"));
    b(friend_value, C("chat_room/Scroll View/Scrollbar Vertical"));
    b(other_speak_obj, C("chat_room/other_speak"));
    b(my_speak_obj, C("chat_room/my_speak"));
    b(chat_content, C("chat_room/Scroll View/Viewport/Content"));
    b(send_Btn, C("input_btn/send"));
    b(mes_add, C("input_btn/input"));
    b(emoticons, "emoticons");
    b(record_Btn, C("input_btn/record"));
    // The space before "keyboard", like the one after "face" on the next line, belongs to the
    // node's name. Without it the path would name a different node.
    b(keyboard_btn, C("input_btn/ keyboard"));
    b(face_Btn, C("input_btn/face "));
    b(voice_enable, C("input_btn/voice_btn"));
    b(return_Btn, "emoticons/Image/Image");
    b(emojiView, "emoticons/Image/jpg_img");
    const auto S = [&](const char* rest) { return P("Panle_list/selectfriend/") + rest; };
    b(selectfriend, P("Panle_list/selectfriend"));
    b(select_Id, S("selectback/idselect"));
    b(select_Btn, S("selectback/select"));
    b(recommend_panel, S("recommend_panel"));
    // The order matters: card i shows entry i of the recommendations, and SetCommedInter relies on
    // the same index to find the card of a player.
    b(Random[0], S("recommend_panel/back (1)"));
    b(Random[1], S("recommend_panel/back (2)"));
    b(Random[2], S("recommend_panel/back (3)"));
    b(switch_Btn, S("recommend_panel/switch"));
    b(selectok_panel, S("selectok_panel"));
    b(details_selectok, S("selectok_panel/selectok"));
    b(selectok_bg, S("selectok_panel/selectok/bg/mask"));
    b(selectok_name, S("selectok_panel/selectok/name"));
    b(selectok_level, S("selectok_panel/selectok/level"));
    b(selectok_IDFalse, S("selectok_panel/selectok/ID"));
    b(selectok_add, S("selectok_panel/selectok/add"));
    b(selectfalse_panel, S("selectfalse_panel"));
    b(requestslist, P("Panle_list/requestslist"));
    b(Scroll_Apply, P("Panle_list/requestslist/scrollView"));
    b(Character_details, "Character details");
    b(Deleted_group, "deleted_panel");
    b(Deleted_Text, "deleted_panel/Text");
    // This label carries the id of the player to delete from OpenDetelePlane to ConfirmDelete.
    b(IDIDID, "deleted_panel/ididid");
    b(Deleted_Yes, "deleted_panel/yes");
    b(Deleted_No, "deleted_panel/equip_prop/top/button");
}

// ---- opening ----

void Window_Friend::OnOpen() {
    // A missing text table is logged and the opening goes on.
    for (int32_t table : {kPublicTexts, Module_Friend::kTexts, kSetTexts})
        if (!boot::ConfigManager::Get<boot::ConfigText>(table)) core::Logger::LogError("this id can not");
    // Labels whose wording does not depend on state, each as a path with its text table and index.
    // The paths start at the window's root, not at the background panel that Widgets uses as its
    // prefix.
    static constexpr struct {
        const char* path;
        int32_t table, index;
    } kFixed[] = {
        {"RawImage/title", 218, 0},
        {"fiend_Panel/background/myfriend/Text", 218, 21},
        {"fiend_Panel/background/myfriend/selected/Text", 218, 21},
        {"fiend_Panel/background/addfriend/Text", 218, 22},
        {"fiend_Panel/background/addfriend/selected/Text", 218, 22},
        {"fiend_Panel/background/friendrequests/Text", 218, 23},
        {"fiend_Panel/background/friendrequests/selected/Text", 218, 23},
        {"fiend_Panel/background/friendlist/friend_toggle/freind/Text", 218, 0},
        {"fiend_Panel/background/friendlist/lately_toggle/Text", 218, 20},
        {"fiend_Panel/background/Panle_list/no_chat_panel/Text", 218, 32},
        {"fiend_Panel/background/Panle_list/no_request_panel/name", 218, 33},
        {"fiend_Panel/background/Panle_list/chat/Button/Text", 218, 49},
        {"fiend_Panel/background/Panle_list/chat/tip_txt", 218, 48},
        {"fiend_Panel/background/Panle_list/chat/input_btn/send/Text", 218, 3},
        {"fiend_Panel/background/Panle_list/chat/input_btn/input/add", 218, 31},
        {"fiend_Panel/background/Panle_list/chat/input_btn/voice_btn/Text", 218, 9},
        {"fiend_Panel/background/Panle_list/chat/deleteButton/delete_text", 218, 24},
        {"fiend_Panel/background/Panle_list/selectfriend/selectback/select/Text", 218, 25},
        {"fiend_Panel/background/Panle_list/selectfriend/selectback/idselect/placeholder", 218, 6},
        {"fiend_Panel/background/Panle_list/selectfriend/selectfalse_panel/name", 218, 34},
        {"fiend_Panel/background/Panle_list/selectfriend/recommend_panel/switch/Text", 218, 7},
        {"fiend_Panel/background/Panle_list/selectfriend/recommend_panel/recommend/recommend_text", 218, 5},
        {"fiend_Panel/background/Panle_list/selectfriend/selectok_panel/recommend/recommend_text", 218, 50},
        {"fiend_Panel/background/Panle_list/requestslist/recommend/recommend_text", 218, 19},
        {"Character details/Rawback/isfriend/chat/chat_text", 218, 27},
        {"Character details/Rawback/notfriend /add/add_text", 218, 28},
        {"Character details/Rawback/isfriend/delete/delete_text", 218, 24},
        {"Character details/Rawback/isfriend/compare/compare_text", 218, 26},
        {"Character details/bg/zhi_text", kSetTexts, 38},
        {"deleted_panel/equip_prop/top/equipinfo", 218, 38},
        {"deleted_panel/yes/Text_yes", kPublicTexts, 4},
    };
    for (const auto& f : kFixed) SetText(ChildOf<engine::Text>(gameObject(), f.path), TextOf(f.table, f.index));
    AllHeught = kColumnStart;

    OnToggle(friendBtn, this, "FriendTab", [this] {
        // While m_fLateChange is set, selecting the chat tab runs SetChatBtnClick, which returns
        // at once. The flag is therefore cleared after the tab is selected, and the explicit call
        // below does the rebuild. Clearing it earlier would rebuild the chat twice.
        if (m_fLateChange && chatBtn) chatBtn->SetIsOn(true);
        m_fLateChange = false;
        SetChatBtnClick();
        SetShown(ApplyNothing, false);
        SetShown(selectfriend, false);
        SetShown(requestslist, false);
        SetShown(emoticons, false);
    });
    OnToggle(chatBtn, this, "ChatTab", [this] { SetChatBtnClick(); });
    OnToggle(Lately_Btn, this, "LateTab", [this] {
        if (m_fLateChange && chatBtn) chatBtn->SetIsOn(true);
        m_fLateChange = false;
        Late_Btn();
        if (Scroll_Lately) Scroll_Lately->SetProgress(0);
        // The flag is cleared along with the hint. If it stayed set, OnBecameVisible or the next
        // received message would light the hint again although the tab has been looked at.
        if (const auto c = Module_Chat::instance()) c->m_haveStrangeMes = false;
        SetShown(m_lateHint, false);
    });
    // Each visit to this tab requests recommendations again through SendSwitchMes and empties the
    // search field without raising its change event.
    OnToggle(addFriend, this, "AddTab", [this] {
        SetShown(emoticons, false);
        SetShown(ApplyNothing, false);
        Interactable(selectok_add, true);
        if (const auto f = Module_Friend::instance()) f->SendSwitchMes();
        if (select_Id) select_Id->SetTextWithoutNotify("");
        SetShown(selectfriend, true);
        SetShown(requestslist, false);
        ShowChatPane(false);
        SetShown(ChatNothing, false);
        SetShown(FlistNothing, false);
    });
    OnToggle(friendRequests, this, "RequestsTab", [this] {
        SetShown(emoticons, false);
        ShowChatPane(false);
        SetShown(ChatNothing, false);
        SetShown(FlistNothing, false);
        SetShown(selectfriend, false);
        SetShown(requestslist, true);
        Interactable(selectok_add, true);
        hintshow();
        ShowApplyNothing();
    });
    // The chat pane.
    Bind(send_Btn, this, "SendText", [this] { SendText(); });
    Bind(Chat_details, this, "Details", [this] {
        SetShown(emoticons, false);
        if (const auto f = Module_Friend::instance()) f->SendLookDetails(ChatPartner());
    });
    Bind(Chat_deleted, this, "Delete", [this] { OpenDetelePlane(ChatPartner()); });
    Bind(m_newThisBtn, this, "NewestLine", [this] {
        ContentSort();
        CanshowHint(false);
    });
    if (friend_value) {
        friend_value->onValueChanged.RemoveAllListeners();
        // Scrolling passes false, so the configured threshold decides about the button; a newly
        // received line passes true and uses a threshold of 0.
        friend_value->onValueChanged.AddListener([this](float) { CanshowHint(false); }, this, "CanshowHint");
    }
    // Search and recommendations.
    Bind(select_Btn, this, "Search", [this] { OnselectFriend(); });
    Bind(switch_Btn, this, "Switch", [this] {
        Interactable(selectok_add, true);
        if (const auto f = Module_Friend::instance()) f->SendSwitchMes();
    });
    Bind(details_selectok, this, "ResultDetails", [this] {
        if (const auto f = Module_Friend::instance()) f->SendLookDetails(IdOf(Label(selectok_IDFalse)));
    });
    Bind(selectok_add, this, "ResultAdd", [this] {
        Add_overflow(IdOf(Label(selectok_IDFalse)));
        // One press uses the button up, so the same request is not sent twice. A new search, a
        // switch of the recommendations or a change of tab enables it again.
        Interactable(selectok_add, false);
    });
    // The confirmation.
    Bind(Deleted_Yes, this, "ConfirmDelete", [this] { ConfirmDelete(); });
    Bind(Deleted_No, this, "CancelDelete", [this] { SetShown(Deleted_group, false); });

    // The tabs and the sub-tabs each switch as one group; the window starts on the friends of the first tab.
    const auto group = [](const std::shared_ptr<engine::Toggle>& a,
                          std::initializer_list<std::shared_ptr<engine::Toggle>> all) {
        // The group component sits on the toggles' common parent. GetOrAddComponent reuses it when
        // the window opens again.
        const auto parent = a && a->transform()->parent() ? a->transform()->parent()->gameObject() : nullptr;
        if (!parent) return;
        const auto g = parent->GetOrAddComponent<engine::ToggleGroup>();
        for (const auto& t : all)
            if (t) t->SetGroup(g);
        // Selected without notice, because the data sources are built further down and a tab
        // handler must not run yet. OnBecameVisible does the first fill: it finds the tab on and
        // calls SetChatBtnClick itself.
        a->SetIsOnWithoutNotify(true);
    };
    group(chatBtn, {chatBtn, addFriend, friendRequests});
    group(friendBtn, {friendBtn, Lately_Btn});
    SetShown(friendlist, true);
    SetShown(selectfriend, false);
    SetShown(recommend_panel, true);
    SetShown(selectok_panel, false);
    SetShown(selectfalse_panel, false);
    SetShown(requestslist, false);
    SetShown(Deleted_group, false);
    SetShown(Apply_hint, false);
    SetShown(Character_details, false);
    SetShown(emoticons, false);
    m_detail = std::make_unique<FriendDetailInfo>(Character_details);
    Bind(record_Btn, this, "Voice", [this] { VoiceMode(true); });
    Bind(keyboard_btn, this, "Keyboard", [this] { VoiceMode(false); });
    Bind(face_Btn, this, "Face", [this] { SetShown(emoticons, emoticons && !emoticons->activeSelf()); });
    Bind(return_Btn, this, "EmoReturn", [this] { SetShown(emoticons, false); });
    // Voice mode is there in the template only: the record button stays disabled.
    Interactable(record_Btn, false);
    // Pressing only writes to the log; the release sends a message of type 2 with empty content.
    BindVoiceHold(voice_enable, kVoiceHold, this, [this](bool held) {
        if (held) return core::Logger::LogDetail("按下开始说话");
        core::Logger::LogDetail("松开发送录音");
        Word_My_Send(2, "");
    });
    // A missing picture leaves the cell empty; the emoji can still be sent.
    EmoticonsList = EmojiList(faces, emojiView, [this](const std::string& icon) { EmojiClick(icon); });

    // The data source keeps m_apply itself, so filling that vector and calling UpdateItems is
    // enough to redraw. The same holds for m_friends and m_late below.
    ApplynewList =
        std::make_unique<ui::DataSource<Player>>(m_apply, Scroll_Apply, [this](const auto& node, const Player& p) {
            const auto row = RowOf(node);
            if (!row || !p) return;
            // GetOrAddComponent leaves one ApplyFriendInfo on a row however often the row is
            // filled.
            const auto apply = row->template GetOrAddComponent<ApplyFriendInfo>();
            apply->InitItem(p->roleId, [this](uint64_t id) { agree_overflow(id); });
            apply->SetInfo(p, 0);
        });
    FrinednewList = std::make_unique<ui::DataSource<Player>>(
        m_friends, Scroll_friend,
        [this](const auto& node, const Player& p) {
            // Comparing pointers marks the top row, which works because p comes from the same
            // vector. The empty test guards front().
            if (!m_friends->empty()) FillRow(RowOf(node), p, p == m_friends->front());
        },
        [this](const auto&, const Player& p) { Onclick(p); });
    RecentlynewList = std::make_unique<ui::DataSource<Player>>(
        m_late, Scroll_Lately,
        [this](const auto& node, const Player& p) {
            if (!m_late->empty()) FillRow(RowOf(node), p, p == m_late->front());
        },
        [this](const auto&, const Player& p) { Onclick(p); });
    // The rows are filled only now, since each of these methods skips the redraw while its data
    // source is null.
    ResetApplyRows();
    ResetFriendRows();
    ResetLateRows();
    if (const auto f = Module_Friend::instance()) f->windowisopen = true;
    SetText(friendTop, std::to_string(kFriendCap));
    SetFriendCount();
}

// Chooses whom the chat opens on. The first friend is the default; the Union mode puts the id from
// FriendServices in its place and the World mode the player in word_play_details. The label has to
// be written before the tab is shown, because SetChatBtnClick opens ChatPartner() in those two
// modes.
void Window_Friend::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    Module_Global::ShowGlobalLayerDefault(1, true);
    const auto f = Module_Friend::instance();
    const auto c = Module_Chat::instance();
    if (!f) return;
    SetText(Chat_id, f->FriendList().empty() ? std::string() : std::to_string(f->FriendList().front()->roleId));
    if (f->m_friendOpenType == OpenFriendType::Union) {
        const uint64_t unionChat = FriendServices::unionChatId.Or(0u);
        if (unionChat == 0) return;
        SetText(Chat_id, std::to_string(unionChat));
    } else if (f->m_friendOpenType == OpenFriendType::World) {
        if (!c || !c->word_play_details) return;
        SetText(Chat_id, std::to_string(c->word_play_details->roleId));
    }
    // Setting a toggle that is already on changes nothing and would not run its handler, so the
    // method is called directly in that case.
    if (IsOn(chatBtn)) SetChatBtnClick();
    else if (chatBtn) chatBtn->SetIsOn(true);
    // The mode goes back to Normal only after the tab has been shown. SetChatBtnClick reads it,
    // and an earlier reset would replace the requested player with the first friend.
    f->m_friendOpenType = OpenFriendType::Normal;
    if (c) c->is_pat_mes = false;
    SetShown(Apply_hint, !f->apply_playerList.empty());
    SetShown(m_lateHint, c && c->m_haveStrangeMes);
    SetShown(m_newThisObj, false);
}

// Leaves the partner label on the top friend and drops the unsent text, so neither the last
// partner nor the draft carries over to the next showing. With no friends the label keeps its
// text.
void Window_Friend::OnReturn() {
    const auto f = Module_Friend::instance();
    if (f) f->windowisopen = false;
    const auto sorted = Sorted();
    if (!sorted.empty()) SetText(Chat_id, std::to_string(sorted.front()->roleId));
    if (mes_add) mes_add->SetTextWithoutNotify("");
    if (const auto c = Module_Chat::instance()) c->SetHoneFriend();
    Hide(true, false);
}

// The data sources go before the vectors they draw from are emptied, and likewise the emoji list
// before its faces. That way none of them is left working on cleared rows. The base class resets
// last.
void Window_Friend::PoolReset() {
    FrinednewList.reset();
    RecentlynewList.reset();
    ApplynewList.reset();
    m_detail.reset();
    EmoticonsList.reset();
    faces->clear();
    m_friends->clear();
    m_late->clear();
    m_apply->clear();
    m_recommend.clear();
    chat_obj.clear();
    AllHeught = kColumnStart;
    m_fLateChange = false;
    ui::Window::PoolReset();
}

// ---- the frame ----

int32_t Window_Friend::FriendCount() const { return static_cast<int32_t>(IdOf(Label(friendNow))); }

// The label is also the store: FriendCount() parses the number back out of it. The cap tests in
// Add_overflow and agree_overflow therefore see the count as of the last call here, and
// friend_color has to run after the text is set.
void Window_Friend::SetFriendCount() {
    const auto f = Module_Friend::instance();
    SetText(friendNow, std::to_string(f ? f->FriendList().size() : 0));
    friend_color();
}

void Window_Friend::friend_color() {
    if (!friendNow) return;
    const auto& g = *boot::GeneralConfigInfo::defaultConfig();
    // One friend below kFriendCap still gives the normal colour; reaching the cap gives the other.
    // This is the same boundary at which Add_overflow begins to refuse.
    friendNow->SetColor(FriendCount() < kFriendCap ? g.FriendNormal : g.FriendTop);
}

void Window_Friend::ResetFriendRows() {
    *m_friends = Sorted();
    if (FrinednewList) FrinednewList->UpdateItems();
}
// Assigning through the pointer keeps the vector object that the data source shares. Pointing
// m_late at a new vector would leave the list drawing the old one.
void Window_Friend::ResetLateRows() {
    *m_late = Late();
    if (RecentlynewList) RecentlynewList->UpdateItems();
}
void Window_Friend::ResetApplyRows() {
    const auto f = Module_Friend::instance();
    *m_apply = f ? f->apply_playerList : std::vector<Player>{};
    if (ApplynewList) ApplynewList->UpdateItems();
}

void Window_Friend::ShowChatPane(bool on) { SetShown(Chat_Panel, on); }

// Shows the friends side of the chat tab. Lists, placeholders and the other tabs' panels are
// hidden first, then either the placeholders or the friend list with an open chat come back, so
// the result does not depend on which tab was left.
void Window_Friend::SetChatBtnClick() {
    if (m_fLateChange) return;
    if (Scroll_friend) Scroll_friend->SetProgress(0);
    // Selecting the sub-tab runs its handler, which calls this method again. The isOn() test stops
    // the nested call from selecting it once more.
    if (friendBtn && !friendBtn->isOn()) friendBtn->SetIsOn(true);
    Interactable(selectok_add, true);
    SetShown(Scroll_friend, false);
    SetShown(Scroll_Lately, false);
    SetShown(ChatNothing, false);
    SetShown(FlistNothing, false);
    SetShown(ApplyNothing, false);
    SetShown(selectfriend, false);
    SetShown(requestslist, false);
    const auto f = Module_Friend::instance();
    if (!f || f->FriendList().empty()) {
        ShowChatPane(false);
        SetShown(ChatNothing, true);
        SetShown(FlistNothing, true);
    } else {
        SetShown(Scroll_friend, true);
        ClearBubbles();
        // An opening without a mode (the home's router leaves it unset) is the normal one.
        if (f->m_friendOpenType == OpenFriendType::Normal || f->m_friendOpenType == OpenFriendType::None)
            SetText(Chat_id, std::to_string(Sorted().front()->roleId));
        // In the Union and World modes the label still holds the id from OnBecameVisible, so the
        // chat opens on that player even if another friend sorts first.
        change_chat_friend(ChatPartner());
    }
    ResetFriendRows();
    friend_color();
}

// Shows the recent partners and opens the chat of the first. The rows are refilled at the start so
// that both the empty test and front() work on the module's current list.
void Window_Friend::Late_Btn() {
    ResetLateRows();
    SetShown(ApplyNothing, false);
    SetShown(selectfriend, false);
    SetShown(requestslist, false);
    SetShown(emoticons, false);
    SetShown(Scroll_friend, false);
    SetShown(Scroll_Lately, false);
    if (m_late->empty()) {
        ShowChatPane(false);
        SetShown(ChatNothing, true);
        SetShown(FlistNothing, true);
        return;
    }
    SetShown(Scroll_Lately, true);
    change_chat_friend(m_late->front()->roleId);
}

void Window_Friend::Onclick(const Player& player) {
    if (!player) return;
    if (m_fLateChange && chatBtn) chatBtn->SetIsOn(true);
    m_fLateChange = false;
    SetShown(ApplyNothing, false);
    SetShown(selectfriend, false);
    SetShown(requestslist, false);
    ShowChatPane(true);
    SetShown(ChatNothing, false);
    // Clicking the partner who is already open only brings the pane back. The bubbles and the
    // typed text stay, and the chat is not requested again.
    if (ChatPartner() == player->roleId) return;
    // The label is set before the switch, so anything that asks for ChatPartner() during it
    // already gets the new player.
    SetText(Chat_id, std::to_string(player->roleId));
    change_chat_friend(player->roleId);
    if (const auto c = Module_Chat::instance()) std::erase(c->past_mes, player->roleId);
    // Redrawn once more, because change_chat_friend redraws the row before it removes the id from
    // past_mes.
    UpDatePoint(player->roleId);
}

void Window_Friend::FillRow(const std::shared_ptr<engine::GameObject>& row, const Player& p, bool first) {
    if (!row || !p) return;
    row->GetOrAddComponent<FriendPrecast>()->DelayAddData(SourceFriendInfo(p), first ? 0 : 1, 0, -1);
    SetPointState(row, p);
}

// Shows at most one of three buttons. A player who is not a friend stays at -1 and gets none; 0
// offers giving, 1 offers collecting and 2 shows that a gift was already sent. Collecting is
// tested first, so a friend found in both AllFriendPoint and AlreadySendFriend gets state 1. The
// row and the player must not be null, which FillRow checks.
void Window_Friend::SetPointState(const std::shared_ptr<engine::GameObject>& row, const Player& p) {
    const auto f = Module_Friend::instance();
    int32_t state = -1;
    if (f && f->IsFriend(p->roleId))
        state = Contains(f->AllFriendPoint, p->roleId) ? 1 : Contains(f->AlreadySendFriend, p->roleId) ? 2 : 0;
    const auto giving = ChildOf<engine::Button>(row, "givingBtn");
    const auto failure = row->Find("failureBtn");
    const auto received = ChildOf<engine::Button>(row, "receivedBtn");
    SetShown(giving, state == 0);
    SetShown(failure, state == 2);
    SetShown(received, state == 1);
    const uint64_t id = p->roleId;
    if (giving) {
        // The row can be filled again, for the same player or another. Without the removal,
        // listeners would pile up and one press would send for each earlier fill.
        giving->onClick.RemoveAllListeners();
        giving->onClick.AddListener([id] {
            if (const auto m = Module_Friend::instance()) m->SendFriendPoint(id);
        });
    }
    if (received) {
        received->onClick.RemoveAllListeners();
        received->onClick.AddListener([id] {
            if (const auto m = Module_Friend::instance()) m->GetFriendPoint(id);
        });
    }
}

// Redraws a player's row wherever it is listed, since a friend can also be a recent partner. The
// return leaves only the lambda: it ends the search in one list, and the other is still searched.
// Null entries are skipped, and so is a list without a data source.
void Window_Friend::UpDatePoint(uint64_t roleId) {
    const auto redraw = [roleId](const Players& list, const std::unique_ptr<ui::DataSource<Player>>& data) {
        for (std::size_t i = 0; data && i < list->size(); ++i)
            if ((*list)[i] && (*list)[i]->roleId == roleId) return data->UpdateItem(static_cast<int>(i));
    };
    redraw(m_friends, FrinednewList);
    redraw(m_late, RecentlynewList);
}

// Friends are searched before recent partners. The result is null for a player in neither, so
// callers have to test it.
Window_Friend::Player Window_Friend::FindPlayer(uint64_t id) const {
    const auto f = Module_Friend::instance();
    if (auto p = f ? f->GetFriendInfo(id) : nullptr) return p;
    const auto c = Module_Chat::instance();
    return c ? c->LatePlayerInfo(id) : nullptr;
}

// ---- the chat pane ----

uint64_t Window_Friend::ChatPartner() const { return IdOf(Label(Chat_id)); }

// The bubbles and the tracked height are reset together. Position_clear adds to AllHeught, and a
// height left over from the previous chat would open a gap in the new one.
void Window_Friend::ClearBubbles() {
    for (const auto& b : chat_obj)
        if (b) engine::Destroy(b);
    chat_obj.clear();
    AllHeught = kColumnStart;
}

// Switches the conversation but does not write Chat_id itself. Callers may set it beforehand, and
// friend_chat_detials sets it when EventFriendChat arrives.
void Window_Friend::change_chat_friend(uint64_t id) {
    const auto f = Module_Friend::instance();
    const auto c = Module_Chat::instance();
    if (!f) return;
    if (f->checkPlayer) f->lastCheckPlayer = f->checkPlayer;
    // An id that FindPlayer does not know leaves checkPlayer on the player before.
    if (const auto p = FindPlayer(id)) f->checkPlayer = p;
    // Both the new and the previous row are redrawn, so a mark that depends on checkPlayer or
    // lastCheckPlayer can move from one to the other.
    if (f->checkPlayer) UpDatePoint(f->checkPlayer->roleId);
    if (f->lastCheckPlayer) UpDatePoint(f->lastCheckPlayer->roleId);
    // The old column has to be gone before the modules hear of the new partner, because lines
    // arriving as EventFriendChange are appended to whatever is there.
    ClearBubbles();
    f->SendFriendChat(id);
    if (c) {
        c->Change_friend(id);
        std::erase(c->past_mes, id);
    }
    if (mes_add) mes_add->SetTextWithoutNotify("");
    ShowChatPane(true);
    SetShown(ChatNothing, false);
    SetShown(FlistNothing, false);
    // Each conversation starts with the text input, with the emoji panel and the button to the
    // newest line hidden.
    VoiceMode(false);
    SetShown(emoticons, false);
    SetShown(m_newThisObj, false);
}

// Fills the header from EventFriendChat and makes that player the partner by writing Chat_id. Only
// a value of 1 hides the delete button; an event without a number arrives here as -1 and leaves it
// shown.
void Window_Friend::friend_chat_detials(const Player& player, int32_t have) {
    if (!player) return;
    SetShown(Chat_deleted, have != 1);
    Avatar(Chat_headbg, *player);
    SetText(Chat_name, player->name);
    SetText(Chat_level, util::FormatFunctions::Format(Text(37), player->level));
    SetText(Chat_id, std::to_string(player->roleId));
}

// Appends one line to the open conversation, for sent, received and replayed messages alike.
// Nothing is drawn without a template, a content node or a partner, so an unknown player's line is
// dropped here.
void Window_Friend::position_clear(bool mysend, int32_t type, const std::string& content, const Player& partner) {
    const auto& templ = mysend ? my_speak_obj : other_speak_obj;
    if (!templ || !chat_content || !partner) return;
    // The copy is made before the oldest bubble is removed, so a failed copy costs no line that is
    // already shown.
    auto bubble = engine::GameObject::Instantiate(templ);
    if (!bubble) return;
    if (chat_obj.size() >= kMaxBubbles) {
        const auto oldest = chat_obj.front();
        chat_obj.pop_front();
        if (oldest) {
            // The removed bubble's height leaves the total with it. Bubbles of 40, 60 and 50 make
            // the column kColumnStart plus 150; dropping the first leaves kColumnStart plus 110,
            // to which the new bubble's height is added below.
            if (const auto mes = oldest->GetComponent<ChatMes>()) AllHeught -= mes->This_height;
            engine::Destroy(oldest);
        }
    }
    chat_obj.push_back(bubble);
    if (const auto c = Module_Chat::instance(); c && !Contains(c->friend_Id_key, partner->roleId))
        c->friend_Id_key.push_back(partner->roleId);
    bubble->transform()->SetParent(chat_content->transform(), false);
    // A copy takes over the template's active state, so it is switched on explicitly in case the
    // template is kept hidden.
    bubble->SetActive(true);
    auto mes = bubble->GetOrAddComponent<ChatMes>();
    const auto me = player::Module_Player::instance();
    if (mysend && me)
        mes->show_details(true, me->name_(), me->avatar(), me->gender(), partner->roleId, me->proto(), nullptr);
    else mes->show_details(false, partner->name, "", partner->gender, partner->roleId, partner->proto, nullptr);
    mes->caht_show(type, content, mysend, mysend && me ? me->avatarBox() : partner->headBox, true);
    // Read only after caht_show has been given the content. The same This_height is subtracted
    // again when the bubble is dropped, so it must not change in between.
    AllHeught += mes->This_height;
    // The content has to grow before ContentSort, or the scroll would stop at the old end and
    // leave the new line outside the view.
    if (const auto rt = chat_content->rectTransform()) rt->SetSizeDelta({0, AllHeught});
    const auto c = Module_Chat::instance();
    // An own line, or any line while friend_chat_change is set, empties the input and scrolls to
    // the end. Otherwise the reading position stays, and the handler of a received line calls
    // CanshowHint to point at it.
    if (mysend || (c && c->friend_chat_change)) {
        if (mes_add) mes_add->SetTextWithoutNotify("");
        if (IsOn(Lately_Btn)) ResetLateRows();
        ContentSort();
    }
}

void Window_Friend::ContentSort() {
    ScrollToNewest(chat_content, friend_value);
    SetShown(m_newThisObj, false);
}

// Decides on the button that leads down to the newest line. The bar reads 0 at the newest line and
// 1 at the far end. With a friendLerp of 0.2, scrolling to 0.5 shows the button, 0.1 leaves it as
// it is, and 0 hides it and marks the chat as read. With recv the threshold is 0, so 0.1 shows it
// as well.
void Window_Friend::CanshowHint(bool recv) {
    const uint64_t partner = ChatPartner();
    const auto c = Module_Chat::instance();
    const bool unread = c && Contains(c->past_mes, partner);
    const float threshold = recv ? 0.0f : boot::GeneralConfigInfo::defaultConfig()->friendLerp;
    const bool active = friend_value && friend_value->gameObject()->activeInHierarchy();
    // An inactive bar counts as 0, the newest line. A conversation without an active scroll bar is
    // therefore marked as read and gets no button.
    const float value = active ? friend_value->value() : 0.0f;
    // A scroll that reaches the newest line has nothing below it to point at, whatever the configured threshold.
    if (active && value >= threshold && value != 1.0f && (recv || value != 0.0f)) {
        SetShown(m_newThisObj, true);
        // The chat window's tip reads 14 for new lines and 15 to go back down; the pane says the same, so an
        // unread line reads 14 here.
        SetText(m_newThisTxt, boot::ConfigText::GetDefalutString(kChatTexts, unread ? 14 : 15));
    } else if (value == 0.0f) {
        // The newest line is on screen: the conversation is read.
        if (c) std::erase(c->past_mes, partner);
        SetShown(m_newThisObj, false);
    }
    // The row is redrawn in each case, since the partner may just have left past_mes.
    UpDatePoint(partner);
}

void Window_Friend::SendText() {
    const std::string typed = mes_add ? mes_add->text() : std::string();
    // A typed backslash and n is a line break.
    std::string content;
    // The four typed characters a, backslash, n, b become a, line break, b; the extra step of i
    // passes over the n. A backslash at the very end has no following character and is kept.
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const bool lineBreak = typed[i] == '\\' && i + 1 < typed.size() && typed[i + 1] == 'n';
        content += lineBreak ? '\n' : typed[i];
        i += lineBreak ? 1 : 0;
    }
    // Only a completely empty text is refused with a toast; blanks alone count as content.
    if (content.empty()) return Toast(35);
    // The word check runs on the converted text, so the partner and the own bubble get the same
    // checked string. The input field is emptied later, by position_clear.
    Word_My_Send(0, util::TextCheckFunctions::ValidateSensitiveWords(content));
}

// Exchanges the text controls for the voice controls. Sending is disabled in voice mode, where
// releasing the hold button sends instead.
void Window_Friend::VoiceMode(bool voice) {
    SetShown(mes_add ? mes_add->gameObject() : nullptr, !voice);
    SetShown(face_Btn ? face_Btn->gameObject() : nullptr, !voice);
    SetShown(record_Btn ? record_Btn->gameObject() : nullptr, !voice);
    SetShown(voice_enable, voice);
    SetShown(keyboard_btn ? keyboard_btn->gameObject() : nullptr, voice);
    Interactable(send_Btn, !voice);
}

void Window_Friend::EmojiClick(const std::string& headIcon) {
    const auto c = Module_Chat::instance();
    // While can_chat_word is false the click does nothing, and the emoji panel stays open for
    // another try.
    if (!c || !c->can_chat_word) return;
    Word_My_Send(1, headIcon);
    SetShown(emoticons, false);
}

// The common way out for typed text (type 0), emoji (type 1) and the release of the voice button
// (type 2). Without a partner id nothing is sent.
void Window_Friend::Word_My_Send(int32_t type, const std::string& content) {
    const uint64_t partner = ChatPartner();
    const auto c = Module_Chat::instance();
    if (!c || partner == 0) return;
    c->SendFriendMessage(content, type, partner, 0);
    // The own bubble is drawn at once, without waiting for an answer. If FindPlayer finds nobody,
    // the message has gone out but no bubble appears.
    position_clear(true, type, content, FindPlayer(partner));
}

// ---- search, recommendations ----

void Window_Friend::Add_overflow(uint64_t roleId) {
    // The cap is tested against the count shown in the label, before anything is sent.
    if (FriendCount() >= kFriendCap) return Toast(13);
    if (const auto f = Module_Friend::instance()) f->SendAddMes(roleId);
    SetCommedInter();
}

// Accepting a request adds a friend too, so it keeps the same cap as Add_overflow.
void Window_Friend::agree_overflow(uint64_t roleId) {
    if (FriendCount() >= kFriendCap) return Toast(13);
    if (const auto f = Module_Friend::instance()) f->SendReplyAgreeMes(roleId);
}

// Disables the add buttons of players already in AddApplyID, on the recommendation cards and on
// the search result. It never enables one; that is left to the tab, switch and search handlers.
// The limit of 3 keeps i inside Random when more players are recommended.
void Window_Friend::SetCommedInter() {
    const auto f = Module_Friend::instance();
    if (!f) return;
    for (uint64_t id : f->AddApplyID) {
        for (std::size_t i = 0; i < 3 && i < f->recommend.size(); ++i)
            if (f->recommend[i] && f->recommend[i]->roleId == id)
                Interactable(ChildOf<engine::Button>(Random[i], "add"), false);
        for (const auto& s : f->searchList)
            if (s && s->roleId == id) Interactable(selectok_add, false);
    }
}

void Window_Friend::OnselectFriend() {
    Interactable(selectok_add, true);
    const std::string input = select_Id ? select_Id->text() : std::string();
    // Signs, blanks and letters are refused here, so from_chars below sees plain digits only.
    const bool digits =
        !input.empty() && std::all_of(input.begin(), input.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    const auto clear = [this] {
        if (select_Id) select_Id->SetTextWithoutNotify("");
    };
    if (!digits) {
        clear();
        return Toast(15);
    }
    // An account number is 32 bits: a longer or larger number cannot name one.
    uint32_t account = 0;
    const auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), account);
    // "4294967295" is still accepted, "4294967296" does not fit in 32 bits, and "00000000001" is
    // refused for its 11 characters although its value is 1. After a refusal the field is emptied;
    // after an accepted search it keeps the number.
    if (input.size() > 10 || ec != std::errc() || end != input.data() + input.size()) {
        clear();
        return Toast(14);
    }
    if (const auto f = Module_Friend::instance()) f->SendSelectMes(account);
}

// Results 0 and 1 both show the player's card, but only 0 offers to add. Results 2 and 3 show the
// panel for no match, and 4 to 6 only give a toast and leave the panels as they are. Any other
// value, such as the -1 of an event without a number, changes no panel.
void Window_Friend::FriendSearchReplay(int32_t result, const Player& player) {
    if (result == 0 || result == 1) {
        SetShown(recommend_panel, false);
        SetShown(selectfalse_panel, false);
        SetShown(selectok_panel, true);
        SetShown(selectok_add, result == 0);
        if (player) {
            Avatar(selectok_bg, *player);
            SetText(selectok_name, player->name);
            SetText(selectok_level, util::FormatFunctions::Format(Text(37), player->level));
            // The label doubles as storage: the card's details and add handlers read the id back
            // from it.
            SetText(selectok_IDFalse, std::to_string(player->roleId));
        }
    } else if (result == 2 || result == 3) {
        SetShown(recommend_panel, false);
        SetShown(selectok_panel, false);
        SetShown(selectfalse_panel, true);
    } else if (result == 4 || result == 5) {
        Toast(17);
    } else if (result == 6) {
        Toast(18);
    }
    const auto f = Module_Friend::instance();
    // Runs after the panels are set: a player who was already asked keeps a disabled add button,
    // even when a new search finds them again.
    if (player && f) Interactable(selectok_add, !Contains(f->AddApplyID, player->roleId));
}

void Window_Friend::FriendRecommend(const std::vector<Player>& list) {
    m_recommend = list;
    const auto f = Module_Friend::instance();
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& card = Random[i];
        // Surplus cards are hidden: with two players the third card disappears, and an empty list
        // hides all three.
        SetShown(card, i < list.size());
        if (i >= list.size() || !card || !list[i]) continue;
        const auto& p = list[i];
        Avatar(card->Find("bg/mask"), *p);
        SetText(ChildOf<engine::Text>(card, "name"), p->name);
        SetText(ChildOf<engine::Text>(card, "level"), util::FormatFunctions::Format(Text(37), p->level));
        SetText(ChildOf<engine::Text>(card, "ID"), std::to_string(p->roleId));
        // The listeners capture this copy of the id. The reference p points into the caller's
        // list, which may be gone by the time a button is pressed.
        const uint64_t id = p->roleId;
        const auto self = card->GetComponent<engine::Button>();
        if (self) {
            // A card is filled again with each set of recommendations. Listeners left from the
            // last set would open the previous player's details as well.
            self->onClick.RemoveAllListeners();
            self->onClick.AddListener([id] {
                if (const auto m = Module_Friend::instance()) m->SendLookDetails(id);
            });
        }
        const auto add = ChildOf<engine::Button>(card, "add");
        if (!add) continue;
        add->onClick.RemoveAllListeners();
        add->SetInteractable(!(f && Contains(f->AddApplyID, id)));
        // The listener is stored inside the button it disables. A strong pointer in it would make
        // the button own itself, and it would never be freed.
        std::weak_ptr<engine::Button> weak = add;
        add->onClick.AddListener([this, id, weak] {
            Add_overflow(id);
            if (const auto b = weak.lock()) b->SetInteractable(false);
        });
    }
}

// ---- requests ----

void Window_Friend::hintshow() {
    const auto f = Module_Friend::instance();
    SetShown(Apply_hint, f && !f->apply_playerList.empty());
}

void Window_Friend::ShowApplyNothing() {
    const auto f = Module_Friend::instance();
    SetShown(ApplyNothing, !(f && !f->apply_playerList.empty() && IsOn(friendRequests)));
}

// The accepted player moves from the requests to the friends, so the count, the hint and all three
// lists are refreshed. If the search result or the open detail card shows the same player, it is
// changed to match.
void Window_Friend::ArgeeFriendIsOk(const Player& player) {
    if (!player) return;
    if (IdOf(Label(selectok_IDFalse)) == player->roleId) SetShown(selectok_add, false);
    SetFriendCount();
    hintshow();
    ShowApplyNothing();
    SetShown(FlistNothing, false);
    ResetApplyRows();
    ResetFriendRows();
    ResetLateRows();
    // Only the list of the selected sub-tab is shown; without the test both scroll views could
    // appear at once.
    SetShown(Scroll_friend, IsOn(friendBtn));
    SetShown(Scroll_Lately, IsOn(Lately_Btn));
    if (m_detail && m_detail->m_ID == player->roleId) m_detail->SetBeFriend();
}

// The player is not needed, because the rows are refilled as a whole from the module's list of
// requests.
void Window_Friend::RefuseFriendIsOk(const Player& player) {
    static_cast<void>(player);
    ResetApplyRows();
    hintshow();
    ShowApplyNothing();
}

// ---- deletion ----

void Window_Friend::OpenDetelePlane(uint64_t roleId) {
    if (roleId == 0) return;
    // The id gets a label of its own, so the deletion does not depend on who is the chat partner
    // when the answer is given.
    SetText(IDIDID, std::to_string(roleId));
    // The confirmation names the player it deletes, whichever panel asked.
    const auto p = FindPlayer(roleId);
    SetText(Deleted_Text, util::FormatFunctions::Format(Text(10), p ? p->name : Label(Chat_name)));
    SetShown(Deleted_group, true);
}

void Window_Friend::ConfirmDelete() {
    const uint64_t id = IdOf(Label(IDIDID));
    // The partner of a running co-operation task stays; the confirmation stays open with the reason.
    if (id != 0 && FriendServices::isCoopPartner.Or(false, id)) return Toast(63);
    // This only sends the request. The rows, the count and the chat pane change when
    // EventSendDeleteSucceed leads to DeleteFriendIsOk.
    SetShown(Deleted_group, false);
    if (const auto f = Module_Friend::instance(); f && id != 0) f->SendDeleteMes(id);
}

// The partner label is emptied, so ChatPartner() gives 0 and nothing more can be sent until
// another chat is opened. The add button returns on a search result that shows the same player,
// who can now be asked again.
void Window_Friend::DeleteFriendIsOk(const Player& player, bool latehave) {
    if (!player) return;
    SetText(Chat_id, "");
    if (m_detail) m_detail->SetNewInfo();
    ShowChatPane(false);
    if (IdOf(Label(selectok_IDFalse)) == player->roleId) SetShown(selectok_add, true);
    DeletSame(player, latehave);
}

// Unlike DeleteFriendIsOk, this clears the partner label only if it names the deleted player.
void Window_Friend::delete_friend_replay(const Player& player, bool latehave) {
    if (!player) return;
    if (ChatPartner() == player->roleId) SetText(Chat_id, "");
    ShowChatPane(false);
    DeletSame(player, latehave);
}

// The common end of both deletions. The flag tells whether the recent rows need a refill too, and
// the placeholders appear only when no friend is left.
void Window_Friend::DeletSame(const Player& player, bool latehave) {
    static_cast<void>(player);
    SetFriendCount();
    ResetFriendRows();
    if (latehave) ResetLateRows();
    const auto f = Module_Friend::instance();
    const bool none = !f || f->FriendList().empty();
    SetShown(FlistNothing, none);
    SetShown(ChatNothing, none);
}

// ---- module events ----

void Window_Friend::_ME(core::ModuleEventOf<Module_Friend>& e) {
    const auto& n = e.moduleEvent;
    const auto player = [&](std::any& a) {
        // The pointer form of any_cast gives null for an empty value or another type instead of
        // throwing. It needs the exact type, so an event has to carry precisely this shared
        // pointer; the helpers below fall back to false and -1 in the same way.
        const auto* p = std::any_cast<Player>(&a);
        return p ? *p : nullptr;
    };
    const auto flag = [&](std::any& a) {
        const auto* b = std::any_cast<bool>(&a);
        return b && *b;
    };
    const auto number = [&](std::any& a) {
        const auto* i = std::any_cast<int32_t>(&a);
        return i ? *i : -1;
    };
    if (n == Module_Friend::EventFriendApplyList) {
        ResetApplyRows();
        hintshow();
    } else if (n == Module_Friend::EventFriendAgree) {
        ArgeeFriendIsOk(std::dynamic_pointer_cast<net::PPlayerInfo>(e.msg));
    } else if (n == Module_Friend::EventFriendResufed) {
        RefuseFriendIsOk(std::dynamic_pointer_cast<net::PPlayerInfo>(e.msg));
    } else if (n == Module_Friend::EventSendDeleteSucceed) {
        DeleteFriendIsOk(player(e.param1), flag(e.param2));
    } else if (n == Module_Friend::EventFriendDeletedReplay) {
        delete_friend_replay(player(e.param1), flag(e.param2));
    } else if (n == Module_Friend::EventAddFriendReply) {
        SetFriendCount();
        ResetFriendRows();
        SetShown(FlistNothing, false);
    } else if (n == Module_Friend::EventFriendList) {
        SetFriendCount();
        ResetFriendRows();
        ResetLateRows();
    } else if (n == Module_Friend::EventFreindISonlie || n == Module_Friend::EventPointTimesReset) {
        // An online change refills the friends only, while a reset of the point times refills the
        // recent rows as well.
        ResetFriendRows();
        if (n == Module_Friend::EventPointTimesReset) ResetLateRows();
    } else if (n == Module_Friend::EventFriendSearch) {
        FriendSearchReplay(number(e.param1), player(e.param2));
    } else if (n == Module_Friend::EventFriendRecommend) {
        if (const auto* list = std::any_cast<std::vector<Player>>(&e.param1)) FriendRecommend(*list);
    } else if (n == Module_Friend::EventPlayerDetails) {
        const auto p = player(e.param2);
        // Without a player or a detail card the panel stays closed. The card gets callbacks into
        // this window, so adding from it passes the friend cap and deleting from it passes the
        // confirmation.
        if (!p || !m_detail) return;
        SetShown(Character_details, true);
        m_detail->IsfriendDetails(
            number(e.param1), p, [this](uint64_t id) { Add_overflow(id); }, false,
            [this](uint64_t id) { OpenDetelePlane(id); },
            [this](int32_t type, const std::string& content, uint64_t) { Word_My_Send(type, content); });
    } else if (n == Module_Friend::EventFriendChat) {
        friend_chat_detials(player(e.param1), number(e.param2));
    } else if (n == Module_Friend::Eventhintistrue) {
        hintshow();
    } else if (n == Module_Friend::EventSendPointSucced || n == Module_Friend::EventGetPointSucced ||
               n == Module_Friend::EventReceivedPoint) {
        if (const auto* id = std::any_cast<uint64_t>(&e.param1)) UpDatePoint(*id);
    }
}

void Window_Friend::_ME(core::ModuleEventOf<Module_Chat>& e) {
    const auto c = Module_Chat::instance();
    if (!c) return;
    if (e.moduleEvent == Module_Chat::EventFriendChange) {
        const auto* line = std::any_cast<std::shared_ptr<net::ScChatPrivate>>(&e.param1);
        // The event carries the id as a signed 64-bit number. Asking any_cast for uint64_t would
        // give null, so the conversion comes afterwards.
        const auto* id = std::any_cast<int64_t>(&e.param2);
        if (!line || !*line || !id) return;
        const auto partner = FindPlayer(static_cast<uint64_t>(*id));
        if (!partner) return;
        // Replayed lines come from both sides, and the sender's id decides whose bubble is used.
        position_clear((*line)->sendId == OwnId(), (*line)->type, (*line)->content, partner);
    } else if (e.moduleEvent == Module_Chat::EventRecFriendMes) {
        const auto line = std::dynamic_pointer_cast<net::ScChatPrivate>(e.msg);
        if (!line) return;
        if (c->m_haveStrangeMes) SetShown(m_lateHint, true);
        // The recent rows are refreshed before the sender is looked up, so the list is up to date
        // even if the line ends up without a bubble.
        if (IsOn(Lately_Btn)) ResetLateRows();
        const auto sender = FindPlayer(line->sendId);
        if (!sender) return;
        if (line->sendId == ChatPartner()) {
            // The bubble is added first and the button judged afterwards, so CanshowHint looks at
            // the column with the new line in it. For a sender whose chat is not open only the row
            // is redrawn.
            position_clear(false, line->type, line->content, sender);
            CanshowHint(true);
        } else {
            UpDatePoint(line->sendId);
        }
    }
}

void Window_Friend::_ME(core::ModuleEventOf<guild::Module_Union>& e) {
    if (e.moduleEvent != "EventPlayerExit" || !IsOn(Lately_Btn)) return;
    const auto* id = std::any_cast<uint64_t>(&e.param1);
    const auto f = Module_Friend::instance();
    // If the player who left is the one being chatted with, or the recent rows are empty, the
    // whole tab is set up again with another partner or the placeholders. Otherwise only the rows
    // are refilled and the open conversation stays untouched.
    if ((id && f && f->checkPlayer && f->checkPlayer->roleId == *id) || m_late->empty()) return Late_Btn();
    ResetLateRows();
}

}  // namespace chat
