#pragma once
// The player feature's start-up: the role and profile modules, the avatar components, and what the UI, the settings
// and the system window ask of the role.
namespace player {

void RegisterPlayer();
void ResetPlayer();

}  // namespace player
