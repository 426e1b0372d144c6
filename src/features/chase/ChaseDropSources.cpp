/*
 * Lists the places where an item can be obtained and opens the one the player picks. Sources walks
 * the stages known to Module_Chase and adds what the hooks report for team stages, pet tasks and
 * the labyrinth, while StageSource describes one given stage. Each entry carries a windowType, and
 * Take chooses the window by it, so a kind added to the list needs a branch there as well. A
 * closed place is still listed, with its open flag false.
 */
#include "features/chase/ChaseDropSources.h"

#include <algorithm>
#include <string>

#include "boot/config/ConfigManager.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group23_Pet.h"
#include "stage/StageInfo.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"
#include "features/chase/ChaseParts.h"

namespace chase {

// The hooks connect this list to other features: some supply sources, others open a window. What
// petTaskSources and labyrinthSources return is added as it is, so the bound function has to do
// the matching by item itself.
core::Hook<std::vector<global::DropInfo>(int32_t itemTypeId)> ChaseDropSources::petTaskSources{
    "ChaseDropSources::petTaskSources"};
core::Hook<void(const global::DropInfo& source)> ChaseDropSources::takePetTask{"ChaseDropSources::takePetTask"};
core::Hook<std::vector<std::shared_ptr<TaskInfo>>()> ChaseDropSources::teamStages{"ChaseDropSources::teamStages"};
core::Hook<void(const std::shared_ptr<ChaseTask>& task)> ChaseDropSources::openTeamRoom{
    "ChaseDropSources::openTeamRoom"};
core::Hook<std::vector<global::DropInfo>(int32_t itemTypeId)> ChaseDropSources::labyrinthSources{
    "ChaseDropSources::labyrinthSources"};
core::Hook<void()> ChaseDropSources::enterLabyrinth{"ChaseDropSources::enterLabyrinth"};
core::Hook<void()> ChaseDropSources::openCampaignWindow{"ChaseDropSources::openCampaignWindow"};

namespace {

// The source kinds this module takes.
constexpr int32_t kCampaignSource = 15, kTeamSource = -3, kHomePetSource = -2, kLabyrinthSource = 19;
// Rows of the first table used here as line prefixes: 21 campaign, 22 hard, 23 nightmare, 24
// event, 25 team, 26 emergency; 28 is the whole line of the home's pet copy.
constexpr int32_t kGlobalUIText = 204, kEmergencyLevelNames = 296;
// The unlock functions of the campaign and of its kinds.
constexpr int32_t kCampaignFunction = 15, kEventFunction = 101, kHardFunction = 102, kEmergencyFunction = 110,
                  kNightmareFunction = 115, kTeamFunction = 105, kDungeonFunction = 13, kPetCopyFunction = 30;

// The true is the fallback given to Or, so without a bound check a function counts as unlocked.
bool Active(int32_t function) { return global::Module_Global::Services::isActiveFunction.Or(true, function); }

// An emergency stage's line names its difficulty: an emergency task's level is 0, its difficulty 1 to 3.
std::string EmergencyLine(const TaskInfo& task) {
    // Difficulty starts at 1 and the name rows at 0, so difficulty 3 takes row 2.
    return util::TextLookupFunctions::GetString(kGlobalUIText, 26) +
           util::TextLookupFunctions::GetString(kEmergencyLevelNames, task.difficult - 1) + task.name();
}

// The task's name without its size tags ("<size=...>", "</size>").
std::string PlainName(const TaskInfo& task) {
    // Copies the name one character at a time and jumps over complete tags: "<size=20>Boss</size>"
    // becomes "Boss". Other tags, such as colour, are kept.
    std::string name = task.name(), out;
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 7, "</size>") == 0) {
            i += 7;
            continue;
        }
        if (name.compare(i, 6, "<size=") == 0) {
            std::size_t j = i + 6;
            // The value ends at the closing bracket; white space or the end of the name means this
            // is no proper tag.
            while (j < name.size() && name[j] != '>' && name[j] != '\n' &&
                   !std::isspace(static_cast<unsigned char>(name[j])))
                ++j;
            // Requires at least one character of value and a real closing bracket. "<size=>" or an
            // unclosed "<size=20" therefore stays in the text, copied from its "<" onwards.
            if (j > i + 6 && j < name.size() && name[j] == '>') {
                i = j + 1;
                continue;
            }
        }
        out += name[i++];
    }
    return out;
}

// Goes by the stage's preview rewards, the items shown to the player. A stage without a record or
// without a preview list counts as dropping nothing.
bool CanDrop(const TaskInfo& task, int32_t itemTypeId) {
    const auto stage = boot::ConfigManager::Get<stage::StageInfo>(task.stageId);
    if (!stage || !stage->previewRewardItemId) return false;
    const auto& ids = *stage->previewRewardItemId;
    return std::find(ids.begin(), ids.end(), itemTypeId) != ids.end();
}

