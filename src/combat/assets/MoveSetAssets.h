#pragma once
// The asset names a weapon's actions may need (effects, flying effects, sounds, buffs, attack records
// and hit effects) over its move set, passive move set and off-hand move set, for preloading. With
// weapon items given, actions reachable only through other items' transitions are left out.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "core/Hook.h"

namespace action {

class MoveSetAssets {
public:
    // The local player's level of an action (for overridden actions); bound by character growth.
    static core::Hook<int32_t(int32_t stateID)> skillLevel;

    // Appends to `list` (names may repeat). `off` < 0: no off-hand set; item IDs < 0: not given.
    static std::vector<std::string>& GetAllAssets(int32_t main, int32_t off, std::vector<std::string>& list,
                                                  int32_t proto, int32_t gender, int32_t itemID, int32_t offItemID,
                                                  bool player, bool simple);
    static std::vector<std::string> GetAllAssets(int32_t main, int32_t off, int32_t proto, int32_t gender,
                                                 int32_t itemID, int32_t offItemID, bool player, bool simple) {
        std::vector<std::string> list;
        return GetAllAssets(main, off, list, proto, gender, itemID, offItemID, player, simple);
    }

private:
    struct Requirements {
        std::map<int32_t, std::vector<int32_t>> main, off;  // state ID -> required items (0: none)
    };
    static void CollectItemRequirements(const StateMachineInfo* m, Requirements& req);
    static void Collect(std::vector<std::string>& list, const StateMachineInfo* m, int32_t proto, int32_t gender,
                        int32_t itemID, int32_t offItemID, bool sk, bool checkItem, const Requirements& req);
};

}  // namespace action
