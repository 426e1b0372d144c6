#pragma once
// The combat subsystems' part of start-up: what they provide to the layers below them (the
// collision pass of the frame driver's logic tick).
namespace combat {

void RegisterCombat();

}  // namespace combat
