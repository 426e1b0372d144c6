#pragma once
// The features' answers on the development game server, each registered from its own file (Answers.def).
#include <cstdint>

#include "devserver/GameServer.h"

namespace devserver {

using Client = GameServer::Client;

// Takes gold from the entered role (nothing for 0 or less), keeps it in the store and tells the client its new
// balance; false, and nothing taken, when the role has too little.
bool PayGold(GameServer& server, Client& c, int64_t gold);

#define ANSWERS(Feature) void Register##Feature##Answers(GameServer& server);
#include "devserver/Answers.def"
#undef ANSWERS

}  // namespace devserver
