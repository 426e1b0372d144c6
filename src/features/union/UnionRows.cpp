/*
 * Fills the union window's rows and member panel from net records: a helper looks up its controls
 * below the object it was given, writes texts and states, and rewires the buttons. Objects get
 * reused for other records, so a fill has to undo what the last one left behind. The window makes
 * these helpers as temporaries, so click handlers copy what they need and fetch the modules when
 * pressed. Title actions depend on the player's own title and the member's title together, and are
 * sent only after a confirmation.
 */
#include "features/union/UnionRows.h"

#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/chat/Module_Friend.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"
#include "util/Util.h"
#include "ui/Parts.h"
#include "features/union/UnionParts.h"

namespace guild {

namespace {

using boot::ConfigText;
using ui::SetShown;

using ui::SetText;
// Replaces the button's handlers rather than adding to them. Without RemoveAllListeners, a panel
// filled for three members in turn would send three requests on one press. A null button is
// skipped.
void OnClick(const std::shared_ptr<engine::Button>& b, std::function<void()> fn, const char* name) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn), b.get(), name);
}
// Gives the player's own title as the number ShowTitleButtons compares, where 0 and 1 unlock
// actions. Without the module it gives -1, which matches neither, so the title buttons are hidden.
int32_t OwnTitle() {
    const auto u = Module_Union::instance();
    return u ? u->inUnion() : -1;
}
bool Contains(const std::vector<int64_t>& ids, int64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void Confirm(int32_t text, std::function<void()> onConfirm) {
    ui::Window_Alert::ShowAlert(U(text), true, true, true, std::move(onConfirm));
}

}  // namespace

// Either object may be null and the other is still filled. The frame component is added once and
// found again on later fills, so refilling does not stack components.
void ShowAvatar(const std::shared_ptr<engine::GameObject>& frame, const std::shared_ptr<engine::GameObject>& avatar,
                int32_t proto, int32_t gender, int32_t headBox) {
    if (avatar) chat::Module_Avatar::SetClassAvatar(avatar, proto, false, gender);
    if (frame) frame->GetOrAddComponent<chat::headBoxFriend>()->HeadBox(headBox);
}

// ---- a candidate union ----

void GuildRefreshInfo::Get() {
    m_name = Child<engine::Text>(m_row, "guildName_Txt");
    m_id = Child<engine::Text>(m_row, "guildID_Txt");
    m_rate = Child<engine::Text>(m_row, "guildRate_Txt");
    m_level = Child<engine::Text>(m_row, "guildRate_Txt/rate_Txt");
    m_member = Child<engine::Text>(m_row, "guildMember_Txt");
    m_required = Child<engine::Text>(m_row, "guildLevelRequired_Txt");
    m_approve = Child<engine::Text>(m_row, "autoApprove_Txt");
    m_join = Child<engine::Button>(m_row, "join_Btn");
    m_joinTxt = Child<engine::Text>(m_row, "join_Btn/join_Txt");
    m_appliedTxt = Child<engine::Text>(m_row, "join_Btn/alreadyApply_Txt");
    m_cannotTxt = Child<engine::Text>(m_row, "join_Btn/cannotadd_Txt");
    SetText(m_joinTxt, U(150));
    SetText(m_appliedTxt, U(68));
    SetText(m_cannotTxt, U(151));
}

void GuildRefreshInfo::SetInfo(const std::shared_ptr<net::PRefreshInfo>& entry, int32_t listType, JoinCallback join) {
    if (!entry || !entry->refreshinfo) return;
    m_callback = std::move(join);
    m_entry = entry;
    m_listType = listType;
    Get();
    const auto& info = *entry->refreshinfo;
    SetText(m_name, info.unionname);
    SetText(m_id, "ID:" + std::to_string(info.id));
    SetText(m_rate, U(152));
    SetText(m_level, Module_Union::SetUnionLevelTxt(info.level));
    SetText(m_member,
            util::Util::Format(U(153), std::to_string(info.playernum) + "/" + std::to_string(info.playertop)));
    SetText(m_required, util::Util::Format(U(154), "LV." + std::to_string(info.minlevel)));
    SetText(m_approve,
            info.automatic != 0 ? U(156) : util::Util::Format(U(155), "LV." + std::to_string(info.automaticlevel)));
    // Has to run before the two checks below: it turns the button back on and resets the captions,
    // so calling it later would undo the disabling for a low level or a full union.
    AddClickState(entry->state, info.id);
    const auto role = Role();
    // A player below the union's minimum cannot apply: with level 20 and a minimum of 30 the
    // button is disabled and the cannot-join caption replaces the other two. Equal levels pass,
    // and without a role the check is skipped.
    if (role && static_cast<int32_t>(role->level) < info.minlevel) {
        Interactable(m_join, false);
        SetShown(m_appliedTxt, false);
        SetShown(m_joinTxt, false);
        SetShown(m_cannotTxt, true);
    }
    if (info.playernum >= info.playertop) {
        Interactable(m_join, false);
        SetShown(m_joinTxt, true);
    }
    if (m_join) {
        m_join->onClick.RemoveAllListeners();
        // The row object outlives this helper: the click keeps its own copy of what it sends.
        auto callback = m_callback;
        auto stored = m_entry;
        const int32_t type = m_listType;
        m_join->onClick.AddListener(
            [callback, stored, type] {
                if (callback) callback(stored, type);
            },
            m_join.get(), "AddClick");
    }
}

