#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/EventDispatcher.h"
#include "core/EventManager.h"

namespace {

using core::Event_;
using core::EventDispatcher;
using core::EventManager;
using core::Handler;

class Dispatcher : public EventDispatcher {
public:
    using EventDispatcher::EventDispatcher;
};

// A receiver whose methods record their calls and can run a scripted action.
struct Recorder {
    Recorder(std::vector<std::string>* c, std::string t) : calls(c), tag(std::move(t)) {}
    std::vector<std::string>* calls;
    std::string tag;
    std::function<void(Event_&)> action;
    void On(Event_& e) {
        calls->push_back(tag);
        if (action) action(e);
    }
    void OnVoid() { calls->push_back(tag); }
};

class EventTest : public CoreTest {
protected:
    std::vector<std::string> calls;
    Recorder A{&calls, "A"}, B{&calls, "B"}, C{&calls, "C"}, D{&calls, "D"}, G{&calls, "G"};
    Handler h(Recorder& r) { return Handler(&r, &Recorder::On); }
    void TearDown() override {
        for (Recorder* r : {&A, &B, &C, &D, &G}) EventManager::RemoveEventListener(r);
        CoreTest::TearDown();
    }
};

TEST_F(EventTest, OwnThenGlobalAndRemovalDuringDispatch) {
    Dispatcher d;
    d.AddEventListener("e", h(A));
    d.AddEventListener("e", h(B));
    d.AddEventListener("e", h(C));
    EventManager::AddEventListener("e", h(G));
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "G"}));

    // A removes itself: the rest still run once each.
    calls.clear();
    A.action = [&](Event_&) { d.RemoveEventListener("e", h(A)); };
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "G"}));

    // A (now first again) removes C, which was not reached: A, B, G.
    calls.clear();
    d.RemoveEventListener("e", h(B));
    d.AddEventListener("e", h(A));
    d.AddEventListener("e", h(B));
    d.AddEventListener("e", h(C));  // order now C, A, B... rebuild cleanly below
    d.RemoveEventListener("e", h(C));
    d.RemoveEventListener("e", h(A));
    d.RemoveEventListener("e", h(B));
    d.AddEventListener("e", h(A));
    d.AddEventListener("e", h(B));
    d.AddEventListener("e", h(C));
    A.action = [&](Event_&) { d.RemoveEventListener("e", h(C)); };
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "G"}));

    // A adds D: not called now, called after the others next time.
    calls.clear();
    A.action = [&](Event_&) { d.AddEventListener("e", h(D)); };
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "G"}));
    calls.clear();
    A.action = nullptr;
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "D", "G"}));
}

// A listener added and removed again inside one dispatch lies past what that dispatch
// covers: removing it must not shorten the walk over the listeners not yet called.
TEST_F(EventTest, ListenerAddedAndRemovedInsideADispatchSkipsNobody) {
    Recorder G2{&calls, "G2"};
    {
        Dispatcher d;
        for (Recorder* r : {&A, &B, &C}) d.AddEventListener("e", h(*r));
        EventManager::AddEventListener("e", h(G));
        A.action = [&](Event_&) {
            d.AddEventListener("e", h(D));
            d.RemoveEventListener("e", h(D));
        };
        d.DispatchEvent("e");
        EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "C", "G"}));
        EventManager::RemoveEventListener(&G);
    }
    calls.clear();
    {
        Dispatcher d;
        d.AddEventListener("e", h(A));
        EventManager::AddEventListener("e", h(G));
        A.action = [&](Event_&) {
            EventManager::AddEventListener("e", h(G2));
            EventManager::RemoveEventListener("e", h(G2));
        };
        d.DispatchEvent("e");
        EXPECT_EQ(calls, (std::vector<std::string>{"A", "G"}));
        // The same inside a nested dispatch of the name: neither walk loses G.
        calls.clear();
        bool nested = false;
        A.action = [&](Event_&) {
            if (!nested) {
                nested = true;
                d.DispatchEvent("e");
            }
            EventManager::AddEventListener("e", h(G2));
            EventManager::RemoveEventListener("e", h(G2));
        };
        d.DispatchEvent("e");
        EXPECT_EQ(calls, (std::vector<std::string>{"A", "A", "G", "G"}));
    }
}

