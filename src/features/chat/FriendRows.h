#pragma once
// The small views through which lists of players are shown and acted on: a player with his relation to the own
// player (SourceFriendInfo), the friend and recent-contact row (FriendPrecast), the application row
// (ApplyFriendInfo) and the player detail card (FriendDetailInfo). Each finds its children by fixed paths below the
// object it is built on and turns touches into calls of the friend module or of its owner's callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Hook.h"
#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "net/messages/Records.h"

namespace chat {

enum class CommonRelation : int32_t { None = 0, Npc = 1, Friend = 2, UnionMember = 3, Stranger = 4 };

// A player and his relation at the moment it was made: friend before union member, else stranger.
// What the friend lists read of the union and the welfare, which sit above the chat and bind these from their
// registrations. Unbound: no union, no cooperation invitations, names shown whole.
struct FriendServices {
    // Module_Union: whether a player is a member, the union chat's ID (0 without one), and an application refused
    // (SloveApply(2, {unionId})).
    static core::Hook<bool(uint64_t roleId)> isUnionMember;
    static core::Hook<uint64_t()> unionChatId;
    static core::Hook<void(int64_t unionId)> refuseUnionApply;
    // Module_Active: whether the cooperation invitation list checks a player, and a name cut to a width
    // (Module_Active::CutString).
    static core::Hook<bool(uint64_t roleId)> coopChecked;
    // Module_Active::CheckCoop: whether a player is the partner of a running co-operation task.
    static core::Hook<bool(uint64_t roleId)> isCoopPartner;
    // Module_Union: the own union's name once the union module holds its record; none before (or without one).
    static core::Hook<std::optional<std::string>()> ownUnionName;
    static core::Hook<std::string(const std::string& name, int32_t width)> cutName;
};

struct SourceFriendInfo {
    CommonRelation Relation = CommonRelation::None;
    std::shared_ptr<net::PPlayerInfo> PlayerInfo;
    int32_t addPoint = 0;  // the friendship points the entry adds: set by the stage assist entries only

    SourceFriendInfo() = default;
    SourceFriendInfo(std::shared_ptr<net::PPlayerInfo> player);  // NOLINT: converts as every list hands players
};

// A row of a list of players: avatar and frame, name, level, role id, online state, relation mark, selection and
// unread marks, the friendship points the entry adds, and a toggle for lists that pick players. `type` 0 is the
// friend window's lists (selection is the friend module's checked player; the first row of a list, `index` 0,
// hides its unread mark before showing it for unread lines, another row keeps its mark), 1 the duel invite list
// (its selection), 2 the co-operation invite list (its selection); other types show no selection. `sub` cuts the
// name to that width (-1 keeps it whole). Lists hand a row its entry with DelayAddData; the row fills itself once,
// at the frame's late step, so a list that rebinds a row several times in a frame fills it once.
class FriendPrecast : public engine::Component, public core::AssertOnceBehaviour {
    ENGINE_COMPONENT(FriendPrecast)
public:
    static constexpr int32_t kMarkTexts = 9502;
    using ToggleFn = std::function<void(const std::shared_ptr<engine::GameObject>& row, bool isOn)>;

    FriendPrecast() = default;
    // A copy finds its own children again.
    FriendPrecast(const FriendPrecast& o) : engine::Component(o), core::AssertOnceBehaviour() {}

    // Keeps the entry and marks a refresh pending: the row fills at this frame's late step, while a player is set.
    void DelayAddData(const SourceFriendInfo& info, int32_t index, int32_t type, int32_t sub);
    // Switches the toggle off and makes `fn` its one listener.
    void SetOnToggle(ToggleFn fn);
    void SetToggleState(bool isOn);
    void SetToggleGroup(const std::shared_ptr<engine::ToggleGroup>& group);
    const std::shared_ptr<net::PPlayerInfo>& playerInfo() const { return m_playerInfo; }
    const SourceFriendInfo& GetItemData() const { return m_Source; }
    bool isopen() const { return m_isopen; }

    void Awake() override { AssertInit(); }
    void LateUpdate() override;

    std::shared_ptr<engine::GameObject> checkObj, friend_hint, isonline, offline, busy, isFriend, isUnionMember,
        isStranger, Head_img;
    std::shared_ptr<engine::Text> name_friend, level_friend, ID_friend, goodFeelingValue;
    std::shared_ptr<engine::Toggle> toggle;

protected:
    void Init() override;

private:
    void AddData();

    bool m_isopen = false;
    std::shared_ptr<net::PPlayerInfo> m_playerInfo;
    SourceFriendInfo m_Source;
    int32_t m_index = 0, m_type = 0, m_sub = -1;
};

// An application row: the applicant's avatar, name, level and id, with agree and refuse. The owner first stores
// the id and its agree action (InitItem for a friend application, UnionInitItem for a union one), then fills it.
class ApplyFriendInfo : public engine::Component {
    ENGINE_COMPONENT(ApplyFriendInfo)
public:
    ApplyFriendInfo() = default;
    ApplyFriendInfo(const ApplyFriendInfo& o) : engine::Component(o) {}

    void InitItem(uint64_t roleId, std::function<void(uint64_t)> agree);
    void UnionInitItem(int64_t unionId, std::function<void(int64_t)> agree);
    // type 0: a friend application (the row shows the applicant's details, agree answers through the owner,
    // refuse refuses at the friend module); any other: a union application (agree through the owner, refuse at
    // the union, the row itself does nothing).
    void SetInfo(const std::shared_ptr<net::PPlayerInfo>& player, int32_t type);
    void AgreeClick();
    void UnionAgreeClick();

    std::shared_ptr<engine::Button> add, refuse, self;
    std::shared_ptr<engine::Text> name_apply, level_apply, ID_apply;
    uint64_t ID = 0;        // the applicant of a friend application
    int64_t m_idUnion = 0;  // the id a union application's agree passes on

private:
    std::function<void(uint64_t)> agree;
    std::function<void(int64_t)> m_agreeUnion;
};

// The player detail card ("Character details"): the friend group (chat, compare, delete) or the stranger group
// (add) for the shown player.
class FriendDetailInfo {
public:
    explicit FriendDetailInfo(const std::shared_ptr<engine::GameObject>& card);
    // isMyfriend 1 the friend group, 0 the stranger group, another value leaves both. `world`: opened from the
    // chat, where the chat button takes the player to the friend window.
    // `invate` sends the union invitation as a private line (type, content, the shown player); without one the
    // card offers no invitation.
    using Invite = std::function<void(int32_t type, const std::string& content, uint64_t roleId)>;
    void IsfriendDetails(int32_t isMyfriend, const std::shared_ptr<net::PPlayerInfo>& player,
                         std::function<void(uint64_t)> add, bool world, std::function<void(uint64_t)> del,
                         Invite invate = {});
    void SetNewInfo();
    void SetBeFriend();
    // The compare button: a friend duel with the shown player.
    void StartDuel();
    // The invite button: asks by the last union-invite check, then SetInvate.
    void AskInvate();
    void SetInvate();

    std::shared_ptr<engine::GameObject> card, isfriend, notfriend, avatar;
    std::shared_ptr<engine::Text> details_name, details_id, details_level, details_introduce;
    std::shared_ptr<engine::Button> is_chat, is_compare, is_delete, not_add, close, m_invateUnion;
    Invite m_invate;
    uint64_t m_ID = 0;
    int8_t m_state = 0;  // the shown player's online state
};

}  // namespace chat
