/*
 * Declares the window and its nested panels, which share one pattern: data goes down through
 * Refresh, Show and Open methods, and choices come back up through std::function members. The
 * window has handlers with the same signatures as those callbacks, so one panel can start what
 * another finishes. Using a prop, for instance, runs from the prop list to the confirmation, with
 * the target coming from the player list. The window holds its panels by shared_ptr and keeps the
 * few values that outlast one event, such as the last step and the recovery time.
 */
#pragma once
// The screen of the labyrinth map: the own status (health, anger in three segments, the recovery countdown of a
// forced rest), the labyrinth's name, layer, rank and area, the time step with its countdown, the movement pad
// that steers the own walker, and the buttons. Its panels: the player list by area, the prop list with its use
// confirmation, the sneak, challenge and exit confirmations, the battle reports, the map tips, the rules and drops
// and the area rewards. It turns the labyrinth module's events and the map's taps into updates of its panels.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/math/Vector.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/records/ItemTypes.h"
#include "features/labyrinth/LabyrinthInfo.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace settings {
// A declaration is enough here because the pad is held only by shared_ptr. Code that creates the
// pad or calls into it needs the full definition.
class UIMovementPad;
}

namespace labyrinth {

// Appears only as a shared_ptr parameter of HandleClickPlayer, so the header needs no definition
// of it.
class LabyrinthCreature;
class Module_Labyrinth;

class Window_Labyrinth : public ui::Window {
public:
    static constexpr const char* kName = "window_labyrinth";
    // Declared int32_t while the prop ids in the panels are uint16_t. 8302 fits both, so comparing
    // the two widens the id and loses nothing.
    static constexpr int32_t HUNTER_HERB_ID = 8302;
    // A pad direction within this of the centre moves nothing along that axis.
    static constexpr float kPadDeadZone = 0.15f;
    static constexpr float kHealthTweenSeconds = 0.2f;  // the health bar's run to a new value

    using Player = std::shared_ptr<net::PMazePlayer>;
    using Object = std::shared_ptr<engine::GameObject>;

    // ---- the player list ----
    class LabyrinthPlayerItem : public ui::CustomSecondPanel {
    public:
        // The valid indices are 0 to 3. GetStateSpriteIndex returns a signed int32_t, so its
        // result has to lie in that range before it picks an entry here or in m_stateImages.
        static constexpr const char* stateNames[] = {"rest", "battle", "injured", "protected"};
        // Null until a refresh stores a record. The pointer shares the record instead of copying
        // it, so a change made through another holder shows up here as well.
        Player playerData;
        int32_t rank = 0;
        std::shared_ptr<engine::Button> playerBtn, m_sneakBtn;
        std::shared_ptr<engine::Image> m_selfBg;
        std::shared_ptr<engine::Text> m_nameText, m_rankText, m_layersText;
        Object m_stateParent, m_buffs;
        std::vector<Object> m_stateImages;
        // Both start empty, and calling an empty std::function throws std::bad_function_call. They
        // must therefore be set before a click can reach them.
        std::function<void(const Player&)> onPlayerClick, onSneakClick;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        // The rank is handed in beside the record. The parameter hides the member of the same
        // name, so the body must write this->rank to store it.
        void RefreshLabyrinthPlayer(const Player& data, int32_t rank);
        void RefreshBuffIcon();
        static int32_t GetStateSpriteIndex(uint8_t state);
        // An overloaded pair: this const form reads the state and the bool form sets it.
        bool Interactive() const;
        void Interactive(bool value);
    };

