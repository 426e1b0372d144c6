#pragma once
// The features' answers on the development game server, each registered from its own file (Answers.def).
#include "devserver/GameServer.h"

namespace devserver {

using Client = GameServer::Client;

#define ANSWERS(Feature) void Register##Feature##Answers(GameServer& server);
#include "devserver/Answers.def"
#undef ANSWERS

}  // namespace devserver
