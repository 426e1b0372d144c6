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
    static core::Hook<int32_t(const core::LogicObject&)> teamIndex;
    // Its bullets; a creature that knows none has 0.
    static core::Hook<int32_t(const core::LogicObject&)> bulletCount;
    // Not dead.
    static core::Hook<bool(const core::LogicObject&)> alive;
    // Its "OnCreatureTakeDamage" (the creature and its damage record), handed on to the damage numbers.
    static core::Hook<void(core::Event_&)> tookDamage;
    // Appends the logic state of every creature of the fight, in a fixed order, for the state digest (tests).
    static core::Hook<void(std::vector<int64_t>& out)> logicState;
};

// The level a load starts for, read at "OnSceneLoadStart".
struct BattleLevel {
    static core::Hook<bool()> loadingIsPvP;
    static core::Hook<bool()> loadingIsBattle;
    // The ID of the level in force (-1 for none).
    static core::Hook<int32_t()> currentLevelId;
};

// The services of the feature modules a room uses.
struct RoomServices {
    // The own role ID (the player module's).
    static core::Hook<uint64_t()> roleId;
    // The PVE module runs a team stage.
    static core::Hook<bool()> pveTeamMode;
    // The PVE module starts the team stage that a team room began loading.
    static core::Hook<void(const net::ScTeamStartLoading&)> startTeamStage;
    // The global overlay's short message: entry `index` of text table `text`, or a literal text.
    static core::Hook<void(int32_t text, int32_t index)> showText;
    static core::Hook<void(const std::string& text)> showMessage;
    // The loading window's waiting text: entry `index` of text table `text`.
    static core::Hook<void(int32_t text, int32_t index)> setWaitLoadingText;
    // Inside the ranked PVP hours.
    static core::Hook<bool()> isRankedPvpTime;
    // The PVP window opened for the chosen kind.
    static core::Hook<void()> openPvpWindow;
    // The own role's friendly-match count raised by one.
    static core::Hook<void()> addFriendPvpTimes;
    // The friend list of the friend module.
    static core::Hook<std::vector<std::shared_ptr<net::PPlayerInfo>>()> friendList;
    // The statistics of the PVE run that is ending.
    static core::Hook<std::shared_ptr<net::PPveOverData>()> pveOverData;
    // The combat constants' default battle time limit in ms.
    static core::Hook<int32_t()> defaultTimeLimit;
};

}  // namespace level::battle
