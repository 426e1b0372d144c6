/*
 * Implements the suspending side of routines: handles own coroutine frames, and awaiters record in
 * the promise what the frame waits for. Nested routines share one RoutineRun, whose stack takes
 * over each child frame. Relative waits become absolute targets only when co_await suspends, so a
 * wait made early starts counting at the co_await. Stopping or failing sets a flag on the run, and
 * frames are destroyed through its stack.
 */
#include "engine/scene/Routine.h"

#include <exception>

#include "engine/log/Console.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight, which is legal because the coroutine calls this from
        // inside its own catch block.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    const std::string name = run && !run->name.empty() ? run->name : "(unnamed)";
    Console::Error("Routine " + name + " stopped by an exception: " + what);
    // Marks the whole run, so a failure in a nested routine also counts as the end of its callers.
    if (run) run->stopped = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    RoutineRun* run = parent.promise().run;
    if (!run) {
        // A parent outside any run has no stack to push onto: the child is destroyed unstarted
        // and, with false, the parent carries on at once.
        child.destroy();
        child = {};
        return false;
    }
    // The child shares the run, so its own nested awaits and exceptions reach the same stack.
    child.promise().run = run;
    run->stack.push_back(child);
    child = {};
    return true;  // the driver sees the new top and runs it at once
}

void RoutineRun::DestroyFrames() {
    // Innermost first: a frame's locals may refer to its caller's.
    while (!stack.empty()) {
        Routine::Handle h = stack.back();
        // Popped before destroying, so a local's destructor that comes back here cannot destroy
        // the same frame twice.
        stack.pop_back();
        h.destroy();
    }
}

bool RoutineHandle::running() const {
    auto r = run_.lock();
    return r && !r->finished();
}

void RoutineHandle::Stop() {
    auto r = run_.lock();
    if (!r || r->finished()) return;
    r->stopped = true;
    // A frame may not be destroyed while it executes, so a routine that stops itself is only
    // marked here.
    if (!r->running) r->DestroyFrames();
}

bool RoutineHandle::Awaiter::await_ready() const noexcept {
    auto r = other.lock();
    // An expired run counts as ended, so awaiting an old or empty handle does not suspend.
    return !r || r->finished();
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Other;
    w.setFrame = Clock::Current().frameCount();
    w.other = other;
    h.promise().wait = std::move(w);
    return true;
}

bool WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    const Clock& clock = Clock::Current();
    wait.setFrame = clock.frameCount();
    switch (wait.kind) {
        // The target arrives as a count and becomes a frame number: 3 frames asked for in frame 10
        // gives 13.
        case RoutineWait::Kind::Frames: wait.targetFrame += wait.setFrame; break;
        case RoutineWait::Kind::EndOfFrame:
            // Asked for during the end-of-frame phase itself: the end of the next frame.
            wait.targetFrame = wait.setFrame + (Engine::Current().phase() == FramePhase::EndOfFrame ? 1 : 0);
            break;
        case RoutineWait::Kind::ScaledSeconds: wait.targetTime += clock.timeAsDouble(); break;
        case RoutineWait::Kind::UnscaledSeconds: wait.targetTime += clock.unscaledTimeAsDouble(); break;
        default: break;
    }
    h.promise().wait = std::move(wait);
    return true;
}

namespace {
WaitAwaiter Make(RoutineWait::Kind kind) {
    WaitAwaiter a;
    a.wait.kind = kind;
    return a;
}
}  // namespace

WaitAwaiter NextFrame() { return WaitForFrames(1); }

WaitAwaiter WaitForFrames(int frames) {
    WaitAwaiter a = Make(RoutineWait::Kind::Frames);
    // Zero and negative counts become 1, so the target is always a later frame.
    a.wait.targetFrame = frames < 1 ? 1 : frames;
    return a;
}

WaitAwaiter EndOfFrame() { return Make(RoutineWait::Kind::EndOfFrame); }

WaitAwaiter WaitForSeconds(float seconds) {
    WaitAwaiter a = Make(RoutineWait::Kind::ScaledSeconds);
    a.wait.targetTime = seconds;
    return a;
}

WaitAwaiter WaitForSecondsRealtime(float seconds) {
    WaitAwaiter a = Make(RoutineWait::Kind::UnscaledSeconds);
    a.wait.targetTime = seconds;
    return a;
}

WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    WaitAwaiter a = Make(RoutineWait::Kind::Until);
    a.wait.until = std::move(predicate);
    return a;
}

WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    WaitAwaiter a = Make(RoutineWait::Kind::Until);
    if (predicate) {
        // Stored inverted, so both predicate waits share the Until kind and end when the function
        // returns true.
        a.wait.until = [p = std::move(predicate)] { return !p(); };
    }
    return a;
}

WaitAwaiter Wait(std::shared_ptr<CustomYield> operation) {
    WaitAwaiter a = Make(RoutineWait::Kind::Custom);
    a.wait.custom = std::move(operation);
    return a;
}

}  // namespace engine
