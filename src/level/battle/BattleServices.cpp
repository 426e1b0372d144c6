/*
 * Defines the hooks that BattleServices.h declares as static members, each built unbound with its
 * qualified name. The battle module and the room sessions call through them, while higher layers
 * bind them, as RegisterBattle does for the BattleLevel ones. A hook added to the header needs its
 * definition here too, or its first use fails to link. The forward-declared net types are enough,
 * since the signatures use them through references or shared_ptr.
 */
#include "level/battle/BattleServices.h"

namespace level::battle {

// The string is a plain literal that the compiler does not compare with the member, so a hook that
// is renamed or copied needs its text changed by hand.
core::Hook<int32_t(const core::LogicObject&)> BattleCreatures::teamIndex{"BattleCreatures::teamIndex"};
core::Hook<int32_t(const core::LogicObject&)> BattleCreatures::bulletCount{"BattleCreatures::bulletCount"};
core::Hook<bool(const core::LogicObject&)> BattleCreatures::alive{"BattleCreatures::alive"};
core::Hook<void(core::Event_&)> BattleCreatures::tookDamage{"BattleCreatures::tookDamage"};
core::Hook<void(std::vector<int64_t>& out)> BattleCreatures::logicState{"BattleCreatures::logicState"};
core::Hook<bool()> BattleLevel::loadingIsPvP{"BattleLevel::loadingIsPvP"};
core::Hook<bool()> BattleLevel::loadingIsBattle{"BattleLevel::loadingIsBattle"};
core::Hook<int32_t()> BattleLevel::currentLevelId{"BattleLevel::currentLevelId"};
core::Hook<uint64_t()> RoomServices::roleId{"RoomServices::roleId"};
core::Hook<bool()> RoomServices::pveTeamMode{"RoomServices::pveTeamMode"};
core::Hook<void(const net::ScTeamStartLoading&)> RoomServices::startTeamStage{"RoomServices::startTeamStage"};
core::Hook<void(int32_t text, int32_t index)> RoomServices::showText{"RoomServices::showText"};
core::Hook<void(const std::string& text)> RoomServices::showMessage{"RoomServices::showMessage"};
core::Hook<void(int32_t text, int32_t index)> RoomServices::setWaitLoadingText{"RoomServices::setWaitLoadingText"};
core::Hook<bool()> RoomServices::isRankedPvpTime{"RoomServices::isRankedPvpTime"};
core::Hook<void()> RoomServices::openPvpWindow{"RoomServices::openPvpWindow"};
core::Hook<void()> RoomServices::addFriendPvpTimes{"RoomServices::addFriendPvpTimes"};
core::Hook<std::vector<std::shared_ptr<net::PPlayerInfo>>()> RoomServices::friendList{"RoomServices::friendList"};
core::Hook<std::shared_ptr<net::PPveOverData>()> RoomServices::pveOverData{"RoomServices::pveOverData"};
core::Hook<int32_t()> RoomServices::defaultTimeLimit{"RoomServices::defaultTimeLimit"};

}  // namespace level::battle
