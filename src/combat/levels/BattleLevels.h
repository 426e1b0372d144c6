#pragma once
// The battle levels' part of start-up and of the process-wide reset: their class names registered, their
// services and asset-list hook unbound again at reset.
namespace combat {

void RegisterBattleLevels();
void ResetBattleLevels();

}  // namespace combat
