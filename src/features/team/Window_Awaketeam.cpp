// The team stage selection window and its stage icons.
#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/team/TeamWindows.h"
#include "net/messages/Group25_Awake.h"
#include "util/TextLookup.h"
#include "util/UiExtensions.h"

namespace team {

namespace {

using util::UiExtensionMethods;

// The static cast relies on the caller passing a Window_Awaketeam. The shared pointer is what the
// Create methods turn into weak pointers for their click handlers.
std::shared_ptr<Window_Awaketeam> Self(ui::Window& w) {
    return std::static_pointer_cast<Window_Awaketeam>(w.shared_from_this());
}

// Child order decides placement: the first matching child takes the first stage, and so on. The
// icon templates sit under the same parents but have no "frame" in their names, so they are not
// taken for slots. A null parent gives an empty list, and then no icons are made.
std::vector<std::shared_ptr<engine::Transform>> Slots(const std::shared_ptr<engine::Transform>& parent) {
    std::vector<std::shared_ptr<engine::Transform>> out;
    if (!parent) return out;
    for (int i = 0; i < parent->childCount(); ++i) {
        const auto child = parent->GetChild(i);
        if (child && child->gameObject() && child->gameObject()->name().find("frame") != std::string::npos)
            out.push_back(child);
    }
    return out;
}

std::shared_ptr<AwakeTaskItem> NewIcon(const std::shared_ptr<engine::Transform>& slot,
                                       const std::shared_ptr<engine::Transform>& templ) {
    // The slot is emptied before the template is checked, so filling a slot again never stacks
    // icons, and a missing template leaves it empty.
    UiExtensionMethods::RemoveChildren(slot);
    if (!templ || !slot) return nullptr;
    auto go = engine::GameObject::Instantiate(templ->gameObject(), slot->gameObject());
    return go ? std::make_shared<AwakeTaskItem>(go) : nullptr;
}

}  // namespace

// ---- an icon ----

void AwakeTaskItem::InitComponent() {
    // Both refresh overloads call this, so the lookup runs once per icon. The flag stays unset
    // while there is no game object, which lets a later call try again.
    if (m_inited || !gameObject) return;
    m_inited = true;
    itemButton = gameObject->GetComponent<engine::Button>();
    const auto child = [this](const char* name) { return gameObject->Find(name); };
    // The five states share three child nodes: "1" for both untouched states, "2" for both
    // challengeable ones and "3" for passed. A missing child simply has no map entry, and SetState
    // then shows nothing for that state.
    if (auto one = child("1")) stateMap[TaskState::NoTouch] = stateMap[TaskState::ActiveNoTouch] = one;
    if (auto two = child("2")) stateMap[TaskState::CanChallenge] = stateMap[TaskState::ActiveChallenge] = two;
    if (auto three = child("3")) stateMap[TaskState::Pass] = three;
    Flag = child("Flag");
}

void AwakeTaskItem::SetName(const chase::TaskInfo& row) {
    // The name goes into all three state nodes, so whichever one SetState shows already carries
    // it.
    for (const char* name : {"1", "2", "3"}) {
        const auto text = UiExtensionMethods::GetComponent<engine::Text>(gameObject, std::string(name) + "/Name_Txt");
        if (text) text->SetText(row.name());
    }
}

void AwakeTaskItem::SetState(TaskState s) {
    state = s;
    // Everything is hidden before one node is shown, because two keys can point at the same node.
    // Setting each entry to (key == s) in a single pass could switch node "2" on for CanChallenge
    // and off again at ActiveChallenge.
    for (const auto& [key, go] : stateMap)
        if (go) go->SetActive(false);
    if (const auto shown = stateMap.find(s); shown != stateMap.end() && shown->second) shown->second->SetActive(true);
}

void AwakeTaskItem::RefreshFlag() {
    const auto m = Module_AwakeMatch::instance();
    // A locked icon has no Data, so it never shows the flag, even if its ID equals the module's
    // StageId.
    const bool shown = Data && taskInfo && m && taskInfo->ID == m->StageId();
    if (Flag) Flag->SetActive(shown);
}

void AwakeTaskItem::RefreshTaskItem(bool isActiveTask, const chase::ChaseTaskPtr& chaseTask,
                                    std::function<void(const chase::ChaseTaskPtr&)> onItemClick) {
    InitComponent();
    if (!chaseTask || !chaseTask->taskConfigInfo) return;
    SetName(*chaseTask->taskConfigInfo);
    OnClick = std::move(onItemClick);
    Data = chaseTask;
    taskInfo = chaseTask->taskConfigInfo;
    guide::BaseRestrain::SetRestrainData(gameObject, taskInfo->ID, 0, 0);
    if (itemButton) {
        // An icon can be refreshed more than once; without this removal one click would run
        // several handlers.
        itemButton->onClick.RemoveAllListeners();
        // The handler holds copies rather than the icon itself, so it does not depend on the
        // AwakeTaskItem staying alive.
        itemButton->onClick.AddListener([click = OnClick, data = Data] {
            if (click) click(data);
        });
    }
    const auto m = Module_AwakeMatch::instance();
    const int32_t id = taskInfo->ID;
    TaskState s;
    // An event stage found in TaskInfoDict comes first, whatever its stars. Otherwise any star
    // means Pass, and a stage without stars is CanChallenge only when it is the last stage. With
    // LastStageId 12, starless stage 12 gives CanChallenge, while starless stage 11 still gives
    // Pass.
    if (isActiveTask && m && m->TaskInfoDict().count(id)) s = TaskState::ActiveChallenge;
    else if (chaseTask->star() > 0) s = TaskState::Pass;
    else s = m && id == m->LastStageId() ? TaskState::CanChallenge : TaskState::Pass;
    SetState(s);
    RefreshFlag();
}

void AwakeTaskItem::RefreshTaskItem(const std::shared_ptr<chase::TaskInfo>& info) {
    taskInfo = info;
    // Clearing Data marks the icon as locked, and RefreshFlag below then hides the flag.
    Data = nullptr;
    if (info) guide::BaseRestrain::SetRestrainData(gameObject, info->ID, 0, 0);
    InitComponent();
    if (info) SetName(*info);
    SetState(TaskState::NoTouch);
    RefreshFlag();
    if (!itemButton) return;
    itemButton->onClick.RemoveAllListeners();
    // Captures the row, not this: CreateNormalTask does not store locked icons, so the
    // AwakeTaskItem is gone soon after the loop step while its button lives on.
    itemButton->onClick.AddListener([info] {
        if (!info) return;
        std::string names;
        // Builds a comma-separated list of the prerequisite stages, such as "A,B" for two. IDs
        // without a config row are skipped, and a row without dependId gives an empty list.
        for (int32_t id : info->dependId.value_or(std::vector<int32_t>{})) {
            const auto dep = boot::ConfigManager::Get<chase::TaskInfo>(id);
            if (!dep) continue;
            if (!names.empty()) names += ",";
            names += dep->name();
        }
        global::Module_Global::ShowMessage(
            util::TextLookupFunctions::GetString(Module_AwakeMatch::kAwakeText, 45, names));
    });
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Awaketeam::ModuleHandlers() {
    return {UI_ME(Window_Awaketeam, Module_AwakeMatch)};
}

void Window_Awaketeam::OnOpen() {
    frames = Slots(normalPosition);
    specialFrames = Slots(specialPosition);
    // The templates stay hidden and serve only as sources for NewIcon; the Create methods activate
    // each clone themselves.
    if (templete) templete->gameObject()->SetActive(false);
    if (specialTemplete) specialTemplete->gameObject()->SetActive(false);
}

void Window_Awaketeam::CreateNormalTask() {
    const auto m = Module_AwakeMatch::instance();
    if (!m) return;
    const auto& rows = m->DependTaskInfoList();
    const auto self = Self(*this);
    // The shorter list sets the limit, so rows beyond the number of slots get no icon.
    for (std::size_t i = 0; i < rows.size() && i < frames.size(); ++i) {
        const auto icon = NewIcon(frames[i], templete);
        if (!icon || !rows[i].first) continue;
        const int32_t id = rows[i].first->ID;
        chase::ChaseTaskPtr task;
        for (const auto& t : m->CanEnterDependList())
            if (t && t->taskConfigInfo && t->taskConfigInfo->ID == id) {
                task = t;
                break;
            }
        if (task) {
            // The button belongs to this window's own tree, so a strong pointer here would let the
            // window keep itself alive.
            icon->RefreshTaskItem(false, task, [weak = std::weak_ptr(self)](const chase::ChaseTaskPtr& t) {
                if (auto w = weak.lock()) w->OnItemClick(t);
            });
            // Only enterable stages are recorded; locked icons exist just as children of their
            // slots.
            stageItemList.emplace_back(rows[i].first, icon);
        } else {
            icon->RefreshTaskItem(rows[i].first);
        }
        icon->gameObject->SetActive(true);
        UiExtensionMethods::SetGray(icon->gameObject->transform(), !task);
    }
}

void Window_Awaketeam::CreateSpecialTask() {
    const auto m = Module_AwakeMatch::instance();
    if (!m) return;
    const auto& tasks = m->CanEnterActiveList();
    const auto self = Self(*this);
    for (std::size_t i = 0; i < tasks.size() && i < specialFrames.size(); ++i) {
        const auto icon = NewIcon(specialFrames[i], specialTemplete);
        if (!icon || !tasks[i]) continue;
        icon->RefreshTaskItem(true, tasks[i], [weak = std::weak_ptr(self)](const chase::ChaseTaskPtr& t) {
            if (auto w = weak.lock()) w->OnItemClick(t);
        });
        icon->gameObject->SetActive(true);
        stageItemList.emplace_back(tasks[i]->taskConfigInfo, icon);
    }
}

void Window_Awaketeam::RemoveIcons() {
    // Clearing the slots, rather than walking stageItemList, also removes the locked icons, which
    // are not in that list.
    for (const auto& f : specialFrames) UiExtensionMethods::RemoveChildren(f);
    for (const auto& f : frames) UiExtensionMethods::RemoveChildren(f);
    stageItemList.clear();
}

void Window_Awaketeam::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    // The icons are rebuilt each time the window becomes visible, so old entries must go first or
    // the list would hold duplicates.
    stageItemList.clear();
    CreateNormalTask();
    CreateSpecialTask();
    const auto m = Module_AwakeMatch::instance();
    // This test must come before the room test: with a room present, a captain picking a stage
    // would otherwise be sent straight back to it.
    if (Window_TeamMatch::IsChooseStage) {
        for (const auto& [row, icon] : stageItemList) icon->RefreshFlag();
    } else if (m && m->matchInfos && !m->matchInfos->empty()) {
        // Already in a room (an accepted invitation): straight to it.
        ui::Window::ShowAsync(Window_TeamMatch::kName);
    }
}

void Window_Awaketeam::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    RemoveIcons();
}

