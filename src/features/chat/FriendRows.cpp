/*
 * Fills player rows and the player detail card from a player record and routes their buttons to
 * the friend, match and window modules or to callbacks given by the owner. SourceFriendInfo works
 * out the relation once, when it is built; the friend row stores that entry and draws it in
 * LateUpdate, while the application row and the card fill at once. Questions about unions and
 * co-operation go through the FriendServices hooks, mostly with a fallback answer passed to Or.
 * The application row's agree button does nothing until its owner has stored a callback.
 */
#include "features/chat/FriendRows.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Module_Friend.h"
#include "features/player/Module_Set.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "ui/Shown.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"
#include "util/UiText.h"
#include "features/chat/ChatParts.h"

namespace chat {

core::Hook<bool(uint64_t roleId)> FriendServices::isUnionMember{"FriendServices::isUnionMember"};
core::Hook<uint64_t()> FriendServices::unionChatId{"FriendServices::unionChatId"};
core::Hook<void(int64_t unionId)> FriendServices::refuseUnionApply{"FriendServices::refuseUnionApply"};
core::Hook<bool(uint64_t roleId)> FriendServices::coopChecked{"FriendServices::coopChecked"};
core::Hook<bool(uint64_t roleId)> FriendServices::isCoopPartner{"FriendServices::isCoopPartner"};
core::Hook<std::optional<std::string>()> FriendServices::ownUnionName{"FriendServices::ownUnionName"};
core::Hook<std::string(const std::string& name, int32_t width)> FriendServices::cutName{"FriendServices::cutName"};

namespace {

using ui::SetShown;

// A null root gives null instead of a crash, so lookups can be chained and the caller tests only
// the final result.
std::shared_ptr<engine::GameObject> At(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    return root ? root->Find(path) : nullptr;
}
template <class T>
std::shared_ptr<T> At(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = At(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}
constexpr int32_t kInviteTexts = 248, kUnionTexts = 242;

std::string Level(int32_t level) { return util::FormatFunctions::Format(Text(37), level); }
// Clearing first means that refilling a row or card leaves one action per button, not one per
// filling. It also drops listeners that other code put on the same button. A layout without the
// button is accepted.
template <class F>
void Bind(const std::shared_ptr<engine::Button>& b, const void* owner, const char* name, F&& f) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::forward<F>(f), owner, name);
}

}  // namespace

// A null player leaves the relation at None, for which AddData shows none of the three marks.
// Someone who is both a friend and a union member counts as a friend, because that test comes
// first.
SourceFriendInfo::SourceFriendInfo(std::shared_ptr<net::PPlayerInfo> player) : PlayerInfo(std::move(player)) {
    if (!PlayerInfo) return;
    const auto f = Module_Friend::instance();
    if (f && f->IsFriend(PlayerInfo->roleId)) Relation = CommonRelation::Friend;
    else if (FriendServices::isUnionMember.Or(false, PlayerInfo->roleId)) Relation = CommonRelation::UnionMember;
    else Relation = CommonRelation::Stranger;
}

// ---- FriendPrecast ----

void FriendPrecast::Init() {
    const auto row = gameObject();
    // A missing text table is only logged; the lookups below still run.
    if (!boot::ConfigManager::Get<boot::ConfigText>(Module_Friend::kTexts)) core::Logger::LogError("this id can not");
    isFriend = At(row, "isFriend");
    isUnionMember = At(row, "isGuildMember");
    isStranger = At(row, "isStranger");
    friend_hint = At(row, "hint_");
    name_friend = At<engine::Text>(row, "name");
    level_friend = At<engine::Text>(row, "level");
    ID_friend = At<engine::Text>(row, "ID");
    isonline = At(row, "isonline");
    offline = At(row, "offline");
    busy = At(row, "busy");
    Head_img = At(row, "bg/mask");
    checkObj = At(row, "selectbox");
    toggle = At<engine::Toggle>(row, "toggle");
    goodFeelingValue = At<engine::Text>(row, "goodFeeling_Text/goodFeelingValue");
    // Passing no function leaves the toggle off and without listeners, so the row stays neutral
    // until a list binds its own action.
    SetOnToggle(nullptr);
    const auto mark = [](int32_t i) { return boot::ConfigText::GetDefalutString(kMarkTexts, i); };
    // These captions do not depend on the player, so they are set once here, and AddData writes
    // only the values that change.
    SetText(At<engine::Text>(row, "isonline/isonline_text"), Text(29));
    SetText(At<engine::Text>(row, "offline/offline_text"), Text(30));
    SetText(At<engine::Text>(row, "busy/offline_text"), Text(39));
    SetText(At<engine::Text>(row, "isFriend/friend_Txt"), mark(0));
    SetText(At<engine::Text>(row, "isGuildMember/guildMember_Txt"), mark(1));
    SetText(At<engine::Text>(row, "isStranger/text"), mark(2));
    SetText(At<engine::Text>(row, "goodFeeling_Text"), mark(4));
}

