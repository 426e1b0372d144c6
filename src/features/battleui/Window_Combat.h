#pragma once
// The combat HUD ("window_combat"): the head-up display of every fight. On opening it finds the two fighters,
// binds the portrait bars and the combo counter to them, has the battle module pool the damage numbers under
// it, wires its pads and buttons and listens to the creatures, the level and the stage modules. It holds no
// combat rules: the pads and buttons write touch states and one-shot presses into the input manager, whose
// virtual keys the battle reads, and on PVE levels it collects the stage's statistics for the result.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/creature/Creature.h"
#include "core/Hook.h"
#include "core/Live.h"
#include "engine/math/Vector.h"
#include "features/bordlands/Window_Bordlands.h"
#include "stage/Module_PVE.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace core {
class Event_;
}
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
namespace settings {
class UIMovementPad;
class UITouchPad;
}  // namespace settings
namespace stage {
class Module_PVEEvent;
}  // namespace stage
namespace level::battle {
class Module_Battle;
class Module_PVP;
class Module_Team;
}  // namespace level::battle
namespace guide {
class Module_Guide;
}
namespace ui {
class TweenBase;
}

namespace battleui {

class AvatarCombat;
class ComboNumber;

using stage::EnumPVEAutoBattleState;

class Window_Combat : public ui::Window {
public:
    static constexpr const char* kName = "window_combat";
    static constexpr int32_t COMBAT_AWAKE_BTN_ID = 111;
    static constexpr float sqrt2 = 0.7071f;

    // The guild: during a union boss task, the seconds the boss stays open (its open time less the whole seconds
    // since it closed); none outside one.
    static core::Hook<std::optional<int32_t>()> unionBossTimeLeft;

    // The revive panel (node "revivepanel"): a paid revival after the player's death; in team mode a 15 s
    // countdown gives up on its own.
    class PlayerRevivePanel : public ui::CustomSecondPanel {
    public:
        static constexpr double ALIVE_TIME = 15.0;
        std::function<void()> onCancelClick;
        int32_t currentReviveCostCount = 0;
        std::shared_ptr<engine::Button> m_reviveBtn;
        std::shared_ptr<engine::Button> m_cancelBtn, m_exitBtn;
        std::shared_ptr<engine::Text> m_costCountText, m_restReviveText, m_countDownText, m_contentText;
        std::shared_ptr<engine::Image> m_costIcon;
        // The revive coin offered first (count 1); none when the item table has no coin.
        std::shared_ptr<net::PItem2> m_reviveCoinItem;
        double m_restTime = 0;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        void SetPanelVisible(bool visible) override;
        bool OpenRevivePanel();
        void OnReviveClick();
        void OnCancelClick();
        void CheckCountDownEnd(double deltaTime);
    };

    // The tip panel (node "trap_tip_panel"): a labyrinth trap item or a scene-event message for a while.
    class LabyrinthTipPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Text> tipText;
        double aliveTime = 0;
        void Widgets(ui::WidgetBinder& b) override;
        void RefreshTip(const std::string& text, double duractionTime);
        void CheckCountDownEnd(double deltaTime);
        void CloseTip() { SetPanelVisible(false); }
    };

    // A monster tip at one screen edge (the children "left" and "right" of "position_node").
    class MonsterTip : public ui::CustomSecondPanel {
    public:
        explicit MonsterTip(bool left) : m_left(left) {}
        bool m_left;
        std::shared_ptr<engine::GameObject> m_bossTip, m_monTip, m_npcObj;
        void Widgets(ui::WidgetBinder& b) override;
        void SetMonsterTipVisible(int32_t tip);
    };

    // The boss notice (node "bossnotice"): up to two bosses by name and large avatar; its entrance tween hides
    // it when done.
    class BossNotice : public ui::CustomSecondPanel {
    public:
        std::vector<std::shared_ptr<engine::Text>> m_names;
        std::vector<std::shared_ptr<engine::Image>> m_icons;
        std::shared_ptr<ui::TweenBase> m_tween;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void RefreshBossNotice(int32_t bossId1, int32_t bossId2);
        void OnTweenComplete(bool reverse);
    };

    // A fighter's rune buff badge (under "rune_buff/rune_buff_left" or "_right"): its first buff with rune icons,
    // the small icon, and the large one lit when the buff triggers; the small one greys when the buff goes.
    class RuneBuff {
    public:
        RuneBuff(const std::shared_ptr<engine::GameObject>& root, const std::shared_ptr<combat::Creature>& listener,
                 int32_t buffId);
        void Destory();
        void OnBuffTrigger(core::Event_& e);
        void OnBuffRemove(core::Event_& e);

        std::shared_ptr<engine::GameObject> miniIconNode, iconNode;
        int32_t listenerBuff = 0;
        std::weak_ptr<combat::Creature> listener;
    };

