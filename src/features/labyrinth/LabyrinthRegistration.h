#pragma once
// The labyrinth feature's start-up: the labyrinth table.
namespace labyrinth {

void RegisterLabyrinth();
void ResetLabyrinth();

}  // namespace labyrinth
