#pragma once
// The features' answers on the development game server, each registered from its own file (Answers.def).
#include <cstdint>
#include <utility>
#include <vector>

#include "devserver/GameServer.h"

namespace devserver {

using Client = GameServer::Client;

// Takes gold from the entered role (nothing for 0 or less), keeps it in the store and tells the client its new
// balance; false, and nothing taken, when the role has too little.
bool PayGold(GameServer& server, Client& c, int64_t gold);

#define ANSWERS(Feature) void Register##Feature##Answers(GameServer& server);
#include "devserver/Answers.def"
#undef ANSWERS

// Adds items (type, count) to the role's bag and tells the client: the bag's answers keep the bag.
void GiveBagItems(GameServer& server, Client& c, const std::vector<std::pair<uint16_t, uint32_t>>& items);

}  // namespace devserver
