#pragma once
// The stand-ins of the neighbour subsystems that are not built yet, in one place. Each is named after the service
// it stands in for and does the least its callers need; the composition registers them, so the running client
// and the tests use the same ones, and building the real service replaces one binding here.
//
//   the own role (PlayerId)          the purchase counters' and the rooms' role: the player module's (0 before the
//                                    role arrives)
//   the level controllers            the base level under every level name whose class is not built yet
//   the player creature of a fight   BattleCreatureStandIn: a logic object with its input slot, bullets and life
//                                    that says "OnDestroyed" when it goes; any other object has no slot, no bullets
//                                    and is alive
//   the room services                the own role (PlayerId), text-table messages through the session's next-frame
//                                    message; no team mode, no friends, outside the ranked hours, no PVP window
#include <cstdint>
#include <string>
#include <vector>

#include "core/Handler.h"
#include "core/LogicObject.h"

namespace game {

void RegisterStandIns();
void ResetStandIns();

class BattleCreatureStandIn : public core::LogicObject {
public:
    int32_t teamIndex = -1;
    int32_t bulletCount = 0;
    bool alive = true;

    void OnDestroy() override {
        DispatchEvent("OnDestroyed");
        core::LogicObject::OnDestroy();
    }
};

uint64_t PlayerId();

// The windows asked for since the start (or the last reset), in order: "open window_login", ...
const std::vector<std::string>& WindowRequests();

}  // namespace game
