/*
 * Runs the world frame by frame and delivers the lifecycle calls of components. Tick goes through
 * the phases in order, and its walks over components share one list, rebuilt after runChanges_ has
 * moved on. Flags on a component keep Awake, OnEnable, Start and their counterparts from
 * repeating. Callbacks may change the scene while it is walked, so the code holds copies or shared
 * owners and tests the run state again. Routines are stacks of coroutines that Step resumes once
 * Ready accepts their wait.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <exception>

#include "engine/log/Console.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameSteps.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ScratchList.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
uint64_t g_lastSerial = 0;
// Engines alive now; few, and only touched when one is made or goes.
std::vector<Engine*>& LiveEngines() {
    static std::vector<Engine*> live;
    return live;
}

constexpr int kMaxFixedStepsPerFrame = 10;
}  // namespace

bool Engine::Runs(const GameObject& go) { return go.running(); }

bool Engine::Runs(const Component& c) { return c.OwnerRunning(); }

// The engine, clock and input in force are saved here and put back by the destructor, so engines
// that overlap must go in the reverse order of their making.
Engine::Engine() : serial_(++g_lastSerial) {
    LiveEngines().push_back(this);
    previous_ = g_current;
    g_current = this;
    previousClock_ = Clock::SetCurrent(&clock_);
    previousInput_ = InputState::SetCurrent(&input_);
}

Engine::~Engine() {
    // Tear down as the application would on quit: everything is disabled and destroyed,
    // with this engine in force while its objects go.
    g_current = this;
    runningList_.reset();
    scenes_.DestroyAll();
    // An object held elsewhere can outlive this engine. With the flag left set, DeferDestroy of a
    // later engine would take it as already queued and ignore it.
    for (auto& o : pendingObjects_) o->pendingDestroy_ = false;
    pendingObjects_.clear();
    pendingComponents_.clear();
    for (auto& r : routines_) {
        r->stopped = true;
        r->DestroyFrames();
    }
    routines_.clear();
    Clock::SetCurrent(previousClock_);
    InputState::SetCurrent(previousInput_);
    g_current = previous_;
    auto& live = LiveEngines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

Engine* Engine::Live(uint64_t serial) {
    for (Engine* e : LiveEngines())
        if (e->serial_ == serial) return e;
    return nullptr;
}

Engine& Engine::Current() {
    if (!g_current) {
        // A process-wide engine for code that runs without one; never torn down.
        static Engine* fallback = new Engine();
        (void)fallback;
    }
    return *g_current;
}

// Logs what a callback throws, so a failing component does not end the walk for the others. The
// message reads the component after the call, so the caller must keep it alive.
template <class F>
void Engine::Guard(Component& c, const char* what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Console::Error(std::string("Exception in ") + c.TypeName() + "." + what + " of '" + c.name() +
                       "': " + e.what());
    } catch (...) {
        Console::Error(std::string("Exception in ") + c.TypeName() + "." + what + " of '" + c.name() + "'");
    }
}

// ---- lifecycle ----

void Engine::Register(const std::shared_ptr<Component>& c) {
    c->stepped_ = dynamic_cast<FrameStepped*>(c.get());
    components_.push_back(c);
    ++sceneChanges_;
    RunningListChanged();
}

// On an owner that is not running, the component is just registered; SetRunning delivers Awake and
// OnEnable once the owner runs.
void Engine::OnAttached(const std::shared_ptr<Component>& c) {
    Register(c);
    if (!Runs(*c)) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        Guard(*c, "Awake", [&] { c->Awake(); });
    }
    if (c->enabled_ && Runs(*c)) DeliverEnable(*c);
}

void Engine::OnEnabledChanged(Component& c) {
    if (!Runs(c)) return;
    if (c.enabled_) {
        DeliverEnable(c);
    } else {
        DeliverDisable(c);
    }
}

// enableDelivered_ pairs the calls: OnEnable goes out once until an OnDisable follows. It is set
// before the call, so a callback that toggles the component sees the new state and does not
// deliver OnEnable twice.
void Engine::DeliverEnable(Component& c) {
    if (c.enableDelivered_ || c.destroyed()) return;
    c.enableDelivered_ = true;
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
}

void Engine::DeliverDisable(Component& c) {
    if (!c.enableDelivered_) return;
    c.enableDelivered_ = false;
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
}

// The caller takes wasRunning before its change. Activating an object under an inactive parent
// gives false before and after, so no callback goes out.
void Engine::RunStateChanged(GameObject& root, bool wasRunning) {
    const bool now = Runs(root);
    if (now == wasRunning) return;
    SetRunning(root, now);
}

// Handles a node's components before its children. Starting gives Awake once in a component's
// life, then OnEnable if it is enabled; stopping gives OnDisable and ends its routines.
void Engine::SetRunning(GameObject& node, bool running) {
    RunningListChanged();
    auto keep = node.shared_from_this();
    // Copies: the callbacks below may add or remove components and children.
    const ScratchList<std::shared_ptr<Component>> components(node.components_);
    for (const auto& c : components) {
        if (c->destroyed() || c->destroying_) continue;
        if (running) {
            if (!Runs(node)) return;  // a call above deactivated it again
            if (!c->awoken_) {
                c->awoken_ = true;
                Guard(*c, "Awake", [&] { c->Awake(); });
            }
            if (c->enabled_ && c->HasEnabledSwitch() && Runs(node)) DeliverEnable(*c);
        } else {
            DeliverDisable(*c);
            StopRoutinesOf(*c);
        }
    }
    const ScratchList<std::shared_ptr<GameObject>> children(node.children_);
    for (const auto& child : children) {
        // An inactive child was not running and does not start now, so its whole subtree is
        // skipped. The parent test leaves out a child that a callback has moved elsewhere.
        if (child->destroyed() || !child->activeSelf_ || child->parent().get() != &node) continue;
        SetRunning(*child, running);
    }
}

// Works in passes over the whole subtree: OnDisable, then OnDestroy, then detaching and marking.
// An OnDestroy can therefore still reach its object's parent, children and scene.
void Engine::DestroyObjectNow(GameObject& object) {
    if (object.destroyed() || object.destroying_) return;
    auto keep = object.shared_from_this();
    // Collect the subtree first: callbacks below may re-arrange it.
    std::vector<std::shared_ptr<GameObject>> subtree;
    object.Walk([&](const std::shared_ptr<GameObject>& n) {
        if (!n->destroying_ && !n->destroyed()) subtree.push_back(n);
        return true;
    });
    // Marked before the first callback, so a nested DestroyObjectNow on one of these objects
    // returns at once.
    for (auto& n : subtree) n->destroying_ = true;
    if (Runs(object)) SetRunning(object, false);
    // SetRunning passes over inactive and moved children; this pass reaches what it left. Where
    // OnDisable has already gone out, enableDelivered_ is false and nothing is repeated.
    for (auto& n : subtree) {
        for (auto& c : n->components_) {
            DeliverDisable(*c);
            StopRoutinesOf(*c);
        }
    }
    for (auto& n : subtree) {
        const auto components = n->components_;
        for (const auto& c : components) {
            if (c->destroyed()) continue;
            if (c->awoken_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    }
    object.DetachFromParentOrScene();
    for (auto& n : subtree) {
        for (auto& c : n->components_) {
            StopRoutinesOf(*c);  // one started during OnDestroy
            c->MarkDestroyed();
        }
        n->MarkDestroyed();
        n->pendingDestroy_ = false;
    }
    ++sceneChanges_;
    RunningListChanged();
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed() || c.destroying_) return;
    auto go = c.gameObject();
    // The first component is the transform, which GameObject::transform() casts without a check,
    // so it may not be removed alone.
    if (go && !go->components_.empty() && go->components_.front().get() == &c) {
        Console::Error(std::string("A transform cannot be destroyed on its own; destroy '") + go->name() + "' instead");
        return;
    }
    auto keep = c.shared_from_this();
    c.destroying_ = true;
    DeliverDisable(c);
    StopRoutinesOf(c);
    if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    StopRoutinesOf(c);
    if (go) {
        auto& list = go->components_;
        list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    }
    c.MarkDestroyed();
    c.ownerRaw_ = nullptr;
    ++sceneChanges_;
    RunningListChanged();
}

void Engine::DeferDestroy(const std::shared_ptr<GameObject>& object) {
    if (object->pendingDestroy_) return;
    object->pendingDestroy_ = true;
    pendingObjects_.push_back(object);
}

void Engine::DeferDestroy(const std::shared_ptr<Component>& c) {
    if (std::find(pendingComponents_.begin(), pendingComponents_.end(), c) != pendingComponents_.end()) return;
    pendingComponents_.push_back(c);
}

// An entry that is already destroyed, such as a child queued after its parent, returns early from
// the destroy calls.
void Engine::FlushDestroys() {
    // Destroy calls may ask for more destruction; those wait for the next frame's end.
    auto objects = std::move(pendingObjects_);
    auto components = std::move(pendingComponents_);
    pendingObjects_.clear();
    pendingComponents_.clear();
    for (auto& c : components) DestroyComponentNow(*c);
    for (auto& o : objects) DestroyObjectNow(*o);
}

// Takes the shared list while its build count equals runChanges_, and otherwise fills it anew from
// components_. That pass also compacts the weak pointers in place: with A, an expired entry and B,
// B moves from slot 2 to slot 1 and the vector shrinks to 2.
Engine::Running::Running(Engine& engine) : engine_(engine) {
    if (engine.runningList_ && engine.runningListBuiltAt_ == engine.runChanges_) {
        list_ = engine.runningList_;
        return;
    }
    // Rebuilt in place unless a walk under way still holds the old list.
    if (!engine.runningList_ || engine.runningList_.use_count() > 1)
        engine.runningList_ = std::make_shared<RunningList>();
    auto& list = *engine.runningList_;
    list.clear();
    auto& components = engine.components_;
    list.reserve(components.size());
    size_t keep = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        auto c = components[i].lock();
        if (!c || c->destroyed()) continue;
        if (keep != i) components[keep] = std::move(components[i]);
        ++keep;
        if (Runs(*c)) list.push_back(std::move(c));
    }
    components.resize(keep);
    engine.runningListBuiltAt_ = engine.runChanges_;
    list_ = engine.runningList_;
}

// Two owners mean the engine and this walk, so the last walk to end empties an outdated list and
// releases the components in it.
Engine::Running::~Running() {
    const bool stale = engine_.runningListBuiltAt_ != engine_.runChanges_;
    if (stale && list_ == engine_.runningList_ && list_.use_count() == 2) list_->clear();
}

// The count is raised first, so the emptied list no longer matches it and cannot be taken for a
// current one. If a walk holds the list, its end does the clearing.
void Engine::RunningListChanged() {
    ++runChanges_;
    if (runningList_ && runningList_.use_count() == 1) runningList_->clear();
}

// ---- frame ----

void Engine::Tick(float unscaledDelta) {
    phase_ = FramePhase::Input;
    clock_.Advance(unscaledDelta);
    input_.Latch();
    RunHooks(FramePhase::Input);

    phase_ = FramePhase::Fixed;
    RunFixedPhase();
    RunHooks(FramePhase::Fixed);

    phase_ = FramePhase::Events;
    RunHooks(FramePhase::Events);

    phase_ = FramePhase::Update;
    RunUpdatePhase();
    RunHooks(FramePhase::Update);

    phase_ = FramePhase::Routines;
    RunHooks(FramePhase::Routines);
    ResumeRoutines(false);

    phase_ = FramePhase::Tweens;
    RunHooks(FramePhase::Tweens);

    phase_ = FramePhase::Animation;
    RunAnimationPhase();
    RunHooks(FramePhase::Animation);

    phase_ = FramePhase::LateUpdate;
    RunLatePhase();
    RunHooks(FramePhase::LateUpdate);

    phase_ = FramePhase::EndOfFrame;
    ResumeRoutines(true);
    RunHooks(FramePhase::EndOfFrame);

    phase_ = FramePhase::Cleanup;
    FlushDestroys();
    RunHooks(FramePhase::Cleanup);
    phase_ = FramePhase::Idle;
}

void Engine::RunFrames(int frames, float unscaledDelta) {
    for (int i = 0; i < frames; ++i) Tick(unscaledDelta);
}

// Turns the frame's scaled time into whole steps and carries the rest over. Starting from zero
// with a step of 0.02, a delta of 0.05 runs two steps and leaves about 0.01 for the next frame. A
// delta of 0.5 asks for 25 steps; ten run and the remainder is dropped.
void Engine::RunFixedPhase() {
    fixedAccumulator_ += clock_.deltaTime();
    const double step = clock_.fixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= step && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        for (auto& c : RunningComponents()) {
            if (c->enabled_ && Runs(*c)) Guard(*c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0;  // do not spiral after a stall
}

// Two passes over one list let every due Start run before the first Update. A component added by
// one of these callbacks is not in the list and gets its Start in a later frame.
void Engine::RunUpdatePhase() {
    const auto running = RunningComponents();
    for (const auto& c : running) {
        if (c->started_ || !c->enabled_ || !c->HasEnabledSwitch() || !Runs(*c)) continue;
        // Set before the call, so a Start that throws is not tried again and the component still
        // goes on to Update.
        c->started_ = true;
        Guard(*c, "Start", [&] { c->Start(); });
    }
    for (const auto& c : running) {
        if (!c->started_ || !c->enabled_ || !Runs(*c)) continue;
        Guard(*c, "Update", [&] { c->Update(); });
    }
}

void Engine::RunAnimationPhase() {
    const float scaled = clock_.deltaTime();
    const float unscaled = clock_.unscaledDeltaTime();
    for (const auto& c : RunningComponents()) {
        if (!c->enabled_ || !Runs(*c)) continue;
        if (auto* stepped = c->stepped_) Guard(*c, "FrameStep", [&] { stepped->FrameStep(scaled, unscaled); });
    }
}

void Engine::RunLatePhase() {
    for (const auto& c : RunningComponents()) {
        if (!c->started_ || !c->enabled_ || !Runs(*c)) continue;
        Guard(*c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
    const HookId id = nextHook_++;
    hooks_.push_back(Hook{id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(HookId id) {
    for (auto& h : hooks_) {
        if (h.id == id) h.fn = nullptr;  // removed later: the list may be being walked
    }
}

// Walks by index and reads the size anew, since a hook may append and move the vector. A hook
// added for the running phase still runs in this pass.
void Engine::RunHooks(FramePhase phase) {
    for (size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // a hook may add or remove hooks
        try {
            fn();
        } catch (const std::exception& e) {
            Console::Error(std::string("Exception in a frame hook: ") + e.what());
        } catch (...) {
            Console::Error("Exception in a frame hook");
        }
    }
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }), hooks_.end());
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Routine routine, std::string name) {
    return Launch(std::move(routine), std::move(name), nullptr);
}

RoutineHandle Engine::Launch(Routine routine, std::string name, const std::shared_ptr<Component>& host) {
    if (!routine.valid()) {
        Console::Error("StartRoutine: no routine given");
        return {};
    }
    if (host && !Runs(*host)) {
        Console::Error("Routine " + (name.empty() ? std::string("(unnamed)") : name) + " could not start: '" +
                       host->name() + "' is not active");
        return {};
    }
    auto run = std::make_shared<RoutineRun>();
    run->name = std::move(name);
    // Kept apart from the weak host, because an expired host would otherwise look like a routine
    // of the engine itself.
    run->hosted = host != nullptr;
    run->host = host;
    run->hostKey = host.get();
    Routine::Handle h = routine.Release();
    h.promise().run = run.get();
    run->stack.push_back(h);
    routines_.push_back(run);
    // Runs the routine to its first wait before the caller gets its handle, so a short routine may
    // be finished on return.
    Step(*run);
    return RoutineHandle(run);
}

// Resumes the innermost coroutine until it waits, the stack is empty or the run is stopped. When A
// awaits B, B is pushed and run at once; when B ends, A goes on in the same call.
void Engine::Step(RoutineRun& run) {
    // A coroutine must not be resumed while it is executing, so a nested call from its own body
    // returns here.
    if (run.running || run.finished()) return;
    auto keep = std::find_if(routines_.begin(), routines_.end(), [&](const auto& r) { return r.get() == &run; });
    std::shared_ptr<RoutineRun> hold = keep != routines_.end() ? *keep : nullptr;
    run.running = true;
    while (!run.stack.empty() && !run.stopped) {
        Routine::Handle h = run.stack.back();
        // Cleared so that an old wait is not read again; a suspension that sets none counts as
        // K::None and is ready in the next ordinary pass.
        h.promise().wait = RoutineWait{};
        h.resume();
        if (run.stopped) break;
        if (h.done()) {
            run.stack.pop_back();
            h.destroy();
            continue;  // the caller goes on at once
        }
        if (run.stack.back() != h) continue;  // a nested routine was pushed: run it now
        break;
    }
    run.running = false;
    // A stop made from within the routine is finished here, once the coroutine has returned
    // control and its frames can be destroyed.
    if (run.stopped) {
        run.DestroyFrames();
    } else if (run.stack.empty()) {
        run.done = true;
    }
}

bool Engine::Ready(const RoutineRun& run, bool endOfFrame) const {
    if (run.stack.empty()) return false;
    const RoutineWait& w = run.stack.back().promise().wait;
    const int64_t frame = clock_.frameCount();
    using K = RoutineWait::Kind;
    if (w.kind == K::EndOfFrame) return endOfFrame && frame >= w.targetFrame;
    if (endOfFrame) return false;
    switch (w.kind) {
        case K::None: return true;
        case K::Frames: return frame >= w.targetFrame;
        // Requiring a later frame than the one the wait was set in makes even a wait of zero
        // seconds last until the next frame.
        case K::ScaledSeconds: return frame > w.setFrame && clock_.timeAsDouble() >= w.targetTime;
        case K::UnscaledSeconds: return frame > w.setFrame && clock_.unscaledTimeAsDouble() >= w.targetTime;
        case K::Until: return frame > w.setFrame && (!w.until || w.until());
        case K::Custom: return frame > w.setFrame && (!w.custom || !w.custom->KeepWaiting());
        case K::Other: {
            auto other = w.other.lock();
            return !other || other->finished();
        }
        case K::EndOfFrame: return false;
    }
    return false;
}

void Engine::ResumeRoutines(bool endOfFrame) {
    // A copy, since resumed routines may start others; those have already run to their first wait
    // and are looked at from the next pass on.
    const auto snapshot = routines_;
    for (const auto& run : snapshot) {
        if (run->finished()) continue;
        if (run->hosted) {
            auto host = run->host.lock();
            // The owner's run state decides, not enabled_: disabling a component leaves its
            // routines going.
            if (!host || !Runs(*host)) {
                run->stopped = true;
                run->DestroyFrames();
                continue;
            }
        }
        bool ready = false;
        try {
            ready = Ready(*run, endOfFrame);
        } catch (const std::exception& e) {
            Console::Error("Routine " + run->name + " stopped: its wait condition threw: " + e.what());
            run->stopped = true;
            run->DestroyFrames();
            continue;
        } catch (...) {
            Console::Error("Routine " + run->name + " stopped: its wait condition threw");
            run->stopped = true;
            run->DestroyFrames();
            continue;
        }
        if (ready) Step(*run);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->finished(); }),
                    routines_.end());
}

void Engine::StopRoutine(const RoutineHandle& handle) {
    RoutineHandle h = handle;
    h.Stop();
}

void Engine::StopRoutineByName(const Component* host, std::string_view name) {
    for (const auto& r : routines_) {
        if (r->finished() || r->name != name) continue;
        if (host ? r->hostKey != host : r->hosted) continue;
        RoutineHandle(r).Stop();
    }
}

void Engine::StopRoutine(std::string_view name) { StopRoutineByName(nullptr, name); }

void Engine::StopRoutinesOf(const Component& host) {
    for (const auto& r : routines_) {
        if (r->hosted && r->hostKey == &host && !r->finished()) RoutineHandle(r).Stop();
    }
}

void Engine::StopRoutinesIn(GameObject& subtree) {
    subtree.Walk([&](const std::shared_ptr<GameObject>& n) {
        for (auto& c : n->components_) StopRoutinesOf(*c);
        return true;
    });
}

// Finished runs can linger in the list until the next ResumeRoutines, so they are filtered out
// rather than the size returned.
int Engine::activeRoutineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished(); }));
}

// ---- application events ----

void Engine::SendApplicationFocus(bool focused) {
    for (auto& c : RunningComponents()) {
        if (c->enabled_) Guard(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    }
}

void Engine::SendApplicationPause(bool paused) {
    for (auto& c : RunningComponents()) {
        if (c->enabled_) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
}

void Engine::SendApplicationQuit() {
    for (auto& c : RunningComponents()) {
        if (c->enabled_) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
    quitRequested_ = true;
}

}  // namespace engine
