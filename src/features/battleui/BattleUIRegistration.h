#pragma once
// The battle UI's start-up: the combat HUD with its components, the settlement window, and the battle levels'
// window services they answer.
namespace battleui {

void RegisterBattleUI();
void ResetBattleUI();

}  // namespace battleui
