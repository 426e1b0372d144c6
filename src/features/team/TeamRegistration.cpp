/*
 * Ties the team rooms to the rest of the game by registering their module and windows and filling
 * the hooks through which the campaign, the item drop sources and the stages reach them. The hooks
 * look the module up at each call instead of holding it, so without an instance they return an
 * empty answer or do nothing. The team-stage levels come from the module's static tasks, which the
 * reset drops together with the windows' static flag.
 */
#include "features/team/TeamRegistration.h"

#include "core/Game.h"
#include "features/chase/ChaseDropSources.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Chase.h"
#include "features/team/Module_AwakeMatch.h"
#include "features/team/TeamWindows.h"
#include "stage/Module_PVE.h"

namespace team {

namespace {

// The campaign classifies rows by the team-stage levels and reaches the room's task through these.
void BindCampaignHooks() {
    using Services = chase::Module_Chase::Services;
    // Worked out at each call, since the tasks may be set later. Until then the module's constants
    // stand in; the normal level comes first, the active one second.
    Services::teamTaskLevels.Set([] {
        const int32_t normal =
            Module_AwakeMatch::dependTask ? Module_AwakeMatch::dependTask->taskLv : Module_AwakeMatch::kNormalLevel;
        const int32_t active =
            Module_AwakeMatch::activeTask ? Module_AwakeMatch::activeTask->taskLv : Module_AwakeMatch::kActiveLevel;
        return std::vector<int32_t>{normal, active};
    });
    Services::requestTeamTasks.Set([](uint8_t type) {
        if (auto m = Module_AwakeMatch::instance()) m->Request_TeamTaskInfo(type);
    });
    Services::currentTeamTask.Set([]() -> chase::ChaseTaskPtr {
        auto m = Module_AwakeMatch::instance();
        return m ? m->CurrentTask() : nullptr;
    });
    Services::enterableTeamTask.Set([](int32_t taskId) -> chase::ChaseTaskPtr {
        auto m = Module_AwakeMatch::instance();
        if (!m) return nullptr;
        // Null entries and tasks without a config row are passed over; an id that cannot be
        // entered gives null.
        for (const auto& t : m->CanEnterList())
            if (t && t->taskConfigInfo && t->taskConfigInfo->ID == taskId) return t;
        return nullptr;
    });
    // An item's drop sources list the team stages and lead to their room.
    chase::ChaseDropSources::teamStages.Set([] {
        std::vector<std::shared_ptr<chase::TaskInfo>> stages;
        auto m = Module_AwakeMatch::instance();
        if (!m) return stages;
        for (const auto& pair : m->DependTaskInfoList()) stages.push_back(pair.first);
        // These entries are tasks, so their config rows are taken to match the rows added above.
        for (const auto& entry : m->CanEnterActiveList())
            if (entry) stages.push_back(entry->taskConfigInfo);
        return stages;
    });
    chase::ChaseDropSources::openTeamRoom.Set([](const chase::ChaseTaskPtr& task) {
        // The task can only be set once the window exists, so the callback does it and holds its
        // own copy of the pointer.
        ui::Window::ShowAsync(
            Window_Awaketeam::kName, {},
            [task](const std::shared_ptr<ui::Window>& w) {
                if (auto room = std::dynamic_pointer_cast<Window_Awaketeam>(w)) room->SetCurrentTask(task);
            },
            true);
    });
    // The campaign window's team-stage entries and the captain's stage choice.
    using WindowServices = chase::Window_Chase::Services;
    WindowServices::roomMembers.Set([]() -> std::optional<int32_t> {
        auto m = Module_AwakeMatch::instance();
        // No value means there is no member list, which the caller can tell from a list of 0
        // members.
        if (!m || !m->matchInfos) return std::nullopt;
        return static_cast<int32_t>(m->matchInfos->size());
    });
    WindowServices::isChooseStage.Set([] { return Window_TeamMatch::IsChooseStage; });
    WindowServices::switchStage.Set([](int32_t taskId) {
        auto m = Module_AwakeMatch::instance();
        // Without the module the switch counts as refused.
        return m && m->Request_SwitchStage(taskId);
    });
    WindowServices::enterRoom.Set([](bool noCreat, const chase::ChaseTaskPtr& task) {
        if (auto m = Module_AwakeMatch::instance()) m->Request_EnterRoom(noCreat, task);
    });
    // A team run that ends in a game over, or a settlement that jumps away, leaves the room.
    stage::Module_PVE::exitAwakeRoom.Set([] {
        // The player's own id leaves the room; the room panel sends the same request with the
        // team-mate's id to remove them.
        if (auto m = Module_AwakeMatch::instance()) m->Request_ExitRoom(Module_AwakeMatch::PlayerId());
    });
}

}  // namespace

void RegisterTeam() {
    core::Game::RegisterModule<Module_AwakeMatch>("module_awakeMatch");
    RegisterTeamWindows();
    BindCampaignHooks();
}

void ResetTeam() {
    // With the static tasks gone, the level hook falls back to its constants. The hooks themselves
    // stay bound.
    Module_AwakeMatch::dependTask.reset();
    Module_AwakeMatch::activeTask.reset();
    ResetTeamWindows();
}

}  // namespace team