// The window type defaults to the campaign, so Take sends an entry made without one through the
// campaign branch, which needs a valid chaseId.
global::DropInfo Source(int32_t chaseId, std::string desc, bool open, int32_t windowType = kCampaignSource) {
    global::DropInfo d;
    d.windowType = windowType;
    d.desc = std::move(desc);
    d.chaseId = chaseId;
    d.open = open;
    return d;
}
global::DropInfo Source(const TaskInfo& task, std::string desc, bool open) {
    return Source(task.ID, std::move(desc), open);
}

// The team module's stages: the first of every pair, then the timed ones; open while the room can be entered.
void AddTeamStages(int32_t itemTypeId, std::vector<global::DropInfo>& out) {
    for (const auto& task : ChaseDropSources::teamStages()) {
        if (!task || !CanDrop(*task, itemTypeId)) continue;
        // The type must be passed here: with the default, Take would look for the stage among the
        // campaign's held tasks instead of opening the team room.
        out.push_back(Source(task->ID, util::TextLookupFunctions::GetString(kGlobalUIText, 25) + task->name(),
                             Active(kCampaignFunction) && Active(kTeamFunction) &&
                                 Module_Chase::Services::enterableTeamTask(task->ID) != nullptr,
                             kTeamSource));
    }
}

// The home's pet copy, when its task is a campaign stage that drops the item.
void AddHomePetCopy(const Module_Chase& m, int32_t itemTypeId, std::vector<global::DropInfo>& out) {
    // No pet info means no entry. The task id is looked up among all campaign tasks because
    // CanDrop needs the task's stage.
    auto home = home::Module_Home::instance();
    if (!home || !home->LocalPetInfo) return;
    const int32_t id = home->LocalPetInfo->taskid;
    const auto& tasks = m.allTasks();
    const auto task = std::find_if(tasks.begin(), tasks.end(), [id](const auto& t) { return t && t->ID == id; });
    if (task == tasks.end() || !CanDrop(**task, itemTypeId)) return;
    out.push_back(Source(id, util::TextLookupFunctions::GetString(kGlobalUIText, 28),
                         Active(kDungeonFunction) && Active(kPetCopyFunction), kHomePetSource));
}

// The team stage's room window, on the task while the room can still be entered.
void TakeTeamStage(int32_t taskId) {
    // Asks again at the moment of the click, since the room may have closed after the list was
    // built; nothing opens then.
    if (const auto task = Module_Chase::Services::enterableTeamTask(taskId)) ChaseDropSources::openTeamRoom(task);
}

}  // namespace

// The order of the blocks is the order of the list: events, campaign stages, emergencies, team
// stages, pet tasks, the home's pet copy, the labyrinth. With noStageSources only the events
// remain.
std::vector<global::DropInfo> ChaseDropSources::Sources(int32_t itemTypeId, bool noStageSources) {
    std::vector<global::DropInfo> out;
    auto m = Module_Chase::instance();
    if (m) {
        // A held task is one the player has now; without it the line is listed but closed.
        const auto held = [&m](int32_t id) { return m->GetTargetTask(id) != nullptr; };
        for (const auto& task : m->allTasks()) {
            if (m->GetCurrentTaskType(task.get()) != TaskType::Active || !CanDrop(*task, itemTypeId)) continue;
            const auto& events = m->allActiveItems();
            // An event stage is listed only while an active event has its level. With active
            // levels 3 and 7, a stage of level 7 stays and one of level 5 is left out; with no
            // active event all are left out.
            if (std::none_of(events.begin(), events.end(), [&](const auto& e) { return e->taskLv == task->level; }))
                continue;
            out.push_back(Source(*task, util::TextLookupFunctions::GetString(kGlobalUIText, 24) + PlainName(*task),
                                 Active(kCampaignFunction) && Active(kEventFunction) && held(task->ID) &&
                                     PlayerLevel() >= task->unlockLv));
        }
        if (!noStageSources) {
            for (const auto& task : m->allTasks()) {
                const TaskType kind = m->GetCurrentTaskType(task.get());
                if ((kind != TaskType::Easy && kind != TaskType::Difficult && kind != TaskType::Nightmare) ||
                    !CanDrop(*task, itemTypeId))
                    continue;
                // isRare picks both the prefix and the unlock function: 1 is hard, 2 is nightmare,
                // anything else uses the campaign's function.
                const int32_t row = task->isRare == 1 ? 22 : task->isRare == 2 ? 23 : 21;
                const int32_t function = task->isRare == 1   ? kHardFunction
                                         : task->isRare == 2 ? kNightmareFunction
                                                             : kCampaignFunction;
                // A value outside 0 to 2 gets no prefix, although row falls back to 21.
                const std::string prefix = task->isRare >= 0 && task->isRare <= 2
                                               ? util::TextLookupFunctions::GetString(kGlobalUIText, row)
                                               : "";
                out.push_back(Source(*task, prefix + Module_Chase::GetCurrentLevelString(task->level) + task->name(),
                                     Active(function) && held(task->ID)));
            }
            // Emergencies come from the module's current list, not from all tasks, so only those
            // the player has been given can appear.
            for (const auto& entry : m->emergencyList()) {
                const auto& task = entry->taskConfigInfo;
                if (!task || !CanDrop(*task, itemTypeId)) continue;
                out.push_back(Source(*task, EmergencyLine(*task),
                                     Active(kCampaignFunction) && Active(kEmergencyFunction) && held(task->ID) &&
                                         PlayerLevel() >= task->unlockLv));
            }
        }
    }
    // The sources below don't depend on the chase module, apart from the home's pet copy, and are
    // added even when it is absent.
    if (noStageSources) return out;
    AddTeamStages(itemTypeId, out);
    const auto pets = petTaskSources(itemTypeId);
    out.insert(out.end(), pets.begin(), pets.end());
    if (m) AddHomePetCopy(*m, itemTypeId, out);
    const auto mazes = labyrinthSources(itemTypeId);
    out.insert(out.end(), mazes.begin(), mazes.end());
    return out;
}