    // --- widgets ---
    std::shared_ptr<engine::Text> m_battleTimer;
    std::shared_ptr<engine::GameObject> m_timeInfinityObj;
    std::shared_ptr<engine::Text> m_info;
    std::shared_ptr<engine::GameObject> m_effectNode;
    std::shared_ptr<engine::Text> m_unionBossTime;
    std::shared_ptr<engine::GameObject> m_bossTimeObj;
    std::shared_ptr<AvatarCombat> m_avatarLeft, m_avatarRight;
    std::shared_ptr<engine::GameObject> m_comboObj;
    std::shared_ptr<ComboNumber> m_comboNum;
    std::shared_ptr<engine::GameObject> m_pveEventObj;
    std::shared_ptr<engine::Text> m_pveEventTimeText;
    std::shared_ptr<engine::GameObject> m_transportTip, m_leftTransortTip, m_rightTransportTip;
    std::shared_ptr<engine::GameObject> m_bossWhiteObj;
    std::shared_ptr<engine::Button> m_btnShoot, m_btnBurst, m_btnAwake, m_btnPause;
    std::shared_ptr<engine::Image> m_awakeBar;
    std::shared_ptr<engine::CanvasGroup> m_awakeCR, m_awakeBarCR, m_moveCR, m_btnLeft, m_btnRight;
    std::shared_ptr<settings::UIMovementPad> m_movementPad;
    std::shared_ptr<settings::UITouchPad> m_touchPad;
    std::shared_ptr<engine::RectTransform> m_touchGuard;
    std::shared_ptr<engine::GameObject> m_autoParent;
    std::shared_ptr<engine::Button> m_autoBattleOnBtn, m_autoBattleOffBtn;
    // The assisting partner: its portrait with health, and the arrival notice.
    std::shared_ptr<engine::Image> assistHpSlider, assistIcon, assistIcon2;
    std::shared_ptr<engine::GameObject> assistRoot, assistNotice;
    std::shared_ptr<engine::Text> assistName;

    void Widgets(ui::WidgetBinder& b) override;

    // --- module events ---
    void _ME(core::ModuleEventOf<stage::Module_PVE>& e);
    void _ME(core::ModuleEventOf<stage::Module_PVEEvent>& e);
    void _ME(core::ModuleEventOf<level::battle::Module_PVP>& e);
    void _ME(core::ModuleEventOf<guide::Module_Guide>& e);
    void _ME(core::ModuleEventOf<level::battle::Module_Team>& e);
    // The stage's "AssistMemberCommonOn" on the battle module.
    void _ME(core::ModuleEventOf<level::battle::Module_Battle>& e);
    // The boss reward panel's confirm: the stage's scene events go on.
    void OnBossRewardEnd();
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    // The movement pad's class of a direction: 1 left, 2 right, 0 neither (x 0 or not a number).
    static int32_t DirectionClass(engine::Vector2 dir);
    // The touch pad's swipe index of a direction: 1 right, 2 up, 3 down, 4 left; a split ratio of 1 splits at 45
    // degrees.
    static int32_t SwipeIndex(engine::Vector2 dir, float splitRatio);

    // --- pads (the pads call these once a frame while touched) ---
    void OnMovementPadBegin(engine::Vector2 dir);
    void OnMovementPadMove(engine::Vector2 dir, engine::Vector2 delta);
    void OnMovementPadEnd(engine::Vector2 dir);
    void OnTouchPadBegin(engine::Vector2 p);
    void OnTouchPadMove(engine::Vector2 dir, engine::Vector2 delta);
    void OnTouchPadStay(float delta);
    void OnTouchPadEnd(engine::Vector2 p);

    // --- buttons ---
    void OnBtnShoot();
    void OnBtnBurst();
    void OnBtnAwake();
    void OnBtnPause();
    void OnAutoOnClick();
    void OnAutoOffClick();

    void UpdateShootButtonState();
    void UpdateBurstButtonState();
    void UpdateAwakeButtonState();
    // The player's awakening: the bar shows the awake buff's time left, the button waits for its end.
    void UpdateAwakeProgress(core::Event_& e);
    void UpdateInputSettings();
    void InitTouchAndMoveAlpha();
    void ChangeAutoBattle(bool useAI);
    void ApplyAutoBattle();

    void DefaultEndState();
    void OnPauseExit();
    // The fixed labels of the boss reward panel, the stage countdown, the revive panel and the union boss time.
    void InitializePVEText();
    void InitializeText() { InitializePVEText(); }
    // The partner comes on: its portrait and health, the arrival notice.
    void AssistMemberCommonOn(const std::shared_ptr<combat::Creature>& creature);
    std::string GetAssistName() const;
    std::shared_ptr<combat::Creature> assistMember() const { return m_assistMember.lock(); }
    bool assistComeOn() const { return isAssistComeOn; }
    // The guild's "EventUnionBossClose": the union boss time goes.
    void OnUnionBossClose();
    bool bossEnd() const { return m_bossEnd; }
    int32_t bossRemainTime() const { return m_bossRemainTime; }

