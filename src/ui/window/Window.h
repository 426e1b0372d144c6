#pragma once
// The base of every window. A window is a pooled scene object around one root object instanced from the template
// of its registered name ("window_alert": the template "window_alert" in the bundle "window_alert", or the running
// level's preloaded object of that name). Opening by name is a routine; showing and hiding are calls whose end may
// come later, when the show or hide animation of the window's WindowBehaviour ends.
//
// Lifecycle, in order: OnOpen once after the window is made and bound (widgets, `_ME` handlers, linked
// components); each show: OnWillBecameVisible, the animation starts, OnBecameVisible, and OnShow when it ends; each
// hide: OnHide(forward) when it ends (forward false: covered by a new full-screen window, to be returned to);
// OnClose when it is destroyed.
//
// Full-screen windows (isFullScreen) form the return stack: showing one covers the current one, hiding it shows
// the one below again (loading it by name when it was destroyed meanwhile). Windows that clear isFullScreen in
// OnOpen are overlays: not stacked, drawn on top. Windows marked global survive DestroyWindows (a level change).
//
// Events on the UI root: "UI_WINDOW_WILL_OPEN" (name), "UI_WINDOW_OPEN_ERROR" (name), "UI_WINDOW_DESTORY" (the
// window). On the window: "UI_WINDOW_SHOW", "UI_WINDOW_HIDE" (bool: true when covered by another window),
// "UI_WINDOW_VISIBLE".
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Game.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/SceneObject.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/WidgetBinding.h"
#include "ui/window/WindowBehaviour.h"

namespace ui {

class Window;

using WindowCallback = std::function<void(const std::shared_ptr<Window>&)>;
using WindowArgs = std::vector<std::any>;

// Data put back into a window when it is returned to through the stack.
class IWindowRecover {
public:
    virtual ~IWindowRecover() = default;
    virtual void Recover(const std::shared_ptr<Window>& window) = 0;
};
template <class T>
class IRecover {
public:
    virtual ~IRecover() = default;
    virtual void Recover(const std::shared_ptr<T>& window) = 0;
};
template <class T>
class WindowRecover : public IWindowRecover {
public:
    std::shared_ptr<IRecover<T>> recoverImpl;
    void Recover(const std::shared_ptr<Window>& window) override;
};

class Window : public core::SceneObject, public core::IRenderObject, public WidgetHolder {
public:
    enum class InOutAction : int32_t { Animated = 0, Immediately = 1, OnInOut = 2 };

    // One stacked showing of a full-screen window.
    struct WindowEntry : std::enable_shared_from_this<WindowEntry> {
        std::string windowName;
        std::shared_ptr<Window> window;  // none once destroyed; loaded again by name when prepared
        bool returnIngoreSubWindow = false;
        std::shared_ptr<IWindowRecover> windowDataRecover;

        // Makes the entry's window exist (loading it by name when needed), then calls onComplete with it (none
        // when it could not be loaded) and runs the recovery two frames later.
        void Prepare(WindowCallback onComplete, WindowCallback onOpen = {});
    };
    using Stack = std::vector<std::shared_ptr<WindowEntry>>;

    Window() { isFullScreen = true; }

    bool defaultHide = false;
    bool markedGlobal = false;
    bool isFullScreen = true;
    bool returnPrevWindow = false;

    // --- opening ---
    static void ShowAsync(const std::string& name, WindowCallback onOpen = {}, WindowCallback onShow = {},
                          bool returnPrevWindow = false, WindowArgs args = {});
    static void ShowAsync(const std::string& name, float speed, WindowCallback onOpen = {}, WindowCallback onShow = {},
                          bool returnPrevWindow = false, WindowArgs args = {});
    static void ShowImmediatelyAsync(const std::string& name, WindowCallback onOpen = {}, WindowCallback onShow = {},
                                     bool returnPrevWindow = false, WindowArgs args = {});
    // Pops back to T when it is stacked, else opens it.
    template <class T>
    static void ShowAsync(WindowCallback onOpen = {}, WindowCallback onShow = {}, bool returnPrevWindow = false,
                          WindowArgs args = {});
    template <class T>
    static void ShowAsync(float speed, WindowCallback onOpen, WindowCallback onShow = {}, bool returnPrevWindow = false,
                          WindowArgs args = {});
    template <class T>
    static void ShowImmediatelyAsync(WindowCallback onOpen = {}, WindowCallback onShow = {},
                                     bool returnPrevWindow = false, WindowArgs args = {});
    static std::shared_ptr<Window> ShowImmediately(const std::string& name,
                                                   const std::shared_ptr<engine::GameObject>& obj,
                                                   WindowArgs args = {});
    template <class T>
    static std::shared_ptr<T> ShowImmediately(const std::shared_ptr<engine::GameObject>& obj, WindowArgs args = {});
    static std::shared_ptr<Window> Open(const std::string& name, const std::shared_ptr<engine::GameObject>& obj);
    template <class T>
    static std::shared_ptr<T> Open(const std::shared_ptr<engine::GameObject>& obj);

