#pragma once
// The growth feature's start-up: the skill and awakening modules, their tables and windows, and what the combat, the
// bag, the overlay and the home menu ask of them.
namespace growth {

void RegisterGrowth();
void ResetGrowth();

}  // namespace growth
