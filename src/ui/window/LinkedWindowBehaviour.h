#pragma once
// Components inside a window's tree. BindWidgetBehavior binds its own path-bound fields below its own object once,
// when the engine creates it (item cells, list rows). LinkedWindowBehaviour attaches itself to the window above it
// and follows its show and hide (the 3D views shown inside windows).
#include <memory>

#include "core/Live.h"
#include "engine/scene/Component.h"
#include "ui/window/WidgetBinding.h"

namespace ui {

class Window;

class BindWidgetBehavior : public engine::Component, public WidgetHolder {
    ENGINE_COMPONENT(BindWidgetBehavior)
public:
    BindWidgetBehavior() = default;
    BindWidgetBehavior(const BindWidgetBehavior& o) : engine::Component(o) {}

    bool isBind = false;
    void BindWidget();
    void Awake() override { BindWidget(); }
};

class LinkedWindowBehaviour : public engine::Component {
    ENGINE_COMPONENT(LinkedWindowBehaviour)
public:
    LinkedWindowBehaviour() = default;
    LinkedWindowBehaviour(const LinkedWindowBehaviour& o) : engine::Component(o) {}

    bool initialized() const { return m_initialized; }
    std::shared_ptr<Window> linkedWindow() const { return m_linkedWindow.get(); }

    // Links to the window (the one above it when none is given) once it is live.
    void Initialize(const std::shared_ptr<Window>& window);
    std::shared_ptr<Window> DetectLinkedWindow() const;
    // Every active linked component in the window's tree.
    static void CollectLinkedWindowBehaviours(Window& window);

    void Awake() override { Initialize(nullptr); }
    void OnDestroy() override;

protected:
    virtual void OnInitialize() {}
    virtual void OnWindowShow() {}
    virtual void OnWindowHide() {}
    virtual void OnVedioSettingsChanged() {}

private:
    void WindowShown() { OnWindowShow(); }
    void WindowHidden() { OnWindowHide(); }
    void VideoSettingsChanged() { OnVedioSettingsChanged(); }

    bool m_initialized = false;
    core::Ref<Window> m_linkedWindow;
};

}  // namespace ui
