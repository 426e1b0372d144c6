#pragma once
// The settings, input and audio services' part of start-up and of the process-wide reset.
//
// Registration: the key table and the combo table, and what the services provide to the layers below them (the
// settings steps of the launch, the input and audio initialisation of the game start).
// Reset: the three managers, their class state and every plug point they declare.
namespace settings {

void RegisterSettings();
void ResetSettings();

}  // namespace settings