void FriendPrecast::SetOnToggle(ToggleFn fn) {
    AssertInit();
    if (!toggle) return;
    // Switched off silently and before the listeners go, so the previous listener does not take
    // this reset for a touch by the player.
    toggle->SetIsOnWithoutNotify(false);
    toggle->onValueChanged.RemoveAllListeners();
    if (!fn) return;
    // The row is held weakly because its own toggle stores this listener; a strong pointer would
    // keep the row alive through itself. The function receives null if the row is already gone.
    toggle->onValueChanged.AddListener([r = std::weak_ptr(gameObject()),
                                        fn = std::move(fn)](bool on) { fn(r.lock(), on); },
                                       this, "onToggle");
}

void FriendPrecast::SetToggleState(bool isOn) {
    AssertInit();
    // Set without notifying, so a list can restore its selection without triggering its own
    // callback.
    if (toggle) toggle->SetIsOnWithoutNotify(isOn);
}

void FriendPrecast::SetToggleGroup(const std::shared_ptr<engine::ToggleGroup>& group) {
    AssertInit();
    if (toggle) toggle->SetGroup(group);
}

void FriendPrecast::DelayAddData(const SourceFriendInfo& info, int32_t index, int32_t type, int32_t sub) {
    m_Source = info;
    m_playerInfo = info.PlayerInfo;
    m_index = index;
    m_type = type;
    m_sub = sub;
    m_isopen = true;
}

void FriendPrecast::LateUpdate() {
    // An entry without a player leaves the refresh pending and the old contents on screen until an
    // entry with a player arrives.
    if (!m_isopen || !m_playerInfo) return;
    // Cleared before filling, so a DelayAddData made while AddData runs still causes another fill
    // at a later step.
    m_isopen = false;
    AddData();
}

void FriendPrecast::AddData() {
    AssertInit();
    const auto& p = m_playerInfo;
    if (!p) return;
    Avatar(Head_img, *p);
    // Rows are reused for other players, so the selection and all three state marks are hidden
    // first and the branches below only have to show what applies.
    SetShown(checkObj, false);
    SetShown(isonline, false);
    SetShown(offline, false);
    SetShown(busy, false);
    if (m_type == 0) {
        const auto f = Module_Friend::instance();
        SetShown(checkObj, f && f->checkPlayer && f->checkPlayer->roleId == p->roleId);
        if (m_index == 0) SetShown(friend_hint, false);
        const auto c = Module_Chat::instance();
        if (c && std::count(c->past_mes.begin(), c->past_mes.end(), p->roleId)) SetShown(friend_hint, true);
    } else if (m_type == 1) {
        const auto m = level::battle::Module_Match::instance();
        SetShown(checkObj, m && std::any_of(m->m_invateCheck.begin(), m->m_invateCheck.end(),
                                            [&](const auto& c) { return c && c->roleId == p->roleId; }));
    } else if (m_type == 2) {
        SetShown(checkObj, FriendServices::coopChecked.Or(false, p->roleId));
    }
    // The first argument of Or is the fallback, the full name; the other two are what the bound
    // hook receives.
    SetText(name_friend, FriendServices::cutName.Or(p->name, p->name, m_sub));
    SetText(level_friend, Level(p->level));
    SetText(ID_friend, std::to_string(p->roleId));
    // Any state above 1 counts as busy, so 2 and 3 look the same; a negative state shows no mark,
    // since all three were hidden above.
    if (p->state > 1) SetShown(busy, true);
    else if (p->state == 1) SetShown(isonline, true);
    else if (p->state == 0) SetShown(offline, true);
    SetShown(isFriend, m_Source.Relation == CommonRelation::Friend);
    SetShown(isUnionMember, m_Source.Relation == CommonRelation::UnionMember);
    SetShown(isStranger, m_Source.Relation == CommonRelation::Stranger);
    SetText(goodFeelingValue, util::FormatFunctions::Format("+{0}", m_Source.addPoint));
}

