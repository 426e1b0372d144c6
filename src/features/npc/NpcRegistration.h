#pragma once
// The NPC feature's start-up: the NPC, NPC action and NPC task tables, and the monster of an NPC the PVE level asks
// for.
namespace npc {

void RegisterNpc();
void ResetNpc();

}  // namespace npc
