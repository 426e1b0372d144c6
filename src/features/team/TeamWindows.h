#pragma once
// The team stages' windows and panels. The selection window shows the normal team stages (all rows, locked ones
// grey) and the event stages the server reported as icons; a click opens the room entry window, whose confirm
// panel creates or joins a room and whose matching panel counts the wait down. A formed room shows in the room
// window: its panel shows the stage, the members and their ready state, pages the stages for the captain, and
// hosts the invite panel and the entry purchase panel.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chase/ChaseTask.h"
#include "features/team/Module_AwakeMatch.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace net {
struct PPlayerInfo;
struct PItem;
}  // namespace net
namespace combat {
class Creature;
}
namespace chase {
class ChaseStarPanel;
class ChaseTaskItem;
}  // namespace chase

namespace team {

using Object = std::shared_ptr<engine::GameObject>;

// One stage icon of the selection window.
class AwakeTaskItem {
public:
#define TaskState_LIST(X) X(NoTouch, 0) X(CanChallenge, 1) X(Pass, 2) X(ActiveChallenge, 3) X(ActiveNoTouch, 4)
    CORE_ENUM(TaskState, int32_t, TaskState_LIST)

    std::function<void(const chase::ChaseTaskPtr&)> OnClick;
    chase::ChaseTaskPtr Data;
    std::shared_ptr<chase::TaskInfo> taskInfo;
    Object gameObject;
    std::shared_ptr<engine::Button> itemButton;
    Object Flag;
    std::map<TaskState, Object> stateMap;
    TaskState state = TaskState::NoTouch;

    explicit AwakeTaskItem(Object go) : gameObject(std::move(go)) {}
    void RefreshTaskItem(bool isActiveTask, const chase::ChaseTaskPtr& chaseTask,
                         std::function<void(const chase::ChaseTaskPtr&)> onItemClick);
    void RefreshTaskItem(const std::shared_ptr<chase::TaskInfo>& info);
    void SetName(const chase::TaskInfo& row);
    void SetState(TaskState s);
    void RefreshFlag();

private:
    void InitComponent();
    bool m_inited = false;
};

class Window_Awaketeam : public ui::Window {
public:
    static constexpr const char* kName = "window_awaketeam";

    std::shared_ptr<engine::Transform> normalPosition, specialPosition, templete, specialTemplete;
    std::vector<std::shared_ptr<engine::Transform>> frames, specialFrames;
    std::vector<std::pair<std::shared_ptr<chase::TaskInfo>, std::shared_ptr<AwakeTaskItem>>> stageItemList;
    chase::ChaseTaskPtr currentTask;

    void Widgets(ui::WidgetBinder& b) override {
        b(normalPosition, "init_panel/content/normalPosition");
        b(specialPosition, "init_panel/content/specialPosition");
        b(templete, "init_panel/content/normalPosition/awakeNoramlIcon_Img");
        b(specialTemplete, "init_panel/content/specialPosition/awakeSpecialIcon_Img");
    }

    void SetCurrentTask(const chase::ChaseTaskPtr& task);
    void OnItemClick(const chase::ChaseTaskPtr& task);
    void _ME(core::ModuleEventOf<Module_AwakeMatch>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;
    void OnReturn() override;

private:
    void CreateNormalTask();
    void CreateSpecialTask();
    void RemoveIcons();
};

// ---- the room entry window's panels ----

class AwakeWindow_TaskComfirm : public ui::SubWindowBase {
public:
    chase::ChaseTaskPtr task;
    // The task's detail view (name, description, picture, stars, rewards, fatigue) on the panel's root.
    std::shared_ptr<chase::ChaseTaskItem> chaseItem;
    Object btnParent;
    std::shared_ptr<engine::Button> createRoom, joinRoom, close;
    std::shared_ptr<engine::Text> taskName;

    void Widgets(ui::WidgetBinder& b) override {
        b(btnParent, "task_confirm_panel/kuang/normal_Btn/awake");
        b(createRoom, "task_confirm_panel/kuang/normal_Btn/awake/create_Btn");
        b(joinRoom, "task_confirm_panel/kuang/normal_Btn/awake/join_Btn");
        b(close, "task_confirm_panel/close_button");
        b(taskName, "task_confirm_panel/kuang/name_Txt");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    bool OnReturn() override { return UnInitialize(true); }
    void RefreshTask(const chase::ChaseTaskPtr& t);
};

class AwakeWindow_Match : public ui::SubWindowBase {
public:
    float overTime = 0;
    int32_t countTime = 0;
    std::shared_ptr<engine::Text> countDownText;
    std::shared_ptr<engine::Button> cancel;

    void Widgets(ui::WidgetBinder& b) override {
        b(countDownText, "waiting_panel/ditu/dountdown_Txt");
        b(cancel, "waiting_panel/back");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    // The count runs every frame of the panel's life, initialised or not.
    void OnRootUpdate(float diff) override;
    void PoolReset() override;
};

class AwakeWindow_BuyTimes : public ui::SubWindowBase {
public:
    std::shared_ptr<engine::Button> confirmButton, cancelButton, closeButton;
    std::shared_ptr<engine::Text> remainText, costText;
    std::shared_ptr<engine::Image> costIcon;
    int32_t price = 0;  // shown last (the purchase's analytics price)

