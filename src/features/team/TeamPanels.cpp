// The room entry window with its confirm and matching panels, the room window, and the entry purchase panel.
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/records/PropItemInfo.h"
#include "features/login/Module_TalkingData.h"
#include "features/player/Module_Player.h"
#include "features/team/TeamWindows.h"
#include "engine/time/Clock.h"
#include "net/messages/Group25_Awake.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "ui/window/Window_Alert.h"
#include "util/TextLookup.h"
#include "ui/Parts.h"

namespace team {

namespace {

using util::TextLookupFunctions;
using M = Module_AwakeMatch;

// The receiver is the key for removal: Unlisten with the same pointer takes off what was added
// here, which is why the panels pass `this`. A button the layout lacks is null and is skipped.
void OnClick(const std::shared_ptr<engine::Button>& b, std::function<void()> click, const void* receiver) {
    if (b) b->onClick.AddListener(std::move(click), receiver, "OnClick");
}
void Unlisten(const std::shared_ptr<engine::Button>& b, const void* receiver) {
    if (b) b->onClick.RemoveListeners(receiver);
}
using ui::SetText;
// A fixed label from the awakening texts, only when the table exists.
void Label(const Object& root, std::string_view path, int32_t index) {
    if (!root) return;
    const auto go = root->Find(path);
    const auto text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    // When the root, the path, the text component or the table entry is missing, the text keeps
    // what the layout gave it.
    if (const auto s = TextLookupFunctions::TryGetEntry(M::kAwakeText, index)) text->SetText(*s);
}
template <class T>
std::shared_ptr<T> Sub(const std::shared_ptr<ui::Window>& w, const Object& part) {
    // A part missing from the layout gives a null sub-window, so the windows below check theirs
    // before each use.
    return part ? ui::SubWindowBase::CreateSubWindow<T>(w, part) : nullptr;
}

}  // namespace

// ---- confirm panel ----

bool AwakeWindow_TaskComfirm::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    chaseItem = Root ? Root->GetOrAddComponent<chase::ChaseTaskItem>() : nullptr;
    // Join and create are wired only on a first initialisation. Their lambdas read `task` through
    // `this` at the click, so a later RefreshTask changes what they enter without wiring them
    // again.
    if (first) {
        // Join and create send the same request; true asks to enter without creating a room, false
        // to create one.
        OnClick(
            joinRoom,
            [this] {
                if (auto m = M::instance()) m->Request_EnterRoom(true, task);
            },
            this);
        OnClick(
            createRoom,
            [this] {
                if (auto m = M::instance()) m->Request_EnterRoom(false, task);
            },
            this);
    }
    // The pointer form of any_cast gives null on another type instead of throwing. The argument
    // must hold exactly a ChaseTaskPtr; with none, or with another type, the panel is refreshed
    // without a task and its name is blank.
    const auto* t = p.empty() ? nullptr : std::any_cast<chase::ChaseTaskPtr>(&p[0]);
    RefreshTask(t ? *t : nullptr);
    return first;
}

void AwakeWindow_TaskComfirm::RefreshTask(const chase::ChaseTaskPtr& t) {
    task = t;
    SetText(taskName, task && task->taskConfigInfo ? task->taskConfigInfo->name() : std::string());
    // The detail view hides the button group and takes the close button's listeners as its own: the group is
    // shown again and the close is wired after it, once.
    if (chaseItem && task) chaseItem->RefreshDetailPanel(task, nullptr);
    if (btnParent) btnParent->SetActive(true);
    Unlisten(close, this);
    // A refresh on a panel that is not initialised stops here and leaves the close button without
    // this panel's listener.
    if (!isInit) return;
    OnClick(
        close,
        [this] {
            if (auto w = WindowCache()) w->Hide();
            UnInitialize(true);
        },
        this);
}

bool AwakeWindow_TaskComfirm::UnInitialize(bool hide) {
    // Initialize adds the listeners again on its next first run, so they must go here or one click
    // would send its request twice.
    for (const auto& b : {createRoom, joinRoom, close}) Unlisten(b, this);
    return SubWindowBase::UnInitialize(hide);
}

