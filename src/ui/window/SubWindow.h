#pragma once
// The parts windows are built of. A sub-window (SubWindowBase) is a pooled logic object bound to one part of a
// window's tree: its widget paths start at the window's root, its `_ME` handlers listen only while it is
// initialised, and it takes part in the window's return. A second panel (CustomSecondPanel) is a plain object
// around one part, with hooks and no events. A window group (WindowGroup) ties toggles to sub-windows: turning a
// toggle on uninitialises the sub-window in front and initialises the toggle's.
//
//   m_tabs = std::make_unique<ui::WindowGroup>(m_tabGroup);               // in OnOpen, with the tabs' toggle group
//   m_tabs->Registe(Tab::Feed, m_feedToggle, ui::SubWindowBase::CreateSubWindow<FeedPanel>(self, feedRoot));
//   m_tabs->SwitchWindow(Tab::Feed);                                       // in OnBecameVisible
//   m_tabs->Dispose();                                                     // in OnClose
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "core/Live.h"
#include "core/LogicObject.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEvent.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/WidgetBinding.h"
#include "ui/window/Window.h"

namespace ui {

template <class W>
class SubWindowOf;

class SubWindowBase : public core::LogicObject, public WidgetHolder {
public:
    bool isInit = false;
    std::shared_ptr<engine::GameObject> Root;
    // The owning window while it is in the life it was set up with.
    std::shared_ptr<Window> WindowCache() const { return m_window.get(); }

    // A T from its pool, bound below the window's root, its part hidden, then InitComponent and MultiLanguage.
    template <class T>
    static std::shared_ptr<T> CreateSubWindow(const std::shared_ptr<Window>& window,
                                              const std::shared_ptr<engine::GameObject>& root);
    // The same for a SubWindowOf<W>, whose parentWindow is set before InitComponent.
    template <class T, class W>
        requires std::is_base_of_v<SubWindowOf<W>, T>
    static std::shared_ptr<T> CreateSubWindow(const std::shared_ptr<W>& window,
                                              const std::shared_ptr<engine::GameObject>& root);

    void Set(const std::shared_ptr<Window>& window, const std::shared_ptr<engine::GameObject>& root);
    // Shows the part; true when this call initialised it (its handlers subscribed once).
    virtual bool Initialize(const WindowArgs& p = {});
    // Unsubscribes; the part is hidden with hide. False when it was not initialised.
    virtual bool UnInitialize(bool hide = true);
    // The window's return asks its sub-windows first: true when this one closed.
    virtual bool OnReturn() { return UnInitialize(true); }
    void SetEnable(bool enable);
    void OnWindowDestory(core::Event_& e);

    void OnInitialized() override;
    void OnDestroy() override;
    void PoolReset() override;

protected:
    virtual void MultiLanguage() {}
    virtual void InitComponent() {}

private:
    core::Ref<Window> m_window;
    bool m_listening = false;
};

// A sub-window that knows its window's own type.
template <class W>
class SubWindowOf : public SubWindowBase {
public:
    std::shared_ptr<W> parentWindow() const { return m_parent.get(); }
    void parentWindow(const std::shared_ptr<W>& w) { m_parent = w; }

    template <class T>
    static std::shared_ptr<T> CreateSubWindow(const std::shared_ptr<W>& window,
                                              const std::shared_ptr<engine::GameObject>& root) {
        return SubWindowBase::CreateSubWindow<T, W>(window, root);
    }
    void PoolReset() override {
        m_parent.reset();
        SubWindowBase::PoolReset();
    }

private:
    core::Ref<W> m_parent;
};

// A plain wrapper of one part of a window. Made with Create, which binds the panel's declared widgets below its
// object, then runs InitComponent and AddEvent.
class CustomSecondPanel : public WidgetHolder {
public:
    virtual ~CustomSecondPanel() = default;

    template <class T, class... A>
    static std::shared_ptr<T> Create(const std::shared_ptr<engine::Transform>& trans, A&&... args) {
        auto panel = std::make_shared<T>(std::forward<A>(args)...);
        panel->Setup(trans);
        return panel;
    }

    std::shared_ptr<engine::GameObject> gameObject;
    std::shared_ptr<engine::RectTransform> rectTransform;
    std::shared_ptr<engine::Transform> transform;
    bool enableUpdate = false;

