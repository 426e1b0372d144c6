#pragma once
// The result window shown after every battle ("window_settlement"): the win or lose panel of a PVE stage, a
// sneak duel or a PVP match, its rewards, the experience bar that fills from where the last result left it
// (with the level-up summary), the PVP score block, and the exits that lead on: home by the stage's reopen kind,
// back to the labyrinth or the bordlands, or home with the PVP lobby to reopen.
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "ui/window/Window.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Tween;
}  // namespace engine
namespace net {
struct PReward;
}

namespace player {
class SubWindow_LevelUp;
}
namespace chase {
class ChaseStarPanel;
}
namespace items {
class PropItemInfo;
class TargetMatrialBehaviour;
}  // namespace items

namespace battleui {

class Window_Settlement : public ui::Window {
public:
    static constexpr const char* kName = "window_settlement";
    static constexpr int32_t kHighestLevelWithoutTable = 60;
    static constexpr int32_t kHighestDanWithoutTable = 8;
    static constexpr int32_t kDiamondItem = 2;

    // The labyrinth module: the next challenge asked for, and the own maze layer with the maze's last one (none
    // outside a labyrinth).
    static core::Hook<void()> challengeLabyrinth;
    static core::Hook<std::optional<std::pair<int32_t, int32_t>>()> labyrinthLayers;
    // The labyrinth module: the level its record names for the labyrinth. Unbound: 9.
    static core::Hook<int32_t()> labyrinthLevel;

    // The labyrinth module: the outcome of the sneak duel just fought (none outside one), and the duel forgotten
    // once its result is shown.
    static core::Hook<std::optional<bool>()> sneakResult;
    static core::Hook<void()> sneakSettled;

    // The guild's union boss fight just fought: the boss's health left and in full, the seconds it stays open (its
    // open time less the seconds since it closed), this fight's damage and the reward boxes' thresholds in percent.
    struct UnionBossResult {
        int32_t remianblood = 0, bossHP = 0, secondsLeft = 0, thisHurt = 0;
        std::vector<int32_t> conditions;
    };
    // None outside a union boss task.
    static core::Hook<std::optional<UnionBossResult>()> unionBossResult;
    // The guild renews the boss and forgets the task once its result is left.
    static core::Hook<void()> unionBossLeft;

    // One result panel (win or lose) and its parts.
    struct Panel {
        std::shared_ptr<engine::GameObject> root;
        std::shared_ptr<engine::Text> levelText, expAddText, expShowText, goldAddText;
        std::shared_ptr<engine::Image> expbar;
        std::shared_ptr<engine::GameObject> score;
        std::shared_ptr<engine::Text> lastScore, addScore, currentDanLv, nextScore;
        std::shared_ptr<engine::GameObject> logos;
        float delay = 0.8f;
    };

    std::shared_ptr<engine::Button> bgBtn, m_againBtn;
    std::shared_ptr<engine::GameObject> win_Panel, lose_Panel, lose_pve, lose_pvp;
    std::shared_ptr<engine::Text> win_levelText, win_expAddText, win_expShowText, win_goldAddText;
    std::shared_ptr<engine::Image> win_expbar, lose_expbar;
    std::shared_ptr<engine::GameObject> rewardParent, rewardTemp;
    std::shared_ptr<engine::Text> lose_levelText, lose_expAddText, lose_expShowText, lose_goldAddText;
    std::shared_ptr<engine::Button> lose_runeBtnForPvE, lose_weaponBtnForPvE;
    std::shared_ptr<engine::GameObject> win_score, lose_score, win_logos_parent, lose_logos_parent;
    std::shared_ptr<engine::Text> win_last_score, win_add_score, win_current_danLv, win_dis_nextScore, lose_last_score,
        lose_add_score, lose_current_danLv, lose_dis_nextScroe;
    // The stage star panel, shown first after a won stage with a challenge task.
    std::shared_ptr<engine::GameObject> chaseStarpanelObj;
    std::shared_ptr<chase::ChaseStarPanel> chaseStarpanel;
    // The dan-up summary: the dan and score left behind and the dan reached.
    std::shared_ptr<engine::GameObject> upDanlvPanel, upDanLvPanelLogos, upDanLvPanelLogosTo;
    std::shared_ptr<engine::Text> currentlolLv, currentScore, nextLv, nextScore;
    std::shared_ptr<engine::GameObject> m_uplvPanel;
    std::shared_ptr<engine::Text> beforeLv, currentLv;
    std::shared_ptr<player::SubWindow_LevelUp> m_levelUp;  // the level-up summary over "upLvPanel"
    std::shared_ptr<engine::GameObject> btnPanel, pvpBtnParentPanel, labyrinthBtnParentPanel;
    std::shared_ptr<engine::Button> tipCancleBtn, aginBtnForPvP, overBtnForPvP, labyContinueBtn, labyRestBtn;
    std::shared_ptr<engine::Text> m_labyProcessText;
    // The union boss result: won and lost panels with their damage texts, health bars and the reopening countdown.
    std::shared_ptr<engine::GameObject> m_bossWin, m_bossLose;
    std::shared_ptr<engine::Text> m_myWinHurt, m_allWinHurt, m_myLoseHurt, m_allLoseHurt, m_lossTime;
    std::shared_ptr<engine::Image> m_WinValueBar, m_loseValueBar;
    std::shared_ptr<engine::Button> m_lossRune, m_lossForing;
    std::vector<std::shared_ptr<engine::GameObject>> m_winList, m_loseList;
    bool m_boss = false;
    float m_bossTime = 0.0f;
    int32_t m_bossLossTime = 0;
    // The wanted material of a hunt that led to this stage: gained here, owned of the count wanted.
    std::shared_ptr<engine::GameObject> targetObj;
    std::shared_ptr<items::TargetMatrialBehaviour> target;
    // The friend points the stage earned: the row's number, the point item's icon and name.
    std::shared_ptr<engine::Text> addPointValue, addPointName;
    std::shared_ptr<engine::Image> addPointIcon;