    void Widgets(ui::WidgetBinder& b) override {
        b(confirmButton, "tip/detail/confirm_btn");
        b(cancelButton, "tip/detail/cancel_btn");
        b(closeButton, "tip/detail/close");
        b(remainText, "tip/detail/remain");
        b(costText, "tip/detail/cost/icon/now");
        b(costIcon, "tip/detail/cost/icon");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void _ME(core::ModuleEventOf<Module_AwakeMatch>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;
};

// ---- the room window's panels ----

class AwakeWindow_Invite : public ui::SubWindowBase {
public:
    static constexpr std::size_t kMaxChecks = 5;

    // The checked players, in the order they were checked.
    std::vector<std::shared_ptr<net::PPlayerInfo>> Check;
    // The candidates of this opening, in list order, with their rows.
    std::vector<std::shared_ptr<net::PPlayerInfo>> candidates;
    std::vector<Object> rows;
    std::shared_ptr<engine::Transform> list, rowTemplate;
    std::shared_ptr<engine::Button> inviteButton, closeButton;

    void Widgets(ui::WidgetBinder& b) override {
        b(list, "invite_panel/person_frame/scrollView");
        b(rowTemplate, "invite_panel/person_frame/scrollView/row");
        b(inviteButton, "invite_panel/person_frame/invite_btn");
        b(closeButton, "invite_panel/person_frame/bg/close_btn");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    bool OnReturn() override { return UnInitialize(true); }
    // The toggle rule: off removes the player; on adds it while fewer than five are checked (else the toast).
    // True when the player is checked afterwards.
    bool Toggle(const std::shared_ptr<net::PPlayerInfo>& player, bool on);
    // A row's click: flips the row's check mark by the same rule.
    void RowClick(std::size_t index);
    void Invite();
    void PoolReset() override;

private:
    bool Checked(uint64_t roleId) const;
    void DropRows();
};

class AwakeWindow_Team : public ui::SubWindowBase {
public:
    std::vector<chase::ChaseTaskPtr> taskList;
    std::vector<Object> stars;
    std::shared_ptr<engine::Button> leftButton, rightButton, stageButton, inviteButton, resetButton, startButton,
        readyButton, cancelButton, kickButton, chatButton;
    std::shared_ptr<engine::Toggle> openToggle;
    std::shared_ptr<engine::Text> stageName, captainLevel, captainName, memberName, memberLevel, remainCount,
        costCardText, startText, startCost, readyCost, memberRequire, noRewardHint;
    Object captainFrame, memberFrame, readyMark, remainPanel, costPanel, chatNew, invitePanelRoot, tipRoot,
        rewardParent, starRewardPanel;
    engine::Color notEnoughColor;
    std::shared_ptr<AwakeWindow_Invite> inviteWindow;
    std::shared_ptr<AwakeWindow_BuyTimes> confirmWindow;
    // The reward cells under the reward parent, and the star panel when the template has one.
    std::vector<Object> m_chaseRewardItems;
    std::shared_ptr<chase::ChaseStarPanel> starPanel;
    // The team-mate's character and pet in the home scene.
    std::shared_ptr<combat::Creature> teamPlayer, teamPlayerPet;

    void Widgets(ui::WidgetBinder& b) override;
    int32_t Index() const { return m_index; }
    void Index(int32_t value);
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    bool OnReturn() override;

    void RefreshMember();
    void RefreshButtonState();
    void RefreshTimes();
    void RefreshTaskDesc();
    void AssertIndex();
    // Where member i stands beside the home scene's player: the class's display row, else in a line.
    static ui::ShowCreatureInfo::SizeAndPos GetTransform(const net::PMatchProcessInfo& info, int32_t i);

    // The team-mate's character at member i's place, once its assets are ready (and its pet, when it has one).
    void CreatTeamCreature(const net::PMatchProcessInfo& info, int32_t i);
    void CreatTeamPet(const net::PItem& item, const engine::Vector3& at);
    void DestroyTeamCreatures();

    void OnStart();
    void OnPage(int32_t step);
    void OnStagePicture();
    void OnInvite();

    void _ME(core::ModuleEventOf<Module_AwakeMatch>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void OnDestroy() override;
    void PoolReset() override;

protected:
    void InitComponent() override;
    void MultiLanguage() override;

private:
    int32_t PositionOf(int32_t stageId) const;
    void Wire(bool on);
    int32_t m_index = -1;
    uint32_t m_mateVersion = 0;  // a character whose assets come after a newer member list is not made
};

// ---- the host windows ----

// The room entry window: the confirm view of a chosen stage, or the matching wait.
class Window_CreateRoom : public ui::Window {
public:
    static constexpr const char* kName = "window_createRoom";
    Object taskConfirmPanel, matchPanel;
    std::shared_ptr<AwakeWindow_TaskComfirm> taskConfirmWindow;
    std::shared_ptr<AwakeWindow_Match> matchWindow;
    chase::ChaseTaskPtr currentClick;

    void Widgets(ui::WidgetBinder& b) override {
        b(taskConfirmPanel, "task_confirm_panel");
        b(matchPanel, "waiting_panel");
    }
    void _ME(core::ModuleEventOf<Module_AwakeMatch>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;
};

// The formed room.
class Window_TeamMatch : public ui::Window {
public:
    static constexpr const char* kName = "window_teamMatch";
    // While the captain picks another stage in the selection window.
    static inline bool IsChooseStage = false;
    Object teamPanel;
    std::shared_ptr<AwakeWindow_Team> teamWindow;

    void Widgets(ui::WidgetBinder& b) override { b(teamPanel, "team_panel"); }
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnReturn() override;
    void OnClose() override;
};

void RegisterTeamWindows();
void ResetTeamWindows();

}  // namespace team
