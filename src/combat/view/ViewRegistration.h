#pragma once
// The fight's presentation: its part of start-up and of the process-wide reset, apart from the fight's logic
// (combat::RegisterCombat), which builds and runs without it.
//
// Registration: the config tables of camera shots and shakes, flying effects and weapon binds with their XML
// forms; the component kinds of cameras, renderers and effects; and the hooks by which the logic and the levels
// reach their view: the creature's view component and its presentation steps, the effects, the dressing and its
// asset names, the combat camera. Reset: the camera's, shots', texts', post effects' and mirroring statics.
namespace view {

void RegisterCombatView();
void ResetCombatView();

}  // namespace view

namespace configxml::forms {

void RegisterViewForms();  // camera blends, flying-effect sections, camera shot keys

}  // namespace configxml::forms
