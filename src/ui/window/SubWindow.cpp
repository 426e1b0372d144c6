/*
 * Runs the parts a window is built of: pooled sub-windows, plain second panels and groups of tabs.
 * A sub-window is Set after it leaves the pool, which binds its widgets and hides its part; then
 * Initialize and UnInitialize alternate, with isInit keeping the module handlers from being
 * subscribed twice. A group maps toggles to keys and keys to sub-windows, so a toggle turned on
 * and a direct SwitchWindow end in the same switch.
 */
#include "ui/window/SubWindow.h"

#include "ui/UIManager.h"

namespace ui {

// --- SubWindowBase ---

void SubWindowBase::OnInitialized() {
    core::LogicObject::OnInitialized();
    isInit = false;
}

void SubWindowBase::Set(const std::shared_ptr<Window>& window, const std::shared_ptr<engine::GameObject>& root) {
    // The paths of a sub-window start at its window's root.
    BindWidget(*this, window ? window->gameObject() : nullptr);
    Root = root;
    if (Root) Root->SetActive(false);
    m_window = window;
    // m_listening keeps a second Set from adding the listener again. Without a UIManager it stays
    // false, and a later Set can still subscribe.
    if (auto* uiRoot = UIManager::instance(); uiRoot && !m_listening) {
        uiRoot->AddEventListener("UI_WINDOW_DESTORY",
                                 core::Handler(this, &SubWindowBase::OnWindowDestory, "OnWindowDestory"));
        m_listening = true;
    }
}

bool SubWindowBase::Initialize(const WindowArgs&) {
    // The part is shown even when the sub-window is already initialised; only the subscription and
    // the true result depend on isInit.
    SetEnable(true);
    if (isInit) return false;
    CollectModuleCallbacks(*this, false);
    isInit = true;
    return true;
}

bool SubWindowBase::UnInitialize(bool hide) {
    if (!isInit) return false;
    CollectModuleCallbacks(*this, true);
    isInit = false;
    if (hide) SetEnable(false);
    return true;
}

void SubWindowBase::SetEnable(bool enable) {
    if (Root) Root->SetActive(enable);
}

void SubWindowBase::OnWindowDestory(core::Event_& e) {
    // The cast gives null unless the event carries exactly a shared_ptr<Window>. Other windows'
    // ends arrive here too, hence the identity test.
    const auto* w = std::any_cast<std::shared_ptr<Window>>(&e.param1);
    if (w && *w && m_window.Is(w->get())) CollectModuleCallbacks(*this, true);
}

void SubWindowBase::OnDestroy() {
    core::LogicObject::OnDestroy();
    if (auto* uiRoot = UIManager::instance(); uiRoot && m_listening) uiRoot->RemoveEventListener(this);
    m_listening = false;
    UnInitialize(true);
}

void SubWindowBase::PoolReset() {
    ClearWidgets(*this);
    isInit = false;
    Root.reset();
    m_window.reset();
    m_listening = false;
    core::LogicObject::PoolReset();
}

// --- CustomSecondPanel ---

void CustomSecondPanel::Setup(const std::shared_ptr<engine::Transform>& trans) {
    // Create still returns the panel in this case; without a gameObject its enable and visibility
    // calls do nothing.
    if (!trans) {
        core::Logger::LogError("new custom panel is null,please check out");
        return;
    }
    transform = trans;
    gameObject = trans->gameObject();
    rectTransform = gameObject ? gameObject->rectTransform() : nullptr;
    BindWidget(*this, gameObject);
    InitComponent();
    AddEvent();
}

void CustomSecondPanel::SetPanelVisible(bool visible) {
    if (!gameObject) return;
    gameObject->SetActive(visible);
    if (!visible) return;
    RefreshButtonMark();
    // Below an inactive ancestor the panel is active but not seen, so the hook is left out.
    if (activeInHierarchy()) _OnBecameVisible();
}

// --- WindowGroup ---

WindowGroup::WindowGroup(const std::shared_ptr<engine::ToggleGroup>& group) : m_group(group) {
    if (!group) return;
    group->onAnyToggleStateOn().AddListener(
        [this](const std::shared_ptr<engine::Toggle>& toggle) {
            if (toggle) OnAnyToggleOn(*toggle);
        },
        this, "OnAnyToggleOn");
}

WindowGroup::~WindowGroup() {
    // The listener captures this and must go before the group does. The toggle group is held
    // weakly and may be gone already.
    if (auto group = m_group.lock()) group->onAnyToggleStateOn().RemoveListeners(this);
}

void WindowGroup::Registe(Key key, const std::shared_ptr<engine::Toggle>& toggle,
                          const std::shared_ptr<SubWindowBase>& window, WindowArgs args) {
    if (!toggle) {
        core::Logger::LogError("Toggle cannot be null");
        return;
    }
    if (!window) {
        core::Logger::LogError("Window cannot be null");
        return;
    }
    for (const auto& [t, k] : _toggleTypeMap)
        if (t == toggle) {
            core::Logger::LogError("Toggle 重复注册了！，每个Toggle只能注册一个Window");
            return;
        }
    // A key registered again: the later toggle and sub-window take its place.
    if (auto it = _enumWindowMap.find(key); it != _enumWindowMap.end()) UnRegiste(key);
    _toggleTypeMap.emplace_back(toggle, key);
    _enumWindowMap[key] = Entry{toggle, window, std::move(args)};
}

// Only the registration goes: a sub-window that is in front stays initialised.
bool WindowGroup::UnRegiste(Key key) {
    for (auto it = _toggleTypeMap.begin(); it != _toggleTypeMap.end(); ++it)
        if (it->second == key) {
            _toggleTypeMap.erase(it);
            break;
        }
    return _enumWindowMap.erase(key) > 0;
}

void WindowGroup::SwitchWindow(Key key) {
    if (_currentType)
        if (auto it = _enumWindowMap.find(*_currentType); it != _enumWindowMap.end() && it->second.window)
            it->second.window->UnInitialize(true);
    if (auto it = _enumWindowMap.find(key); it != _enumWindowMap.end()) {
        const Entry entry = it->second;  // the toggle's report re-enters this switch
        // When the nested switch has already run, Initialize below finds isInit set and subscribes
        // nothing again. The copied entry keeps the toggle and sub-window alive even if a listener
        // unregisters the key.
        entry.toggle->SetIsOn(true);
        entry.window->Initialize(entry.args);
        onWindowSwitch.Invoke(entry.window);
    }
    // A key without an entry becomes the current one as well: the old sub-window closes and none
    // opens.
    _currentType = key;
}

void WindowGroup::OnAnyToggleOn(const engine::Toggle& toggle) {
    for (const auto& [t, key] : _toggleTypeMap)
        if (t.get() == &toggle) {
            SwitchWindow(key);
            return;
        }
}

std::shared_ptr<SubWindowBase> WindowGroup::GetWindow(Key key) const {
    auto it = _enumWindowMap.find(key);
    return it == _enumWindowMap.end() ? nullptr : it->second.window;
}

void WindowGroup::Dispose() {
    // The maps are emptied before anything is destroyed, so code run by Destroy finds no entry
    // left to switch to.
    auto entries = std::move(_enumWindowMap);
    _enumWindowMap.clear();
    _toggleTypeMap.clear();
    for (const auto& [key, e] : entries)
        if (core::IsLive(e.window)) e.window->Destroy();
}

}  // namespace ui
