#pragma once
// The shared confirm and cancel dialog ("window_alert"), an overlay outside the return stack. One alert window
// lives and is filled again by each ShowAlert; a button shows only when asked for, and a click hides the alert
// before its callback runs (so a callback that opens an alert gets the same window, shown again).
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/window/Window.h"

namespace ui {

class Window_Alert : public Window {
public:
    static constexpr const char* kName = "window_alert";

    std::shared_ptr<engine::Text> content;
    std::shared_ptr<engine::Button> m_cancelBtn;
    std::shared_ptr<engine::Text> m_cancelText;
    std::shared_ptr<engine::Button> m_confirmBtn;
    std::shared_ptr<engine::Text> m_confirmText;
    std::shared_ptr<engine::Button> m_closeBtn;
    std::function<void()> OnConfirmCallback;
    std::function<void()> OnCancelCallback;

    void Widgets(WidgetBinder& b) override {
        b(content, "content");
        b(m_closeBtn, "close_btn");
        b(m_confirmBtn, "buttons/confirm_btn");
        b(m_cancelBtn, "buttons/cancel_btn");
        b(m_confirmText, "buttons/confirm_btn/Text");
        b(m_cancelText, "buttons/cancel_btn/Text");
    }

    static void ShowAlert(const std::string& content, bool showConfirm, bool showCancel, bool showClose,
                          std::function<void()> confirm = {}, std::function<void()> cancel = {},
                          const std::string& confirmText = {}, const std::string& cancelText = {});
    // A button for each given callback, and the close button.
    static void ShowAlertDefalut(const std::string& content, std::function<void()> confirm = {},
                                 std::function<void()> cancel = {}, const std::string& confirmText = {},
                                 const std::string& cancelText = {});

    void SetButtonVisible(bool confirmVisible, bool cancelVisible, bool closeVisible);
    void SetButtonCallback(std::function<void()> confirmCallback, std::function<void()> cancelCallback);
    // Entries 4 and 5 of text table 200, when it exists.
    void SetButtonTextDefault();
    // A non-empty text replaces its button's label.
    void SetButtonText(const std::string& confirm, const std::string& cancel);
    void ChangeButtonText(const std::string& confirm, const std::string& cancel) {
        SetButtonTextDefault();
        SetButtonText(confirm, cancel);
    }
    void OnConfirmClick();
    void OnCancelClick();

    void PoolReset() override;

protected:
    void OnOpen() override;
};

}  // namespace ui
