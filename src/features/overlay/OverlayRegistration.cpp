/*
 * Registers the overlay window class and gives the global module its way to open it: from a ready
 * object, or by name when there is none, with the caller's callback passed along.
 */
#include "features/overlay/OverlayRegistration.h"

#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "ui/window/Window.h"

namespace global {

void RegisterOverlay() {
    ui::RegisterWindow<Window_Global>(Window_Global::kName);
    Module_Global::Services::openOverlay.Set([](const std::shared_ptr<engine::GameObject>& obj,
                                                const std::function<void(const std::shared_ptr<ui::Window>&)>& keep) {
        // Not at hand yet: opened by name from its bundle.
        if (!obj) return ui::Window::ShowImmediatelyAsync(Window_Global::kName, keep);
        keep(ui::Window::ShowImmediately<Window_Global>(obj));
    });
}

void ResetOverlay() {}

}  // namespace global
