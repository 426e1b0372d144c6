#pragma once
// The level framework's part of start-up and of the process-wide reset.
//
// Registration: the level table and its lookups, and what the framework provides to the layers below it (its clocks
// to the frame driver, the level loads and the level in force to the game lifecycle).
// Reset: the level counters, the level in force and every level plug point.
namespace level {

void RegisterLevel();
void ResetLevel();

}  // namespace level
