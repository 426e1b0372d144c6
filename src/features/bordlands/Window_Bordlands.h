#pragma once
// The head-up screen of the bordlands map: the movement pad that steers the own walker, the own score and the own
// union's integral with their grade icons, the fighting pet, and the actions: detect (pay for a boss), sanction
// (fight a tapped monster), the rank window, the world chat, showing or hiding the other players, and leaving.
// A settlement reward kept from a won fight is shown on opening; once the bordlands close it sends the player home.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/ModuleEvent.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/bordlands/Module_Bordlands.h"
#include "net/messages/Records.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace settings {
class UIMovementPad;
}
namespace engine {
class CanvasGroup;
}
namespace ui {
class TweenAlpha;
}

namespace bordlands {

class Window_Bordlands : public ui::Window {
public:
    static constexpr const char* kName = "window_bordlands";
    static constexpr float MOVEPAD_THRESHOLD = 0.15f;
    static constexpr const char* kUnionRankKey = "unionRank";

    using Object = std::shared_ptr<engine::GameObject>;

    // What the union module provides (the own union's integral and the integral list, and their requests).
    struct Services {
        static core::Hook<void()> getSelfIntegral;
        static core::Hook<void()> getAllIntegrals;
        static core::Hook<std::shared_ptr<net::PUnionIntegralInfo>()> selfIntegral;
        static core::Hook<std::vector<std::shared_ptr<net::PUnionIntegralInfo>>()> allIntegrals;
        // The union module's integral answers, heard for `owner` (a window's target) while it lives: `all` is
        // false for the own union's integral, true for the list of all unions'.
        static core::Hook<void(const void* owner, std::function<void(bool all)> heard)> listenIntegrals;
    };

    class SanctionPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Button> m_sanctionBtn, m_quitBtn;
        std::shared_ptr<net::PNmlMonster> monsterData;
        void Widgets(ui::WidgetBinder& b) override;
        void AddEvent() override;
        void OnSanctionBtnClick();
    };

    class DetectPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Button> m_detectBtn, m_quitBtn;
        std::shared_ptr<engine::Text> m_costNumText, m_restNumText, m_remainText;
        std::shared_ptr<engine::Image> m_costImage;
        std::string m_restNumTip, m_remainTip;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        void SetPanelVisible(bool visible) override;
        void RefreshText();
        void OnDetectBtnClick();
    };

    class RewardPanel : public ui::CustomSecondPanel {
    public:
        static constexpr float REWARD_SHOW_TIME = 1.2f;
        static constexpr std::array<const char*, 3> rewardNames{"rewardcopperchest", "rewardsilverchest",
                                                                "rewardgoldchest"};
        Object m_getRewardPanel, m_rewardShowPanel, m_rewardItem, m_rewardParent;
        std::vector<Object> m_rewardAnimList;
        std::shared_ptr<engine::CanvasGroup> m_rewardShowCG;
        std::shared_ptr<ui::TweenAlpha> m_rewardShowTween;
        float m_animEndTime = 0;
        std::function<void()> OnConfirmClick;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        void SetPanelVisible(bool visible) override;
        static int32_t GetMonsterRewardIndex();
        void RefreshReward(const std::shared_ptr<net::PReward>& settleReward);
        void RefreshReward(const std::vector<std::shared_ptr<net::PItem2>>& rewards);
        static std::shared_ptr<net::PItem2> GetMoneyPitem(int64_t money, uint16_t currency);
        void OnConfirmBtnClick();
        void OnShowRewardAnimationEnd(bool reverse);
        // The shown cells under the reward parent.
        std::vector<Object> cells() const;
    };

    Object m_oldRoleObj, m_unionShow, m_unionHint;
    std::shared_ptr<engine::Button> m_detectBtn, m_helpBtn, m_returnBtn, m_chatBtn, m_hidePlayerBtn, m_showPlayerBtn,
        m_gradeRankBtn;
    std::shared_ptr<settings::UIMovementPad> m_movementPad;
    std::shared_ptr<engine::Graphic> m_leftCR, m_rightCR, m_upCR, m_bottomCR;
    std::shared_ptr<engine::Text> m_scoreText, m_unionScore;
    std::shared_ptr<engine::Image> m_gradeIcon, m_unionIcon;
    Object m_petIcon;
    std::shared_ptr<SanctionPanel> m_sanctionPanel;
    std::shared_ptr<DetectPanel> m_detectPanel;
    std::shared_ptr<RewardPanel> m_rewardPanel;
    int32_t m_lastMoveKey = 0;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Bordlands>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void OnMovementPadMove(engine::Vector2 direction, engine::Vector2 delta);
    void OnMovementPadStop(engine::Vector2 pos);
    void SetCanvasRenderAlpha(float alpha);
    void SetPlayerVisible(bool visible);
    void SetHidePlayerBtnVisible();
    void OnExitBtnClick();
    void OnChatBtnClick();
    void OnGradeBtnClick();
    void SetUnionIntegral();
    void CheckOpenRewardPanel();
    void CheckOpenQuitPanel();
    void RefreshGradeIcon();
    void HandleClickMonster(const std::shared_ptr<engine::Component>& walker);
    void InitializeText();

    // The daily red dot of the rank button: the key holds the epoch seconds (server-local) of the last opening
    // with a positive union integral; it counts as not yet opened today once 05:00 after that has passed.
    static std::string UnionRankKey();
    static bool UnionRankOpenedToday();
    static void StoreUnionRankOpened();

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

}  // namespace bordlands
