#pragma once
// The overlay window's part of start-up (Window_Global, which shows every feature's tips and panels above the
// global services): its window class and the global module's way to open it.
namespace global {

void RegisterOverlay();
void ResetOverlay();

}  // namespace global
