#pragma once
// The window system's part of the UI framework's registration and reset.
namespace ui {

// The window components a template may carry, the animator state behaviour and the framework's own windows.
void RegisterWindowSystem();
// No window, no stack and every window service hook unbound.
void ResetWindowSystem();

}  // namespace ui
