#pragma once
// The PVP lobby ("window_pvp"): free, ranked and friend matches. It shows the own record or rank, starts and
// cancels matching through the matching module, counts the matching and match-found countdowns down, shows the
// opponent (name, level, record or rank, dan emblem and character) and hands over to the PVP battle level when
// the room starts loading. Its panels: the dan rewards, the world ranking and the friend invitations with their
// cool-downs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/math/Vector.h"
#include "level/battle/Module_PVP.h"
#include "ui/window/Window.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace net {
struct PMatchInfo;
struct PRoomInfo;
struct PPlayerInfo;
struct PRank;
}  // namespace net
namespace level::battle {
class Module_Match;
}
namespace combat {
class Creature;
}

namespace battleui {

class PvpLolInfo;

class Window_PVP : public ui::Window {
public:
    static constexpr const char* kName = "window_pvp";
    static constexpr int32_t kPvpLevel = 4;
    static constexpr const char* kEnemyPetName = "FightingPet_Enemy";
    // The stage places of the opponent by class.
    static constexpr int32_t kEnemyPlaceRecord = 10;
    // The player's place on the PVP stage by class.
    static constexpr int32_t kMasterPlaceRecord = 11;
    // The side pictures by class.
    static constexpr const char* MINE_BG_IMAGE = "ui_pvp_left{0}bg";
    static constexpr const char* ENEMY_BG_IMAGE = "ui_pvp_right{0}bg";
    // Seconds of the friend wait and of the match-found countdown.
    static constexpr float kFriendWait = 15.0f, kMatchFoundWait = 7.0f;
    // The shown matching count runs at this share of real time.
    static constexpr float kMatchingRate = 0.8f;

    enum class State : int32_t { Normal = 0, Matching = 1, MatchSuccess = 2 };

    // One side of the lobby.
    struct Side {
        std::shared_ptr<engine::GameObject> root, scoreGroup, rankGroup, logos;
        std::shared_ptr<engine::Text> name, level, score, rank, winRate, matches, wins;
    };

    Side mine, enemySide;
    std::shared_ptr<engine::GameObject> panel_loading, timerFrame, freePanel, inviteSub, vs, buttonRow, danPanel,
        rankingPanel;
    std::shared_ptr<engine::Text> countText, descText;
    std::shared_ptr<engine::Button> cancelBtn, friendCancelBtn, fastBtn, inviteFriendsBtn, inviteBtn, danBtn,
        rankingBtn, descBtn, danRankingBtn;
    // The dan reward panel's own block and rows; the ranking rows; the friend rows.
    std::shared_ptr<engine::Text> danName, danScore, danRank;
    std::shared_ptr<engine::GameObject> danLogos, rewardList, rewardRowTemp, rankList, rankRowTemp, friendList,
        friendRowTemp;

    State state = State::Normal;
    float timeForCountDown = 0.0f;
    bool Is_Filed = false;
    float m_remianOne = 0.0f;
    std::shared_ptr<combat::Creature> enemy, enemyPet;
    std::vector<std::shared_ptr<PvpLolInfo>> allPvpLolInfo;

    void Widgets(ui::WidgetBinder& b) override;
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void _ME(core::ModuleEventOf<level::battle::Module_Match>& e);
    void _ME(core::ModuleEventOf<level::battle::Module_PVP>& e);

    // --- the state machine ---
    void SwitchToDefault();
    void SetFreePvpState(State type, level::battle::OpenWhichPvP kind);
    void RefreshLolPvpState();
    void SetActive(State type, level::battle::OpenWhichPvP kind);
    void OnMatchStarted(uint16_t estimated);
    void MatchSuccessState(const std::vector<std::shared_ptr<net::PMatchInfo>>& infoList);
    void InvationISsend();
    void Invation_succed(const std::vector<std::shared_ptr<net::PMatchInfo>>& infoList,
                         const std::shared_ptr<net::PRoomInfo>& room);
    void InvationFailed();
    void OnFastMatch();
    void OnCancel();

    // --- texts and emblems ---
    // A rank as shown: 1 to 100 exactly (config text 219/38 in the main panel), above rounded down to its first
    // digit, 0 (unranked) as 1000 (both with 219/18).
    static std::string SetTargetRank(uint16_t rank, bool isInMain);
    // The dan of a score: the first tier whose integral is above it (at least 1), else the last tier.
    int32_t DanOfScore(uint32_t score) const;
    void RefreshEnemyLogo(uint32_t score);
    void Set_MineTextInfo();
    static std::string WinRate(uint32_t matches, uint32_t wins);

    // --- the panels ---
    void OnOpenAwardPanel();
    void OnSetRewardInfo(const std::shared_ptr<engine::GameObject>& row, const PvpLolInfo& tier);
    void RankingState(const std::vector<std::shared_ptr<net::PRank>>& rankings);
    void OpenInvitePanel();
    void FriendInfo(const std::shared_ptr<engine::GameObject>& row, const std::shared_ptr<net::PPlayerInfo>& info);
    void FriendClick(const std::shared_ptr<engine::GameObject>& row, const std::shared_ptr<net::PPlayerInfo>& info);
    void Oncheckfried();
    void RefreshFriendRows();
    const std::vector<std::shared_ptr<engine::GameObject>>& friendRows() const { return m_friendRows; }
    const std::vector<std::shared_ptr<engine::GameObject>>& rankRows() const { return m_rankRows; }
    const std::vector<std::shared_ptr<engine::GameObject>>& rewardRows() const { return m_rewardRows; }

    void OnRenderUpdate() override;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnReturn() override;
    void OnClose() override;

private:
    void CreatEnemyCreature(const net::PMatchInfo& info);
    // The opponent's pet beside the opponent's place, once its assets are prepared (whatever the outcome).
    void CreatEnemyPet(const net::PMatchInfo& info, const engine::Vector3& place);
    void DestroyEnemy();
    void HideOthers();
    void SwitchCamera(bool home);
    void ShowOnlyLogo(const std::shared_ptr<engine::GameObject>& logos, int32_t dan);
    void InvitationTick(float dt);
    void SetRecord(Side& side, uint32_t matches, uint32_t wins);
    std::vector<std::shared_ptr<engine::GameObject>> FillRows(const std::shared_ptr<engine::GameObject>& list,
                                                              const std::shared_ptr<engine::GameObject>& temp,
                                                              size_t count,
                                                              std::vector<std::shared_ptr<engine::GameObject>>& rows);

    std::vector<std::shared_ptr<engine::GameObject>> m_friendRows, m_rankRows, m_rewardRows;
    std::vector<std::shared_ptr<net::PRank>> m_rankings;
    // Counts asset preparations so a late answer of an earlier opponent is dropped.
    uint32_t m_enemyVersion = 0;
};

}  // namespace battleui
