#pragma once
// The labyrinth feature's start-up: its module, table, map level, walker and windows, and the services it
// provides to the sneak duel, the stages, the settlement and the shared maps.
namespace labyrinth {

void RegisterLabyrinth();
void ResetLabyrinth();

}  // namespace labyrinth
