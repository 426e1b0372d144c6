#pragma once
// The battle levels' part of start-up and of the process-wide reset: their class names registered, their
// services and asset-list hooks unbound again at reset; the levels' "_npc_N" preloads bound to the NPC list.
namespace combat {

void RegisterBattleLevels();
void ResetBattleLevels();

}  // namespace combat
