#pragma once
// The home feature: the home hub module, the home scene level and the main menu.

namespace home {

void RegisterHome();
void ResetHome();

}  // namespace home