// ---- ApplyFriendInfo ----

void ApplyFriendInfo::InitItem(uint64_t roleId, std::function<void(uint64_t)> fn) {
    ID = roleId;
    agree = std::move(fn);
}

void ApplyFriendInfo::UnionInitItem(int64_t unionId, std::function<void(int64_t)> fn) {
    m_idUnion = unionId;
    m_agreeUnion = std::move(fn);
}

void ApplyFriendInfo::AgreeClick() {
    if (agree) agree(ID);
}

void ApplyFriendInfo::UnionAgreeClick() {
    if (m_agreeUnion) m_agreeUnion(m_idUnion);
}

// The children are looked up anew on each call. With a null player the method stops before
// touching texts or listeners, so whatever the row showed before stays.
void ApplyFriendInfo::SetInfo(const std::shared_ptr<net::PPlayerInfo>& player, int32_t type) {
    const auto row = gameObject();
    name_apply = At<engine::Text>(row, "name");
    level_apply = At<engine::Text>(row, "level");
    ID_apply = At<engine::Text>(row, "ID");
    add = At<engine::Button>(row, "add");
    refuse = At<engine::Button>(row, "refuse");
    self = row ? row->GetComponent<engine::Button>() : nullptr;
    if (!player) return;
    Avatar(At(row, "bg/mask"), *player);
    SetText(name_apply, player->name);
    SetText(level_apply, Level(player->level));
    SetText(ID_apply, std::to_string(player->roleId));
    if (add) add->onClick.RemoveAllListeners();
    if (refuse) refuse->onClick.RemoveAllListeners();
    // Held weakly: a copy of the row made with these listeners must not call back into this one.
    const auto me = std::weak_ptr(std::static_pointer_cast<ApplyFriendInfo>(shared_from_this()));
    if (type == 0) {
        // The details touch uses the id of the player passed here, while agree and refuse use the
        // ID stored by InitItem, so the owner must give both calls the same role.
        const uint64_t id = player->roleId;
        // Each filling replaces the row's own binding: one touch, one request.
        Bind(self, this, "LookDetails", [id] {
            if (const auto f = Module_Friend::instance()) f->SendLookDetails(id);
        });
        Bind(add, this, "AgreeClick", [me] {
            if (const auto r = me.lock()) r->AgreeClick();
        });
        Bind(refuse, this, "Refuse", [me] {
            const auto r = me.lock();
            if (const auto f = Module_Friend::instance(); f && r) f->SendReplyRefusedMes(r->ID);
        });
    } else {
        // Both answers to a union application carry m_idUnion from UnionInitItem; the role id
        // shown in the row is not sent. The value is read at the touch, so a later UnionInitItem
        // takes effect without rebinding.
        Bind(add, this, "UnionAgreeClick", [me] {
            if (const auto r = me.lock()) r->UnionAgreeClick();
        });
        Bind(refuse, this, "Refuse", [me] {
            const auto r = me.lock();
            if (r) FriendServices::refuseUnionApply(r->m_idUnion);
        });
    }
}

// ---- FriendDetailInfo ----

FriendDetailInfo::FriendDetailInfo(const std::shared_ptr<engine::GameObject>& c) : card(c) {
    avatar = At(card, "Rawback/bg/mask");
    details_name = At<engine::Text>(card, "Rawback/name");
    details_id = At<engine::Text>(card, "Rawback/id");
    details_level = At<engine::Text>(card, "Rawback/level");
    details_introduce = At<engine::Text>(card, "Rawback/individual/Text");
    isfriend = At(card, "Rawback/isfriend");
    is_chat = At<engine::Button>(card, "Rawback/isfriend/chat");
    is_compare = At<engine::Button>(card, "Rawback/isfriend/compare");
    is_delete = At<engine::Button>(card, "Rawback/isfriend/delete");
    // The blank after "notfriend" belongs to the object's name in the path; trimming it here or in
    // the add button's path would search for a different object.
    notfriend = At(card, "Rawback/notfriend ");
    not_add = At<engine::Button>(card, "Rawback/notfriend /add");
    m_invateUnion = At<engine::Button>(card, "Rawback/isfriend/invite");
    close = At<engine::Button>(card, "bg");
}