    // --- state a test or the level reads ---
    bool isPvP() const { return m_isPvP; }
    bool isPvE() const { return m_isPvE; }
    bool isTrain() const { return m_isTrain; }
    std::shared_ptr<combat::Creature> hero1() const { return m_hero1.get(); }
    std::shared_ptr<combat::Creature> hero2() const { return m_hero2.get(); }
    std::shared_ptr<combat::Creature> player() const { return m_player.get(); }
    int32_t comboCount() const { return m_comboCount; }
    int32_t maxCombo() const { return m_maxCombo; }
    void clearMaxCombo() { m_maxCombo = 0; }  // once the battle's highest combo is reported
    int32_t lastMovement() const { return m_lastMovement; }
    bool logicUpdates() const { return m_logicUpdates; }
    int32_t shotShowHide() const { return m_shotShowHide; }
    EnumPVEAutoBattleState autoBtnState() const { return m_autoBtnState; }
    const std::shared_ptr<PlayerRevivePanel>& revivePanel() const { return m_pvePlayerRevivePanel; }
    const std::shared_ptr<LabyrinthTipPanel>& tipPanel() const { return m_labyrinthTipPanel; }
    const std::shared_ptr<MonsterTip>& leftMonTip() const { return m_leftMonTip; }
    const std::shared_ptr<MonsterTip>& rightMonTip() const { return m_rightMonTip; }
    const std::shared_ptr<BossNotice>& bossNotice() const { return m_bossNotice; }
    const std::shared_ptr<RuneBuff>& runeBuff(int32_t slot) const { return m_runeBuffs[slot & 1]; }
    // Builds the slot's badge for the creature (0 left, 1 right); a monster that is no boss keeps the slot's badge.
    void InitRuneBuff(const std::shared_ptr<combat::Creature>& creature,
                      const std::shared_ptr<engine::GameObject>& node, int32_t slot);
    const std::shared_ptr<bordlands::Window_Bordlands::RewardPanel>& bossRewardPanel() const {
        return m_bossRewardPanel;
    }

    void OnUpdate(int32_t diff) override;
    void OnRenderUpdate() override;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void _Show(float speed, ui::WindowArgs args) override;
    void OnAnimationComplete(bool show) override;
    void OnReturn() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void ChooseFighters();
    void InitHero2();
    void AddPVEListner();
    void ListenPlayer();
    // The player's pet: entering a skill state shows the skill's name above it.
    void ListenPet();
    void OnPetEnterState(core::Event_& e);
    // The white flash of a boss's camera shot: on top of the HUD for the fade in and out, then off again.
    void OnBossCameraAnimWhiteFadeIn();
    void OnCreatureAttack(core::Event_& e);
    void OnComboExit();
    void OnCreatureRealDead(core::Event_& e);
    void OnBattleTimer(core::Event_& e);
    void OnBattlePrepare(core::Event_& e);
    void OnAssistHealthChange();
    void InitPVERightAvatar(core::Event_& e);
    void OnCameraShotUIState(core::Event_& e);
    void OnCameraShotState(core::Event_& e);
    // Hidden, with another full-screen window over it.
    bool Covered() const;
    void SendGameOver();
    void SetPadsEnabled(bool enabled);
    void InitAutoBattleBtn();
    bool AwakeButtonShown() const;
    void Send(int32_t source, int32_t state, int32_t index, bool oneShot);
    void MovementRow(int32_t cls, bool held);
    void Unlisten();

    bool m_isPvP = false, m_isTrain = false, m_isPvE = false;
    core::Ref<combat::Creature> m_hero1, m_hero2, m_player;
    std::weak_ptr<combat::Creature> m_listened1, m_listened2, m_listenedPlayer, m_listenedPet;
    int32_t m_comboCount = 0;
    int32_t m_maxCombo = 0;
    int32_t m_lastTransportDir = 0;
    int32_t m_shotShowHide = 0;
    int32_t m_bossDelayEvent = 0;  // the pending hide of the white flash
    // The union boss time: running, the seconds left, the frame time gathered towards the next second.
    bool m_bossEnd = false;
    int32_t m_bossRemainTime = 0;
    float m_bossTime = 0.0f;
    bool m_logicUpdates = false;
    bool m_awakeShown = false;
    engine::Vector2 m_movementPos, m_guardSize;
    int32_t m_lastMovement = 0;
    bool m_touchStarted = false, m_touchParsed = false;
    EnumPVEAutoBattleState m_autoBtnState = EnumPVEAutoBattleState::Disable;
    std::weak_ptr<combat::Creature> m_assistMember;
    bool isAssistComeOn = false;
    bool m_opened = false;  // OnOpen has run: the enable step has its widgets
    std::shared_ptr<PlayerRevivePanel> m_pvePlayerRevivePanel;
    std::shared_ptr<LabyrinthTipPanel> m_labyrinthTipPanel;
    std::shared_ptr<MonsterTip> m_leftMonTip, m_rightMonTip;
    std::shared_ptr<BossNotice> m_bossNotice;
    // The reward of a stage's reward boss, in the bordlands' reward panel.
    std::shared_ptr<bordlands::Window_Bordlands::RewardPanel> m_bossRewardPanel;
    std::array<std::shared_ptr<RuneBuff>, 2> m_runeBuffs;
    std::shared_ptr<engine::GameObject> m_runeBuffNodes[2];
    void DestroyRuneBuffs();
};

}  // namespace battleui
