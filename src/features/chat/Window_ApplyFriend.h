#pragma once
// The add-friend prompt ("window_applyFriend") over the stage window: the player who last assisted this player
// (the stage module's last assist record), with an add button and a close button. Hiding it forgets the record,
// so the prompt comes once per assisted stage.
#include <memory>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chat/Module_Friend.h"
#include "net/messages/Records.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace chat {

class Window_ApplyFriend : public ui::Window {
public:
    static constexpr const char* kName = "window_applyFriend";
    static constexpr int32_t kTexts = 263;

    std::shared_ptr<engine::Button> addButton, closeButton;
    std::shared_ptr<engine::Text> name, level, introduce;
    std::shared_ptr<engine::Image> protoHint;
    std::shared_ptr<engine::GameObject> Head_img;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Friend>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_ApplyFriend, Module_Friend)}; }

    // The assisting player, read afresh at each use; none without an assist record.
    static std::shared_ptr<net::PPlayerInfo> Shown();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
};

}  // namespace chat
