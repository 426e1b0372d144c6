#pragma once
// The combat subsystems' part of start-up: the XML forms of their config records, and what they
// provide to the layers below them (the collision pass of the frame driver's logic tick).
namespace combat {

void RegisterCombat();

}  // namespace combat
