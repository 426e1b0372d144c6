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

namespace battleui {

class Window_Settlement : public ui::Window {
public:
    static constexpr const char* kName = "window_settlement";
    static constexpr int32_t kHighestLevelWithoutTable = 60;

    // The labyrinth module: the next challenge asked for, and the own maze layer with the maze's last one (none
    // outside a labyrinth).
    static inline core::Hook<void()> challengeLabyrinth{"Window_Settlement::challengeLabyrinth"};
    static inline core::Hook<std::optional<std::pair<int32_t, int32_t>>()> labyrinthLayers{
        "Window_Settlement::labyrinthLayers"};

    // One result panel (win or lose) and its parts.
    struct Panel {
        std::shared_ptr<engine::GameObject> root;
        std::shared_ptr<engine::Text> levelText, expAddText, expShowText, goldAddText;
        std::shared_ptr<engine::Image> expbar;
        std::shared_ptr<engine::GameObject> score;
        std::shared_ptr<engine::Text> lastScore, addScore, currentDanLv;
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
    std::shared_ptr<engine::Text> win_last_score, win_add_score, win_current_danLv, lose_last_score, lose_add_score,
        lose_current_danLv;
    std::shared_ptr<engine::GameObject> m_uplvPanel;
    std::shared_ptr<engine::Text> beforeLv, currentLv;
    std::shared_ptr<engine::GameObject> btnPanel, pvpBtnParentPanel, labyrinthBtnParentPanel;
    std::shared_ptr<engine::Button> tipCancleBtn, aginBtnForPvP, overBtnForPvP, labyContinueBtn, labyRestBtn;
    std::shared_ptr<engine::Text> m_labyProcessText;

    void Widgets(ui::WidgetBinder& b) override;

    // --- the result ---
    void RefreshSettlementPanel();
    void ShowNormalPVESettlement(const std::shared_ptr<net::PReward>& reward);
    void OpenExceptChasePanel(const std::shared_ptr<net::PReward>& reward);
    void RefreshReward(const std::shared_ptr<net::PReward>& reward, bool isWin);
    void RefreshNoGain(bool isWin);
    void RefreshExpTextState(const std::shared_ptr<engine::Text>& text);
    void OnInComplete();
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

    bool animating() const { return m_expTween != nullptr; }
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override {}

private:
    Panel& PanelOf(bool isWin) { return isWin ? m_win : m_lose; }
    void RefreshScore(Panel& panel, const net::PReward& reward, bool isWin);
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
