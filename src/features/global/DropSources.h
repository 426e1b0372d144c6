#pragma once
// Where an item is obtained: the configured drop windows of its record and the sources of the game's state (stage
// tasks, team stages, pet training, the home pet copy, labyrinths), the open ones first.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/records/ItemConfigs.h"

namespace global {

// The drop windows of the item records' drop list are the item layer's records (items::DropWindow).
using items::DropWindow;
using items::DropWindows;

// One drop source. windowType: 15 a stage task, -3 a team stage, -1 a pet training task, -2 the home pet copy,
// 19 a labyrinth, above 100 a purchase panel (its kind in wName), any other a feature through the window router.
struct DropInfo {
    int32_t windowType = 0;
    std::string desc;
    int32_t chaseId = 0;
    bool open = false;
    std::string wName;
    int32_t lable = -1;
    friend bool operator==(const DropInfo& a, const DropInfo& b) {
        return a.windowType == b.windowType && a.chaseId == b.chaseId && a.desc == b.desc && a.lable == b.lable;
    }
};

}  // namespace global
