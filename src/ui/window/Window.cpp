/*
 * Opens, shows, hides and destroys windows by name and keeps the return stack that leads back
 * through the full-screen ones. Opening reuses a live window of the name or loads its object,
 * which OnAddedToScene links and binds before _Show makes it visible. A full-screen show pushes an
 * entry at index 0 and hides the window before it; hiding the current one pops its entry and shows
 * the next, loaded again by name when its window is gone. Hooks may destroy a window midway, so
 * the show and hide steps hold it and test it again.
 */
#include "ui/window/Window.h"

#include <algorithm>

#include "boot/assets/AssetManager.h"
#include "core/EventManager.h"
#include "core/LevelServices.h"
#include "core/Root.h"
#include "core/TimeWatcher.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIManager.h"
#include "ui/window/WindowServices.h"
#include "ui/window/LinkedWindowBehaviour.h"

namespace ui {

namespace {

// The list holds owning pointers, so a window stays in memory until OnDestroy or ResetWindows
// takes it out.
struct WindowState {
    core::Ref<Window> current;
    std::vector<std::shared_ptr<Window>> windows;  // in opening order
    Window::Stack stack;                           // index 0 is the top
};

WindowState& S() {
    // Made on first use and never deleted, so code that runs while the program's statics are being
    // destroyed still finds it.
    static auto* s = new WindowState();
    return *s;
}

void RootEvent(std::string_view name, std::any param) {
    // Without a UIManager the event is dropped.
    if (auto* root = UIManager::instance()) root->DispatchEvent(name, core::Event_::Pop(std::move(param)), true);
}

void WillOpen(const std::string& name) {
    if (!name.empty()) RootEvent("UI_WINDOW_WILL_OPEN", name);
}

// An instance that shows nothing until the window shows it.
// Hidden and still until it opens, at the frame's end; under the UI root at once, since a top object of the active
// scene would be taken for part of a level made meanwhile (and would go with its scene).
void Silence(const std::shared_ptr<engine::GameObject>& go) {
    if (auto group = go->GetComponent<engine::CanvasGroup>()) group->SetAlpha(0.0f);
    if (auto animator = go->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    if (auto root = core::Root::uiRoot(); root && !go->parent()) go->SetParent(root, false);
}

// Only A to Z change; other bytes, such as those of UTF-8 text, stay as they are.
// "Window_DefaultLoading" gives "window_defaultloading", which LoadWindow uses as both bundle and
// asset name.
std::string Lower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Adding and removing both build the handler here, so that the two name the same window and
// method.
core::Handler ReturnHandler(Window* w) { return core::Handler(w, &Window::OnReturnInline, "OnReturnInline"); }

// Called after onOpen with the window (none when it could not be made) and whether it came from the level.
using Then = std::function<void(const std::shared_ptr<Window>&, bool preloaded)>;

// Loads the window of `name` (from the level's preloaded template, else from its bundle) and calls onOpen, then
// `then`, with it.
engine::Routine LoadWindow(std::string name, WindowCallback onOpen, Then then, const char* watcherName, bool willOpen) {
    // The parameters are taken by value because the routine goes on after its caller has returned.
    // StartOpening passes willOpen as false, having announced the name itself; Prepare passes
    // true.
    if (willOpen) WillOpen(name);
    const std::string asset = Lower(name);
    // A preloaded template needs no bundle, so this branch neither locks the interface nor starts
    // a watcher. It also comes before the type check, which Open makes for itself.
    if (auto preload = level::LevelServices::getPreloadObject(asset, true)) {
        Silence(preload);
        co_await engine::EndOfFrame();
        auto w = Window::Open(name, preload);
        if (onOpen) onOpen(w);
        if (then) then(w, true);
        co_return;
    }
    // Checked before loading, so an unknown name costs no bundle. Both callbacks still run, with
    // null, because callers such as Hide wait for them to go on.
    if (!core::Game::GetType(name)) {
        core::Logger::LogWarning("Could not open window [{0}], unknow window type.", name);
        RootEvent("UI_WINDOW_OPEN_ERROR", name);
        if (onOpen) onOpen(nullptr);
        if (then) then(nullptr, false);
        co_return;
    }
    // The lock is held across the waits and the callbacks. Both exits below must release it and
    // end the watcher.
    WindowServices::lockUI(std::string(), 0.0f, 0.0f, 0, 7);
    auto watcher = core::TimeWatcher::Watch(watcherName);
    auto op = boot::AssetManager::LoadAssetAsync(asset, asset, engine::AssetKind::Template);
    if (op) co_await engine::Wait(op);
    std::shared_ptr<engine::GameObject> instance;
    // Made under the UI root, so that its parts measure their rectangles against the interface as they wake.
    if (auto tpl = op ? op->GetAsset<engine::TemplateAsset>() : nullptr)
        instance = tpl->Instantiate(core::Root::uiRoot(), false);
    boot::AssetManager::UnloadAssetBundle(asset);
    if (!instance) {
        core::Logger::LogWarning("Open window {0} failed", name);
        RootEvent("UI_WINDOW_OPEN_ERROR", name);
        if (onOpen) onOpen(nullptr);
        if (then) then(nullptr, false);
        WindowServices::unlockUI();
        if (watcher) watcher->UnWatch();
        co_return;
    }
    Silence(instance);
    co_await engine::EndOfFrame();
    auto w = Window::Open(name, instance);
    if (onOpen) onOpen(w);
    if (then) then(w, false);
    WindowServices::unlockUI();
    if (watcher) watcher->UnWatch();
}

engine::Routine WaitFramesToRecoverData(std::shared_ptr<Window::WindowEntry> entry) {
    co_await engine::WaitForFrames(2);
    // The data is moved out before use: when Prepare ran twice for this entry, the second routine
    // finds nothing and the data is recovered once.
    if (auto recover = std::move(entry->windowDataRecover)) recover->Recover(entry->window);
    entry->windowDataRecover.reset();
}

void StartOnRoot(engine::Routine routine, const char* name) {
    engine::Engine::Current().StartRoutine(std::move(routine), name);
}

}  // namespace

// --- WindowEntry ---

void Window::WindowEntry::Prepare(WindowCallback onComplete, WindowCallback onOpen) {
    // With a live window onComplete runs before Prepare returns and onOpen is not called;
    // otherwise onComplete runs after the load, with null when that failed. Callers must cope with
    // both timings. Holding the entry also matters in the first case, since the callback may pop
    // it off the stack.
    auto entry = shared_from_this();  // the routines below keep it
    if (core::IsLive(window)) {
        if (onComplete) onComplete(window);
        StartOnRoot(WaitFramesToRecoverData(entry), "WaitFramesToRecoverData");
        return;
    }
    auto done = [entry, onComplete](const std::shared_ptr<Window>& w, bool) {
        // The entry gets its window and the window its return flag before onComplete, which may
        // show it straight away.
        entry->window = w;
        if (w) w->returnPrevWindow = entry->returnIngoreSubWindow;
        if (onComplete) onComplete(w);
        if (w) StartOnRoot(WaitFramesToRecoverData(entry), "WaitFramesToRecoverData");
    };
    StartOnRoot(LoadWindow(windowName, std::move(onOpen), done, "Window._PrepareAsync", true), "_PrepareAsync");
}

// --- opening ---

const std::string* Window::NameOf(const core::LogicClass& type, const char* operation) {
    // Gives null, after logging, for a class whose default name is missing or empty, so the result
    // must be tested before use.
    const std::string* name = core::Game::GetDefaultName(type);
    if (name && !name->empty()) return name;
    core::Logger::LogError(std::string("Window::") + operation + ": Unknow window type [{0}]", type.name());
    return nullptr;
}

void Window::ShowAsync(const std::string& name, WindowCallback onOpen, WindowCallback onShow, bool returnPrevWindow,
                       WindowArgs args) {
    ShowAsync(name, 1.0f, std::move(onOpen), std::move(onShow), returnPrevWindow, std::move(args));
}

void Window::ShowAsync(const std::string& name, float speed, WindowCallback onOpen, WindowCallback onShow,
                       bool returnPrevWindow, WindowArgs args) {
    StartOpening(name, speed, false, std::move(onOpen), std::move(onShow), returnPrevWindow, std::move(args));
}

void Window::ShowImmediatelyAsync(const std::string& name, WindowCallback onOpen, WindowCallback onShow,
                                  bool returnPrevWindow, WindowArgs args) {
    StartOpening(name, 1.0f, true, std::move(onOpen), std::move(onShow), returnPrevWindow, std::move(args));
}

void Window::StartOpening(std::string name, float speed, bool immediately, WindowCallback onOpen, WindowCallback onShow,
                          bool returnPrevWindow, WindowArgs args) {
    // Announced before the lookup, so listeners hear of a reused window as well as of one that has
    // to load.
    WillOpen(name);
    if (auto w = CheckCachedWindow(name, speed, immediately, onOpen, onShow, args); core::IsLive(w)) {
        w->returnPrevWindow = returnPrevWindow;
        return;
    }
    auto then = [speed, immediately, onShow, returnPrevWindow, args](const std::shared_ptr<Window>& w, bool preloaded) {
        if (!core::IsLive(w)) return;
        w->returnPrevWindow = returnPrevWindow;
        // Queued before the test for defaultHide: for a window that opens hidden the callback
        // waits until something shows it.
        if (onShow) w->m_onShow.push_back(onShow);
        if (w->defaultHide) return;
        // A preloaded template shows animated at the speed asked; a loaded one at speed 1 through Show.
        if (!preloaded && speed == 1.0f) w->Show(immediately, args);
        else w->ShowAnimated(speed, args);
    };
    StartOnRoot(LoadWindow(std::move(name), std::move(onOpen), then, "Window._ShowAsync", false), "_ShowAsync");
}

// The result may be null or no longer live, so callers test it with IsLive before relying on it.
// Only the first window of the name is looked at.
std::shared_ptr<Window> Window::CheckCachedWindow(const std::string& name, float speed, bool immediately,
                                                  const WindowCallback& onOpen, const WindowCallback& onShow,
                                                  const WindowArgs& args) {
    std::shared_ptr<Window> w;
    for (const auto& x : S().windows)
        if (x->name == name) {
            w = x;
            break;
        }
    if (!core::IsLive(w)) return w;
    if (onOpen) onOpen(w);
    auto go = w->gameObject();
    // A window that is hidden or still animating is shown again, and onShow waits for the
    // animation to complete. One at rest on screen gets onShow at once, and no second show.
    if (!go || !go->activeSelf() || w->animating()) {
        if (onShow) w->m_onShow.push_back(onShow);
        if (speed != 1.0f) w->ShowAnimated(speed, args);
        else w->Show(immediately, args);
    } else if (onShow) {
        onShow(w);
    }
    return w;
}

std::shared_ptr<Window> Window::ShowImmediately(const std::string& name, const std::shared_ptr<engine::GameObject>& obj,
                                                WindowArgs args) {
    if (auto live = CheckCachedWindow(name, 1.0f, false, {}, {}, args); core::IsLive(live)) {
        if (obj) engine::DestroyImmediate(obj);
        return live;
    }
    auto w = Open(name, obj);
    if (core::IsLive(w) && !w->defaultHide) w->Show(true, std::move(args));
    return w;
}

std::shared_ptr<Window> Window::Open(const std::string& name, const std::shared_ptr<engine::GameObject>& obj) {
    // Open takes over obj: it is destroyed when a live window of the name exists and when no
    // window can be made from it. After a failed create it may be destroyed already, hence the
    // test further down.
    if (auto live = GetOpenedWindow(name)) {
        if (obj) engine::DestroyImmediate(obj);
        return live;
    }
    const core::LogicClass* type = core::Game::GetType(name);
    if (!type) {
        core::Logger::LogWarning("Could not open window [{0}], unknow window type.", name);
    } else {
        auto w = std::dynamic_pointer_cast<Window>(core::SceneObject::Create(name, *type, obj, false));
        if (core::IsLive(w)) return w;
        core::Logger::LogWarning("Could not open window [{0}], create window failed.", name);
    }
    if (obj && !obj->destroyed()) engine::DestroyImmediate(obj);
    return nullptr;
}

std::shared_ptr<core::SceneObjectBehaviour> Window::BindBehaviour(engine::GameObject& go) {
    return go.GetOrAddComponent<WindowBehaviour>();
}

void Window::OnAddedToScene() {
    S().windows.push_back(self());
    // Reset before OnOpen, so whatever that hook sets stands when the caller goes on to read
    // defaultHide or show the window.
    m_hideDestroy = defaultHide = markedGlobal = returnPrevWindow = false;
    isFullScreen = true;
    m_behaviour = std::dynamic_pointer_cast<WindowBehaviour>(core::SceneObject::behaviour());
    if (m_behaviour) {
        m_behaviour->window(self());
        // The window holds the behaviour, so an owning pointer in the callback would close a
        // cycle. Through the Ref, a report that comes after the window's end finds nothing.
        core::Ref<Window> ref(self());
        m_behaviour->onAnimationComplete = [ref](bool show) {
            if (auto w = ref.get()) w->OnAnimationComplete(show);
        };
    }
    const bool animator = m_behaviour && m_behaviour->animationType() == 1;
    // With animation type 1 the window covered by this one is hidden at once, and this one's own
    // pop waits until its hide animation completes. With other types, both the covered window's
    // hide and this one's pop follow the ordinary path.
    m_inAction = animator ? InOutAction::Immediately : InOutAction::Animated;
    m_outAction = animator ? InOutAction::OnInOut : InOutAction::Animated;
    if (auto root = core::Root::uiRoot(); root && gameObject()) gameObject()->SetParent(root, false);
    CollectModuleCallbacks(*this, false);
    // Linked components subscribe before OnOpen, so a show made from that hook reaches them too.
    // The widget fields are also bound first, so OnOpen can use them.
    LinkedWindowBehaviour::CollectLinkedWindowBehaviours(*this);
    BindWidget(*this, gameObject());
    OnOpen();
}

// --- show and hide ---

bool Window::actived() const {
    auto go = gameObject();
    return go && go->activeSelf();
}

void Window::actived(bool value) {
    auto go = gameObject();
    // Asking for the present state does nothing: no event is sent and the stack stays as it is.
    if (!go || go->activeSelf() == value) return;
    if (value) Show(true);
    else Hide(true, false, 1.0f);
}

// A speed of -1 stands for an immediate show, 1 for an animated one at normal speed.
void Window::Show(bool immediately, WindowArgs args) { _Show(immediately ? -1.0f : 1.0f, std::move(args)); }

void Window::ShowAnimated(float speed, WindowArgs args) { _Show(speed, std::move(args)); }

void Window::_Show(float speed, WindowArgs args) {
    // Keeps the object in memory while events and hooks run, since any of them may destroy the
    // window.
    auto keep = self();
    DispatchEvent("UI_WINDOW_SHOW");
    auto old = current();
    const bool oldState = actived();
    // False when this window is already current, as it is when a pop brings it back; then no
    // second entry is pushed. On a push the covered window hears UI_WINDOW_HIDE here with true,
    // and again from its own Hide with false.
    const bool forward = old.get() != this;
    if (isFullScreen && forward && core::IsLive(old))
        old->DispatchEvent("UI_WINDOW_HIDE", core::Event_::Pop(true), true);
    OnWillBecameVisible(oldState, forward, args);
    WindowServices::addReturnCallback(ReturnHandler(this));
    // Withdraws a destroy asked for by an earlier hide that is still animating.
    m_hideDestroy = false;
    if (m_behaviour) m_behaviour->Show(speed);
    if (!core::IsLive(keep)) return;  // a show callback destroyed it
    auto go = gameObject();
    // A window that is not full screen only moves to the front: it never becomes current here and
    // gets no stack entry.
    if (!isFullScreen) {
        if (go) go->SetAsLastSibling();
    } else if (forward) {
        if (go) go->SetAsLastSibling();
        // Push: the window becomes current and the previous one is hidden, its entries kept.
        auto prev = old;
        // Current must change before the old window hides, or HideImplment would pop it. With A
        // open the stack is [A]; showing B makes it [B, A], and A->Hide skips B, finds A's own
        // live entry and hides A without a pop.
        S().current = keep;
        auto e = std::make_shared<WindowEntry>();
        e->windowName = name;
        e->window = keep;
        e->returnIngoreSubWindow = returnPrevWindow;
        S().stack.insert(S().stack.begin(), e);
        if (core::IsLive(prev))
            prev->Hide(prev->animationType() == 1 || m_inAction == InOutAction::Immediately, false, 1.0f);
    }
    if (!core::IsLive(keep)) return;
    DispatchEvent("UI_WINDOW_VISIBLE");
    OnBecameVisible(oldState, forward, args);
}

void Window::Hide(bool immediately, bool destroy, float speed) {
    DispatchEvent("UI_WINDOW_HIDE", core::Event_::Pop(false), true);
    auto& stack = S().stack;
    // With at most one entry there is no window to bring back first.
    if (stack.size() <= 1) {
        HideImplment(immediately, destroy, speed);
        return;
    }
    auto cur = current();
    const std::string curName = cur ? cur->name : std::string();
    for (const auto& e : stack) {
        if (e->windowName == curName) continue;
        // The window to return to must exist before this one goes.
        core::Ref<Window> ref(self());
        // The callback ignores its argument, so the window hides even when the one to return to
        // could not be loaded. The Ref covers a window destroyed during the load.
        e->Prepare([ref, immediately, destroy, speed](const std::shared_ptr<Window>&) {
            if (auto w = ref.get()) w->HideImplment(immediately, destroy, speed);
        });
        // The loop must end here: Prepare may already have run the callback, and a pop in it
        // changes the stack being walked.
        return;
    }
}

void Window::HideImplment(bool immediately, bool destroy, float speed) {
    WindowServices::removeReturnCallback(ReturnHandler(this));
    auto keep = self();
    if (m_behaviour) m_behaviour->Hide(immediately, speed);
    if (!core::IsLive(keep)) return;
    // An OnInOut window is popped by OnAnimationComplete instead. A window that was just covered
    // is no longer current, so its entry stays for the return.
    if (isFullScreen && current().get() == this && m_outAction != InOutAction::OnInOut) PopStep(immediately);
    if (!core::IsLive(keep)) return;
    // An object that is still active is playing its hide animation, so the destroy is put off
    // until that completes. Otherwise it happens now.
    if (auto go = gameObject(); go && go->activeSelf()) m_hideDestroy = destroy;
    else if (destroy) Destroy();
}

void Window::PopStep(bool immediately) {
    auto& stack = S().stack;
    // Takes out all entries of this window, not just the top one, so that a return does not lead
    // back to it.
    std::erase_if(stack, [this](const std::shared_ptr<WindowEntry>& e) { return e->window.get() == this; });
    if (stack.empty()) {
        S().current.reset();
        return;
    }
    stack.front()->Prepare([immediately](const std::shared_ptr<Window>& w) {
        // Set before Show, which then sees the window as already current and pushes nothing. From
        // [B, A], popping B leaves [A] with A current. After a failed load w is null and nothing
        // is shown.
        S().current = w;
        if (w) WillOpen(w->name);
        if (auto c = current()) c->Show(immediately);
    });
}

void Window::DeferredPopStep() {
    // Unlike PopStep, this removes only the window's first entry, and the next window is shown
    // animated.
    RemoveFirst(this);
    auto& stack = S().stack;
    if (stack.empty()) {
        S().current.reset();
        return;
    }
    stack.front()->Prepare([](const std::shared_ptr<Window>& w) {
        S().current = w;
        if (w) WillOpen(w->name);
        if (auto c = current()) c->Show(false);
    });
}

void Window::OnAnimationComplete(bool show) {
    auto keep = self();
    if (show) {
        // Taken out of the member first, so the callbacks run once, and one that queues another
        // does not disturb the loop.
        auto callbacks = std::move(m_onShow);
        m_onShow.clear();
        OnShow();
        for (const auto& cb : callbacks)
            if (cb) cb(keep);
        return;
    }
    const auto& stack = S().stack;
    // When B was pushed over A the stack is [B, A]: A's entry is at index 1 and A gets false. When
    // B itself is popped, it is not at index 1 and gets true.
    const bool forward = stack.size() < 2 || stack[1]->window.get() != this;
    OnHide(forward);
    if (!core::IsLive(keep)) return;
    if (m_outAction == InOutAction::OnInOut && current().get() == this) DeferredPopStep();
    if (core::IsLive(keep) && m_hideDestroy) Destroy();
}

void Window::OnReturnInline() {
    // The flag serves a single return: it sends this one straight to the previous window instead
    // of OnReturn and is cleared afterwards.
    if (returnPrevWindow) Hide(false, false, 1.0f);
    else OnReturn();
    returnPrevWindow = false;
}

void Window::OnDestroy() {
    // Removing the window from the list may drop the last other pointer to it, and the code after
    // that still uses its address.
    auto keep = self();
    OnClose();
    WindowServices::removeReturnCallback(ReturnHandler(this));
    // Sub-windows listen for this to drop their module handlers, and their any_cast needs the
    // parameter to be a shared_ptr<Window>.
    RootEvent("UI_WINDOW_DESTORY", keep);
    m_onShow.clear();
    if (m_behaviour) {
        // Cut before the base class runs, so an animation that ends during the teardown no longer
        // reaches this window.
        m_behaviour->onAnimationComplete = nullptr;
        m_behaviour->window(nullptr);
    }
    core::SceneObject::OnDestroy();
    m_behaviour.reset();
    auto& st = S();
    std::erase_if(st.windows, [this](const std::shared_ptr<Window>& w) { return w.get() == this; });
    // The entries stay, with only their names, so a later return can load the window again.
    for (const auto& e : st.stack)
        if (e->window.get() == this) e->window.reset();
    if (st.current.Is(this) && st.stack.size() >= 2) {
        st.stack.front()->Prepare([](const std::shared_ptr<Window>& w) {
            S().current = w;
            if (w) WillOpen(w->name);
            if (w && w->gameObject()) w->Show(true);
        });
    }
}

void Window::PoolReset() {
    // The list in Widgets is run with a clearing binder that has no root, so the declared fields
    // are emptied and nothing is looked up.
    ClearWidgets(*this);
    defaultHide = markedGlobal = returnPrevWindow = m_hideDestroy = false;
    isFullScreen = true;
    m_behaviour.reset();
    m_onShow.clear();
    m_inAction = m_outAction = InOutAction::Animated;
    core::SceneObject::PoolReset();
}

// --- over all windows ---

std::shared_ptr<Window> Window::current() { return S().current.get(); }
const std::vector<std::shared_ptr<Window>>& Window::windows() { return S().windows; }

std::shared_ptr<Window> Window::GetOpenedWindow(const std::string& name) {
    // Opened means live, not visible: a hidden window is found too.
    for (const auto& w : S().windows)
        if (core::IsLive(w) && w->name == name) return w;
    return nullptr;
}

void Window::Hide(const std::string& name, bool immediately) {
    if (auto w = GetOpenedWindow(name)) w->Hide(immediately, false, 1.0f);
}

namespace {

template <class Pred>
void HideWhere(float speed, Pred pred) {
    // Hiding the current window may show the one beneath it or destroy others, so state is tested
    // when a window's turn comes. A speed of 0 or less hides at once.
    const auto list = Window::windows();  // hides change the list
    for (const auto& w : list)
        if (core::IsLive(w) && w->actived() && pred(*w)) w->Hide(speed <= 0.0f, false, speed);
}

bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void Window::HideAllWindowsBut(const std::string& except, float speed) {
    HideWhere(speed, [&](const Window& w) { return w.isFullScreen && w.name != except; });
}

void Window::HideAllWindowsBut(const std::shared_ptr<Window>& except, float speed) {
    // A null exception matches no window, so all active full-screen ones are hidden.
    HideWhere(speed, [&](const Window& w) { return w.isFullScreen && &w != except.get(); });
}

void Window::HideAllWindows(float speed, const std::vector<std::string>& except) {
    HideWhere(speed, [&](const Window& w) { return w.isFullScreen && !Listed(except, w.name); });
}

// Leaves out the full-screen test the three above make, so popups are hidden as well.
void Window::ForceHideAllWindows(float speed, const std::vector<std::string>& except) {
    HideWhere(speed, [&](const Window& w) { return !Listed(except, w.name); });
}

void Window::DestroyWindow(const std::string& name) {
    if (auto w = GetOpenedWindow(name)) w->Destroy();
}

void Window::DestroyWindows() {
    // Cleared first: OnDestroy brings back the next window only while the stack has two entries or
    // more, so none is loaded or shown during this pass. Windows marked global stay open but lose
    // their entries too.
    S().stack.clear();
    const auto list = S().windows;
    for (const auto& w : list)
        if (core::IsLive(w) && !w->markedGlobal) w->Destroy();
}

// --- the return stack ---

Window::Stack& Window::GetWindowStack() { return S().stack; }
// The copy has its own order but shares the entries, so later pops leave it whole, while a window
// reset in an entry shows in both.
Window::Stack Window::GetWindowStackClone() { return S().stack; }

void Window::RemoveFirst(const Window* window) {
    auto& stack = S().stack;
    auto it = std::find_if(stack.begin(), stack.end(),
                           [window](const std::shared_ptr<WindowEntry>& e) { return e->window.get() == window; });
    if (it != stack.end()) stack.erase(it);
}

void Window::SkipToWindow(const std::string& name) {
    auto& stack = S().stack;
    const bool stacked = std::any_of(stack.begin(), stack.end(),
                                     [&](const std::shared_ptr<WindowEntry>& e) { return e->windowName == name; });
    // Nothing on the stack leads to this name, so it is opened in the ordinary way.
    if (!stacked) {
        ShowAsync(name, WindowCallback(), WindowCallback(), false, {});
        return;
    }
    // Each immediate hide pops the current window; one that has to wait leaves it in place, and the loop stops.
    for (std::size_t guard = 0; guard <= stack.size() + 1; ++guard) {
        auto cur = current();
        if (!cur || cur->name == name) return;
        cur->Hide(true, false, 1.0f);
        if (current() == cur) return;
    }
}

void Window::PopToName(const std::string& name, WindowCallback onShow) {
    auto& stack = S().stack;
    auto it = std::find_if(stack.begin(), stack.end(),
                           [&](const std::shared_ptr<WindowEntry>& e) { return e->windowName == name; });
    // For a name not on the stack nothing happens, and onShow is not called.
    if (it == stack.end()) return;
    const std::size_t index = static_cast<std::size_t>(it - stack.begin());
    const Stack dropped(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(index));
    stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(index));
    for (const auto& e : dropped) {
        auto w = e->window;
        if (!core::IsLive(w)) continue;
        // Switched off directly instead of through Hide, which would pop and show the windows in
        // between one after another.
        if (auto go = w->gameObject()) go->SetActive(false);
        w->OnHide(false);
    }
    if (stack.empty()) return;
    auto top = stack.front();
    // Taken off because Show pushes a fresh entry for a window that is not current. With [C, B,
    // A], C current and B asked for, dropping C and then B leaves [A], and the show makes it [B,
    // A].
    stack.erase(stack.begin());
    // The entry's window may be gone: it is loaded again by name, as a pop would.
    top->Prepare([onShow](const std::shared_ptr<Window>& w) {
        if (!core::IsLive(w)) return;
        if (onShow) w->m_onShow.push_back(onShow);
        w->Show(true);
    });
}

void Window::ShowAsync(const Stack& savedStack, WindowCallback onShow) {
    if (savedStack.empty()) return;
    // Entries are cut from this copy, so the caller's stack stays whole, even if it is the live
    // one.
    Stack saved = savedStack;
    auto& stack = S().stack;
    for (std::size_t guard = 0; !stack.empty() && guard <= stack.size() + saved.size() + 1; ++guard) {
        const std::string& top = stack.front()->windowName;
        auto it = std::find_if(saved.begin(), saved.end(),
                               [&](const std::shared_ptr<WindowEntry>& e) { return e->windowName == top; });
        if (it != saved.end()) {
            // From this name down the live stack is kept, so only the saved entries above it are
            // needed. With saved [D, C, A] and live [A], saved becomes [D, C] and the insert below
            // gives [D, C, A].
            saved.erase(it, saved.end());
            break;
        }
        auto cur = current();
        if (!cur) break;
        cur->Hide(false, false, 1.0f);
        if (current() == cur) break;  // the hide waits (a load, an animator): no spinning
    }
    stack.insert(stack.begin(), saved.begin(), saved.end());
    if (!saved.empty()) {
        auto e = stack.front();
        // The top entry is removed because opening its window pushes a new one. The entries below
        // keep their place and load only when a return reaches them.
        stack.erase(stack.begin());
        ShowAsync(e->windowName, onShow, WindowCallback(), e->returnIngoreSubWindow, {});
        return;
    }
    // Reached when the saved top already leads the live stack, so there is nothing to open.
    if (onShow) onShow(current());
}

}  // namespace ui

namespace ui {

void Window::ResetWindows() {
    // Only the bookkeeping is dropped: Destroy is not called and no window is hidden first.
    auto& st = S();
    st.current.reset();
    st.stack.clear();
    st.windows.clear();
}

}  // namespace ui
