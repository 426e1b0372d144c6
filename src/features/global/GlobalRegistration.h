#pragma once
// The global module's start-up: the module, and what it serves the layers below (the scrolling notice, the session's
// and the settings window's next-frame messages).
namespace global {

void RegisterGlobal();
void ResetGlobal();

}  // namespace global
