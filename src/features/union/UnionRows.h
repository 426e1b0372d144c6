#pragma once
// The rows of the union window: a candidate union (recommended or searched) with its join button, a member with
// avatar, contribution, online state and title badge, and the member detail panel with the friend actions and the
// title actions the player's own title allows. Each finds its controls below its object every time it is filled,
// so one row object serves any record.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"

namespace guild {

// One candidate union; list type 0 recommended, 1 searched.
class GuildRefreshInfo {
public:
    using JoinCallback = std::function<void(const std::shared_ptr<net::PRefreshInfo>&, int32_t listType)>;

    explicit GuildRefreshInfo(std::shared_ptr<engine::GameObject> row) : m_row(std::move(row)) {}
    void SetInfo(const std::shared_ptr<net::PRefreshInfo>& entry, int32_t listType, JoinCallback join);
    void AddClick() const;

    std::shared_ptr<engine::Text> m_name, m_id, m_rate, m_level, m_member, m_required, m_approve;
    std::shared_ptr<engine::Button> m_join;
    std::shared_ptr<engine::Text> m_joinTxt, m_appliedTxt, m_cannotTxt;

private:
    void Get();
    void AddClickState(int8_t state, int64_t unionId);

    std::shared_ptr<engine::GameObject> m_row;
    JoinCallback m_callback;
    std::shared_ptr<net::PRefreshInfo> m_entry;
    int32_t m_listType = 0;
};

// One member of the own union.
class MangerUnionPlayer {
public:
    explicit MangerUnionPlayer(std::shared_ptr<engine::GameObject> row) : m_row(std::move(row)) {}
    void SetPlayerInfo(const std::shared_ptr<net::PUnionPlayer>& member);

    std::shared_ptr<engine::GameObject> m_frame, m_avatar;
    std::shared_ptr<engine::Text> m_name, m_level, m_contribution, m_online, m_rankTxt;
    std::shared_ptr<engine::Image> m_rankImg;

private:
    void Get();
    std::shared_ptr<engine::GameObject> m_row;
};

// The member detail panel (haveGuild/characterDetails_panel).
class PlayerDetailInfo {
public:
    explicit PlayerDetailInfo(std::shared_ptr<engine::GameObject> panel) : m_panel(std::move(panel)) {}
    void PlayerDetailsInfo(const std::shared_ptr<net::PPlayerInfo>& member, int64_t contribution, int32_t title);
    // After a title change: the title buttons again, for that member and title.
    void SetTitleNormal(uint64_t roleId, int32_t title);

    std::shared_ptr<engine::GameObject> m_frame, m_avatar, m_isFriend, m_notFriend;
    std::shared_ptr<engine::Text> m_name, m_id, m_level, m_contribute, m_intro, m_viceLabel;
    std::shared_ptr<engine::Button> m_add, m_chat, m_compare, m_delete, m_remove, m_president, m_vice;

private:
    void GetPath();
    // The title-button rule for the own title and the member's title.
    void ShowTitleButtons(int32_t memberTitle);
    void SetBtnClick(uint64_t roleId, int32_t title);

    std::shared_ptr<engine::GameObject> m_panel;
};

// Shared by the rows and the window: the class avatar and the frame of a player on a frame object.
void ShowAvatar(const std::shared_ptr<engine::GameObject>& frame, const std::shared_ptr<engine::GameObject>& avatar,
                int32_t proto, int32_t gender, int32_t headBox);

}  // namespace guild
