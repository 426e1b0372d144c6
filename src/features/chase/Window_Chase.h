#pragma once
// The stage campaign's full-screen window: an entry screen with one button per campaign part, and the task screen
// of one kind at one level (the mode titles, the level select box, the task pages of six, or the emergency panel),
// the event-stage list with its drop preview and tries, and the level's star chests. Every selection goes through
// the campaign module, whose "EventRefreshChaseTask" redraws the window; other windows steer it through the
// module's hand-over state. The team-stage parts go to the team stage rooms by hook and by window name.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/ModuleEvent.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/tween/TweenKinds.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace chase {

class EmergencyItem;

class Window_Chase : public ui::Window {
public:
    static constexpr const char* kName = "window_chase";
    static constexpr int32_t CHASE_DIFFICULT_BTN_ID = 102;
    static constexpr int32_t CHASE_NIGHT_BTN_ID = 115;
    static constexpr int32_t kPetTrainText = 235, kAwakeStage = 243, kEmergencyNames = 296;
    static constexpr int32_t kStartMatchErrors = 9805, kMatchErrors = 9806;
    static constexpr const char* kAssistWindow = "window_assist";
    static constexpr const char* kAwakeTeamWindow = "window_awaketeam";
    static constexpr const char* kTeamMatchWindow = "window_teamMatch";
    static constexpr const char* kTeamRoomWindow = "window_createRoom";
    static constexpr const char* kPetTrainWindow = "window_train";
    static constexpr const char* kApplyFriendWindow = "window_applyFriend";
    static constexpr const char* kTeamModule = "module_awakeMatch";

    // What the window asks of modules it does not link to.
    struct Services {
        // Module_AwakeMatch: the members of the team room held (none: no room).
        static core::Hook<std::optional<int32_t>()> roomMembers;
        // Window_TeamMatch::IsChooseStage: the room's captain is choosing its stage here.
        static core::Hook<bool()> isChooseStage;
        // Module_AwakeMatch::Request_SwitchStage: false when the task is already the room's stage.
        static core::Hook<bool(int32_t taskId)> switchStage;
        // Module_AwakeMatch::Request_EnterRoom: quick match (true) or a new room (false) for a task.
        static core::Hook<void(bool noCreat, const ChaseTaskPtr& task)> enterRoom;
        // Module_Friend::IsFriend.
        static core::Hook<bool(uint64_t roleId)> isFriend;
        // Module_Pet::AnyTaskFinish: a pet training task is finished.
        static core::Hook<bool()> petTaskFinished;
    };

    // One mode title: its button, the alpha telling whether it is shown, and the tweens that open the list.
    struct Title {
        std::shared_ptr<engine::Button> button;
        std::shared_ptr<engine::CanvasGroup> group;
        std::shared_ptr<ui::TweenAlpha> alpha;
        std::shared_ptr<ui::TweenPosition> position;
        std::shared_ptr<engine::Image> image;
        std::shared_ptr<engine::Text> text;
        bool Open() const { return group && group->alpha() == 1.0f; }
        void Play(bool forward) const {
            if (!alpha || !position) return;
            alpha->Play(forward);
            position->Play(forward);
        }
        void Grey(bool grey) const;
    };

    class SpecialTaskPanel {
    public:
        std::shared_ptr<engine::GameObject> trans, task_trans, mapIcon;
        std::shared_ptr<engine::Text> taskName;
        std::vector<std::shared_ptr<engine::Image>> stars;
        explicit SpecialTaskPanel(const std::shared_ptr<engine::GameObject>& root);
        void ResfreshSpecial(const ChaseTaskPtr& task);
        void Hide();
        bool shown() const { return task_trans && task_trans->activeSelf(); }
    };

