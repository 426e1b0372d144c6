#pragma once
// The global overlay's part of start-up and of the process-wide reset: the global, loading and announcement
// modules, and the services the layers below take from them (the UI lock of window loads,
// the return button, the back key's notice, the battle levels' fade, the loading window's first-load flag, the
// marquee's callbacks and the rooms' toasts).
namespace global {

void RegisterGlobal();
void ResetGlobal();

}  // namespace global
