#pragma once
// The full-screen image mask of the ultimate skills' camera shots ("window_ultimateMask"): an overlay that takes no
// pointer input and waits hidden until the combat camera's "OnCameraShotUIState" names a mask image and a
// duration; it hides when the duration has passed or the camera shot ends ("OnCameraShotState" false).
#include <memory>
#include <string>

#include "ui/window/Window.h"

namespace ui {

class Window_UltimateMask : public Window {
public:
    static constexpr const char* kName = "window_ultimateMask";

    Window_UltimateMask() { m_hideDelay = -1.0f; }
    float m_hideDelay = -1.0f;

    void OnCameraShotState(core::Event_& e);
    void OnCameraShotUIState(core::Event_& e);
    void OnRenderUpdate() override;
    void PoolReset() override {
        m_hideDelay = -1.0f;
        Window::PoolReset();
    }

protected:
    void OnOpen() override;
};

}  // namespace ui
