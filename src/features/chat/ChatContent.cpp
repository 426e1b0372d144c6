/*
 * Keeps a scrolled page of chat lines and its running height. The team page replays the chat
 * module's record when it opens, then takes new messages from module events; both paths end in
 * position_clear, which clones a template, lets ChatMes fill and measure it, and adds the measured
 * height to the content. The scroll bar's value, 0 at the newest line, decides whether the tip
 * shows. An own line also empties the input field and scrolls to the newest line.
 */
#include "features/chat/ChatContent.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigText.h"
#include "engine/scene/RectTransform.h"
#include "features/chat/ChatInput.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Module_Friend.h"
#include "features/player/Module_Player.h"
#include "features/team/Module_AwakeMatch.h"
#include "net/messages/Records.h"
#include "ui/Shown.h"
#include "util/UiText.h"

namespace chat {

namespace {

using ui::SetShown;

constexpr int32_t kChatTexts = 222;

std::string ChatText(int32_t index) { return boot::ConfigText::GetDefalutString(kChatTexts, index); }

}  // namespace

void ChatContent::Widgets(ui::WidgetBinder& b) {
    b(other_speak, "bg/other_speak");
    b(my_speak, "bg/my_speak");
    b(inputField, "bg/input_btn/InputField");
    b(m_tipObj, "downBtn");
    b(m_tipText, "downBtn/Text");
}

// Leaves ContentAllheigh alone, so a caller must set the height itself, as Initialize and
// PoolReset do.
void ChatContent::ClearLines() {
    for (const auto& line : m_Objects)
        if (line) engine::Destroy(line);
    m_Objects.clear();
}

void ChatContent::position_clear(bool mysend, int32_t type, const std::string& matter,
                                 const std::shared_ptr<engine::GameObject>& objclone, const std::string& word_name,
                                 const std::string& word_head, uint64_t id, int32_t gender, int32_t headboxid,
                                 int32_t proto) {
    if (!objclone || !m_Content) return;
    auto line = engine::GameObject::Instantiate(objclone);
    m_Objects.push_back(line);
    // The new line is already counted here: with 199 held, the push makes 200, the front one goes
    // and 199 remain.
    if (m_Objects.size() >= kMaxLines) {
        const auto oldest = m_Objects.front();
        m_Objects.pop_front();
        if (oldest) {
            const auto mes = oldest->GetComponent<ChatMes>();
            // The height is read from the line's own ChatMes before Destroy, so exactly what was
            // added for it is taken off again.
            ContentHeight(mes ? mes->This_height : 0, false);
            engine::Destroy(oldest);
        }
    }
    line->SetActive(true);
    line->transform()->SetParent(m_Content->transform(), false);
    const auto mes = line->GetOrAddComponent<ChatMes>();
    // The line's click handler holds the page weakly, so a line does not keep its page alive and a
    // click after the page is gone does nothing. shared_from_this needs the page to be owned by a
    // shared_ptr.
    std::weak_ptr<ChatContent> self = std::static_pointer_cast<ChatContent>(shared_from_this());
    mes->show_details(mysend, word_name, word_head, gender, id, proto, [self](uint64_t who) {
        if (const auto s = self.lock()) s->Player_show(who);
    });
    // Must follow show_details, which finds the line's widgets and stores the class and id used
    // here. This_height is valid only after this call.
    mes->caht_show(type, matter, mysend, headboxid);
    line->transform()->SetLocalScale({1, 1, 1});
    line->transform()->SetLocalPosition({0, 0, 0});
    ContentHeight(mes->This_height, true);
    // Lines from others stop here, so a reader who has scrolled up keeps both the place and any
    // half-typed text.
    if (!mysend) return;
    if (inputField) inputField->SetTextWithoutNotify("");
    ContentSort();
}

// The sum changes even without a content object; only the resize is skipped. Adding a 75 high line
// to a sum of 0 gives 75, and removing it gives 0 again. The width is kept.
void ChatContent::ContentHeight(float itemheight, bool isadd) {
    ContentAllheigh += isadd ? itemheight : -itemheight;
    if (const auto rt = m_Content ? m_Content->rectTransform() : nullptr)
        rt->SetSizeDelta({rt->sizeDelta().x, ContentAllheigh});
}

void ChatContent::ContentSort() {
    ScrollToNewest(m_Content, m_scrollBar);
    // ScrollToNewest moves the bar without notifying, so CanShowTip does not run from that and the
    // tip has to be hidden here.
    SetShown(m_tipObj, false);
}

void ChatContent::Player_show(uint64_t id) {
    // The open type and the player's details are set before the friend window is asked for, so
    // they are in place when it opens.
    if (const auto f = Module_Friend::instance()) f->m_friendOpenType = OpenFriendType::World;
    if (const auto c = Module_Chat::instance()) c->Show_word_details(id);
    if (const auto w = WindowCache()) w->Hide(true, false);
    ui::Window::ShowAsync("window_friend");
}

namespace {
// Above the configured value the list is scrolled away from its newest lines.
bool Away(const std::shared_ptr<engine::Slider>& bar) {
    const auto& g = *boot::GeneralConfigInfo::defaultConfig();
    // A missing or inactive bar counts as being at the newest line, so no tip appears then.
    return bar && bar->gameObject()->activeInHierarchy() && bar->value() > g.chatLerp;
}
}  // namespace

// Runs after a chat event, whereas CanShowTip runs when the bar moves. The two put different texts
// on the same tip.
void ChatContent::SetTipTxtShow() {
    if (!m_Content || !m_Content->activeInHierarchy()) return;
    if (Away(m_scrollBar)) {
        util::UiTextFunctions::SetText(m_tipText, ChatText(14));
        return SetShown(m_tipObj, true);
    }
    SetShown(m_tipObj, false);
}

void ChatContent::CanShowTip() {
    // The text changes only while the tip is hidden. A tip already raised by SetTipTxtShow
    // therefore keeps its text 14 while the reader scrolls, and text 15 is used for a tip that
    // scrolling itself brings up.
    if (m_tipObj && !m_tipObj->activeSelf()) util::UiTextFunctions::SetText(m_tipText, ChatText(15));
    SetShown(m_tipObj, Away(m_scrollBar));
}

void ChatContent::PoolReset() {
    ClearLines();
    m_Btn.reset();
    m_Plane.reset();
    m_Content.reset();
    other_speak.reset();
    my_speak.reset();
    m_tipObj.reset();
    inputField.reset();
    m_tipText.reset();
    m_scrollBar.reset();
    // Back to the field's starting value; the team page sets 0 in Initialize before it adds lines.
    ContentAllheigh = 10;
    ui::SubWindowBase::PoolReset();
}

// ---- the team page ----

void ChatContent_Team::Widgets(ui::WidgetBinder& b) {
    ChatContent::Widgets(b);
    b(m_Btn, "bg/team_btn");
    b(m_Plane, "bg/team_room");
    b(m_Content, "bg/team_room/Scroll View/Viewport/Content");
    b(m_scrollBar, "bg/team_room/Scroll View/Scrollbar Vertical");
}

bool ChatContent_Team::Initialize(const ui::WindowArgs& p) {
    if (!ChatContent::Initialize(p)) return false;
    ClearLines();
    // The replay below adds each line's height again, so the sum has to start from nothing along
    // with the emptied list.
    ContentAllheigh = 0;
    if (const auto chat = Module_Chat::instance())
        for (const auto& entry : std::deque(chat->team_chat_record)) {
            if (const auto sent = std::dynamic_pointer_cast<net::CsChatPrivate>(entry)) SendPrivateMsg(*sent);
            else if (const auto got = std::dynamic_pointer_cast<net::ScChatPrivate>(entry)) RecieveMsg(*got);
        }
    if (m_scrollBar) {
        // Initialize can run again on the same bar; clearing first keeps CanShowTip from being
        // called several times per move.
        m_scrollBar->onValueChanged.RemoveAllListeners();
        m_scrollBar->onValueChanged.AddListener([this](float) { CanShowTip(); }, this, "CanShowTip");
    }
    return true;
}

void ChatContent_Team::SendPrivateMsg(const net::CsChatPrivate& msg) {
    const auto me = player::Module_Player::instance();
    if (!me) return;
    position_clear(true, msg.type, msg.content, my_speak, me->name_(), me->avatar(), me->id_(), me->gender(),
                   me->avatarBox(), me->proto());
    if (const auto chat = Module_Chat::instance()) chat->DispatchModuleEvent(Module_Chat::EventSeeTeamMsg);
}

// The message carries only the sender's id; name, avatar and class come from the match info. A
// sender not found there gets no line and no EventSeeTeamMsg.
void ChatContent_Team::RecieveMsg(const net::ScChatPrivate& msg) {
    const auto team = team::Module_AwakeMatch::instance();
    const auto member = team ? team->GetMatchInfo(msg.sendId) : nullptr;
    if (!member) return;
    position_clear(false, msg.type, msg.content, other_speak, member->roleName, member->avatar, member->roleId,
                   member->gender, member->headBox, member->roleProto);
    if (const auto chat = Module_Chat::instance()) chat->DispatchModuleEvent(Module_Chat::EventSeeTeamMsg);
}

void ChatContent_Team::_ME(core::ModuleEventOf<Module_Chat>& e) {
    if (e.moduleEvent == Module_Chat::EventRecTeamFriendMes) {
        if (const auto m = std::dynamic_pointer_cast<net::ScChatPrivate>(e.msg)) RecieveMsg(*m);
    } else if (e.moduleEvent == Module_Chat::EventSendTeamMes) {
        if (const auto m = std::dynamic_pointer_cast<net::CsChatPrivate>(e.msg)) SendPrivateMsg(*m);
    }
    // Runs after the line is added and for other chat events too. For an own line the bar has just
    // been set to 0.
    SetTipTxtShow();
}

}  // namespace chat