TEST_F(EventTest, SameHandlerOnceCancelAndPools) {
    Dispatcher d;
    auto first = d.AddEventListener("e", h(A));
    EXPECT_EQ(d.AddEventListener("e", h(A)), first);
    EXPECT_EQ(d.AddEventListener("e", Handler()), nullptr);
    EXPECT_TRUE(Logged(
        "EventManager::PopListener: Event handler can not be null. [event: e, handler: null, sender: Dispatcher, extendInfo: ]"));
    d.AddEventListener("e", h(B));
    EventManager::AddEventListener("e", h(G));
    A.action = [](Event_& e) { e.cancle = true; };
    auto kept = Event_::Pop();
    d.DispatchEvent("e", kept, false);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(kept->cancle);
    EXPECT_TRUE(kept->inUse);
    EXPECT_EQ(kept->sender, &d);

    // No listener: nothing runs, the caller's pooled event goes back.
    auto unheard = Event_::Pop();
    const int before = Event_::defaultPool().size();
    d.DispatchEvent("none", unheard, true);
    EXPECT_EQ(Event_::defaultPool().size(), before + 1);
}

TEST_F(EventTest, NestingLimitPerName) {
    Dispatcher d;
    int depth = 0, otherCalls = 0;
    Recorder other{&calls, "O"};
    other.action = [&](Event_&) { ++otherCalls; };
    d.AddEventListener("other", h(other));
    A.action = [&](Event_&) {
        ++depth;
        d.DispatchEvent("other");
        d.DispatchEvent("e");
    };
    d.AddEventListener("e", h(A));
    d.DispatchEvent("e");
    EXPECT_EQ(depth, 3);
    EXPECT_EQ(otherCalls, 3);
    EXPECT_TRUE(Logged(
        "EventDispatcher event [e] reached the max allowed event recursion queue size, this may cause stack overflow, ignored. Max allowed queue size: [3]"));
    // The depth came back to 0: a new dispatch runs three deep again.
    depth = 0;
    d.DispatchEvent("e");
    EXPECT_EQ(depth, 3);
}

TEST_F(EventTest, RemovalInsideNestedDispatchKeepsOuterOnTrack) {
    Dispatcher d;
    bool nested = false;
    // Outer: A, B, C, D. While at B, an inner dispatch removes A (already passed).
    B.action = [&](Event_&) {
        if (nested) return;
        nested = true;
        Recorder inner{&calls, "i"};
        inner.action = [&](Event_&) { d.RemoveEventListener("e", h(A)); };
        d.AddEventListener("x", h(inner));
        d.DispatchEvent("x");
        d.RemoveEventListener("x", h(inner));
        d.DispatchEvent("e");  // a nested dispatch of the same name: B, C, D
    };
    for (Recorder* r : {&A, &B, &C, &D}) d.AddEventListener("e", h(*r));
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B", "i", "B", "C", "D", "C", "D"}));
}

TEST_F(EventTest, GlobalRemovalAcrossTwoDispatchers) {
    Dispatcher a, b;
    Recorder G2{&calls, "G2"};
    EventManager::AddEventListener("e", h(G));
    EventManager::AddEventListener("e", h(G2));
    bool once = false;
    a.AddEventListener("e", h(A));
    A.action = [&](Event_&) {
        if (once) return;
        once = true;
        b.DispatchEvent("e");
    };
    G.action = [&](Event_& e) {
        if (e.sender == &b) EventManager::RemoveEventListener("e", h(G));
    };
    a.DispatchEvent("e");
    // b: G (removes itself), G2; a continues with G2 only.
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "G", "G2", "G2"}));
    EventManager::RemoveEventListener(&G2);
}

TEST_F(EventTest, DestroyDuringDispatchAndRemovalByReceiver) {
    auto d = std::make_unique<Dispatcher>();
    Dispatcher other;
    d->AddEventListener("e", h(A));
    d->AddEventListener("e", h(B));
    d->AddEventListener("f", h(A));
    d->AddEventListener("f", h(C));
    other.AddEventListener("e", h(A));
    EventManager::AddEventListener("g", h(A));

    d->RemoveEventListener(&A);
    d->DispatchEvent("e");
    d->DispatchEvent("f");
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "C"}));

    // Removal everywhere: other dispatchers and global lists.
    calls.clear();
    EventManager::RemoveEventListener(&A);
    other.DispatchEvent("e");
    other.DispatchEvent("g");
    EXPECT_TRUE(calls.empty());

    B.action = [&](Event_&) { d->Destroy(); };
    d->AddEventListener("e", h(C));
    d->DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(d->destroyed());
    EXPECT_EQ(d->AddEventListener("e", h(D)), nullptr);
    EXPECT_FALSE(core::EventManager::IsRegistered(d.get()));
}