void GuildRefreshInfo::AddClick() const {
    if (m_callback) m_callback(m_entry, m_listType);
}

void GuildRefreshInfo::AddClickState(int8_t state, int64_t unionId) {
    Interactable(m_join, true);
    SetShown(m_joinTxt, false);
    SetShown(m_appliedTxt, false);
    SetShown(m_approve, true);
    SetShown(m_cannotTxt, false);
    if (state == 2) {
        SetText(m_approve, U(157));
        return;
    }
    const auto u = Module_Union::instance();
    if (u && Contains(u->ApplyUnionList, unionId)) {
        Interactable(m_join, false);
        SetShown(m_appliedTxt, true);
    } else {
        SetShown(m_joinTxt, true);
    }
}

// ---- a member ----

void MangerUnionPlayer::Get() {
    m_frame = Node(m_row, "avatar_back");
    m_avatar = Node(m_row, "avatar_back/mask");
    m_name = Child<engine::Text>(m_row, "name_Txt");
    m_level = Child<engine::Text>(m_row, "level_Txt");
    m_contribution = Child<engine::Text>(m_row, "contribution_Txt");
    m_online = Child<engine::Text>(m_row, "online_Txt");
    m_rankImg = Child<engine::Image>(m_row, "rank_Img");
    m_rankTxt = Child<engine::Text>(m_row, "rank_Img/rank_Txt");
}

void MangerUnionPlayer::SetPlayerInfo(const std::shared_ptr<net::PUnionPlayer>& member) {
    Get();
    if (!member || !member->info) return;
    const auto& info = *member->info;
    const auto role = Role();
    // On the player's own row the name, level and head frame come from the live role, so they
    // follow it even where the member record differs. Proto and gender are still read from the
    // record.
    const bool own = role && role->roleId == info.roleId;
    ShowAvatar(m_frame, m_avatar, info.proto, info.gender, own ? role->headBox : info.headBox);
    SetText(m_name, own ? role->roleName : info.name);
    SetText(m_level, "LV." + std::to_string(own ? static_cast<int32_t>(role->level) : info.level));
    SetText(m_contribution, U(183) + std::to_string(member->sentiment));
    if (m_online) {
        const bool online = info.state != 0;
        m_online->SetText(T(218, online ? 29 : 30));
        m_online->SetColor(online ? engine::Color(0, 1, 0, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1));
    }
    // Hidden first so that a row reused from a titled member loses its badge. Titles 0 and 1 turn
    // it back on with their own sprite and caption; a member with title 2 shows none.
    SetShown(m_rankImg, false);
    if (member->title == 0 || member->title == 1) {
        SetShown(m_rankImg, true);
        if (m_rankImg)
            ui::AtlasHelper::SetShared(m_rankImg, member->title == 0 ? "ui_union_level01" : "ui_union_level02");
        SetText(m_rankTxt, U(member->title == 0 ? 184 : 185));
    }
}

// ---- the detail panel ----

void PlayerDetailInfo::GetPath() {
    m_frame = Node(m_panel, "avatar");
    m_avatar = Node(m_panel, "avatar/mask");
    m_name = Child<engine::Text>(m_panel, "infoList/name_Txt");
    m_id = Child<engine::Text>(m_panel, "infoList/id_Txt");
    m_level = Child<engine::Text>(m_panel, "infoList/level_Txt");
    m_contribute = Child<engine::Text>(m_panel, "infoList/contribute_Txt");
    m_intro = Child<engine::Text>(m_panel, "individual_Txt");
    m_isFriend = Node(m_panel, "isfriend");
    m_notFriend = Node(m_panel, "notfriend");
    m_add = Child<engine::Button>(m_panel, "notfriend/add_Btn");
    m_chat = Child<engine::Button>(m_panel, "isfriend/chat_Btn");
    m_compare = Child<engine::Button>(m_panel, "isfriend/compare_Btn");
    m_delete = Child<engine::Button>(m_panel, "isfriend/delete_Btn");
    m_remove = Child<engine::Button>(m_panel, "remove_Btn");
    m_president = Child<engine::Button>(m_panel, "president_Btn");
    m_vice = Child<engine::Button>(m_panel, "vicepresident_Btn");
    m_viceLabel = Child<engine::Text>(m_panel, "vicepresident_Btn/delete_text");
    SetShown(m_compare, false);
    SetShown(m_delete, false);
}

