#pragma once
// The stage campaign's start-up: its module, its tables and what the stages, the settings window, the bag and the
// overlay ask of it.
namespace chase {

void RegisterChase();
void ResetChase();

}  // namespace chase