TEST_F(EventTest, FailingHandlerLeavesNoDepthBehind) {
    Dispatcher d;
    EventManager::AddEventListener("e", h(G));
    A.action = [](Event_&) { throw std::runtime_error("boom"); };
    d.AddEventListener("e", h(A));
    for (int i = 0; i < 5; ++i) EXPECT_THROW(d.DispatchEvent("e"), std::runtime_error);
    EXPECT_EQ(d.dispatchCount(), 0);
    EXPECT_FALSE(d.dispatching());
    A.action = nullptr;
    calls.clear();
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "G"}));
}

// A receiver that is itself a dispatcher keeps its own lists when it is removed everywhere,
// and stays findable for a later removal; the other dispatchers and the global lists lose it.
TEST_F(EventTest, RemovingAReceiverEverywhereLeavesItsOwnLists) {
    struct Receiver : Dispatcher {
        std::vector<std::string>* calls = nullptr;
        void On() { calls->push_back("R"); }
    } r;
    r.calls = &calls;
    Dispatcher a, b;
    r.AddEventListener("e", &r, &Receiver::On);
    a.AddEventListener("e", &r, &Receiver::On);
    a.AddEventListener("e", h(A));
    b.AddEventListener("f", &r, &Receiver::On);
    EventManager::AddEventListener("e", &r, &Receiver::On);
    EventManager::AddEventListener("e", h(G));

    EventManager::RemoveEventListener(&r);
    for (Dispatcher* d : {static_cast<Dispatcher*>(&r), &a}) d->DispatchEvent("e");
    b.DispatchEvent("f");
    EXPECT_EQ(calls, (std::vector<std::string>{"R", "G", "A", "G"}));

    calls.clear();
    r.RemoveEventListener(&r);
    r.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"G"}));
}

// A global record removed by identity after others before it went: its position moved with them.
TEST_F(EventTest, GlobalRecordRemovalAfterEarlierOnesWent) {
    Dispatcher d;
    Recorder G2{&calls, "G2"}, G3{&calls, "G3"}, G4{&calls, "G4"};
    EventManager::AddEventListener("e", h(G));
    EventManager::AddEventListener("e", h(G2));
    auto third = EventManager::AddEventListener("e", h(G3));
    EventManager::RemoveEventListener("e", h(G));
    EventManager::RemoveEventListener("e", h(G2));
    EventManager::AddEventListener("e", h(G4));
    EventManager::RemoveEventListener(third);
    d.DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"G4"}));
    EventManager::RemoveEventListener(&G4);
}

struct BaseEvent : Event_ {};
struct DerivedEvent : BaseEvent {};
struct Typed {
    int got = 0;
    void On(BaseEvent&) { ++got; }
};

TEST_F(EventTest, TypedHandlersMatchTheExactType) {
    Dispatcher d;
    Typed t;
    d.AddEventListener("e", Handler(&t, &Typed::On, "Typed::On"));
    d.DispatchEvent("e", Event_::Pop<BaseEvent>(), true);
    EXPECT_EQ(t.got, 1);
    d.DispatchEvent("e", Event_::Pop<DerivedEvent>(), true);
    EXPECT_EQ(t.got, 1);
    EXPECT_TRUE(Logged(
        "Event handler [Typed::On] has wrong param type, ignore. [event:e, targetType:BaseEvent, eventType:DerivedEvent]"));
}

TEST_F(EventTest, ListenerPoolKeepsAThousand) {
    auto& pool = EventManager::listenerPool();
    pool.Clear();
    Dispatcher d;
    std::vector<Recorder> many(1005, Recorder{&calls, "m"});
    for (auto& r : many) d.AddEventListener("e", h(r));
    d.Destroy();
    EXPECT_EQ(pool.size(), 1000);
}

}  // namespace

#include "core/LogicObject.h"

