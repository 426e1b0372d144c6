/*
 * Runs the loading screen: it places an info panel in the window, moves the bar on progress events
 * and changes the tip by a timed routine. OnOpen looks up the widgets, OnBecameVisible chooses
 * between the first-loading mark and the info panel and fixes the value the bar starts from, and
 * OnProgress spreads the event's value over the rest of the bar. m_reset carries a hide request
 * over to the next show.
 */
#include "ui/window/Window_DefaultLoading.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/assets/AssetManager.h"
#include "core/EventManager.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/RectTransform.h"
#include "ui/widgets/DisplayComponents.h"

namespace ui {

core::Hook<bool()> Window_DefaultLoading::firstLoading{"Window_DefaultLoading::firstLoading"};
core::Hook<std::string()> Window_DefaultLoading::selectRandomInfo{"Window_DefaultLoading::selectRandomInfo"};

void Window_DefaultLoading::OnOpen() {
    enableUpdate = false;
    auto root = gameObject();
    if (!root) return;
    m_firstMark = root->Find("decoration");
    // Without a loaded template m_loadingInfo stays null, which the later methods test for.
    if (auto tpl = std::dynamic_pointer_cast<engine::TemplateAsset>(
            boot::AssetManager::GetLoadedAsset("loadinginfo", false))) {
        m_loadingInfo = tpl->Instantiate(root, false);
        if (m_loadingInfo) {
            // The name is part of the paths searched below, such as "loadinginfo/progress/bar", so
            // it must be set before those lookups.
            m_loadingInfo->SetName("loadinginfo");
            if (auto rt = m_loadingInfo->rectTransform()) rt->SetAnchoredPosition({0.0f, 0.0f});
            m_loadingInfo->SetActive(true);
        }
    }
    if (auto go = root->Find("loadinginfo/progress/bar")) m_progress = go->GetComponent<engine::Image>();
    if (auto go = root->Find("loadinginfo/info")) m_tipText = go->GetComponent<engine::Text>();
    if (auto go = root->Find("loadinginfo/wait_info")) {
        m_waitTipText = go->GetComponent<engine::Text>();
        go->SetActive(false);
    }
    core::EventManager::AddEventListener("OnSceneLoadProgress",
                                         core::Handler(this, &Window_DefaultLoading::OnProgress, "OnProgress"));
}

void Window_DefaultLoading::OnBecameVisible(bool oldState, bool, const WindowArgs&) {
    const bool first = firstLoading.Or(true);
    if (first)
        if (auto bg = gameObject() ? gameObject()->Find("bg") : nullptr)
            if (auto random = bg->GetComponent<UIRandomEvent>()) random->oneShot = false;
    if (m_loadingInfo) m_loadingInfo->SetActive(!first);
    if (m_firstMark) m_firstMark->SetActive(first);
    // With the bar at 0.4 and no hide since, the next loading starts from 0.4; after a hide, or
    // without a bar, it starts from 0.
    m_startProgress = m_reset || !m_progress ? 0.0f : m_progress->fillAmount();
    // A screen that was already visible still has its routine; starting another would make two of
    // them change the tip.
    if (!oldState) {
        if (auto b = core::SceneObject::behaviour())
            b->StartRoutine(TipRoutine(boot::GeneralConfigInfo::sloadingInfoSwitch()), "TipRoutine");
    }
    m_reset = false;
}

engine::Routine Window_DefaultLoading::TipRoutine(float interval) {
    // On the window's root object: it stops when the window is hidden.
    for (;;) {
        if (m_tipText) m_tipText->SetText(selectRandomInfo());
        // An interval of 0 or less leaves the one tip just set and ends the routine.
        if (!(interval > 0.0f)) co_return;
        co_await engine::WaitForSeconds(interval);
    }
}

void Window_DefaultLoading::Hide(bool immediately, bool destroy, float speed) {
    // Set on the request and not in OnHide, so that the bar also starts from 0 when the screen is
    // shown again before a hide has ended.
    m_reset = true;
    Window::Hide(immediately, destroy, speed);
}

void Window_DefaultLoading::OnHide(bool) {
    if (m_progress) m_progress->SetFillAmount(0.0f);
    if (m_tipText) m_tipText->SetText({});
    if (m_waitTipText) {
        m_waitTipText->SetText({});
        if (auto go = m_waitTipText->gameObject()) go->SetActive(false);
    }
}

void Window_DefaultLoading::OnProgress(core::Event_& e) {
    if (!m_progress) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a value
    // that is not a float leaves the bar as it is.
    const float* p = std::any_cast<float>(&e.param1);
    if (!p) return;
    // From a start of 0.4, progress 0.5 gives 0.4 + 0.5 * 0.6 = 0.7, and progress 1 fills the bar
    // whatever the start was.
    m_progress->SetFillAmount(m_startProgress + *p * (1.0f - m_startProgress));
}

void Window_DefaultLoading::OnSetWaitTipText(const std::string& text) {
    // A text that comes while the window is not active is dropped, not kept for the next show.
    if (!actived() || !m_waitTipText) return;
    m_waitTipText->SetText(text);
    if (auto go = m_waitTipText->gameObject()) go->SetActive(true);
}

void Window_DefaultLoading::_ME(core::ModuleEventOf<global::Module_Loading>& e) {
    if (e.moduleEvent != "EventChangeLoadingText") return;
    if (const auto* text = std::any_cast<std::string>(&e.param1)) OnSetWaitTipText(*text);
}

void Window_DefaultLoading::PoolReset() {
    // The widgets belong to the object opened before; OnOpen looks them up again.
    m_progress.reset();
    m_startProgress = 0.0f;
    m_loadingInfo.reset();
    m_tipText.reset();
    m_firstMark.reset();
    m_reset = false;
    m_waitTipText.reset();
    Window::PoolReset();
}

}  // namespace ui