void FriendDetailInfo::IsfriendDetails(int32_t isMyfriend, const std::shared_ptr<net::PPlayerInfo>& player,
                                       std::function<void(uint64_t)> addFn, bool world,
                                       std::function<void(uint64_t)> del, Invite invate) {
    // A null player leaves the card, its buttons and the stored invitation callback as they were.
    if (!player) return;
    m_invate = std::move(invate);
    m_state = player->state;
    if (isMyfriend == 1) {
        SetShown(isfriend, true);
        SetShown(notfriend, false);
    } else if (isMyfriend == 0) {
        SetShown(isfriend, false);
        SetShown(notfriend, true);
    }
    m_ID = player->roleId;
    Avatar(avatar, *player);
    SetText(details_name, player->name);
    // The card shows the number a player types to find another: the account, not the role.
    SetText(details_id, util::FormatFunctions::Format(Text(36), player->accId));
    SetText(details_introduce, player::Module_Set::SetSignTxt(player->intro));
    SetText(details_level, Text(2) + std::to_string(player->level));
    const auto f = Module_Friend::instance();
    // A role already listed in AddApplyID gets a disabled add button, so opening the card again
    // does not allow a second request.
    const bool applied = f && std::count(f->AddApplyID.begin(), f->AddApplyID.end(), m_ID);
    if (not_add) not_add->SetInteractable(!applied);
    const uint64_t id = m_ID;
    if (is_compare) is_compare->SetInteractable(true);
    // Several of these listeners keep a raw this, so the FriendDetailInfo must live as long as its
    // buttons can be touched. Delete and add work on the copied id, while compare and invite read
    // m_ID at the touch.
    Bind(is_compare, this, "Compare", [this] { StartDuel(); });
    // Every member sees the invite button; the check asked now tells, before a touch, whether this one may invite.
    SetShown(m_invateUnion, false);
    const auto me = player::Module_Player::instance();
    const bool inUnion = me && me->roleInfo() && me->roleInfo()->leagueID != 0;
    // The button needs a callback to send with, a nonzero union id and a known union name, because
    // SetInvate builds its link from that id and name. With ownUnionName unbound the button stays
    // hidden.
    if (m_invate && inUnion && FriendServices::ownUnionName.Or(std::nullopt)) {
        // AskInvate reads the outcome later from CanInviteUnion, so a touch before the answer is
        // in may do nothing.
        if (f) f->CheckFriendUnion(m_ID);
        SetShown(m_invateUnion, true);
    }
    Bind(m_invateUnion, this, "Invite", [this] { AskInvate(); });
    Bind(is_delete, this, "Delete", [id, del] {
        if (del && id != 0) del(id);
    });
    Bind(not_add, this, "Add", [this, id, addFn] {
        if (!addFn || id == 0) return;
        addFn(id);
        // Disabled right after sending, so a second touch cannot repeat the request; SetNewInfo or
        // a new filling of the card can enable it again.
        if (not_add) not_add->SetInteractable(false);
    });
    SetShown(is_chat, world);
    Bind(is_chat, this, "Chat", [] {
        // Set before the window is requested, so that the value is already in place while it
        // opens.
        if (const auto fm = Module_Friend::instance()) fm->m_friendOpenType = OpenFriendType::World;
        ui::Window::ShowAsync("window_friend");
    });
    Bind(close, this, "Close", [this] { SetShown(card, false); });
}

