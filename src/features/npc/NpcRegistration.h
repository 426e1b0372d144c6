#pragma once
// The NPC feature's start-up: the bond and gift modules, the NPC, NPC action, bond level, star and NPC task
// tables, and what the fights and stages ask of an NPC (its monster, its look, whether it exists).
namespace npc {

void RegisterNpc();
void ResetNpc();

}  // namespace npc
