/*
 * Shows an image named by one event for a given time and hides it when the time runs out or
 * another event reports the camera shot as no longer running. m_hideDelay is the countdown between
 * them: above 0 OnRenderUpdate counts it down, and -1 means none is running.
 */
#include "ui/window/Window_UltimateMask.h"

#include "core/EventManager.h"
#include "engine/time/Clock.h"
#include "ui/UIDynamicImage.h"

namespace ui {

void Window_UltimateMask::OnOpen() {
    isFullScreen = false;
    inputState(false);
    core::EventManager::AddEventListener("OnCameraShotState",
                                         core::Handler(this, &Window_UltimateMask::OnCameraShotState,
                                                       "OnCameraShotState"));
    core::EventManager::AddEventListener("OnCameraShotUIState",
                                         core::Handler(this, &Window_UltimateMask::OnCameraShotUIState,
                                                       "OnCameraShotUIState"));
    defaultHide = true;
    m_hideDelay = -1.0f;
}

void Window_UltimateMask::OnCameraShotUIState(core::Event_& e) {
    const auto* image = std::any_cast<std::string>(&e.param2);
    const auto* duration = std::any_cast<float>(&e.param3);
    // Written as a negated comparison, so that NaN is turned away along with 0 and negative
    // durations.
    if (!image || !duration || !(*duration > 0.0f) || image->empty()) return;
    if (auto root = gameObject())
        if (auto go = root->Find("Image")) UIDynamicImage::LoadImage(go, *image, {}, false);
    // An event that comes while the mask is shown starts the countdown afresh with its own
    // duration.
    m_hideDelay = *duration;
    ShowAnimated(1.0f);
}

void Window_UltimateMask::OnCameraShotState(core::Event_& e) {
    if (!actived()) return;
    const auto* running = std::any_cast<bool>(&e.param1);
    if (!running || *running) return;
    m_hideDelay = -1.0f;
    Hide(false, false, 1.0f);
}

void Window_UltimateMask::OnRenderUpdate() {
    if (!(m_hideDelay > 0.0f)) return;
    m_hideDelay -= engine::Time::smoothDeltaTime();
    // With 0.020 left, a frame of 0.016 leaves 0.004 and the mask stays; the next such frame goes
    // below 0 and hides it.
    if (m_hideDelay > 0.0f) return;
    m_hideDelay = -1.0f;
    Hide(false, false, 1.0f);
}

}  // namespace ui
