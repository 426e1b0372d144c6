#pragma once
// The level framework's part of start-up: what it provides to the layers below it (its clocks to
// the frame driver, the level loads and the level in force to the game lifecycle).
namespace level {

void RegisterLevel();

}  // namespace level
