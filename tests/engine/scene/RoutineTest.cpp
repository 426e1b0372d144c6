/*
 * Drives coroutines through engine.Tick and checks in which frame each wait ends and what stops a
 * routine early. StartRoutine runs a routine up to its first wait at once; later steps happen
 * inside ticks, and the routines append to a log that shows the order. The coroutines hold
 * references to logs and closures, so those have to stay alive for as long as the routine may
 * still be resumed.
 */
#include <gtest/gtest.h>

#include "engine/log/Console.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Recorder.h"

using namespace engine;
using enginetest::Recorder;

namespace {
struct Routines : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // host object is created and goes last.
    Engine engine;
    std::shared_ptr<GameObject> go = GameObject::Create("host");
    std::shared_ptr<Recorder> host = go->AddComponent<Recorder>();
    std::vector<std::string> log;
};

// The log is taken by reference and the coroutine frame keeps only that reference, so the vector
// must outlive every later step.
Routine Steps(std::vector<std::string>& log) {
    log.push_back("a");
    co_await NextFrame();
    log.push_back("b");
    co_await WaitForFrames(2);
    log.push_back("c");
    co_await EndOfFrame();
    log.push_back("d");
}

Routine Seconds(std::vector<std::string>& log, float s, bool realtime) {
    if (realtime) {
        co_await WaitForSecondsRealtime(s);
    } else {
        co_await WaitForSeconds(s);
    }
    log.push_back("done");
}

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame();
    log.push_back("inner end");
}

// Awaiting another Routine runs it as a nested one: its first step runs at once, and the outer one
// goes on when it ends.
Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
}

class Countdown : public CustomYield {
public:
    explicit Countdown(int n) : n_(n) {}
    // Counts down on each question, so the answer depends on how often it is asked. With 3 the
    // counter goes to 2, 1 and 0, and the third question ends the wait.
    bool KeepWaiting() override { return --n_ > 0; }

private:
    int n_;
};
}  // namespace

TEST_F(Routines, FramesAndEndOfFrameWaits) {
    auto h = host->StartRoutine(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // the first step runs at once
    EXPECT_TRUE(h.running());
    engine.Tick(0.1f);
    EXPECT_EQ(log.back(), "b");
    // The two-frame wait began in the first tick, so this tick is its first frame and the next one
    // ends it.
    engine.Tick(0.1f);
    EXPECT_EQ(log.back(), "b");
    engine.Tick(0.1f);
    // "c" then, in the same frame, after late update, "d".
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine.activeRoutineCount(), 0);
}

TEST_F(Routines, ScaledSecondsFreezeAtTimeScaleZeroRealtimeDoesNot) {
    std::vector<std::string> scaled, real;
    host->StartRoutine(Seconds(scaled, 1.0f, false));
    host->StartRoutine(Seconds(real, 1.0f, true));
    engine.clock().SetTimeScale(0.0f);
    // Ten frames of 0.25 s are 2.5 real seconds, well past the 1 s wait, while the scaled clock
    // has not moved.
    engine.RunFrames(10, 0.25f);
    EXPECT_TRUE(scaled.empty());
    EXPECT_EQ(real.size(), 1u);
    engine.clock().SetTimeScale(2.0f);
    engine.Tick(0.25f);
    EXPECT_TRUE(scaled.empty());  // 0.5 scaled seconds so far
    engine.Tick(0.25f);
    EXPECT_EQ(scaled.size(), 1u);
}

