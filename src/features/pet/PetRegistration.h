#pragma once
// The pet feature's start-up: the pet module, the pet tables and the pets' assets.
namespace pet {

void RegisterPet();
void ResetPet();

}  // namespace pet
