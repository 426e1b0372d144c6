#pragma once
// The welfare feature's start-up: the cooperation task table.
namespace welfare {

void RegisterWelfare();
void ResetWelfare();

}  // namespace welfare