void Window_Awaketeam::OnClose() {
    // Dropping the member list keeps the next opening from jumping to a room that was left.
    if (auto m = Module_AwakeMatch::instance()) m->matchInfos.reset();
    ui::Window::OnClose();
}

void Window_Awaketeam::OnReturn() {
    // Going back while picking a stage returns to the room and cancels nothing. Outside that mode,
    // a match with a current task is cancelled before hiding.
    if (Window_TeamMatch::IsChooseStage) {
        ui::Window::ShowAsync(Window_TeamMatch::kName);
        return;
    }
    if (auto m = Module_AwakeMatch::instance(); m && m->CurrentTask()) m->Request_CancelMatch();
    Hide();
}

void Window_Awaketeam::SetCurrentTask(const chase::ChaseTaskPtr& task) {
    currentTask = task;
    if (const auto open = ui::Window::GetOpenedWindow(Window_CreateRoom::kName); open && open->actived())
        open->Hide(true);
    ui::Window::ShowAsync(Window_CreateRoom::kName, {}, {}, false, ui::WindowArgs{task});
}

void Window_Awaketeam::OnItemClick(const chase::ChaseTaskPtr& task) {
    if (!task || !task->taskConfigInfo) return;
    if (Window_TeamMatch::IsChooseStage) {
        const auto m = Module_AwakeMatch::instance();
        // If the request is not made, the room is shown at once. Otherwise this window stays up
        // until the reply reaches _ME.
        if (!m || !m->Request_SwitchStage(task->taskConfigInfo->ID)) ui::Window::ShowAsync(Window_TeamMatch::kName);
        return;
    }
    currentTask = task;
    ui::Window::ShowAsync(Window_CreateRoom::kName, {}, {}, false, ui::WindowArgs{task});
}

void Window_Awaketeam::_ME(core::ModuleEventOf<Module_AwakeMatch>& e) {
    if (!actived() || e.moduleEvent != Module_AwakeMatch::Response_SwitchStage) return;
    // A null or differently typed message yields null here and is ignored.
    const auto* reply = dynamic_cast<const net::ScTeamPveSwitchStage*>(e.msg.get());
    if (!reply) return;
    // A non-zero result is looked up in kSwitchErrors and shown, leaving this window open for
    // another pick.
    if (reply->result != 0) global::Module_Global::ShowMessage(Module_AwakeMatch::kSwitchErrors, reply->result);
    else if (Window_TeamMatch::IsChooseStage) ui::Window::ShowAsync(Window_TeamMatch::kName);
}

void Window_Awaketeam::PoolReset() {
    // Slots are collected again in OnOpen, so a reused window does not keep pointers from its
    // previous use.
    frames.clear();
    specialFrames.clear();
    stageItemList.clear();
    currentTask = nullptr;
    ui::Window::PoolReset();
}

}  // namespace team