    class LabyrinthAreaItem : public ui::CustomSecondPanel {
    public:
        // Shared by all area blocks as a class constant. It is a starting count and puts no limit
        // on playerItems, a vector that can grow past 20.
        static constexpr int32_t INIT_CREATE_COUNT = 20;
        // Ordered from the bottom title at index 0 to the top one at index 2, so an area has to be
        // mapped to a title in that order.
        static constexpr const char* titleNames[] = {"title_buttom", "title_middle", "title_top"};
        std::vector<Object> m_titles;
        std::vector<std::shared_ptr<engine::Button>> m_buttons;
        Object m_title, m_playersParent, m_playersPrefab;
        std::vector<std::shared_ptr<LabyrinthPlayerItem>> playerItems;
        EnumLabyrinthArea area = EnumLabyrinthArea::DemotionArea;
        std::function<void(EnumLabyrinthArea)> onRewardClick;
        float preferredHeight = 0;  // the block's height: its title and its shown rows
        float playersHeight = 0;
        // With these defaults one row and one gap take 64 together. Ten rows with gaps only
        // between them come to 10 * 60 + 9 * 4 = 636.
        float cellHeight = 60, spacing = 4;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        // The list comes as a raw pointer, which passes no ownership and can be null, while
        // startIndex tells the block where its players begin.
        void RefreshPlayer(int32_t startIndex, const PlayerList* players);
        void SetAreaTitle(EnumLabyrinthArea area);
        void OnRewardButtonClick();
        float titleHeight() const;
    };

    class LabyrinthPlayerPanel : public ui::CustomSecondPanel {
    public:
        Object m_areaParent, m_areaPrefab, m_openBtn;
        // A vector of pairs keeps the areas in the order they were added, unlike a map sorted by
        // key. It does not reject a second entry for the same area, so each area should be added
        // once.
        std::vector<std::pair<EnumLabyrinthArea, std::shared_ptr<LabyrinthAreaItem>>> areaDic;
        std::shared_ptr<engine::Toggle> m_propToggle, m_reportToggle;
        std::shared_ptr<engine::Text> m_currentStageText, m_countDownText;
        std::shared_ptr<engine::Image> m_stateImg;
        std::shared_ptr<engine::ScrollRect> scroll;  // "left/playerlist"
        bool openState = false;
        // Two separate outcomes of a tap in the list. The first fits OnPlayerChooseForProp, which
        // supplies a prop's target, and the second fits OnPlayerSneakCallback.
        std::function<void(const Player&)> onPlayerChoose, onPlayerSneak;
        std::function<void()> onPropClick, onReportClick;
        std::function<void(bool)> onPanelOpenStateChange;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        void RefreshPlayerPanel(const AreaPlayers& areaPlayers);
        void SetPlayerItemsInteractive(bool interactive);
        void RefreshSelfAttackProp();
        void RefreshStateImg();
        void RefreshCountDown(const std::string& msg);
        // The list at its top (the promotion area).
        void ScrollToTop();
        void OnPropBtnClick(bool isOn);
        void OnReportBtnClick(bool isOn);
        void OnOpenBtnClick();
        // Returns a pointer, so a missing area can come back as null; check the result before
        // using it.
        std::shared_ptr<LabyrinthAreaItem> Area(EnumLabyrinthArea area) const;
    };

    // ---- props ----
    class LabyrinthPropPanel : public ui::CustomSecondPanel {
    public:
        Object m_exitBtn, maskPanel, m_maskBg;
        std::shared_ptr<ui::ScrollView> m_scroll;
        std::unique_ptr<ui::DataSource<std::shared_ptr<net::PItem2>>> m_dataSource;
        // Created with the panel, so the list is empty but never null at the start. Refill this
        // vector in place: assigning a new one would leave any other holder of the pointer on the
        // old list.
        std::shared_ptr<std::vector<std::shared_ptr<net::PItem2>>> m_items =
            std::make_shared<std::vector<std::shared_ptr<net::PItem2>>>();
        std::shared_ptr<engine::Text> propName, propDecription;
        Object propTypeParent;
        std::shared_ptr<engine::Button> usePropBtn;
        std::shared_ptr<engine::RectTransform> m_selectTrans;
        // The selection is a data record plus the row transform above it. Both are null until
        // something is selected, and they need to change together or the marker and the shown prop
        // disagree.
        std::shared_ptr<net::PItem2> m_selectData;
        // Carries the prop id and its subtype, the two arguments that OpenUsePropPanel takes.
        std::function<void(uint16_t, items::LabyrinthPropSubType)> OnPropItemClick;
        std::function<void()> onCancelChoosePlayer;
        uint16_t clickPropId = 0;
        std::string typeName;
        std::string lockText;

