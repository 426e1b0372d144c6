#pragma once
// The campaign's drop sources of an item (its event, story and emergency stages whose stage can drop it) and the
// way to one of them; the team, pet, home and labyrinth sources come from their modules.
#include <cstdint>
#include <vector>

#include "core/Hook.h"
#include "features/global/DropSources.h"

namespace chase {

struct ChaseDropSources {
    // The team stages, pet training, the home pet copy and the labyrinths, in that order; unbound: none.
    static inline core::Hook<std::vector<global::DropInfo>(int32_t itemTypeId, bool noStageSources)> otherSources{
        "ChaseDropSources::otherSources"};
    // Taking a source of those modules (-3 team stage, 19 labyrinth, -1 pet task, -2 home pet copy).
    static inline core::Hook<void(const global::DropInfo& source)> takeOther{"ChaseDropSources::takeOther"};
    // Opens the campaign window (unless it is the current one) on the target task.
    static inline core::Hook<void()> openCampaignWindow{"ChaseDropSources::openCampaignWindow"};

    // Event stages always; story and emergency stages unless the item has no stage sources; then the others.
    static std::vector<global::DropInfo> Sources(int32_t itemTypeId, bool noStageSources);
    // A campaign source (15) shows its task in the campaign window; the others go to their modules.
    static void Take(const global::DropInfo& source);
};

}  // namespace chase