// ---- matching panel ----

bool AwakeWindow_Match::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    // Zero stands for no end time: OnRootUpdate then finds the time already past and leaves the
    // text alone.
    overTime = 0;
    if (!p.empty()) {
        // The value is a moment on the realtimeSinceStartup clock, not a duration. Float and
        // double are both read; another type leaves 0.
        if (const auto* f = std::any_cast<float>(&p[0])) overTime = *f;
        else if (const auto* d = std::any_cast<double>(&p[0])) overTime = static_cast<float>(*d);
    }
    // Before the end time the rounded-up remainder is at least 1, so starting from 0 makes the
    // first update write the text.
    countTime = 0;
    if (first)
        OnClick(
            cancel,
            [] {
                if (auto m = M::instance()) m->Request_CancelMatch();
            },
            this);
    return first;
}

bool AwakeWindow_Match::UnInitialize(bool hide) {
    Unlisten(cancel, this);
    countTime = 0;
    return SubWindowBase::UnInitialize(hide);
}

void AwakeWindow_Match::OnRootUpdate(float diff) {
    SubWindowBase::OnRootUpdate(diff);
    const float now = engine::Time::realtimeSinceStartup();
    // After the end time the text keeps its last value (1, unless a frame fell on the end time itself): the wait
    // is over, the answer is the server's.
    if (overTime < now) return;
    // Rounded up, and written only when the whole second changes. With overTime 40 and now 29.5
    // the rest is 10.5 and the text shows 11; it stays 11 until now reaches 30, where it becomes
    // 10. The comparison below spares a text lookup on the frames between.
    const auto n = static_cast<int32_t>(std::ceil(overTime - now));
    if (n == countTime) return;
    countTime = n;
    SetText(countDownText, TextLookupFunctions::GetString(M::kAwakeText, 15, n));
}

void AwakeWindow_Match::PoolReset() {
    overTime = 0;
    countTime = 0;
    SubWindowBase::PoolReset();
}

// ---- entry purchase panel ----

std::vector<ui::ModuleHandlerInfo> AwakeWindow_BuyTimes::ModuleHandlers() {
    return {UI_ME(AwakeWindow_BuyTimes, Module_AwakeMatch)};
}

bool AwakeWindow_BuyTimes::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    // The buttons are wired once per initialisation, while the figures below are worked out on
    // each call, as the purchases made so far may have changed.
    if (first) {
        OnClick(
            confirmButton,
            [] {
                if (auto m = M::instance()) m->RequestBuyEnterTime();
            },
            this);
        OnClick(
            cancelButton, [this] { UnInitialize(true); }, this);
        OnClick(
            closeButton, [this] { UnInitialize(true); }, this);
    }
    const auto m = M::instance();
    const auto task = m ? m->CurrentTask() : nullptr;
    // Without a task or its config row the buttons still work, but the texts and the price keep
    // their former values.
    if (!task || !task->taskConfigInfo) return first;
    int32_t left = 0, bought = 0;
    const std::vector<items::ItemPair>* prices = nullptr;
    // A task without data counts as never reset.
    const int32_t resets = task->taskData ? task->taskData->resetTimes : 0;
    // Two counters exist. Nightmare tasks and the active task count resets on the task itself,
    // with the limit and prices from its config row; the other tasks share the counter, limit and
    // prices kept in the module. With dayRemainCount 3 and one reset, 2 purchases are left and 1
    // is bought.
    if (task->taskType() == chase::TaskType::Nightmare || m->CurrentTaskIsActive()) {
        left = task->taskConfigInfo->dayRemainCount - resets;
        bought = resets;
        prices = &task->taskConfigInfo->costItem;
    } else {
        left = m->maxbuyTimes - m->buyTimes;
        bought = m->buyTimes;
        prices = &m->costItem;
    }
    price = 0;
    // The empty check must come before the clamp, whose upper bound would otherwise be -1, below
    // its lower bound.
    if (prices && !prices->empty()) {
        // The purchases already made pick the price, and the last entry repeats once the list runs
        // out. With three entries, 0 bought takes the first, 2 the third, and 5 is clamped to the
        // third as well.
        const auto& pair = (*prices)[static_cast<std::size_t>(std::clamp<int32_t>(bought, 0, prices->size() - 1))];
        price = pair.count;
        if (const auto row = boot::ConfigManager::Get<items::PropItemInfo>(pair.itemId); row && costIcon)
            ui::AtlasHelper::SetItemIcon(costIcon, row);
    }
    // Reported with the purchase's answer.
    if (auto analytics = login::Module_TalkingData::instance()) analytics->buyAwakeCost = price;
    const auto player = player::Module_Player::instance();
    // Without a player module the panel counts 0 gems.
    const uint32_t gems = player ? player->gemCount() : 0;
    SetText(remainText, TextLookupFunctions::GetString(M::kAwakeText, 43, left));
    SetText(costText, TextLookupFunctions::GetString(M::kAwakeText, 44, price, gems));
    // A negative price counts as affordable. The gem count is unsigned, so it is widened to a
    // signed 64-bit value before the comparison: 50 gems against a price of 60 gives false, 60
    // against 60 gives true.
    if (costText)
        costText->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough,
                                                    price < 0 || static_cast<int64_t>(gems) >= price));
    return first;
}