    bool enable() const { return gameObject && gameObject->activeSelf(); }
    void enable(bool value) {
        if (gameObject) gameObject->SetActive(value);
    }
    bool activeInHierarchy() const { return gameObject && gameObject->activeInHierarchy(); }
    bool canUpdate() const { return enable() && enableUpdate; }
    void OnBecameVisible() {
        if (activeInHierarchy()) _OnBecameVisible();
    }

    virtual void InitComponent() {}
    virtual void AddEvent() {}
    virtual void RefreshButtonMark() {}
    virtual void _OnBecameVisible() {}
    virtual void Destory() {}
    virtual void OnReturnClick() {}
    virtual void SetPanelVisible(bool visible);
    virtual void Update() {}

protected:
    CustomSecondPanel() = default;

private:
    void Setup(const std::shared_ptr<engine::Transform>& trans);
};

class WindowGroup {
public:
    // An enumeration value of any enumeration type; keys of different types never match.
    struct Key {
        std::type_index type = typeid(void);
        int64_t value = 0;
        Key() = default;
        template <class E>
            requires std::is_enum_v<E> Key(E e) : type(typeid(E)), value(static_cast<int64_t>(e)) {}
            friend bool operator==(const Key&, const Key&) = default;
            friend bool operator<(const Key& a, const Key& b) {
                return a.type != b.type ? a.type < b.type : a.value < b.value;
            }
    };

    // Raised with the sub-window after each switch.
    engine::UIEvent<const std::shared_ptr<SubWindowBase>&> onWindowSwitch;

    // Turning on any toggle of the group switches to the toggle's sub-window; without a group only SwitchWindow does.
    explicit WindowGroup(const std::shared_ptr<engine::ToggleGroup>& group = nullptr);
    WindowGroup(const WindowGroup&) = delete;
    WindowGroup& operator=(const WindowGroup&) = delete;
    ~WindowGroup();

    void Registe(Key key, const std::shared_ptr<engine::Toggle>& toggle, const std::shared_ptr<SubWindowBase>& window,
                 WindowArgs args = {});
    bool UnRegiste(Key key);
    void SwitchWindow(Key key);
    std::shared_ptr<SubWindowBase> GetWindow(Key key) const;
    template <class T>
    std::shared_ptr<T> GetWindow() const {
        for (const auto& [k, e] : _enumWindowMap) {
            if (!e.window) continue;
            const SubWindowBase& window = *e.window;
            if (typeid(window) == typeid(T)) return std::static_pointer_cast<T>(e.window);
        }
        return nullptr;
    }
    void Dispose();
    void OnAnyToggleOn(const engine::Toggle& toggle);
    const std::optional<Key>& currentType() const { return _currentType; }

private:
    struct Entry {
        std::shared_ptr<engine::Toggle> toggle;
        std::shared_ptr<SubWindowBase> window;
        WindowArgs args;
    };
    std::weak_ptr<engine::ToggleGroup> m_group;
    std::map<Key, Entry> _enumWindowMap;
    std::vector<std::pair<std::shared_ptr<engine::Toggle>, Key>> _toggleTypeMap;
    std::optional<Key> _currentType;
};

// --- templates ---

template <class T>
std::shared_ptr<T> SubWindowBase::CreateSubWindow(const std::shared_ptr<Window>& window,
                                                  const std::shared_ptr<engine::GameObject>& root) {
    ModuleHandlerTable::EnsureDeclared<T>();
    auto sub = core::LogicObject::_Create<T>({}, true);
    SubWindowBase& base = *sub;
    base.Set(window, root);
    base.InitComponent();
    base.MultiLanguage();
    return sub;
}

template <class T, class W>
    requires std::is_base_of_v<SubWindowOf<W>, T> std::shared_ptr<T> SubWindowBase::CreateSubWindow(
        const std::shared_ptr<W>& window, const std::shared_ptr<engine::GameObject>& root) {
        ModuleHandlerTable::EnsureDeclared<T>();
        auto sub = core::LogicObject::_Create<T>({}, true);
        SubWindowBase& base = *sub;
        base.Set(window, root);
        static_cast<SubWindowOf<W>&>(*sub).parentWindow(window);
        base.InitComponent();
        base.MultiLanguage();
        return sub;
    }

}  // namespace ui
