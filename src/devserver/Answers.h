#pragma once
// The features' answers on the development game server, each registered from its own file (Answers.def).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devserver/GameServer.h"
#include "net/messages/Records.h"

namespace net {
struct PChaseTask;
struct PPrice;
struct ScSystemSetting;
}  // namespace net

namespace devserver {

using Client = GameServer::Client;

// Takes gold from the entered role (nothing for 0 or less), keeps it in the store and tells the client its new
// balance; false, and nothing taken, when the role has too little.
bool PayGold(GameServer& server, Client& c, int64_t gold);
// The same with diamonds.
bool PayDiamonds(GameServer& server, Client& c, int64_t diamonds);
// Gives the entered role gold and diamonds (each up to the record's limit), keeps them and tells the client both
// balances.
void GiveMoney(GameServer& server, Client& c, int64_t coin, int64_t diamond);

// The settings the server announces on entering and plays by: the daily purchases, their limits and prices, the
// rename price. Answers that sell something take their numbers from here, never from the client.
std::shared_ptr<net::ScSystemSetting> ServerSettings();
// The price of a day's next purchase after `made` of them: the n-th price, the last one repeating; none for an
// empty list.
std::shared_ptr<net::PPrice> PriceAfter(const std::vector<std::shared_ptr<net::PPrice>>& prices, uint32_t made);

#define ANSWERS(Feature) void Register##Feature##Answers(GameServer& server);
#include "devserver/Answers.def"
#undef ANSWERS

// Adds items (type, count) to the role's bag and tells the client: the bag's answers keep the bag.
void GiveBagItems(GameServer& server, Client& c, const std::vector<std::pair<uint16_t, uint32_t>>& items);
// Takes `num` of an item type from the role's bag and tells the client; false, and nothing taken, when it holds
// fewer.
bool TakeBagItems(GameServer& server, Client& c, uint16_t type, uint32_t num);

// One item the role holds, by its instance: its type, count and whether it is worn; none when the role has no
// such item.
struct HeldItem {
    uint16_t type = 0;
    uint32_t num = 0;
    bool worn = false;
};
std::optional<HeldItem> FindHeldItem(GameServer& server, Client& c, uint64_t itemId);

// A town NPC's bond experience from the role's gifts, and the outfit the role dressed it in (0 for none), as the NPC
// answers keep them.
int64_t NpcBondExp(GameServer& server, Client& c, uint16_t npc);
uint16_t NpcOutfit(GameServer& server, Client& c, uint16_t npc);

// The role holds a head frame of this item type (a head-avatar item by the item table).
bool HoldsHeadFrame(GameServer& server, Client& c, uint16_t type);

// The item type of the weapon the role wears (not its gun), 0 without one.
uint16_t WornWeapon(GameServer& server, Client& c);

// Holds a task of the task table for the role, as the campaign's answers keep it: the task's stars, or none when the
// table has no such task.
std::optional<uint8_t> OpenChaseTask(GameServer& server, Client& c, uint16_t taskId);

// The role's held campaign tasks of a team-stage task list, as the campaign's answers keep them: 1 the emergency
// tasks, 3 the nightmare tasks; none for another list.
std::vector<std::shared_ptr<net::PChaseTask>> HeldChaseTasks(GameServer& server, Client& c, uint8_t list);

// Adds experience to the entered role, raises its level by the level table (three potential points a level) and
// tells the client: the level-up first, then the new experience.
void GiveRoleExp(GameServer& server, Client& c, int64_t exp);

// The sample pet (a training dummy, grade and level 1) that a robot of the open maps walks with.
std::shared_ptr<net::PItem> RobotPet();

}  // namespace devserver