bool AwakeWindow_BuyTimes::UnInitialize(bool hide) {
    for (const auto& b : {confirmButton, cancelButton, closeButton}) Unlisten(b, this);
    return SubWindowBase::UnInitialize(hide);
}

void AwakeWindow_BuyTimes::_ME(core::ModuleEventOf<Module_AwakeMatch>& e) {
    // The room panel handles the same event and refreshes its remaining count; this handler only
    // closes the panel or reports the error.
    if (e.moduleEvent != M::Response_BuyEnterTime) return;
    const auto* reply = dynamic_cast<const net::ScTeamPveBuyEnterTime*>(e.msg.get());
    if (!reply) return;
    // A refused purchase leaves the panel open, and the result code picks the message from the
    // error table.
    if (reply->result == 0) UnInitialize(true);
    else global::Module_Global::ShowMessage(M::kBuyErrors, reply->result);
}

void AwakeWindow_BuyTimes::PoolReset() {
    price = 0;
    SubWindowBase::PoolReset();
}

// ---- room entry window ----

std::vector<ui::ModuleHandlerInfo> Window_CreateRoom::ModuleHandlers() {
    return {UI_ME(Window_CreateRoom, Module_AwakeMatch)};
}

void Window_CreateRoom::OnOpen() {
    isFullScreen = false;
    const auto self = std::static_pointer_cast<ui::Window>(shared_from_this());
    // Both panels belong to this one window. OnBecameVisible and the match events put one down
    // before they bring up the other.
    taskConfirmWindow = Sub<AwakeWindow_TaskComfirm>(self, taskConfirmPanel);
    matchWindow = Sub<AwakeWindow_Match>(self, matchPanel);
    const auto root = gameObject();
    Label(root, "task_confirm_panel/kuang/bg/missioninfo", 30);
    Label(root, "task_confirm_panel/kuang/starDesc/tittle/Text", 31);
    Label(root, "task_confirm_panel/kuang/Text", 32);
    Label(root, "task_confirm_panel/kuang/awake/join_Btn/join_Txt", 33);
    Label(root, "task_confirm_panel/kuang/awake/create_Btn/create_Txt", 34);
    Label(root, "waiting_panel/back/Text", 35);
    Label(root, "waiting_panel/ditu/wating_Txt", 36);
}