    // ---- widgets ----
    using Object = std::shared_ptr<engine::GameObject>;
    using ButtonPtr = std::shared_ptr<engine::Button>;
    Object enterPanel, middle_left, missionMark, tittlePanel, mainTittles, shadow, emergencyTittle, activeTittle;
    ButtonPtr emergencyBtn, easyBtn, activeBtn, awakenBtn, petTrainBtn;
    std::shared_ptr<ui::ScrollView> selectView, pageView, activeView, starView;
    Object selectBox, tasksPanel, normal_bg, active_bg, normalArrows, diffArrows, emergencyPanel, emergencyRoot;
    std::shared_ptr<engine::Text> selectBoxText;
    std::shared_ptr<engine::Image> normal_img_bg;
    ButtonPtr normalUp, normalDown, diffUp, diffDown;
    Object middle_centre, payChallengeCount, specialRoot;
    std::array<Title, 3> titles;  // Easy, Difficult, Nightmare
    // The event list and the star chests.
    Object selectActivePanel, active_preview, rewardsParent, rewardItem;
    ButtonPtr leftBtn, rigBtn;
    std::shared_ptr<engine::Text> challengeCount;
    ButtonPtr starRewardEnter;
    Object normalStar, diffStar, canGetReward, starRewardPanel;
    std::shared_ptr<engine::Text> currentLvStarNumber, starRewardLevelTittle, currentStarCount;

    // ---- state ----
    TaskType initType = TaskType::Count;
    ChaseTaskPtr currentTask;
    bool isShowBtn = false;
    std::unique_ptr<SpecialTaskPanel> specialpanel;
    std::shared_ptr<EmergencyItem> emergency;
    std::unique_ptr<ui::DataSource<int32_t>> dataSelect;
    std::unique_ptr<ui::DataSource<std::shared_ptr<Chase_PageItem>>> dataPage;
    std::unique_ptr<ui::DataSource<std::shared_ptr<ActiveTaskInfo>>> activeData;
    std::unique_ptr<ui::DataSource<std::shared_ptr<ChaseLevelStarInfo>>> starData;
    // The last guide kind told (for the tests and the guide).
    int32_t lastGuideKind = -2;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Chase>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Chase, Module_Chase)}; }

    bool SwitchToSubWindow(TaskType type);
    void OnItemClick(const ChaseTaskPtr& task);
    void DefaultState();
    void OnToEasyMode();
    void OnToEmergencyMode();
    void OnClickEasyBtn();
    void OnClickDifficultBtn();
    void OnClickNightmareBtn();
    void OnClickSelectBox(const std::shared_ptr<engine::RectTransform>& node, int32_t level);
    void SetUpAndDownImageState();
    bool DifficultUnlocked() const;
    bool NightmareUnlocked() const;
    bool enterShown() const { return enterPanel && enterPanel->activeSelf(); }

    // The event list and the star chests.
    void OnClickAtciveBtn();
    void CreateActiveContains();
    void RefreshActive();
    void OnProgressChanged(float progress);
    void OnGoToDirction(bool isLeft);
    void SetActiveState(int32_t level);
    void RefreshActiveSaturation();
    void SetStarEnterState(TaskType kind);
    void SetRewardMark(const std::vector<std::shared_ptr<ChaseLevelStarInfo>>& rows);
    void OnOpenStarRewardPanel();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnReturn() override;
    void OnClose() override;
    void PoolReset() override;

private:
    void AnyPanelState();
    void ClickGoToBtnState(TaskType t, int32_t level);
    void ToDifferentModel(TaskType t);
    void RefreshScollPage(const PageList& pages);
    void InitLevelCheckBox(TaskType t);
    void OnSetSelectBox(const std::shared_ptr<engine::RectTransform>& node, int32_t level);
    void OnSetPageItem(const std::shared_ptr<engine::RectTransform>& node, const std::shared_ptr<Chase_PageItem>& page);
    void SetSelectText(TaskType t, int32_t level);
    void PutMarker(const std::shared_ptr<engine::RectTransform>& node, TaskType t, int32_t level);
    void OnRefreshChaseTask(TaskType t, int32_t level, const std::any& third);
    void OnTeamEvent(const core::ModuleEvent& e);
    void GuideKind(int32_t kind);
    void OnSetActiveItems(const std::shared_ptr<engine::RectTransform>& node,
                          const std::shared_ptr<ActiveTaskInfo>& row);
    void OnClickActiveItem(const std::shared_ptr<engine::RectTransform>& node,
                           const std::shared_ptr<ActiveTaskInfo>& row);
    void OnSetStarRewardInfo(const std::shared_ptr<engine::RectTransform>& node,
                             const std::shared_ptr<ChaseLevelStarInfo>& row);
    std::shared_ptr<Window_Chase> self() { return std::static_pointer_cast<Window_Chase>(shared_from_this()); }
};

}  // namespace chase
