#pragma once
// The combat subsystems' part of start-up: the XML forms of their config records, what they
// provide to the layers below them (the collision pass of the frame driver's logic tick) and
// the component kinds scene templates may carry (the colliders, their debug outline, the
// trigger listener and the level edge).
namespace combat {

void RegisterCombat();
void RegisterCombatComponents();

}  // namespace combat
