/*
 * Keeps the player's friend state in memory: Send and Get methods post a request and return at
 * once, and the _Packet overloads later apply the server's answer to the lists and raise an event
 * for the windows. Lookups go by role id through FindIn and hand out shared records, so a state
 * written through one holder is seen by the others. Applications live in five containers that have
 * to change together, which ClearApplications and RemoveApplication take care of. OnEnterGame
 * empties the lists before asking for fresh ones. FriendHintShow recomputes the icon mark from
 * current data, so handlers call it after their list changes.
 */
#include "features/chat/Module_Friend.h"

#include <algorithm>

#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "features/chat/Module_Chat.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group13_World.h"
#include "features/chat/ChatParts.h"

namespace chat {

namespace {

// The message type is given explicitly at the call, and that picks one overload out of the many
// methods named _Packet; the bare &T::_Packet would be ambiguous.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Friend::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Linear search that skips null entries and returns null when nothing matches. The result is the
// stored record itself, so writing to it changes what the list shows.
std::shared_ptr<net::PPlayerInfo> FindIn(const std::vector<std::shared_ptr<net::PPlayerInfo>>& list, uint64_t roleId) {
    for (const auto& p : list)
        if (p && p->roleId == roleId) return p;
    return nullptr;
}

// The exchange sort on level, highest first, as the friend window has always shown it.
void ByLevel(std::vector<std::shared_ptr<net::PPlayerInfo>>& group) {
    // Entries are dereferenced unchecked, so the group must hold no nulls; SortWay filters them
    // out first. Levels 3, 5, 9 become 5, 3, 9, then 9, 3, 5, then 9, 5, 3. The swaps may change
    // the order of friends with equal levels.
    for (std::size_t i = 0; i < group.size(); ++i)
        for (std::size_t j = i + 1; j < group.size(); ++j)
            if (group[i]->level < group[j]->level) std::swap(group[i], group[j]);
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Friend::PacketHandlers() {
    using T = Module_Friend;
    // Each entry ties one message type to its overload, so a new _Packet method also needs an
    // entry here to be part of this table.
    return {HandlerOf<net::ScFriendApplyList&>(&T::_Packet), HandlerOf<net::ScFriendApplyDetail&>(&T::_Packet),
            HandlerOf<net::ScFriendList&>(&T::_Packet),      HandlerOf<net::ScFriendAddApply&>(&T::_Packet),
            HandlerOf<net::ScFriendDelete&>(&T::_Packet),    HandlerOf<net::ScFriendAgree&>(&T::_Packet),
            HandlerOf<net::ScFriendRefuse&>(&T::_Packet),    HandlerOf<net::ScFriendRemove&>(&T::_Packet),
            HandlerOf<net::ScFriendAdd&>(&T::_Packet),       HandlerOf<net::ScFriendSearch&>(&T::_Packet),
            HandlerOf<net::ScFriendRecommend&>(&T::_Packet), HandlerOf<net::ScFriendStateView&>(&T::_Packet),
            HandlerOf<net::ScSystemMailList&>(&T::_Packet),  HandlerOf<net::ScFriendStateChange&>(&T::_Packet),
            HandlerOf<net::ScFriendUnion&>(&T::_Packet),     HandlerOf<net::ScAssistFriendPoint&>(&T::_Packet),
            HandlerOf<net::ScFriendAllPoint&>(&T::_Packet),  HandlerOf<net::ScFriendPoint&>(&T::_Packet),
            HandlerOf<net::ScFriendPointGet&>(&T::_Packet),  HandlerOf<net::ScFriendPointReceived&>(&T::_Packet),
            HandlerOf<net::ScFriendTimeReset&>(&T::_Packet)};
}

// Takes over the caller's reference. With no game session the message is destroyed instead of
// queued, so a request made too early is lost and has to be made again.
void Module_Friend::SendToGame(std::shared_ptr<net::PacketObject> message) {
    if (auto game = net::Session::instance()) game->Send(std::move(message));
    else if (message) message->Destroy();
}

// ---- queries ----------------------------------------------------------------------------

std::shared_ptr<net::PPlayerInfo> Module_Friend::GetFriendInfo(uint64_t roleId) const {
    return FindIn(friendList, roleId);
}

bool Module_Friend::IsFriend(uint64_t roleId) const { return GetFriendInfo(roleId) != nullptr; }

std::vector<std::shared_ptr<net::PPlayerInfo>> Module_Friend::SortWay(
    const std::vector<std::shared_ptr<net::PPlayerInfo>>& list) {
    // The input list stays as it is; the result is a new vector sharing the same records. For
    // example, state 1 level 10, state 0 level 50 and state 2 level 30 come out as levels 30, 10,
    // 50, because being online outranks level.
    std::vector<std::shared_ptr<net::PPlayerInfo>> online, offline;
    for (const auto& p : list) {
        if (!p) continue;
        // A state the server should never send (below 0) shows the friend as offline rather than hiding them.
        (p->state > 0 ? online : offline).push_back(p);
    }
    ByLevel(online);
    ByLevel(offline);
    online.insert(online.end(), offline.begin(), offline.end());
    return online;
}

// ---- requests ---------------------------------------------------------------------------

void Module_Friend::SendFriendApplyList() { SendToGame(net::PacketObject::Create<net::CsFriendApplyList>()); }

void Module_Friend::SendFriendList() { SendToGame(net::PacketObject::Create<net::CsFriendList>()); }

// The server knows an application by its own id, not by the applicant's role, hence the lookup. A
// role without a held application is sent as id 0.
void Module_Friend::SendReplyAgreeMes(uint64_t roleId) {
    auto msg = net::PacketObject::Create<net::CsFriendAgree>();
    const auto it = roleID_player.find(roleId);
    msg->applyId = it == roleID_player.end() ? 0 : it->second;
    SendToGame(msg);
}

void Module_Friend::SendReplyRefusedMes(uint64_t roleId) {
    auto msg = net::PacketObject::Create<net::CsFriendRefuse>();
    const auto it = roleID_player.find(roleId);
    msg->applyId = it == roleID_player.end() ? 0 : it->second;
    SendToGame(msg);
}

// When the other player has already applied, their application is accepted rather than a second
// one opened in the opposite direction. The role id is noted in AddApplyID in both cases and
// without a duplicate check.
void Module_Friend::SendAddMes(uint64_t roleId) {
    if (FindIn(apply_playerList, roleId)) {
        SendReplyAgreeMes(roleId);
    } else {
        auto msg = net::PacketObject::Create<net::CsFriendAddApply>();
        msg->roleId = roleId;
        SendToGame(msg);
    }
    AddApplyID.push_back(roleId);
}

void Module_Friend::SendDeleteMes(uint64_t roleId) {
    auto msg = net::PacketObject::Create<net::CsFriendDelete>();
    msg->roleId = roleId;
    SendToGame(msg);
}

void Module_Friend::SendSwitchMes() { SendToGame(net::PacketObject::Create<net::CsFriendRecommend>()); }

void Module_Friend::SendSelectMes(uint32_t accountId) {
    auto msg = net::PacketObject::Create<net::CsFriendSearch>();
    msg->accountId = accountId;
    SendToGame(msg);
}

// Answers from local data where possible, in the order friends, search result, recommendations.
// The number in the event is 1 for a friend and 0 for anyone else. Otherwise the server is asked,
// and the ScFriendStateView handler raises the same event when the reply comes.
void Module_Friend::SendLookDetails(uint64_t roleId) {
    if (auto f = GetFriendInfo(roleId)) {
        DispatchModuleEvent(EventPlayerDetails, int32_t{1}, f);
        return;
    }
    auto known = searchList.empty() ? nullptr : FindIn(searchList, roleId);
    if (!known) known = FindIn(recommend, roleId);
    if (known) {
        DispatchModuleEvent(EventPlayerDetails, int32_t{0}, known);
        return;
    }
    auto msg = net::PacketObject::Create<net::CsFriendStateView>();
    msg->roleId = roleId;
    SendToGame(msg);
}

// The answer is stored in CanInviteUnion without an event, so a caller has to read that field
// after the reply.
void Module_Friend::CheckFriendUnion(uint64_t roleId) {
    auto msg = net::PacketObject::Create<net::CsFriendUnion>();
    msg->roleId = roleId;
    SendToGame(msg);
}

void Module_Friend::GetAllFriendPoint() { SendToGame(net::PacketObject::Create<net::CsFriendAllPoint>()); }

void Module_Friend::GetAllAssistFriendPoint() { SendToGame(net::PacketObject::Create<net::CsAssistFriendPoint>()); }

void Module_Friend::SendFriendPoint(uint64_t friendId) {
    auto msg = net::PacketObject::Create<net::CsFriendPoint>();
    msg->friendId = friendId;
    SendToGame(msg);
}

void Module_Friend::GetFriendPoint(uint64_t friendId) {
    auto msg = net::PacketObject::Create<net::CsFriendPointGet>();
    msg->friendId = friendId;
    SendToGame(msg);
}

// The event's number tells the source of the record: 0 for a friend, 1 for a recent contact of the
// chat. A role that is neither raises no event.
void Module_Friend::SendFriendChat(uint64_t roleId) {
    if (auto f = GetFriendInfo(roleId)) {
        DispatchModuleEvent(EventFriendChat, f, int32_t{0});
        return;
    }
    const auto chat = Module_Chat::instance();
    if (auto recent = chat ? chat->LatePlayerInfo(roleId) : nullptr)
        DispatchModuleEvent(EventFriendChat, recent, int32_t{1});
}

void Module_Friend::FriendHintShow() {
    const auto chat = Module_Chat::instance();
    // Three things hold the mark: unread private lines, waiting applications and friend points not
    // yet collected. With all three empty this passes false, so the same call also takes the mark
    // away. A missing chat module counts as nothing unread.
    const bool mark = (chat && !chat->past_mes.empty()) || !apply_playerList.empty() || !AllFriendPoint.empty();
    MarkFriendIcon(mark);
}

// ---- lifecycle --------------------------------------------------------------------------

void Module_Friend::OnEnterGame() {
    ModuleOf::OnEnterGame();
    windowisopen = false;
    CanInviteUnion = -1;
    AddApplyID.clear();
    ClearApplications();
    friendList.clear();
    my_FriendList.clear();
    recommend.clear();
    AllFriendPoint.clear();
    AlreadySendFriend.clear();
    // Requests go out after the clearing above, so that replies fill empty lists and nothing from
    // an earlier session mixes in.
    SendFriendApplyList();
    SendFriendList();
    GetAllFriendPoint();
    GetAllAssistFriendPoint();
}

// Drops the state without sending any request. It goes further than OnEnterGame: the search
// result, the checked players, the open type and the offline points are reset too.
void Module_Friend::PoolReset() {
    ClearApplications();
    friendList.clear();
    my_FriendList.clear();
    recommend.clear();
    searchList.clear();
    AddApplyID.clear();
    windowisopen = false;
    checkPlayer.reset();
    lastCheckPlayer.reset();
    CanInviteUnion = -1;
    m_friendOpenType = OpenFriendType::None;
    AllFriendPoint.clear();
    AlreadySendFriend.clear();
    offlineGetFriendPoint = 0;
    ModuleOf::PoolReset();
}

// These five containers describe one set of applications, keyed by role or by application id.
// Clearing just some of them would leave ids that lead to no row.
void Module_Friend::ClearApplications() {
    apply_playerList.clear();
    apply_player.clear();
    roleID_player.clear();
    apply_player_player.clear();
    apply_player_id.clear();
}

// ---- the friend list and the applications ----------------------------------------------

void Module_Friend::AddFriend(const std::shared_ptr<net::PPlayerInfo>& info) {
    // Guards against null and against a second row for the same role. The list and the map below
    // receive the same record, so a state change made through one shows in the other.
    if (!info || IsFriend(info->roleId)) return;
    friendList.push_back(info);
    my_FriendList[info->roleId] = info;
}

// The reply replaces the whole list. Records are cloned, so later edits to a friend do not touch
// the message.
void Module_Friend::_Packet(net::ScFriendList& p) {
    friendList.clear();
    my_FriendList.clear();
    for (const auto& f : p.friends)
        if (f) AddFriend(f->Clone());
    DispatchModuleEvent(EventFriendList);
    const auto chat = Module_Chat::instance();
    // Covers the case where the chat already holds its localMessage but has no friend keys yet:
    // GetChatjilu is run now that the friends are known.
    if (chat && chat->localMessage && chat->friend_Id_key.empty()) chat->GetChatjilu();
}

void Module_Friend::_Packet(net::ScFriendApplyList& p) {
    ClearApplications();
    if (p.applyList.empty()) return;
    for (const auto& a : p.applyList) {
        // One row per player: if a role appears twice in the reply, its first application is kept
        // and the later one skipped.
        if (!a || !a->playerInfo || FindIn(apply_playerList, a->playerInfo->roleId)) continue;
        auto player = a->playerInfo->Clone();
        apply_playerList.push_back(player);
        apply_player_id.push_back(a->applyId);
        apply_player[a->applyId] = player->roleId;
        apply_player_player[a->applyId] = player;
        roleID_player[player->roleId] = a->applyId;
    }
    MarkFriendIcon(true);
    // The window list runs opposite to the message: A, B, C is shown as C, B, A. The id list
    // apply_player_id keeps the message order.
    std::reverse(apply_playerList.begin(), apply_playerList.end());
    DispatchModuleEvent(EventFriendApplyList);
}

void Module_Friend::_Packet(net::ScFriendApplyDetail& p) {
    if (!p.applyInfo || !p.applyInfo->playerInfo) {
        core::Logger::LogWarning("Module_Friend: an application without its player; ignored.");
        return;
    }
    // The list is turned round, appended to and turned back, which puts the new row in front: C,
    // B, A becomes A, B, C, then A, B, C, D, then D, C, B, A. Nothing may return between the two
    // reversals, or the list would stay upside down; that is why the message is checked first.
    std::reverse(apply_playerList.begin(), apply_playerList.end());
    const uint64_t applyId = p.applyInfo->applyId;
    auto player = p.applyInfo->playerInfo->Clone();
    const auto existing = std::find_if(apply_playerList.begin(), apply_playerList.end(),
                                       [&](const auto& a) { return a && a->roleId == player->roleId; });
    if (existing != apply_playerList.end()) {
        // The same player again: one row, moved to the front, under the new application.
        auto row = *existing;
        // The row was copied out just before because erasing invalidates the iterator; the copy
        // also keeps the record alive until it is appended again.
        apply_playerList.erase(existing);
        // Old ids leave the lookups before the new one is entered. If a player listed under
        // application 20 applies again as 31, then 20 disappears and 31 leads to the same single
        // row.
        const auto old = roleID_player.find(row->roleId);
        if (old != roleID_player.end()) {
            std::erase(apply_player_id, old->second);
            apply_player.erase(old->second);
            apply_player_player.erase(old->second);
            roleID_player.erase(old);
        }
        // The new id is cleared as well, so that an id already present is not listed twice in
        // apply_player_id.
        std::erase(apply_player_id, applyId);
        apply_player.erase(applyId);
        apply_player_player.erase(applyId);
        apply_playerList.push_back(row);
        // From here on the held record is used in place of the fresh clone, so the list and the
        // maps keep pointing at one object.
        player = row;
    } else {
        apply_playerList.push_back(player);
    }
    apply_player_id.push_back(applyId);
    apply_player[applyId] = player->roleId;
    apply_player_player[applyId] = player;
    roleID_player[player->roleId] = applyId;
    MarkFriendIcon(true);
    std::reverse(apply_playerList.begin(), apply_playerList.end());
    DispatchModuleEvent(EventFriendApplyList);
}

// Needs both ids because the containers are keyed differently. Ids that are not present are simply
// passed over, so it may be called for an application that is no longer held.
void Module_Friend::RemoveApplication(uint64_t applyId, uint64_t roleId) {
    std::erase_if(apply_playerList, [&](const auto& a) { return a && a->roleId == roleId; });
    roleID_player.erase(roleId);
    std::erase(apply_player_id, applyId);
    apply_player.erase(applyId);
    apply_player_player.erase(applyId);
}

void Module_Friend::_Packet(net::ScFriendAddApply& p) {
    Toast(p.result == 0 ? 40 : p.result == 1 ? 42 : 41);
    DispatchModuleEvent(EventFriendAddApply, Msg(p.Clone()));
}

void Module_Friend::_Packet(net::ScFriendAgree& p) {
    if (p.result != 0) {
        // Another refusal reads as one too, never as the greeting.
        static constexpr int32_t kTexts[] = {0, 52, 13, 53, 54};
        // Result 0 has been handled above, so the table's first entry is a filler. Result 2 shows
        // text 13, and 9 falls outside the table and shows 54. This kTexts is local to the block
        // and hides the class constant of the same name, which the greeting further down uses.
        Toast(p.result >= 1 && p.result <= 4 ? kTexts[p.result] : 54);
        return;
    }
    if (!p.friend_) {
        core::Logger::LogWarning("Module_Friend: an accepted application without the friend; ignored.");
        return;
    }
    auto info = p.friend_->Clone();
    // The application goes before FriendHintShow runs below, otherwise it would still hold the
    // icon mark.
    RemoveApplication(p.applyId, info->roleId);
    AddFriend(info);
    if (auto chat = Module_Chat::instance()) {
        // One line object feeds both the local chat and the message sent, so the two carry the
        // same content and type. Without a chat module the friendship is still entered, just
        // without the greeting.
        const auto line = Module_Chat::SetPrivate(info->roleId, 0, boot::ConfigText::GetDefalutString(kTexts, 44), "0");
        chat->ChatJilu(info->roleId, line);
        chat->SendFriendMessage(line->content, line->type, info->roleId, 0);
        chat->Late_reset(info->roleId);
    }
    FriendHintShow();
    DispatchModuleEvent(EventFriendAgree, Msg(info));
}

void Module_Friend::_Packet(net::ScFriendRefuse& p) {
    if (p.target == 1) {
        std::erase(AddApplyID, p.applyId);
        return;
    }
    // The rest deals with applications this player has received. Targets other than 0 and 1 are
    // ignored, and so is an application id that is not held.
    if (p.target != 0) return;
    if (!Contains(apply_player_id, p.applyId)) return;
    const auto it = apply_player_player.find(p.applyId);
    if (it == apply_player_player.end() || !it->second) return;
    const auto row = FindIn(apply_playerList, it->second->roleId);
    if (!row) {
        core::Logger::LogError("Apply list not have this id");
        return;
    }
    RemoveApplication(p.applyId, row->roleId);
    // The row is a shared pointer taken before the removal, so listeners still get a complete
    // record although the lists no longer contain it.
    DispatchModuleEvent(EventFriendResufed, Msg(row));
    FriendHintShow();
}

// Shared end of a friendship for both directions. The chat data is removed even when the role is
// not in the friend list, but the event is raised just for an actual friend.
void Module_Friend::RemoveFriend(uint64_t roleId, bool deleted) {
    std::erase(AllFriendPoint, roleId);
    std::erase(AddApplyID, roleId);
    bool wasRecent = false;
    const auto chat = Module_Chat::instance();
    if (chat) {
        chat->friend_chat_record.erase(roleId);
        std::erase(chat->friend_Id_key, roleId);
        // Remembers whether a recent contact was dropped too; the event passes this on to its
        // listeners.
        wasRecent = std::erase_if(chat->late_ListAllInfo, [&](const auto& p) { return p && p->roleId == roleId; }) > 0;
    }
    // Fetched before the erasures below, since the event has to carry the record after it has left
    // both containers.
    const auto removed = GetFriendInfo(roleId);
    if (!deleted) {
        // Unread lines are dropped before the mark is recomputed, so that a former friend's
        // messages no longer keep it lit.
        if (chat) std::erase(chat->past_mes, roleId);
        FriendHintShow();
    }
    if (!removed) return;
    my_FriendList.erase(roleId);
    std::erase_if(friendList, [&](const auto& p) { return p && p->roleId == roleId; });
    DispatchModuleEvent(deleted ? EventSendDeleteSucceed : EventFriendDeletedReplay, removed, wasRecent);
}

void Module_Friend::_Packet(net::ScFriendDelete& p) {
    if (p.result == 1) Toast(43);
    // The friend stays in the list unless the server confirms with result 0.
    if (p.result != 0) return;
    RemoveFriend(p.roleId, true);
}

void Module_Friend::_Packet(net::ScFriendRemove& p) { RemoveFriend(p.roleId, false); }

void Module_Friend::_Packet(net::ScFriendAdd& p) {
    // A friend already listed is ignored, so a repeated message raises no second event.
    if (!p.friend_ || IsFriend(p.friend_->roleId)) return;
    AddFriend(p.friend_->Clone());
    DispatchModuleEvent(EventAddFriendReply, friendList);
}

void Module_Friend::_Packet(net::ScFriendSearch& p) {
    // The previous result goes first, so a search without a hit leaves the list empty. The event
    // is raised either way, and its record may be null, which listeners have to expect.
    searchList.clear();
    std::shared_ptr<net::PPlayerInfo> found = p.playerInfo ? p.playerInfo->Clone() : nullptr;
    if (found) searchList.push_back(found);
    DispatchModuleEvent(EventFriendSearch, static_cast<int32_t>(p.result), found);
}

void Module_Friend::_Packet(net::ScFriendRecommend& p) {
    recommend.clear();
    for (const auto& r : p.playerInfo)
        if (r) recommend.push_back(r->Clone());
    DispatchModuleEvent(EventFriendRecommend, recommend);
}

void Module_Friend::_Packet(net::ScFriendStateView& p) {
    // Completes SendLookDetails for players who are not friends. The reply is matched to an
    // applicant first, then to a recent contact, and its state is written into that shared record.
    // With neither at hand there is nothing to show and the reply is dropped.
    auto player = FindIn(apply_playerList, p.roleId);
    if (!player)
        if (const auto chat = Module_Chat::instance()) player = chat->LatePlayerInfo(p.roleId);
    if (!player) return;
    player->state = p.state;
    DispatchModuleEvent(EventPlayerDetails, int32_t{0}, player);
}

void Module_Friend::_Packet(net::ScSystemMailList& p) {
    // One mail of type 3 is enough to set the mark; null entries are skipped.
    const bool friendMail =
        std::any_of(p.mailList.begin(), p.mailList.end(), [](const auto& m) { return m && m->type == 3; });
    if (!friendMail) return;
    MarkFriendIcon(true);
    DispatchModuleEvent(Eventhintistrue);
}

void Module_Friend::_Packet(net::ScFriendStateChange& p) {
    // The friend list and the chat's recent contacts may hold separate records of the same player,
    // so both are updated. The event follows even when no record matched.
    for (const auto& f : friendList)
        if (f && f->roleId == p.roleId) f->state = p.state;
    if (const auto chat = Module_Chat::instance())
        for (const auto& r : chat->late_ListAllInfo)
            if (r && r->roleId == p.roleId) r->state = p.state;
    DispatchModuleEvent(EventFreindISonlie);
}

void Module_Friend::_Packet(net::ScFriendUnion& p) { CanInviteUnion = p.result; }

void Module_Friend::_Packet(net::ScAssistFriendPoint& p) { offlineGetFriendPoint = p.points; }

void Module_Friend::_Packet(net::ScFriendAllPoint& p) {
    // Both lists are replaced by the server's view: points waiting to be collected, and friends
    // already sent points. The first one feeds the icon mark, hence the refresh.
    AllFriendPoint = p.pointInfo;
    AlreadySendFriend = p.friendId;
    FriendHintShow();
}

void Module_Friend::_Packet(net::ScFriendPoint& p) {
    if (p.result == 1) Toast(60);
    if (p.result == 2) Toast(61);
    if (p.result != 0 || !p.pointInfo) return;
    const uint64_t id = p.pointInfo->playerId;
    // Listed once even if the confirmation repeats. Results 1 and 2 have shown their text and
    // ended above, leaving the list alone.
    if (!Contains(AlreadySendFriend, id)) AlreadySendFriend.push_back(id);
    global::Module_Global::ShowMessageFormat(kTexts, 58, p.pointInfo->point);
    DispatchModuleEvent(EventSendPointSucced, id);
}

void Module_Friend::_Packet(net::ScFriendPointGet& p) {
    if (p.result == 1) Toast(62);
    if (p.result != 0 || !p.pointInfo) return;
    const uint64_t id = p.pointInfo->playerId;
    // Collected points leave the list before FriendHintShow runs, so collecting the last one can
    // clear the mark.
    std::erase(AllFriendPoint, id);
    global::Module_Global::ShowMessageFormat(kTexts, 59, p.pointInfo->point);
    DispatchModuleEvent(EventGetPointSucced, id);
    FriendHintShow();
}

void Module_Friend::_Packet(net::ScFriendPointReceived& p) {
    // A friend is listed once however many notices arrive, while the event is raised for each
    // notice.
    if (!Contains(AllFriendPoint, p.friendId)) AllFriendPoint.push_back(p.friendId);
    DispatchModuleEvent(EventReceivedPoint, p.friendId);
    FriendHintShow();
}

void Module_Friend::_Packet(net::ScFriendTimeReset&) {
    // Just the record of points sent is emptied, so friends can be sent points again; points
    // waiting to be collected stay.
    AlreadySendFriend.clear();
    DispatchModuleEvent(EventPointTimesReset);
}

}  // namespace chat
