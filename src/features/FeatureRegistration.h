#pragma once
// The feature layer's part of start-up and of the process-wide reset: every feature of Features.def, each through
// its own registration beside its code (src/features/<feature>/<Feature>Registration.h), in the list's order; the
// reset in the reverse order.
namespace features {

void RegisterFeatures();
void ResetFeatures();
// This build has the developer tools (GAME_DEV_TOOLS): the GM commands are among its features.
bool HasDeveloperTools();

}  // namespace features
