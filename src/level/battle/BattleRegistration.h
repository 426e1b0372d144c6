#pragma once
// The lock-step battle, the room sessions and matching: their modules by name, and the reset of their hooks.
namespace level::battle {

void RegisterBattle();
void ResetBattle();

}  // namespace level::battle
