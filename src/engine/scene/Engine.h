#pragma once
// The engine loop: one object that owns the clock, the scenes, the input state and the
// routines, and steps the world one frame at a time. Tests construct one and call Tick;
// the client calls Tick with each frame's real length.
//
// Frame order:
//   1 Input      the clock advances, injected input is latched
//   2 Fixed      fixed-step updates (as many steps as the scaled time asks)
//   3 Events     (hooks: the UI event system)
//   4 Update     Start for new components, then Update
//   5 Routines   hooks first (completions polled), then frame, seconds, condition waits
//   6 Tweens     (hooks)
//   7 Animation  animators and particle systems advance, then hooks (audio, ...)
//   8 LateUpdate
//   9 EndOfFrame end-of-frame waits, then hooks
//  10 Cleanup    deferred destroys, then hooks (scene-load completion)
// Hooks of a phase run in the order they were added; later facilities plug in here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"

namespace engine {

class Component;
class GameObject;

enum class FramePhase {
    Idle,
    Input,
    Fixed,
    Events,
    Update,
    Routines,
    Tweens,
    Animation,
    LateUpdate,
    EndOfFrame,
    Cleanup
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in force: the most recently constructed one still alive, else a built-in one.
    static Engine& Current();
    // A number no other engine of the run has; the live engine of a number, none once it is gone. A holder that
    // outlives an engine (a process-wide service hooked into its frame) keeps the number, not the address.
    uint64_t serial() const { return serial_; }
    static Engine* Live(uint64_t serial);

    Clock& clock() { return clock_; }
    SceneManager& scenes() { return scenes_; }
    InputState& input() { return input_; }

    // Runs one frame that lasted `unscaledDelta` real seconds.
    void Tick(float unscaledDelta);
    void RunFrames(int frames, float unscaledDelta);
    FramePhase phase() const { return phase_; }
    // Counts the changes to the scene's make-up (components added or destroyed, objects moved, started or
    // stopped): a search of the scene that found nothing holds while it stays the same.
    uint64_t sceneChanges() const { return sceneChanges_; }
    void ObjectMoved() { ++sceneChanges_; }

    using HookId = int;
    HookId AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(HookId id);

    // A routine hosted by the engine itself: stopped only by handle or by name.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutine(std::string_view name);  // engine-hosted routines of that name
    int activeRoutineCount() const;

    // Application life events, delivered to every running component in creation order.
    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Objects destroyed at the end of this frame, in request order.
    int pendingDestroyCount() const { return static_cast<int>(pendingObjects_.size() + pendingComponents_.size()); }

private:
    // Lifecycle (used by GameObject and Component).
    void Register(const std::shared_ptr<Component>& c);
    void OnAttached(const std::shared_ptr<Component>& c);
    void OnEnabledChanged(Component& c);
    // Calls awake/enable or disable for a subtree whose running state changed.
    void RunStateChanged(GameObject& root, bool wasRunning);
    void SetRunning(GameObject& node, bool running);
    void DeliverEnable(Component& c);
    void DeliverDisable(Component& c);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    void DeferDestroy(const std::shared_ptr<GameObject>& object);
    void DeferDestroy(const std::shared_ptr<Component>& c);
    void StopRoutinesOf(const Component& host);
    void StopRoutinesIn(GameObject& subtree);
    RoutineHandle Launch(Routine routine, std::string name, const std::shared_ptr<Component>& host);
    void StopRoutineByName(const Component* host, std::string_view name);

    static bool Runs(const GameObject& go);
    static bool Runs(const Component& c);
    void RunHooks(FramePhase phase);
    void RunUpdatePhase();
    void RunLatePhase();
    void RunFixedPhase();
    void RunAnimationPhase();
    void ResumeRoutines(bool endOfFrame);
    bool Ready(const RoutineRun& run, bool endOfFrame) const;
    void Step(RoutineRun& run);
    void FlushDestroys();
    // The running components in creation order. Every walk shares one list until a component is added or
    // destroyed or an object's run state changes, so a steady frame neither allocates nor counts references per
    // component; a walk keeps its list alive if a change made during it has the next walk build another.
    using RunningList = std::vector<std::shared_ptr<Component>>;
    class Running {
    public:
        explicit Running(Engine& engine);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;
        auto begin() const { return list_->begin(); }
        auto end() const { return list_->end(); }

    private:
        Engine& engine_;
        std::shared_ptr<RunningList> list_;
    };
    // A change that can alter the running list: the next walk rebuilds it, and a list no walk holds lets go of
    // its components at once (a destroyed one must not outlive its last owner because a list held it).
    void RunningListChanged();
    Running RunningComponents() { return Running(*this); }
    template <class F>
    void Guard(Component& c, const char* what, F&& call);

    Clock clock_;
    SceneManager scenes_;
    InputState input_;
    FramePhase phase_ = FramePhase::Idle;
    double fixedAccumulator_ = 0.0;
    bool quitRequested_ = false;

    std::vector<std::weak_ptr<Component>> components_;  // creation order
    std::shared_ptr<RunningList> runningList_;
    uint64_t runChanges_ = 0;  // bumped by RunningListChanged
    uint64_t sceneChanges_ = 0;
    uint64_t runningListBuiltAt_ = ~uint64_t{0};  // the count runningList_ was built at
    std::vector<std::shared_ptr<RoutineRun>> routines_;
    struct Hook {
        HookId id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    std::vector<std::shared_ptr<GameObject>> pendingObjects_;
    std::vector<std::shared_ptr<Component>> pendingComponents_;

    Engine* previous_ = nullptr;
    uint64_t serial_ = 0;
    Clock* previousClock_ = nullptr;
    InputState* previousInput_ = nullptr;

    friend class GameObject;
    friend class Component;
    friend class Routine;
    friend void Destroy(const std::shared_ptr<GameObject>&);
    friend void Destroy(const std::shared_ptr<Component>&);
    friend void DestroyImmediate(const std::shared_ptr<GameObject>&);
    friend void DestroyImmediate(const std::shared_ptr<Component>&);
};

}  // namespace engine