        items::LabyrinthPropSubType subtype() const { return m_subtype; }
        // The field behind it is private, so outside code can change the subtype only through this
        // setter.
        void subtype(items::LabyrinthPropSubType value);
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        void RefreshProp(const PropTable* propDic);
        void RefreshLastClickItem();
        bool RecheckInteractive() const;
        void OnItemRefresh(const std::shared_ptr<engine::RectTransform>& row, const std::shared_ptr<net::PItem2>& item);
        void OnItemClick(const std::shared_ptr<engine::RectTransform>& row, const std::shared_ptr<net::PItem2>& item);
        void OnCancelChoosePlayerClick();
        void OnBackgroundClick();

    private:
        void ShowTypes(const std::string& shown);
        // Starts at a real subtype and not at a "none" value, so reading TrapProp does not prove
        // that the player picked that tab.
        items::LabyrinthPropSubType m_subtype = items::LabyrinthPropSubType::TrapProp;
    };

    class LabyrinthUsePropPanel : public ui::CustomSecondPanel {
    public:
        // Six names for indices 0 to 5, with golden at 4 and orange at 5. A quality used as an
        // index must be checked against that range.
        static constexpr const char* kQualityNames[] = {"white", "green", "blue", "purple", "golden", "orange"};
        std::shared_ptr<engine::Text> m_titleText;
        std::shared_ptr<engine::Image> m_icon;
        std::shared_ptr<engine::Button> m_confirmBtn;
        Object m_bg;
        items::LabyrinthPropSubType type = items::LabyrinthPropSubType::TrapProp;
        Player playerData;
        uint16_t propId = 0;
        std::vector<Object> m_bgObjs;
        std::function<void(items::LabyrinthPropSubType)> onCancelClick;

        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        // All three parameters hide members of the same name, so storing them needs this->.
        // OnConfirmClick takes no arguments and depends on what was stored here.
        void ShowUserPropPanel(uint16_t propId, items::LabyrinthPropSubType type, const Player& playerData);
        void OnConfirmClick();
        // The cancel callback passes the prop type along, which lets OnUserPropPanelCancel treat
        // the kinds differently.
        void OnCancelClick();
        void ShowWithParent(bool visible);
    };

    // ---- sneak, challenge, exit ----
    class LabyrinthSneakPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Text> m_tipText;
        Object m_confirmBtn;
        Player playerData;
        std::string msgFormat;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        // Has to run before a confirmation: OnConfirmBtnClick receives no player, so the target
        // must already be in playerData.
        void OpenSneakPanel(const Player& player);
        void OnConfirmBtnClick();
    };

