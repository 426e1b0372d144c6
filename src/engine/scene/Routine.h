#pragma once
// Routines: C++20 coroutines resumed by the frame loop.
//
//     engine::Routine Blink(std::shared_ptr<Image> img) {
//         for (int i = 0; i < 3; ++i) {
//             img->SetEnabled(!img->enabled());
//             co_await engine::WaitForSeconds(0.5f);
//         }
//         co_await OtherRoutine();            // nested: runs to its end first
//     }
//     auto handle = component->StartRoutine(Blink(img), "Blink");
//
// The first step runs inside the start call. A routine on a component stops when it is
// stopped (by handle, by name, all of the component's), or when the component is destroyed
// or its object leaves the active hierarchy. Disabling only the component keeps it running.
// Waits, in the frame order of the engine loop:
//   WaitForFrames(n) / NextFrame()   resumed in the routine phase n frames later
//   WaitForSeconds(s)                scaled time; frozen while the time scale is 0
//   WaitForSecondsRealtime(s)        unscaled time
//   WaitUntil(pred) / WaitWhile(pred) checked once a frame, from the next frame on
//   CustomYield                      KeepWaiting() polled once a frame (async operations)
//   EndOfFrame()                     resumed after late update, at the end of this frame
//   co_await Routine                 nested routine, started at once
//   co_await RoutineHandle           another running routine, until it ends
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class Engine;
struct RoutineRun;

// Something a routine can wait on that reports itself (loads, requests, ...).
class CustomYield {
public:
    virtual ~CustomYield() = default;
    virtual bool KeepWaiting() = 0;
};

struct RoutineWait {
    enum class Kind { None, Frames, EndOfFrame, ScaledSeconds, UnscaledSeconds, Until, Custom, Other };
    Kind kind = Kind::None;
    int64_t setFrame = 0;     // frame count when the wait began
    int64_t targetFrame = 0;  // Frames, EndOfFrame
    double targetTime = 0.0;  // seconds kinds
    std::function<bool()> until;
    std::shared_ptr<CustomYield> custom;
    std::weak_ptr<RoutineRun> other;
};

class Routine {
public:
    struct promise_type {
        RoutineRun* run = nullptr;
        RoutineWait wait;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // Nested: the child starts at once and the caller resumes when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// One started routine: its stack of nested frames, its host and its name.
struct RoutineRun {
    std::vector<Routine::Handle> stack;  // bottom = the started routine, top = innermost
    std::weak_ptr<Component> host;
    const Component* hostKey = nullptr;  // identity for stop-by-host, valid while registered
    std::string name;
    bool hosted = false;
    bool running = false;  // inside a resume right now
    bool stopped = false;
    bool done = false;

    bool finished() const { return done || stopped; }
    void DestroyFrames();
    ~RoutineRun() { DestroyFrames(); }
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRun> run) : run_(std::move(run)) {}

    // True until the routine ends or is stopped.
    bool running() const;
    void Stop();
    bool valid() const { return !run_.expired(); }
    const std::weak_ptr<RoutineRun>& run() const { return run_; }

    // co_await another routine's handle: resumes when it has ended.
    struct Awaiter {
        std::weak_ptr<RoutineRun> other;
        bool await_ready() const noexcept;
        bool await_suspend(Routine::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{run_}; }

private:
    std::weak_ptr<RoutineRun> run_;
};

// Awaitable waits. Each sets the waiting frame's wait and suspends.
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForFrames(int frames);
WaitAwaiter EndOfFrame();
WaitAwaiter WaitForSeconds(float seconds);
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);
WaitAwaiter Wait(std::shared_ptr<CustomYield> operation);

}  // namespace engine