    // --- over all windows ---
    static void Hide(const std::string& name, bool immediately);
    static void Hide(const char* name, bool immediately) { Hide(std::string(name), immediately); }
    template <class T>
    static void Hide(bool immediately);
    static void HideAllWindowsBut(const std::string& except, float speed = 1.0f);
    static void HideAllWindowsBut(const std::shared_ptr<Window>& except, float speed = 1.0f);
    static void HideAllWindows(float speed = 1.0f, const std::vector<std::string>& except = {});
    static void ForceHideAllWindows(float speed = 1.0f, const std::vector<std::string>& except = {});
    static void DestroyWindow(const std::string& name);
    static void DestroyWindows();
    static std::shared_ptr<Window> GetOpenedWindow(const std::string& name);
    template <class T>
    static std::shared_ptr<T> GetOpenedWindow();
    template <class T>
    static std::shared_ptr<T> GetOpenedWindow(const std::string& name);
    static std::shared_ptr<Window> current();
    static const std::vector<std::shared_ptr<Window>>& windows();
    // No window, no stack, no current window (the process reset).
    static void ResetWindows();

    // --- the return stack ---
    static Stack& GetWindowStack();
    static Stack GetWindowStackClone();
    static void RemoveFirst(const Window* window);
    // Hides windows down to the stacked window of that name, or opens it.
    static void SkipToWindow(const std::string& name);
    // Restores a saved stack (a copy of GetWindowStack).
    static void ShowAsync(const Stack& saved, WindowCallback onShow);
    // Drops the entries above the topmost entry of T (their windows hidden without events) and shows T again.
    template <class T>
    static void PopTo(WindowCallback onShow = {});

    // --- instance ---
    bool actived() const;
    void actived(bool value);
    int32_t animationType() const { return m_behaviour ? m_behaviour->animationType() : 0; }
    bool animating() const { return m_behaviour && m_behaviour->animating(); }
    bool showing() const { return m_behaviour && m_behaviour->showing(); }
    bool hiding() const { return m_behaviour && m_behaviour->hiding(); }
    bool inputState() const { return !m_behaviour || m_behaviour->inputState(); }
    void inputState(bool value) {
        if (m_behaviour) m_behaviour->inputState(value);
    }
    bool hideDestroy() const { return m_hideDestroy; }
    const std::shared_ptr<WindowBehaviour>& behaviour() const { return m_behaviour; }
    InOutAction inAction() const { return m_inAction; }
    InOutAction outAction() const { return m_outAction; }

    virtual void Show(bool immediately = false, WindowArgs args = {});
    virtual void ShowAnimated(float speed, WindowArgs args = {});
    virtual void Hide(bool immediately = false, bool destroy = false, float speed = 1.0f);
    // The handler of the global return button.
    void OnReturnInline();

    void OnRenderUpdate() override {}
    void OnPostRenderUpdate() override {}
    void PoolReset() override;

protected:
    virtual void _Show(float speed, WindowArgs args);
    virtual void OnAnimationComplete(bool show);
    virtual void OnOpen() {}
    virtual void OnWillBecameVisible(bool oldState, bool forward, const WindowArgs& args) {
        static_cast<void>(oldState), static_cast<void>(forward), static_cast<void>(args);
    }
    virtual void OnBecameVisible(bool oldState, bool forward, const WindowArgs& args) {
        static_cast<void>(oldState), static_cast<void>(forward), static_cast<void>(args);
    }
    virtual void OnShow() {}
    virtual void OnHide(bool forward) { static_cast<void>(forward); }
    // The return button: the base hides the window (which pops the stack).
    virtual void OnReturn() { Hide(false, false, 1.0f); }
    virtual void OnClose() {}

    std::shared_ptr<core::SceneObjectBehaviour> BindBehaviour(engine::GameObject& go) override;
    void OnAddedToScene() override;
    void OnDestroy() override;

    std::shared_ptr<WindowBehaviour> m_behaviour;
    bool m_hideDestroy = false;
    std::vector<WindowCallback> m_onShow;
    InOutAction m_inAction = InOutAction::Animated;
    InOutAction m_outAction = InOutAction::Animated;

private:
    friend struct WindowEntry;
    static std::shared_ptr<Window> CheckCachedWindow(const std::string& name, float speed, bool immediately,
                                                     const WindowCallback& onOpen, const WindowCallback& onShow,
                                                     const WindowArgs& args);
    static void StartOpening(std::string name, float speed, bool immediately, WindowCallback onOpen,
                             WindowCallback onShow, bool returnPrevWindow, WindowArgs args);
    static void PopToName(const std::string& name, WindowCallback onShow);
    static const std::string* NameOf(const core::LogicClass& type, const char* operation);
    void HideImplment(bool immediately, bool destroy, float speed);
    void PopStep(bool immediately);
    void DeferredPopStep();
    std::shared_ptr<Window> self() { return std::static_pointer_cast<Window>(shared_from_this()); }
};

// A window that keeps typed data across the return stack: TRecoverData (default-constructible, an
// IRecover<TWindow>) is handed to Recover when the window is returned to.
template <class TRecoverData, class TWindow>
class WindowOf : public Window {
public:
    std::shared_ptr<TRecoverData> _recoverData;

