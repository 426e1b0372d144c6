#pragma once
// What the lock-step battle and the room sessions use of the layers above them (creatures, the level being loaded,
// the player, the PVE module, the global overlay, friends). Each is a hook: unbound, the default answer holds
// (no creature data, a normal level, role 0, no team mode, nothing shown). The composition binds them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/LogicObject.h"

namespace core {
class Event_;
}

namespace net {
struct PPlayerInfo;
struct PPveOverData;
struct ScTeamStartLoading;
}  // namespace net

namespace level::battle {

// The player creature as the battle module sees it: the object sent with "OnPlayerAddToScene" (it dispatches
// "OnDestroyed" on itself when it goes).
struct BattleCreatures {
    // Its input slot (the creature's team index); -1 for none.
    static inline core::Hook<int32_t(const core::LogicObject&)> teamIndex{"BattleCreatures::teamIndex"};
    // Its bullets; a creature that knows none has 0.
    static inline core::Hook<int32_t(const core::LogicObject&)> bulletCount{"BattleCreatures::bulletCount"};
    // Not dead.
    static inline core::Hook<bool(const core::LogicObject&)> alive{"BattleCreatures::alive"};
    // Its "OnCreatureTakeDamage" (the creature and its damage record), handed on to the damage numbers.
    static inline core::Hook<void(core::Event_&)> tookDamage{"BattleCreatures::tookDamage"};
    // Appends the logic state of every creature of the fight, in a fixed order, for the state digest (tests).
    static inline core::Hook<void(std::vector<int64_t>& out)> logicState{"BattleCreatures::logicState"};
};

// The level a load starts for, read at "OnSceneLoadStart".
struct BattleLevel {
    static inline core::Hook<bool()> loadingIsPvP{"BattleLevel::loadingIsPvP"};
    static inline core::Hook<bool()> loadingIsBattle{"BattleLevel::loadingIsBattle"};
    // The ID of the level in force (-1 for none).
    static inline core::Hook<int32_t()> currentLevelId{"BattleLevel::currentLevelId"};
};

// The services of the feature modules a room uses.
struct RoomServices {
    // The own role ID (the player module's).
    static inline core::Hook<uint64_t()> roleId{"RoomServices::roleId"};
    // The PVE module runs a team stage.
    static inline core::Hook<bool()> pveTeamMode{"RoomServices::pveTeamMode"};
    // The PVE module starts the team stage that a team room began loading.
    static inline core::Hook<void(const net::ScTeamStartLoading&)> startTeamStage{"RoomServices::startTeamStage"};
    // The global overlay's short message: entry `index` of text table `text`, or a literal text.
    static inline core::Hook<void(int32_t text, int32_t index)> showText{"RoomServices::showText"};
    static inline core::Hook<void(const std::string& text)> showMessage{"RoomServices::showMessage"};
    // The loading window's waiting text: entry `index` of text table `text`.
    static inline core::Hook<void(int32_t text, int32_t index)> setWaitLoadingText{"RoomServices::setWaitLoadingText"};
    // Inside the ranked PVP hours.
    static inline core::Hook<bool()> isRankedPvpTime{"RoomServices::isRankedPvpTime"};
    // The PVP window opened for the chosen kind.
    static inline core::Hook<void()> openPvpWindow{"RoomServices::openPvpWindow"};
    // The own role's friendly-match count raised by one.
    static inline core::Hook<void()> addFriendPvpTimes{"RoomServices::addFriendPvpTimes"};
    // The friend list of the friend module.
    static inline core::Hook<std::vector<std::shared_ptr<net::PPlayerInfo>>()> friendList{"RoomServices::friendList"};
    // The statistics of the PVE run that is ending.
    static inline core::Hook<std::shared_ptr<net::PPveOverData>()> pveOverData{"RoomServices::pveOverData"};
    // The combat constants' default battle time limit in ms.
    static inline core::Hook<int32_t()> defaultTimeLimit{"RoomServices::defaultTimeLimit"};
};

}  // namespace level::battle