void Window_CreateRoom::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    // The number of arguments chooses the panel: one is the task for the confirm panel, two bring
    // up the matching panel with the second as its end time. Another count leaves both panels as
    // they are.
    if (args.size() == 1) {
        const auto* t = std::any_cast<chase::ChaseTaskPtr>(&args[0]);
        // Kept after the confirm panel is gone, because a match that ends with result 3 offers to
        // create a room for this same task.
        currentClick = t ? *t : nullptr;
        if (matchWindow) matchWindow->UnInitialize(true);
        if (taskConfirmWindow) {
            // Putting the panel down first makes the Initialize that follows a first one, so its
            // buttons are wired again.
            taskConfirmWindow->UnInitialize(true);
            taskConfirmWindow->Initialize({currentClick});
        }
    } else if (args.size() == 2) {
        if (taskConfirmWindow) taskConfirmWindow->UnInitialize(true);
        if (matchWindow) {
            matchWindow->UnInitialize(true);
            matchWindow->Initialize({args[1]});
        }
    }
}

void Window_CreateRoom::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    if (taskConfirmWindow) taskConfirmWindow->UnInitialize(true);
    if (matchWindow) matchWindow->UnInitialize(true);
}

void Window_CreateRoom::OnClose() {
    // The two pointers have different types, so each is cast to the common base to share one list.
    // They are destroyed before the references are dropped.
    for (auto* sub :
         {static_cast<ui::SubWindowBase*>(taskConfirmWindow.get()), static_cast<ui::SubWindowBase*>(matchWindow.get())})
        if (sub) sub->Destroy();
    taskConfirmWindow = nullptr;
    matchWindow = nullptr;
    ui::Window::OnClose();
}

void Window_CreateRoom::_ME(core::ModuleEventOf<Module_AwakeMatch>& e) {
    // Module events reach this window while it is hidden too; they are ignored then.
    if (!actived()) return;
    if (e.moduleEvent == M::Notice_MatchSuccess) {
        const auto* reply = dynamic_cast<const net::ScTeamPveMatchSuccess*>(e.msg.get());
        if (!reply) return;
        // The window hides on each outcome, and only then comes the room window, the offer to
        // create a room or the error message.
        Hide();
        if (reply->result == 0) {
            ui::Window::ShowAsync(Window_TeamMatch::kName);
        } else if (reply->result == 3) {
            // Copied into the alert's callback, because the answer comes after this window is
            // hidden and PoolReset clears currentClick.
            const auto task = currentClick;
            ui::Window_Alert::ShowAlertDefalut(
                TextLookupFunctions::GetString(M::kAwakeText, 10),
                [task] {
                    if (auto m = M::instance()) m->Request_EnterRoom(false, task);
                },
                [] {});
        } else {
            global::Module_Global::ShowMessage(9806, reply->result);
        }
    } else if (e.moduleEvent == M::Response_StartMatch) {
        const auto* reply = dynamic_cast<const net::ScTeamPveStartMatch*>(e.msg.get());
        if (!reply) return;
        if (reply->result != 0) {
            global::Module_Global::ShowMessage(9805, reply->result);
            return;
        }
        if (taskConfirmWindow) taskConfirmWindow->UnInitialize(true);
        if (matchWindow) {
            matchWindow->UnInitialize(true);
            // The reply carries a duration, while the matching panel wants a moment on the
            // real-time clock: a countDown of 30 received at 100.5 gives 130.5.
            matchWindow->Initialize({static_cast<float>(reply->countDown) + engine::Time::realtimeSinceStartup()});
        }
    } else if (e.moduleEvent == M::Response_CancelMatch) {
        const auto* reply = dynamic_cast<const net::ScTeamPveCancelMatch*>(e.msg.get());
        // The window hides whatever the reply says; a message follows only when there is a reply
        // with an error.
        Hide();
        if (reply && reply->result != 0) global::Module_Global::ShowMessage(9804, reply->result);
    }
}

void Window_CreateRoom::PoolReset() {
    taskConfirmWindow = nullptr;
    matchWindow = nullptr;
    currentClick = nullptr;
    ui::Window::PoolReset();
}

// ---- room window ----