    void AssertRecoverData() {
        if (!_recoverData) _recoverData = std::make_shared<TRecoverData>();
    }
    void SetRecover(const std::shared_ptr<IRecover<TWindow>>& recover) {
        if (!recover) return;
        for (const auto& e : GetWindowStack()) {
            if (e->window.get() != this) continue;
            auto r = std::make_shared<WindowRecover<TWindow>>();
            r->recoverImpl = recover;
            e->windowDataRecover = std::move(r);
            return;
        }
    }
    void PoolReset() override {
        _recoverData.reset();
        Window::PoolReset();
    }

protected:
    void OnHide(bool forward) override {
        if (!forward) SetRecover(_recoverData);
        else _recoverData.reset();
    }
};

// Registers a window class under its name (before the name registry is filled) with its `_ME` handlers.
template <class T>
void RegisterWindow(std::string_view name) {
    core::Game::BindType<T>(name);
    ModuleHandlerTable::EnsureDeclared<T>();
}

// --- templates ---

template <class T>
void WindowRecover<T>::Recover(const std::shared_ptr<Window>& window) {
    auto impl = std::move(recoverImpl);
    recoverImpl.reset();
    if (impl) impl->Recover(std::dynamic_pointer_cast<T>(window));
}

template <class T>
void Window::ShowAsync(float speed, WindowCallback onOpen, WindowCallback onShow, bool returnPrevWindow,
                       WindowArgs args) {
    const std::string* name = NameOf(core::LogicClassOf<T>(), "ShowAsync");
    if (!name) {
        if (onOpen) onOpen(nullptr);
        return;
    }
    ShowAsync(*name, speed, std::move(onOpen), std::move(onShow), returnPrevWindow, std::move(args));
}

template <class T>
void Window::ShowImmediatelyAsync(WindowCallback onOpen, WindowCallback onShow, bool returnPrevWindow,
                                  WindowArgs args) {
    const std::string* name = NameOf(core::LogicClassOf<T>(), "ShowImmediatelyAsync");
    if (!name) {
        if (onOpen) onOpen(nullptr);
        return;
    }
    ShowImmediatelyAsync(*name, std::move(onOpen), std::move(onShow), returnPrevWindow, std::move(args));
}

template <class T>
void Window::ShowAsync(WindowCallback onOpen, WindowCallback onShow, bool returnPrevWindow, WindowArgs args) {
    const std::string* name = core::Game::GetDefaultName<T>();
    if (name && !name->empty()) {
        for (const auto& e : GetWindowStack()) {
            if (e->windowName != *name) continue;
            PopTo<T>(std::move(onShow));
            return;
        }
    }
    ShowAsync<T>(1.0f, std::move(onOpen), std::move(onShow), returnPrevWindow, std::move(args));
}

template <class T>
std::shared_ptr<T> Window::ShowImmediately(const std::shared_ptr<engine::GameObject>& obj, WindowArgs args) {
    const std::string* name = NameOf(core::LogicClassOf<T>(), "ShowImmediately");
    if (!name) return nullptr;
    if (auto live = CheckCachedWindow(*name, 1.0f, true, {}, {}, args)) {
        if (obj) engine::DestroyImmediate(obj);
        return std::dynamic_pointer_cast<T>(live);
    }
    auto w = Open(*name, obj);
    if (core::IsLive(w) && !w->defaultHide) w->Show(true, std::move(args));
    return std::dynamic_pointer_cast<T>(w);
}

template <class T>
std::shared_ptr<T> Window::Open(const std::shared_ptr<engine::GameObject>& obj) {
    const std::string* name = NameOf(core::LogicClassOf<T>(), "Open");
    if (!name) return nullptr;
    return std::dynamic_pointer_cast<T>(Open(*name, obj));
}

template <class T>
void Window::Hide(bool immediately) {
    if (auto w = GetOpenedWindow<T>()) w->Hide(immediately, false, 1.0f);
}

template <class T>
std::shared_ptr<T> Window::GetOpenedWindow() {
    for (const auto& w : windows())
        if (core::IsLive(w))
            if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
    return nullptr;
}

template <class T>
std::shared_ptr<T> Window::GetOpenedWindow(const std::string& name) {
    for (const auto& w : windows())
        if (core::IsLive(w) && w->name == name)
            if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
    return nullptr;
}

template <class T>
void Window::PopTo(WindowCallback onShow) {
    const std::string* name = core::Game::GetDefaultName<T>();
    if (name) PopToName(*name, std::move(onShow));
}

}  // namespace ui