namespace {

struct Sub : core::Event_ {};

TEST_F(EventTest, EventPoolsKeepFortyAndTwenty) {
    core::Event_::defaultPool().Clear();
    core::Event_::SubtypePool<Sub>().Clear();
    std::vector<std::shared_ptr<core::Event_>> plain, sub;
    for (int i = 0; i < 45; ++i) plain.push_back(core::Event_::Pop(i));
    for (int i = 0; i < 25; ++i) sub.push_back(core::Event_::Pop<Sub>());
    for (auto& e : plain) core::Event_::Back(e);
    for (auto& e : sub) core::Event_::Back(e);
    EXPECT_EQ(core::Event_::defaultPool().size(), 40);
    EXPECT_EQ(core::Event_::SubtypePool<Sub>().size(), 20);
    EXPECT_FALSE(plain[0]->param1.has_value());  // reset on the way back
}

// Parameters put in place of an earlier event's: each event holds its own values, and a reset one holds none and
// no reference, whatever type a handler left in a slot.
TEST_F(EventTest, PooledParametersCarryNoStaleValue) {
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    auto first = Event_::PopWith(a, 7, std::string(40, 'x'));
    EXPECT_EQ(a.use_count(), 2);
    Event_::Back(first);
    EXPECT_EQ(a.use_count(), 1) << "the reset lets the value go";
    EXPECT_FALSE(first->param1.has_value() || first->param2.has_value() || first->param3.has_value());

    auto second = Event_::PopWith(std::shared_ptr<int>(), b);
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(second->param1), nullptr);
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(second->param2), b);
    EXPECT_FALSE(second->param3.has_value());
    second->param2 = int32_t{3};  // a handler's replacement
    Event_::Back(second);
    auto third = Event_::PopWith(std::string("y"), a);
    EXPECT_EQ(std::any_cast<std::string>(third->param1), "y");
    EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(third->param2), a);
    Event_::Back(third);
    EXPECT_EQ(b.use_count(), 1);
    EXPECT_EQ(a.use_count(), 1);
}

// Whether a dispatch would reach anyone, and the parameters it delivers when it does.
TEST_F(EventTest, ListenedAndDispatchedParameters) {
    Dispatcher d;
    EXPECT_FALSE(d.Listened("e"));
    d.AddEventListener("e", h(A));
    EXPECT_TRUE(d.Listened("e"));
    d.RemoveEventListener("e", h(A));
    EXPECT_FALSE(d.Listened("e"));
    EventManager::AddEventListener("e", h(G));
    EXPECT_TRUE(d.Listened("e")) << "a global listener hears every dispatcher";
    auto target = std::make_shared<int>(5);
    G.action = [&](Event_& e) {
        EXPECT_EQ(std::any_cast<std::shared_ptr<int>>(e.param1), target);
        EXPECT_EQ(std::any_cast<int32_t>(e.param2), 9);
    };
    d.DispatchParams("e", target, int32_t{9});
    EXPECT_EQ(calls, (std::vector<std::string>{"G"}));
    EXPECT_EQ(target.use_count(), 1);
    d.Destroy();
    EXPECT_FALSE(d.Listened("e")) << "a destroyed dispatcher dispatches nothing";
}

struct Watcher : core::LogicObject {
    int heard = 0;
    void On() { ++heard; }
};

// A destroyed logic object leaves no handler behind on other dispatchers or global lists.
// More names than a dispatcher keeps in itself and more receivers than the receiver index's first table holds,
// removed neither in adding order nor in its reverse: everyone left is still heard, in adding order, and nobody
// removed is.
TEST_F(EventTest, ManyReceiversOnManyNamesRemovedOutOfOrder) {
    constexpr int kReceivers = 300, kNames = 5;
    Dispatcher d;
    std::vector<std::unique_ptr<Recorder>> receivers;
    for (int i = 0; i < kReceivers; ++i) {
        receivers.push_back(std::make_unique<Recorder>(&calls, std::to_string(i)));
        for (int n = 0; n < kNames; ++n) d.AddEventListener("e" + std::to_string(n), h(*receivers.back()));
        EventManager::AddEventListener("g", h(*receivers.back()));
    }
    EXPECT_EQ(d.listenersCount(), kNames);
    std::vector<bool> gone(kReceivers);
    for (int step : {3, 2, 7})
        for (int i = 0; i < kReceivers; i += step) {
            EventManager::RemoveEventListener(receivers[static_cast<std::size_t>(i)].get());
            gone[static_cast<std::size_t>(i)] = true;
        }
    std::vector<std::string> left;
    for (int i = 0; i < kReceivers; ++i)
        if (!gone[static_cast<std::size_t>(i)]) left.push_back(std::to_string(i));
    ASSERT_FALSE(left.empty());
    for (const std::string name : {"e0", "e3", "e4", "g"}) {
        calls.clear();
        d.DispatchEvent(name);
        EXPECT_EQ(calls, left) << name;
    }
    for (auto& r : receivers) EventManager::RemoveEventListener(r.get());
    calls.clear();
    for (const std::string name : {"e0", "e4", "g"}) d.DispatchEvent(name);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, DestroyedReceiverIsRemovedEverywhere) {
    Dispatcher d;
    auto w = core::LogicObject::_Create<Watcher>("w", true);
    w->heard = 0;
    d.AddEventListener("e", w.get(), &Watcher::On);
    EventManager::AddEventListener("g", w.get(), &Watcher::On);
    d.DispatchEvent("e");
    d.DispatchEvent("g");
    EXPECT_EQ(w->heard, 2);
    w->Destroy();
    d.DispatchEvent("e");
    d.DispatchEvent("g");
    EXPECT_EQ(w->heard, 2);
    EXPECT_TRUE(d.Listeners("e").empty());
}

}  // namespace

