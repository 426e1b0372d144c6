#pragma once
// The stand-ins of the neighbour subsystems that are not built yet, in one place. Each is named after the service
// it stands in for and does the least its callers need; the composition registers them, so the running client
// and the tests use the same ones, and building the real service replaces one binding here.
//
//   the own role (PlayerId)          the purchase counters' and the rooms' role: the player module's (0 before the
//                                    role arrives)
//   the player creature of a fight   BattleCreatureStandIn: a logic object with its input slot, bullets and life
//                                    that says "OnDestroyed" when it goes; any other object has no slot, no bullets
//                                    and is alive
//   the room services                the own role (PlayerId) and the fight's default time limit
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

}  // namespace game
