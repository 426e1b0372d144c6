#pragma once
// The drop sources of an item that stages and maps give (event, story, emergency and team stages, the home pet
// copy, the labyrinths) and the way to one of them; the pet training sources come from the pet module.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/Hook.h"
#include "features/global/DropSources.h"

namespace chase {

class TaskInfo;
class ChaseTask;

struct ChaseDropSources {
    // The pet training tasks that can drop the item, as sources (-1); unbound: none.
    static core::Hook<std::vector<global::DropInfo>(int32_t itemTypeId)> petTaskSources;
    // Taking a pet training source: the training window on its task.
    static core::Hook<void(const global::DropInfo& source)> takePetTask;
    // The team module: its stages, the first of every pair and then the timed ones (unbound: none), and its room
    // window opened on one it can enter.
    static core::Hook<std::vector<std::shared_ptr<TaskInfo>>()> teamStages;
    static core::Hook<void(const std::shared_ptr<ChaseTask>& task)> openTeamRoom;
    // The labyrinth module: every labyrinth that rewards the item, as sources (19) open while the labyrinths are
    // open (unbound: none), and the request to enter.
    static core::Hook<std::vector<global::DropInfo>(int32_t itemTypeId)> labyrinthSources;
    static core::Hook<void()> enterLabyrinth;
    // Opens the campaign window (unless it is the current one) on the target task.
    static core::Hook<void()> openCampaignWindow;

    // Event stages always; unless the item has no stage sources, story, emergency and team stages, pet training,
    // the home pet copy and the labyrinths, in that order.
    static std::vector<global::DropInfo> Sources(int32_t itemTypeId, bool noStageSources);
    // The source entry of one stage task by its kind (emergency, event, team, story of any difficulty), open by
    // the same rules as an item's sources; none for another kind.
    static std::optional<global::DropInfo> StageSource(const TaskInfo& task);
    // A campaign source (15) shows its task in the campaign window, a team stage (-3) its room window, a
    // labyrinth (19) asks to enter; the home pet copy (-2) goes back to the home's pet tip.
    static void Take(const global::DropInfo& source);
};

}  // namespace chase