TEST_F(Routines, ConditionCustomWaitAndNested) {
    bool flag = false;
    // The captures live in the lambda object and not in the coroutine frame, so the closure is
    // kept in a named local; a temporary would be gone before the first resume.
    auto waiter = [&]() -> Routine {
        co_await WaitUntil([&] { return flag; });
        log.push_back("flag");
        co_await Wait(std::make_shared<Countdown>(3));
        log.push_back("custom");
    };
    host->StartRoutine(waiter());
    engine.RunFrames(3, 0.1f);
    EXPECT_TRUE(log.empty());
    flag = true;
    engine.Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"flag"}));
    // The tick that logged the flag also began the countdown, but did not ask it yet. Two ticks
    // bring it to 1, and the third one ends it.
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(log.size(), 1u);
    engine.Tick(0.1f);
    EXPECT_EQ(log.back(), "custom");

    log.clear();
    host->StartRoutine(Outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    // The end of the inner routine resumes the outer one in the same tick, so nesting costs no
    // extra frame.
    engine.Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(Routines, WaitingOnAnotherRoutineByHandle) {
    auto worker = host->StartRoutine(Seconds(log, 0.5f, false));
    // The handle is a by-value parameter, so it is copied into the coroutine frame and stays valid
    // after the call returns.
    auto watcher = [&](RoutineHandle h) -> Routine {
        co_await h;
        log.push_back("seen");
    };
    host->StartRoutine(watcher(worker));
    engine.Tick(0.25f);
    EXPECT_TRUE(log.empty());
    // The worker reaches 0.5 s here, and the routine waiting on its handle is resumed in the same
    // frame.
    engine.Tick(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"done", "seen"}));
}

TEST_F(Routines, StopByHandleNameHostDeactivationAndDestruction) {
    // The tag is taken by value, since the string made at the call is gone once the first step has
    // returned.
    auto forever = [&](std::string tag) -> Routine {
        for (;;) {
            log.push_back(tag);
            co_await NextFrame();
        }
    };
    auto h = host->StartRoutine(forever("h"));
    host->StartRoutine(forever("n"), "Named");
    auto other = GameObject::Create("other")->AddComponent<Recorder>();
    // Names belong to a host: this routine shares the name but not the host, so the stop by name
    // below must pass it by.
    other->StartRoutine(forever("o"), "Named");
    engine.Tick(0.1f);
    h.Stop();
    host->StopRoutine("Named");
    // Starting has already logged first steps, so the log is emptied before each tick that is
    // judged.
    log.clear();
    engine.Tick(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"o"}));  // the other host's routine of that name runs on

    // Disabling only the component keeps its routines; deactivating the object stops them.
    host->StartRoutine(forever("x"));
    host->SetEnabled(false);
    log.clear();
    engine.Tick(0.1f);
    // The other host still logs its own tag, so only the entries of this one are counted.
    EXPECT_EQ(std::count(log.begin(), log.end(), "x"), 1);
    go->SetActive(false);
    log.clear();
    engine.Tick(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x"), 0);
    go->SetActive(true);
    engine.Tick(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "x"), 0);  // not resumed

    // Destroying the host stops its routines for good.
    auto o = other->StartRoutine(forever("y"));
    // This ends both routines of that host, the older named one included, so the next tick logs
    // nothing.
    DestroyImmediate(other->gameObject());
    EXPECT_FALSE(o.running());
    log.clear();
    engine.Tick(0.1f);
    EXPECT_TRUE(log.empty());

    // Starting on an inactive object is refused.
    go->SetActive(false);
    LogCapture cap;
    EXPECT_FALSE(host->StartRoutine(forever("z")).running());
    EXPECT_EQ(cap.Count(LogType::Error, "not active"), 1u);
}

TEST_F(Routines, SelfDestroyingHostAndThrowingRoutineEndCleanly) {
    // The routine destroys its own host while it is running. The engine must not free the
    // coroutine frame until the step reaches its next wait, or the line after the call would run
    // in freed memory.
    auto selfDestroy = [&]() -> Routine {
        co_await NextFrame();
        DestroyImmediate(go);
        log.push_back("after destroy");  // runs on to its next wait, then stops
        co_await NextFrame();
        log.push_back("never");
    };
    host->StartRoutine(selfDestroy());
    engine.RunFrames(3, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"after destroy"}));

    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad step");
    };
    LogCapture cap;
    // Started on the engine itself, so no host is involved. The exception has to be caught within
    // the tick: it ends the routine and is logged, and if it got out of Tick the test would fail
    // here.
    auto h = engine.StartRoutine(thrower(), "Thrower");
    engine.Tick(0.1f);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(cap.Count(LogType::Error, "bad step"), 1u);
}