namespace {

// A handler that destroys its dispatcher and takes the same instance from the pool again:
// the dispatch that was running stops, and the new life starts clean.
TEST_F(EventTest, DispatchStopsWhenItsDispatcherIsReusedInsideIt) {
    auto w = core::LogicObject::_Create<Watcher>("w", true);
    std::shared_ptr<Watcher> again;
    A.action = [&](Event_&) {
        w->Destroy();
        again = core::LogicObject::_Create<Watcher>("again", true);
    };
    w->AddEventListener("e", h(A));
    w->AddEventListener("e", h(B));
    w->DispatchEvent("e");
    EXPECT_EQ(again, w);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(w->listenersCount(), 0);
    EXPECT_EQ(w->dispatchCount(), 0);
    A.action = nullptr;
    w->AddEventListener("e", h(A));
    w->DispatchEvent("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
}

}  // namespace

namespace {

// Runs its action when the last holder lets go: a handler's callable that owns it makes letting go of the handler
// run code (as a closure that owns an object does).
struct OnRelease {
    std::function<void()> action;
    ~OnRelease() {
        if (action) action();
    }
};

// Removing a receiver everywhere lets go of its handlers one by one; one letting go removes the receiver's next
// listener itself, and a listener added then may take that listener's record from the pool (or, the pool full, the
// record is freed). The removal still takes the receiver's listeners only: the new listener stays, in its list and
// among its receiver's listeners.
TEST_F(EventTest, ReceiverRemovalSurvivesHandlersThatRemoveAndAddAsTheyGo) {
    auto& pool = EventManager::listenerPool();
    const int32_t limit = pool.maxSize();
    for (const int32_t poolLimit : {limit, 1}) {
        SCOPED_TRACE(poolLimit);
        pool.maxSize(poolLimit);
        calls.clear();
        Dispatcher first, second, third;
        static int key = 0;
        auto release = std::make_shared<OnRelease>();
        release->action = [&] {
            second.RemoveEventListener("e", h(A));
            third.AddEventListener("e", h(B));
        };
        first.AddEventListener("e", Handler::Bind(&A, &key, [release] {}));
        second.AddEventListener("e", h(A));
        release.reset();

        EventManager::RemoveEventListener(&A);
        for (Dispatcher* d : {&first, &second, &third}) d->DispatchEvent("e");
        EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
        EXPECT_EQ(third.Listeners("e").size(), 1u);
        EventManager::RemoveEventListener(&B);
        EXPECT_TRUE(third.Listeners("e").empty());
    }
    pool.maxSize(limit);
}

// A dispatcher keeps the chain of listeners that target it. Seen through an interface that is not a dispatcher, it is
// still the same receiver: a handler made either way is removed either way, from its dispatcher and the global list.
struct Hearing {
    virtual ~Hearing() = default;
    std::vector<std::string>* calls = nullptr;
    void Heard() { calls->push_back("I"); }
};
struct HearingDispatcher : Hearing, Dispatcher {
    void On() { calls->push_back("D"); }
};

TEST_F(EventTest, ReceiverSeenThroughAnInterfaceIsOneReceiver) {
    for (const bool removeAsInterface : {false, true}) {
        SCOPED_TRACE(removeAsInterface);
        calls.clear();
        HearingDispatcher r;
        r.calls = &calls;
        Hearing* seen = &r;
        Dispatcher d;
        d.AddEventListener("e", &r, &HearingDispatcher::On);
        d.AddEventListener("e", seen, &Hearing::Heard);
        EventManager::AddEventListener("g", seen, &Hearing::Heard);
        d.DispatchEvent("e");
        d.DispatchEvent("g");
        EXPECT_EQ(calls, (std::vector<std::string>{"D", "I", "I"}));
        if (removeAsInterface) EventManager::RemoveEventListener(seen);
        else EventManager::RemoveEventListener(&r);
        calls.clear();
        d.DispatchEvent("e");
        d.DispatchEvent("g");
        EXPECT_TRUE(calls.empty());
    }
}

// A dispatcher that listens too, and does nothing when it hears.
struct Quiet : Dispatcher {
    void On() {}
};

// A receiver that dies while a dispatcher outside the registry still lists its handler: that dispatcher lets go of
// the listener later without reaching into the receiver's memory (the address sanitizer watches).
TEST_F(EventTest, ReceiverDyingBeforeAnUnregisteredDispatcher) {
    struct Unregistered : EventDispatcher {
        Unregistered() : EventDispatcher(NoRegister{}) {}
    };
    auto outside = std::make_unique<Unregistered>();
    auto r = std::make_unique<Quiet>();
    Dispatcher d;
    outside->AddEventListener("e", r.get(), &Quiet::On);
    d.AddEventListener("e", r.get(), &Quiet::On);
    EventManager::AddEventListener("g", r.get(), &Quiet::On);
    r.reset();
    EXPECT_TRUE(d.Listeners("e").empty());
    EXPECT_EQ(outside->Listeners("e").size(), 1u) << "a dispatcher outside the registry keeps its lists";
    outside.reset();
    d.DispatchEvent("g");
}

// Listened to by others after its Destroy (through a pointer kept past it), a dispatcher still takes those handlers
// with it when it dies: no list is left holding a handler on freed memory.
TEST_F(EventTest, ReceiverListenedToAfterItsDestroyTakesTheHandlersWhenItDies) {
    auto r = std::make_unique<Quiet>();
    r->Destroy();
    Dispatcher d;
    d.AddEventListener("e", r.get(), &Quiet::On);
    EventManager::AddEventListener("g", r.get(), &Quiet::On);
    r.reset();
    EXPECT_TRUE(d.Listeners("e").empty());
    d.DispatchEvent("g");
}

// A bound callable let go as its dispatcher dies, whose release adds to that dispatcher: nothing is added, so no list
// grows under the loop letting them go and no record is left chained to a receiver when the list goes.
TEST_F(EventTest, AHandlerLetGoAsItsDispatcherDiesAddsNothingToIt) {
    auto d = std::make_unique<Dispatcher>();
    Dispatcher* dying = d.get();
    core::ListenerPtr added;
    static int key = 0;
    auto release = std::make_shared<OnRelease>();
    release->action = [&] { added = dying->AddEventListener("e", h(A)); };
    d->AddEventListener("e", Handler::Bind(&key, &key, [release] {}));
    release.reset();
    d.reset();
    EXPECT_EQ(added, nullptr);
}

// Lists keep their first listener inside: moving, copying and growing one keep the order, inside or out.
TEST(ListenerListTest, KeepsOrderInsideAndOut) {
    std::vector<core::ListenerPtr> made;
    for (int i = 0; i < 4; ++i) made.push_back(std::make_shared<core::EventListener>());
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4}}) {
        SCOPED_TRACE(count);
        core::ListenerList list;
        for (std::size_t i = 0; i < count; ++i) list.push_back(made[i]);
        const core::ListenerList copy = list;
        core::ListenerList moved = std::move(list);
        EXPECT_TRUE(list.empty());
        core::ListenerList assigned;
        assigned.push_back(nullptr);
        assigned = std::move(moved);
        for (const core::ListenerList* l : {&copy, static_cast<const core::ListenerList*>(&assigned)}) {
            ASSERT_EQ(l->size(), count);
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ((*l)[i], made[i]);
        }
        assigned.push_back(made[0]);
        assigned.resize(count);
        EXPECT_EQ(assigned.size(), count);
    }
    for (const auto& ls : made) EXPECT_EQ(ls.use_count(), 1) << "no list holds a listener it let go";
}

}  // namespace