// The checks run from general to specific: both features unlocked, modules present and a player
// set, the match module's own limit, and last the player's state. Each refusal that has a message
// shows only the first that applies.
void FriendDetailInfo::StartDuel() {
    using global::Module_Global;
    constexpr int32_t kFightIcon = 14, kPvpIcon = 17;
    // With nothing bound to the hook, each feature counts as unlocked.
    const auto unlocked = [](int32_t icon) { return Module_Global::Services::isActiveFunction.Or(true, icon); };
    if (!unlocked(kFightIcon) || !unlocked(kPvpIcon)) return Module_Global::ShowMessage(223, 12);
    const auto match = level::battle::Module_Match::instance();
    const auto pvp = level::battle::Module_PVP::instance();
    if (!match || !pvp || m_ID == 0) return;
    if (match->CanInvation(m_ID) >= 1) return Module_Global::ShowMessage(Module_Friend::kTexts, 51);
    if (m_state == 1) {
        pvp->opType = level::battle::OpenWhichPvP::FriendPvP;
        // The invitation goes once the lobby is shown, so that the lobby hears a quick acceptance; FriendFree
        // keeps its time under "invation" and the role id, for the cool-down.
        const uint64_t id = m_ID;
        // The callback runs after this method has returned, when the card may be gone or show
        // someone else, so it takes a copy of the id and fetches the match module again.
        ui::Window::ShowAsync("window_pvp", {}, [id](const std::shared_ptr<ui::Window>&) {
            if (const auto m = level::battle::Module_Match::instance()) m->FriendFree({id});
        });
        return;
    }
    // Reached for every state but 1: an offline player (0) gives text 46, any other state, such as
    // 2, gives text 47.
    Module_Global::ShowMessage(Module_Friend::kTexts, m_state == 0 ? 46 : 47);
}

void FriendDetailInfo::AskInvate() {
    using global::Module_Global;
    const auto f = Module_Friend::instance();
    // Without a friend module the value is -1, which falls to the default and shows nothing.
    // Answer 0 asks for confirmation first; for the others, note that 2 goes with text 57 and 3
    // with text 56.
    switch (f ? f->CanInviteUnion : -1) {
        case 0:
            ui::Window_Alert::ShowAlert(boot::ConfigText::GetDefalutString(kInviteTexts, 2), true, true, true,
                                        [this] { SetInvate(); });
            break;
        case 1: Module_Global::ShowMessage(Module_Friend::kTexts, 55); break;
        case 2: Module_Global::ShowMessage(Module_Friend::kTexts, 57); break;
        case 3: Module_Global::ShowMessage(Module_Friend::kTexts, 56); break;
        default: break;  // no answer yet, or one this card does not know
    }
}

void FriendDetailInfo::SetInvate() {
    const auto me = player::Module_Player::instance();
    // Membership is read again because the confirmation may have stayed open while the player left
    // the union; the id is then 0, and the button is hidden instead of a link to no union being
    // sent.
    const uint64_t unionId = me && me->roleInfo() ? me->roleInfo()->leagueID : 0;
    if (unionId == 0) {
        global::Module_Global::ShowMessage(kUnionTexts, 197);
        SetShown(m_invateUnion, false);
        return;
    }
    if (!m_invate || m_ID == 0) return;
    const std::string name = FriendServices::ownUnionName.Or(std::nullopt).value_or(std::string());
    // For a union Oak with id 12 this gives "un:Oak:12". Chatclick splits it into three parts and
    // searches by the last one, so the order of name and id must match there.
    const std::string link = util::FormatFunctions::Format("un:{0}:{1}", name, unionId);
    const auto text = [](int32_t i) { return boot::ConfigText::GetDefalutString(kInviteTexts, i); };
    // In the same example the middle of the line reads "un:Oak:12}Oak". The brace closes the
    // link's markup, so its opening has to come from configured text 0, directly before the link.
    m_invate(0, text(0) + link + "}" + name + text(1), m_ID);
}

// Swaps the groups in place without refilling the card: texts, m_ID and listeners stay. The add
// button is enabled again because an earlier request may have switched it off.
void FriendDetailInfo::SetNewInfo() {
    SetShown(isfriend, false);
    SetShown(notfriend, true);
    if (not_add) not_add->SetInteractable(true);
}

// The counterpart of SetNewInfo. The friend buttons were bound when the card was filled, whichever
// group was visible, so they work for the same player as soon as they appear.
void FriendDetailInfo::SetBeFriend() {
    SetShown(isfriend, true);
    SetShown(notfriend, false);
}

}  // namespace chat
