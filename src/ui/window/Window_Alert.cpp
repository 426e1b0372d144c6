/*
 * Fills and shows a confirm and cancel dialog and runs the matching callback on a click. ShowAlert
 * requests the window by name and sets its text, buttons, callbacks and labels in the completion
 * lambda, so nothing is filled in until the window is delivered. OnOpen connects the buttons to
 * click methods that read the stored callbacks at the time of the click, so a refill needs no new
 * listeners.
 */
#include "ui/window/Window_Alert.h"

#include <string>
#include <string_view>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "util/TextAsks.h"

namespace ui {

namespace {

// The two characters backslash and n are a line break.
std::string LineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The four characters a, backslash, n, b become three: a, a line break, b. A backslash at
        // the very end or before another character is copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void Listen(const std::shared_ptr<engine::Button>& button, Window_Alert* alert, void (Window_Alert::*click)(),
            const char* method) {
    if (!button) return;
    // Clears what an earlier OnOpen left, so that one click does not run the method twice.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([alert, click] { (alert->*click)(); }, alert, method);
}

void SetVisible(const std::shared_ptr<engine::Button>& button, bool visible) {
    if (auto go = button ? button->gameObject() : nullptr) go->SetActive(visible);
}

}  // namespace

void Window_Alert::ShowAlert(const std::string& text, bool showConfirm, bool showCancel, bool showClose,
                             std::function<void()> confirm, std::function<void()> cancel,
                             const std::string& confirmText, const std::string& cancelText) {
    util::TextAsks::Shown(text);
    ShowImmediatelyAsync(kName, {},
                         [=](const std::shared_ptr<Window>& w) {
                             if (!w) return;
                             auto alert = std::dynamic_pointer_cast<Window_Alert>(w);
                             // A window of another type cannot be filled as an alert, so it is
                             // switched off instead of being left on screen.
                             if (!alert) {
                                 if (auto go = w->gameObject()) go->SetActive(false);
                                 return;
                             }
                             if (alert->content) alert->content->SetText(LineBreaks(text));
                             alert->SetButtonVisible(showConfirm, showCancel, showClose);
                             alert->OnConfirmCallback = confirm;
                             alert->OnCancelCallback = cancel;
                             // The defaults go first because SetButtonText skips empty strings: a
                             // reused window would otherwise keep the labels of the previous
                             // alert.
                             alert->SetButtonTextDefault();
                             alert->SetButtonText(confirmText, cancelText);
                         },
                         false, {});
}

void Window_Alert::ShowAlertDefalut(const std::string& text, std::function<void()> confirm,
                                    std::function<void()> cancel, const std::string& confirmText,
                                    const std::string& cancelText) {
    // Read before the moves below; function arguments have no fixed order of evaluation, so a test
    // inside the call could see an emptied callback.
    const bool hasConfirm = static_cast<bool>(confirm), hasCancel = static_cast<bool>(cancel);
    ShowAlert(text, hasConfirm, hasCancel, true, std::move(confirm), std::move(cancel), confirmText, cancelText);
}

void Window_Alert::OnOpen() {
    isFullScreen = false;
    Listen(m_confirmBtn, this, &Window_Alert::OnConfirmClick, "OnConfirmClick");
    Listen(m_cancelBtn, this, &Window_Alert::OnCancelClick, "OnCancelClick");
    // Closing counts as cancelling, so the cancel callback runs for it too.
    Listen(m_closeBtn, this, &Window_Alert::OnCancelClick, "OnCancelClick");
}

void Window_Alert::OnConfirmClick() {
    Hide(true, false, 1.0f);
    // The copy keeps the running function alive if the callback shows another alert, which assigns
    // OnConfirmCallback anew.
    if (auto cb = OnConfirmCallback) cb();
}

void Window_Alert::OnCancelClick() {
    Hide(true, false, 1.0f);
    if (auto cb = OnCancelCallback) cb();
}

void Window_Alert::SetButtonVisible(bool confirmVisible, bool cancelVisible, bool closeVisible) {
    SetVisible(m_confirmBtn, confirmVisible);
    SetVisible(m_cancelBtn, cancelVisible);
    SetVisible(m_closeBtn, closeVisible);
}

void Window_Alert::SetButtonCallback(std::function<void()> confirmCallback, std::function<void()> cancelCallback) {
    OnConfirmCallback = std::move(confirmCallback);
    OnCancelCallback = std::move(cancelCallback);
}

void Window_Alert::SetButtonTextDefault() {
    if (auto table = boot::ConfigManager::Get<boot::ConfigText>(200)) SetButtonText((*table)[4], (*table)[5]);
}

void Window_Alert::SetButtonText(const std::string& confirm, const std::string& cancel) {
    if (!confirm.empty() && m_confirmText) m_confirmText->SetText(confirm);
    if (!cancel.empty() && m_cancelText) m_cancelText->SetText(cancel);
}

void Window_Alert::PoolReset() {
    // Releases whatever the callbacks captured and keeps an old one from running when the window
    // is used again.
    OnConfirmCallback = nullptr;
    OnCancelCallback = nullptr;
    Window::PoolReset();
}

}  // namespace ui