// Own title 0 gets all three actions, own title 1 is given the remove button for members with
// title 2 or higher, and other combinations hide all three. Own title 1 facing a member of title 1
// is such a case.
void PlayerDetailInfo::ShowTitleButtons(int32_t memberTitle) {
    const int32_t own = OwnTitle();
    if (own == 0) {
        SetShown(m_remove, true);
        SetShown(m_president, true);
        SetShown(m_vice, true);
        SetText(m_viceLabel, U(memberTitle == 1 ? 168 : 37));
    } else if (own == 1 && memberTitle >= 2) {
        SetShown(m_remove, true);
    } else {
        SetShown(m_remove, false);
        SetShown(m_president, false);
        SetShown(m_vice, false);
    }
}

void PlayerDetailInfo::PlayerDetailsInfo(const std::shared_ptr<net::PPlayerInfo>& member, int64_t contribution,
                                         int32_t title) {
    if (!member) return;
    GetPath();
    const auto friends = chat::Module_Friend::instance();
    const uint64_t roleId = member->roleId;
    // The add button stays off for someone already listed in AddApplyID, so reopening the panel
    // does not offer a second request. Without the friend module it is left on.
    Interactable(m_add, !(friends && std::find(friends->AddApplyID.begin(), friends->AddApplyID.end(), roleId) !=
                                         friends->AddApplyID.end()));
    ShowAvatar(m_frame, m_avatar, member->proto, member->gender, member->headBox);
    SetText(m_name, member->name);
    SetText(m_id, util::Util::Format("UID\xEF\xBC\x9A{0}", member->accId));
    SetText(m_intro, member->intro);
    SetText(m_level, T(218, 2) + std::to_string(member->level));
    SetText(m_contribute, U(167) + std::to_string(contribution));
    bool isFriend = false;
    if (friends)
        for (const auto& f : friends->FriendList())
            if (f && f->roleId == roleId) isFriend = true;
    SetShown(m_isFriend, isFriend);
    SetShown(m_notFriend, !isFriend);
    ShowTitleButtons(title);
    // The handler is stored inside this very button, so a strong pointer in it would keep the
    // button alive through itself. The weak one still lets a press disable the button while it
    // exists.
    const std::weak_ptr<engine::Button> add = m_add;
    OnClick(
        m_add,
        [roleId, add] {
            if (const auto f = chat::Module_Friend::instance()) f->SendAddMes(roleId);
            if (const auto b = add.lock()) b->SetInteractable(false);
        },
        "SendAddMes");
    OnClick(
        m_chat,
        [roleId] {
            // The chat target and open type are set before the friend window is asked for, so they
            // are in place when it opens.
            if (const auto u = Module_Union::instance()) u->m_unionChatID = roleId;
            if (const auto f = chat::Module_Friend::instance()) f->m_friendOpenType = chat::OpenFriendType::Union;
            ui::Window::ShowAsync("window_friend");
        },
        "Chat");
    SetBtnClick(roleId, title);
}

// Looks the controls up again, since this object may be newly made, and needs all four: if one is
// missing it logs which and changes nothing. Visibility and handlers are then refreshed together.
void PlayerDetailInfo::SetTitleNormal(uint64_t roleId, int32_t title) {
    GetPath();
    if (!m_remove || !m_president || !m_vice || !m_viceLabel) {
        core::Logger::LogError(util::Util::Format("this path is error{0},{1},{2},{3}", m_remove ? "remove" : "null",
                                                  m_president ? "president" : "null", m_vice ? "vice" : "null",
                                                  m_viceLabel ? "label" : "null"));
        return;
    }
    ShowTitleButtons(title);
    SetBtnClick(roleId, title);
}

// Wires all three actions whatever the own title is; ShowTitleButtons alone decides which are
// visible. The title is captured by value, so after a title change this must run again or the vice
// button would act on the old one.
void PlayerDetailInfo::SetBtnClick(uint64_t roleId, int32_t title) {
    const auto id = static_cast<int64_t>(roleId);
    OnClick(
        m_remove,
        [id] {
            // The answer comes later, perhaps after the panel has been filled for someone else, so
            // the id captured at wiring names the member. The module is fetched only once the
            // player confirms.
            Confirm(169, [id] {
                if (const auto u = Module_Union::instance()) u->KickedPlayer(id);
            });
        },
        "KickedPlayer");
    OnClick(
        m_president,
        [id] {
            Confirm(170, [id] {
                if (const auto u = Module_Union::instance()) u->ChangeTitle(id, 0);
            });
        },
        "ChangeTitle");
    OnClick(
        m_vice,
        [id, title] {
            // Switches between titles 1 and 2: a member with title 2 gets question 172 and is sent
            // as 1, one with title 1 gets question 171 and is sent as 2. Other titles end here
            // without a question.
            if (title != 1 && title != 2) return;
            Confirm(title == 2 ? 172 : 171, [id, title] {
                if (const auto u = Module_Union::instance())
                    u->ChangeTitle(id, static_cast<int8_t>(title == 2 ? 1 : 2));
            });
        },
        "ChangeTitle");
}

}  // namespace guild
