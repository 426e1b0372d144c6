#pragma once
// The stand-ins of the lock-step battle's neighbours, until combat and the feature modules bind the real ones:
//
//   the player creature        BattleCreatureStandIn: a logic object with its input slot, bullets and life; any
//                              other object has no slot, no bullets and is alive
//   Module_Player's role       game::PlayerId()
//   the global overlay         the session's next-frame message for text-table entries; a literal message is
//                              raised on the global module as "EventShowMessage"
//   Module_PVE's team mode     off
//   the friend list, ranked hours, the PVP window, friendly-match counts   none / outside / not opened / not kept
// The combat constants' default time limit is the real one.
#include <cstdint>

#include "core/LogicObject.h"

namespace game {

class BattleCreatureStandIn : public core::LogicObject {
public:
    int32_t teamIndex = -1;
    int32_t bulletCount = 0;
    bool alive = true;

    // A creature tells its watchers when it goes, as the player creature does.
    void OnDestroy() override {
        DispatchEvent("OnDestroyed");
        core::LogicObject::OnDestroy();
    }
};

void RegisterBattleStandIns();

}  // namespace game