void Window_TeamMatch::OnOpen() {
    const auto root = gameObject();
    const std::pair<const char*, int32_t> labels[] = {
        {"init_panel/difficultyBox/txt", 19},
        {"team_panel/starReward_Panel/starReward_Txt", 20},
        {"team_panel/starReward_Panel/starReward02_Txt", 21},
        {"team_panel/remainchallengeCount/remainTime_Txt", 22},
        {"team_panel/preaward_Panel/preaward_Txt", 23},
        {"team_panel/captainFrame_Img/captainFrameTitle_Img/captainFrameTitle_Txt", 24},
        {"team_panel/memberFrame_Img/ready_Img/ready_Txt", 25},
        {"team_panel/invite_Panel/inviteMember_Txt", 26},
        {"team_panel/ready_Btn/start_text", 27},
        {"team_panel/cancel_Btn/start_text", 28},
        {"team_panel/open_Toggle/opencheck_Txt", 29},
        {"invite_panel/person_frame/titleBg/title_Txt", 37},
        {"invite_panel/person_frame/invite_btn/Image", 38},
        {"tip/detail/content", 39},
        {"tip/detail/equipinfo", 40},
        {"tip/detail/cancel_btn/Text", 41},
        {"tip/detail/confirm_btn/Text", 42}};
    for (const auto& [path, index] : labels) Label(root, path, index);
    teamWindow = Sub<AwakeWindow_Team>(std::static_pointer_cast<ui::Window>(shared_from_this()), teamPanel);
}

void Window_TeamMatch::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    // Runs each time the window is shown; on a panel that is still initialised it only hides the
    // other home characters again.
    if (teamWindow) teamWindow->Initialize();
    const auto m = M::instance();
    const auto guide = guide::Module_Guide::instance();
    // The question goes to the captain alone. While a guide is running the flag stays set, so the
    // question waits for a later showing.
    if (!m || !m->MasterIsCaptain() || !m->IsNeedBroad || (guide && guide->inGuideProcess())) return;
    // Cleared before the alert opens, so showing the window again does not ask a second time.
    m->IsNeedBroad = false;
    // Both answers send a request. The first argument is the open state, the same one the room
    // panel's toggle passes.
    ui::Window_Alert::ShowAlertDefalut(
        TextLookupFunctions::GetString(9814, 0),
        [] {
            if (auto a = M::instance()) a->Request_OpenRoom(true, true);
        },
        [] {
            if (auto a = M::instance()) a->Request_OpenRoom(false, false);
        });
}

void Window_TeamMatch::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    const auto m = M::instance();
    // Hiding forward means leaving the room, except while the captain is choosing a stage:
    // AwakeWindow_Team::OnStagePicture sets IsChooseStage before it hides the window, and the room
    // is kept.
    if (!forward || IsChooseStage || !m || m->StageId() == 0) return;
    m->Request_ExitRoom(M::PlayerId());
    m->ClearMatchInfo();
}

void Window_TeamMatch::OnReturn() {
    // The room panel has the first say: it closes its invite panel or asks to leave the room. In
    // the second case the window stays until the exit reply hides it.
    if (teamWindow && teamWindow->OnReturn()) return;
    ui::Window::OnReturn();
}

void Window_TeamMatch::OnClose() {
    ui::Window::OnClose();
    if (teamWindow) teamWindow->Destroy();
    teamWindow = nullptr;
}

void Window_TeamMatch::PoolReset() {
    teamWindow = nullptr;
    ui::Window::PoolReset();
}

// ---- registration ----

void RegisterTeamWindows() {
    ui::RegisterWindow<Window_Awaketeam>(Window_Awaketeam::kName);
    ui::RegisterWindow<Window_CreateRoom>(Window_CreateRoom::kName);
    ui::RegisterWindow<Window_TeamMatch>(Window_TeamMatch::kName);
}

// The flag is static and outlives the windows, so pooling or closing them does not clear it.
void ResetTeamWindows() { Window_TeamMatch::IsChooseStage = false; }

}  // namespace team