    void Widgets(ui::WidgetBinder& b) override;

    // --- the result ---
    void RefreshSettlementPanel();
    void ShowNormalPVESettlement(const std::shared_ptr<net::PReward>& reward);
    void ShowUnionBossSettlement(const UnionBossResult& boss);
    void SetBossInfo(const UnionBossResult& boss, bool won);
    void BossObjList();
    static void SetTime(int32_t seconds, const std::shared_ptr<engine::Text>& text);
    // A labyrinth sneak duel: won or lost by the duel's outcome; the labyrinth forgets the opponent afterwards.
    void ShowSneakSettlement(const std::shared_ptr<net::PReward>& reward, bool ok);
    // The friend-point row, shown only for points earned.
    void RefreshFriendPoint();
    // A hunt in progress whose stage source is the stage just played.
    static bool HuntsThisStage();
    void OpenExceptChasePanel(const std::shared_ptr<net::PReward>& reward);
    void RefreshReward(const std::shared_ptr<net::PReward>& reward, bool isWin);
    void RefreshNoGain(bool isWin);
    void RefreshExpTextState(const std::shared_ptr<engine::Text>& text);
    void OnInComplete();
    void RefreshUpDanLvPanel();
    // The highest dan: the last dan record's ID, 8 without records.
    static int32_t HighestDan();
    // The experience text of a level and experience: "{0}/{1}" within the level, config text 209/16 at the top.
    static std::string ExpText(int32_t level, uint32_t expr);

    // --- the exits ---
    void OnOpenNextPanel();
    void OnPVEExitCallback();
    void OnPvPOver() { LeavePvp(false); }
    void OnOnceAgain() { LeavePvp(true); }
    void OnClickTipCancle();
    void OnOpenRuneWindow() { OpenShortcut(true); }
    void OnOpenWeaponWindow() { OpenShortcut(false); }
    void OnContinue();
    void OnRest();
    // Starts the stage's chase task again (the again button of a PVE result).
    void OnChaseAgain();
    // The rune and weapon shortcuts may leave: no guide chase task that forbids them holds the result.
    static bool GetChaseGuideOver();

    bool animating() const { return m_expTween != nullptr; }
    void PoolReset() override;
    // The level-up summary, once per level-up of the role.
    void ShowLevelUp();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnRenderUpdate() override;
    void OnReturn() override {}

private:
    // The fixed captions of the panels, from their texts.
    void SetFixedTexts();
    Panel& PanelOf(bool isWin) { return isWin ? m_win : m_lose; }
    void RefreshScore(Panel& panel, const net::PReward& reward, bool isWin);
    // A reward cell under the reward row: the item's view and count; a tap opens its tip.
    void AddRewardCell(const items::PropItemInfo& info, int32_t level, uint32_t count, int32_t star);
    void LeavePvp(bool again);
    void OpenShortcut(bool rune);
    void HideBattleWindows();
    void SetBgInteractable(bool on);

    Panel m_win, m_lose;
    std::shared_ptr<engine::Tween> m_expTween;
    // The PVP record counts each match result once, however often the window is shown again.
    const void* m_countedLevel = nullptr;
    uint64_t m_countedLife = 0;
};

}  // namespace battleui