// Gives the line for one stage with the same texts and open rules as Sources, but doesn't ask what
// it drops or whether its event is running. Changes to a kind's text or unlock rule belong in both
// places. Kinds without a branch give nothing.
std::optional<global::DropInfo> ChaseDropSources::StageSource(const TaskInfo& task) {
    auto m = Module_Chase::instance();
    if (!m) return std::nullopt;
    const bool held = m->GetTargetTask(task.ID) != nullptr;
    switch (m->GetCurrentTaskType(&task)) {
        case TaskType::Emergency:
            return Source(task, EmergencyLine(task),
                          Active(kCampaignFunction) && Active(kEmergencyFunction) && held &&
                              PlayerLevel() >= task.unlockLv);
        case TaskType::Active:
            return Source(task, util::TextLookupFunctions::GetString(kGlobalUIText, 24) + PlainName(task),
                          Active(kCampaignFunction) && Active(kEventFunction) && held &&
                              PlayerLevel() >= task.unlockLv);
        // This kind is the team module's: it opens by the room being enterable, not by a held
        // task, and Take brings it to the team room.
        case TaskType::Awake: {
            const bool enterable = Module_Chase::Services::enterableTeamTask(task.ID) != nullptr;
            return Source(task.ID, util::TextLookupFunctions::GetString(kGlobalUIText, 25) + task.name(),
                          Active(kCampaignFunction) && Active(kTeamFunction) && enterable, kTeamSource);
        }
        case TaskType::Easy:
        case TaskType::Difficult:
        case TaskType::Nightmare: {
            const int32_t row = task.isRare == 1 ? 22 : task.isRare == 2 ? 23 : 21;
            const int32_t function = task.isRare == 1   ? kHardFunction
                                     : task.isRare == 2 ? kNightmareFunction
                                                        : kCampaignFunction;
            const std::string prefix =
                task.isRare >= 0 && task.isRare <= 2 ? util::TextLookupFunctions::GetString(kGlobalUIText, row) : "";
            return Source(task, prefix + Module_Chase::GetCurrentLevelString(task.level) + task.name(),
                          Active(function) && held);
        }
        default: return std::nullopt;
    }
}

// Only the campaign kind leaves the switch and runs the code below it; each other kind is finished
// by its own call.
void ChaseDropSources::Take(const global::DropInfo& source) {
    switch (source.windowType) {
        case kCampaignSource: break;
        case kTeamSource: return TakeTeamStage(source.chaseId);
        case kLabyrinthSource: return enterLabyrinth();
        case kHomePetSource:
            return ui::Window::PopTo<home::Window_Home>([](const std::shared_ptr<ui::Window>& w) {
                if (auto homeWindow = std::dynamic_pointer_cast<home::Window_Home>(w)) homeWindow->SwitchToPetTip();
            });
        // Every other window type is treated as a pet task, so a new kind without its own case
        // would end up here.
        default: return takePetTask(source);
    }
    auto m = Module_Chase::instance();
    const auto task = m ? m->GetTargetTask(source.chaseId) : nullptr;
    // A stage the player doesn't hold opens nothing, which matches its closed entry in the list.
    if (!task) return;
    // Both settings go into the module before the window opens, because openCampaignWindow takes
    // no argument and can't be told the stage.
    m->isShowDetailPanel = true;
    m->SetTargetTask(task);
    openCampaignWindow();
}

}  // namespace chase