    class LabyrinthChallengePanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<LabyrinthInfo> laInfo;
        std::shared_ptr<engine::Image> labtrinthIcon;
        std::shared_ptr<engine::Text> m_tipText;
        std::shared_ptr<engine::Button> chanllengeBtn;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void AddEvent() override;
        // Being a virtual override, it also runs when the panel is shown or hidden through a base
        // pointer.
        void SetPanelVisible(bool visible) override;
        void OnChanllengeClick();
        void LoadLabyrinthImage();
    };

    class LabyrinthExitPanel : public ui::CustomSecondPanel {
    public:
        Object m_confirmBtn;
        std::function<void()> onConfirmClick;
        void Widgets(ui::WidgetBinder& b) override;
        void AddEvent() override;
        void OnConfirmBtnClick();
    };

    // ---- reports ----
    class LabyrinthReportPanel : public ui::CustomSecondPanel {
    public:
        Object m_nonePanel;
        std::shared_ptr<ui::ScrollView> m_scroll;
        std::shared_ptr<std::vector<std::shared_ptr<net::PMazeReport>>> m_reportDatas =
            std::make_shared<std::vector<std::shared_ptr<net::PMazeReport>>>();
        std::unique_ptr<ui::DataSource<std::shared_ptr<net::PMazeReport>>> m_dataSource;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void RefreshReportPanel(const ReportList& reports);
        // Static, so it can format a report without a panel. It takes a reference, so a caller
        // holding a shared_ptr must rule out null before dereferencing it.
        static std::string GetReportDescription(const net::PMazeReport& report);
    };

    // ---- map tips, rules, area rewards ----
    class LabyrinthMapItem : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<LabyrinthInfo> info;
        std::shared_ptr<engine::Text> m_nameText;
        Object m_overObj, m_battleImage, m_lockImage;
        void Widgets(ui::WidgetBinder& b) override;
        void RefreshLabyrinth(int32_t id, int32_t currentLabyrinthId);
        void RefreshState(int32_t currentLabyrinthId);
    };

    class MapTipPanel : public ui::CustomSecondPanel {
    public:
        // The {0} is a slot for the item's number: filled with 3, the name becomes stage_item_3.
        static constexpr const char* childPrefix = "stage_item_{0}";
        std::vector<std::shared_ptr<LabyrinthMapItem>> m_labyrinthMapItems;
        std::shared_ptr<engine::Text> m_currentStageText, m_lastStageText, m_countDownText;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void RefreshMapItem();
        void RefreshCountDown(const std::string& msg);
    };

    class DropInfoPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<ui::ScrollView> m_scroll;
        // Holds the rewards by value, unlike the pointer lists of the other panels. Later changes
        // to the source rewards do not reach these copies until the list is filled again.
        std::shared_ptr<std::vector<LabyrinthInfo::LabyrinthReward>> m_rewards =
            std::make_shared<std::vector<LabyrinthInfo::LabyrinthReward>>();
        std::unique_ptr<ui::DataSource<LabyrinthInfo::LabyrinthReward>> m_dataSource;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void SetPanelVisible(bool visible) override;
    };

    class AreaRewardPanel : public ui::CustomSecondPanel {
    public:
        std::shared_ptr<engine::Text> m_titleText;
        std::shared_ptr<ui::ScrollView> m_scroll;
        std::shared_ptr<std::vector<std::shared_ptr<net::PItem2>>> m_items =
            std::make_shared<std::vector<std::shared_ptr<net::PItem2>>>();
        std::unique_ptr<ui::DataSource<std::shared_ptr<net::PItem2>>> m_dataSource;
        // Starts at DemotionArea before any area has been shown, so its value alone does not tell
        // that the panel holds that area's rewards.
        EnumLabyrinthArea shownArea = EnumLabyrinthArea::DemotionArea;
        void Widgets(ui::WidgetBinder& b) override;
        void InitComponent() override;
        void RefreshRewardPanel(EnumLabyrinthArea area);
    };

    // ---- the window's own controls ----
    std::shared_ptr<engine::Text> roleName, m_healthText, m_recoveryTip, m_stageInfoText, m_stageProgressText,
        m_curLevelTexts, m_stateCountdownText;
    std::shared_ptr<engine::Button> m_exitBtn, m_shopBtn, m_testBtn, m_chatBtn, m_helpBtn, m_showPlayerBtn,
        m_hidePlayerBtn;
    std::shared_ptr<engine::Image> m_petIcon, m_healthSlider, m_angerSlider, m_stageProgressBar, m_stateImg,
        m_stateBgImage;
    Object m_newStageObj;
    std::shared_ptr<settings::UIMovementPad> m_movementPad;
    std::shared_ptr<engine::Graphic> m_leftCR, m_rightCR, m_upCR, m_bottomCR;
    std::vector<Object> m_angerEffect;

    // The window owns its panels. A panel callback that captured a shared_ptr to the window would
    // form a cycle, and neither would ever be freed.
    std::shared_ptr<LabyrinthPlayerPanel> m_playerPanel;
    std::shared_ptr<LabyrinthPropPanel> m_propPanel;
    std::shared_ptr<LabyrinthReportPanel> m_reportPanel;
    std::shared_ptr<LabyrinthUsePropPanel> m_userPropPanel;
    std::shared_ptr<LabyrinthChallengePanel> m_challengePanel;
    std::shared_ptr<LabyrinthExitPanel> m_exitPanel;
    std::shared_ptr<LabyrinthSneakPanel> m_sneakPanel;
    std::shared_ptr<DropInfoPanel> m_dropInfoPanel;
    std::shared_ptr<MapTipPanel> m_mapTipPanel;
    std::shared_ptr<AreaRewardPanel> m_areaRewardPanel;

    std::string m_recoveryFormat;
    // Counts whole seconds. A finer duration needs an explicit duration_cast, which truncates:
    // 1999 ms becomes 1 s.
    std::chrono::seconds m_recoveryCountDown{0};
    float m_lastTime = 0;
    // Kept because a new health report can arrive within the 0.2 s of a run. Without the handle
    // the old run could not be stopped, and two tweens would write to the same bar.
    std::shared_ptr<engine::Tween> m_healthTween;  // the bar's run to the last health reported
    int32_t m_lastMoveKey = 0;
    bool m_inAlertWindow = false;
    // Starts at None, so the first real step differs from it and counts as a change.
    EnumLabyrinthTimeStep m_lastStep = EnumLabyrinthTimeStep::None;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Labyrinth>& e);
    // Static and returned by value, so the handler table is available without a window instance.
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void IniteText();
    void RefreshSelf(const net::ScMazeSelfInfo& self);
    void SetPlayerRecovery(bool enable, float health);
    void RecoveryCountDown();
    void UpdateLabyrinthStep(EnumLabyrinthTimeStep step);
    // Static, so it sees no window state and works only on the image passed in.
    static void SetLabyrinthImgAsCurrent(const std::shared_ptr<engine::Image>& img);
    void SetControlPlayerBtnVisible();
    void SetCanvasRenderAlpha(float alpha);
    // Each axis of dir is tested against kPadDeadZone by itself: a direction of (0.10, 0.80) moves
    // nothing along x but still moves along y.
    void OnMovementPadMove(engine::Vector2 dir, engine::Vector2 delta);
    void OnMovementPadStop(engine::Vector2 pos);

    void OnShopBtnClick();
    void OnChatClick();
    void OnHelpBtnClick();
    void OnShowPlayerClick();
    void OnHidePlayerClick();
    void OnTestBtnClick();
    void OnPropBtnClick();
    void OnReportBtnClick();
    void OnPlayerPanelOpenStateChange(bool open);
    void OnRewardClick(EnumLabyrinthArea area);

    void OpenUsePropPanel(uint16_t propId, items::LabyrinthPropSubType type);
    void OnPlayerChooseForProp(const Player& player);
    void OnUserPropPanelCancel(items::LabyrinthPropSubType type);
    void OnPropPanelCancle();

    void HandleClickPlayer(const std::shared_ptr<LabyrinthCreature>& lc);
    void HandleClickSceneObj();
    void OnChanllengeBtnClick();
    // Const, so asking whether a click counts changes no member of the window.
    bool IsCanClick() const;
    void OnPlayerSneakCallback(const Player& player);
    void OnExitBtnClick();
    void OnExitCallback();

    void OnUpdate(int32_t diff) override;
    // Default member values apply only at construction. When the same object is used again, the
    // last step, move key, countdown and tween keep their old values unless they are reset
    // explicitly.
    void PoolReset() override;

    // The labyrinth's text table, or the common UI table, by row.
    static std::string Text(int32_t row, int32_t table = 215);
    static std::string AreaName(EnumLabyrinthArea area);

    // The return action closes the rules panel and never the window.
    void OnReturn() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

}  // namespace labyrinth
