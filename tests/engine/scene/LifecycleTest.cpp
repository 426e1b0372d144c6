/*
 * Fixes the order in which components get their lifecycle calls, and what activation, reparenting,
 * destruction, exceptions and scene loads do to it. Recorders on the tested objects append
 * "label:Method" to one shared journal; a test makes a change or runs Engine::Tick, then compares
 * the journal taken since the last look. Awake, OnEnable and OnDisable come during the change
 * itself, while Start, Update and LateUpdate wait for a Tick. Destroy also waits for the end of
 * the frame, whereas DestroyImmediate acts at once.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/log/Console.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {
struct Lifecycle : ::testing::Test {
    Engine engine;
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();

    // Journal and label are set before the component is attached, because Awake and OnEnable
    // already run inside AddComponent and would otherwise be logged elsewhere or under the wrong
    // label.
    std::shared_ptr<Recorder> Add(const std::shared_ptr<GameObject>& go, const std::string& label) {
        auto r = std::make_shared<Recorder>();
        r->journal = journal;
        r->label = label;
        return std::dynamic_pointer_cast<Recorder>(go->AddComponent(r));
    }
    // Returns the entries since the last call and empties the journal in place, since the
    // recorders hold the same Journal object. Calls whose result is dropped just discard entries a
    // test does not care about.
    Journal Take() {
        Journal out = *journal;
        journal->clear();
        return out;
    }
};

class Thrower : public Component {
    ENGINE_COMPONENT(Thrower)
public:
    Thrower() = default;
    Thrower(const Thrower&) = default;
    int updates = 0;
    void Update() override {
        // Counted before the throw, so the count shows that the component is still called in later
        // frames after it has failed.
        ++updates;
        throw std::runtime_error("boom");
    }
};
}  // namespace

TEST_F(Lifecycle, OrderFromAddThroughDestroy) {
    auto go = GameObject::Create("go");
    Add(go, "a");
    EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable"}));
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (Journal{"a:Start", "a:Update", "a:LateUpdate"}));
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Journal{"a:OnDisable"}));
    engine.Tick(0.1f);
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"a:OnEnable"}));  // no second Awake or Start
    DestroyImmediate(go);
    EXPECT_EQ(Take(), (Journal{"a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Lifecycle, StartRunsBeforeFirstUpdateOfEveryNewComponent) {
    auto go = GameObject::Create("go");
    auto a = Add(go, "a");
    engine.Tick(0.1f);
    Take();
    // Added between frames: its Start comes first in the next update phase, before any Update.
    Add(go, "b");
    Take();
    engine.Tick(0.1f);
    // The phases do not interleave: starts run first, then the updates of both components, then
    // the late updates.
    EXPECT_EQ(Take(), (Journal{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
    // A disabled component is started only once it is enabled.
    auto c = Add(go, "c");
    c->SetEnabled(false);
    Take();
    engine.Tick(0.1f);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "c:Start"), 0);
    Take();
    c->SetEnabled(true);
    engine.Tick(0.1f);
    const Journal j = Take();
    // SetEnabled logs OnEnable right away, and the Start that was held back follows in the next
    // Tick.
    EXPECT_EQ(j[0], "c:OnEnable");
    EXPECT_EQ(j[1], "c:Start");
}

TEST_F(Lifecycle, InactiveObjectWaitsForFirstActivation) {
    auto parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto kid = GameObject::CreateChild(parent, "kid");
    Add(kid, "k");
    EXPECT_TRUE(Take().empty());  // not even Awake while the parent is off
    // The kid's own flag stays on; it is the parent that makes it inactive in the hierarchy.
    EXPECT_FALSE(kid->activeInHierarchy());
    EXPECT_TRUE(kid->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"k:Awake", "k:OnEnable"}));
    // Moving under an inactive parent deactivates; moving out again re-enables.
    auto off = GameObject::Create("off");
    off->SetActive(false);
    kid->SetParent(off);
    EXPECT_EQ(Take(), (Journal{"k:OnDisable"}));
    kid->SetParent(parent);
    // Awake ran at the first activation and is not repeated.
    EXPECT_EQ(Take(), (Journal{"k:OnEnable"}));
}

TEST_F(Lifecycle, ComponentDisableAndDestroyOnItsOwn) {
    auto go = GameObject::Create("go");
    auto a = Add(go, "a");
    a->SetEnabled(false);
    EXPECT_EQ(Take(), (Journal{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    engine.Tick(0.1f);
    EXPECT_TRUE(Take().empty());
    Destroy(std::static_pointer_cast<Component>(a));
    // Destroy only marks the component; it stays live until the Tick below ends.
    EXPECT_TRUE(Live(a));
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (Journal{"a:OnDestroy"}));  // already disabled: no second OnDisable
    EXPECT_FALSE(Live(a));
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Live(go));

    LogCapture log;
    DestroyImmediate(std::static_pointer_cast<Component>(go->transform()));
    // An object cannot lose its transform: the request is refused with one logged error.
    EXPECT_TRUE(Live(go->transform()));
    EXPECT_EQ(log.Count(LogType::Error, "transform"), 1u);
}

TEST_F(Lifecycle, DestroyAtEndOfFrameKeepsObjectCountedUntilThen) {
    auto root = GameObject::Create("root");
    auto a = GameObject::CreateChild(root, "a");
    auto b = GameObject::CreateChild(root, "b");
    auto ra = Add(a, "a");
    std::weak_ptr<GameObject> weakA = a;
    engine.Tick(0.1f);
    Take();

    Destroy(a);
    Destroy(a);  // twice is harmless
    EXPECT_EQ(root->childCount(), 2);
    EXPECT_TRUE(Live(a));
    EXPECT_TRUE(a->pendingDestroy());
    EXPECT_EQ(root->FindChild("a"), a);
    // The second Destroy queued nothing, so one object is pending.
    EXPECT_EQ(engine.pendingDestroyCount(), 1);
    engine.Tick(0.1f);
    // It still ran its frame, then went at the end of it.
    EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_FALSE(Live(a));
    EXPECT_FALSE(Live(ra));  // its components too
    EXPECT_FALSE(Live(weakA));
    // Being destroyed and being freed are separate: Live turns false at once, but the memory lasts
    // as long as someone holds a shared_ptr to it.
    EXPECT_EQ(ra->gameObject(), a);  // the held reference is still valid memory
    EXPECT_EQ(ra->isActiveAndEnabled(), false);

    DestroyImmediate(b);
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_FALSE(Live(b));
    EXPECT_FALSE(b->activeInHierarchy());
    a.reset();
    // The component ra is still held here, so this also shows that a component does not keep its
    // object alive.
    EXPECT_TRUE(weakA.expired());  // nothing else kept it
}

TEST_F(Lifecycle, DestroyingAParentTakesItsSubtreeAndIgnoresLaterCalls) {
    auto root = GameObject::Create("root");
    auto kid = GameObject::CreateChild(root, "kid");
    auto off = GameObject::CreateChild(root, "off");
    Add(kid, "k");
    auto ro = Add(off, "o");
    off->SetActive(false);
    Take();
    DestroyImmediate(root);
    // The recorder on "off" was disabled when its object was switched off, so it gets OnDestroy
    // without another OnDisable.
    EXPECT_EQ(Take(), (Journal{"k:OnDisable", "k:OnDestroy", "o:OnDestroy"}));
    EXPECT_FALSE(Live(kid));
    EXPECT_FALSE(Live(ro));
    kid->SetActive(true);  // no effect on a destroyed object
    EXPECT_FALSE(kid->activeInHierarchy());
    // Nothing can be added to a destroyed object; the result is null.
    EXPECT_EQ(kid->AddComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ExceptionsAreLoggedAndTheFrameGoesOn) {
    auto go = GameObject::Create("go");
    auto t = go->AddComponent<Thrower>();
    // Added after the thrower, so its Update comes later in the same walk and would be skipped if
    // the exception escaped.
    Add(go, "after");
    LogCapture log;
    engine.Tick(0.1f);
    engine.Tick(0.1f);
    EXPECT_EQ(t->updates, 2);
    EXPECT_EQ(log.Count(LogType::Error, "boom"), 2u);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "after:Update"), 2);
}

TEST_F(Lifecycle, KeptObjectsSurviveASceneLoad) {
    auto keep = GameObject::Create("keep");
    auto keepKid = GameObject::CreateChild(keep, "kid");
    // The mark goes to the root, so the whole tree is kept although only the child was passed.
    DontDestroyOnLoad(keepKid);  // marks its root
    auto gone = GameObject::Create("gone");
    Add(gone, "g");
    Take();
    EXPECT_TRUE(keep->dontDestroyOnLoad());
    engine.scenes().LoadEmptyScene("level_1");
    // The old scene's object is destroyed during the load itself, without a Tick.
    EXPECT_EQ(Take(), (Journal{"g:OnDisable", "g:OnDestroy"}));
    EXPECT_TRUE(Live(keep));
    EXPECT_TRUE(Live(keepKid));
    EXPECT_FALSE(Live(gone));
    EXPECT_EQ(engine.scenes().activeScene().name(), "level_1");
    auto fresh = GameObject::Create("fresh");
    // Objects created after the load belong to the new scene.
    EXPECT_EQ(fresh->scene(), &engine.scenes().activeScene());
}

TEST_F(Lifecycle, ApplicationEventsReachRunningComponents) {
    struct Listener : Component {
        ENGINE_COMPONENT(Listener)
    public:
        Listener() = default;
        Listener(const Listener&) = default;
        std::vector<std::string> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { seen.push_back("quit"); }
    };
    auto go = GameObject::Create("root");
    auto l = go->AddComponent<Listener>();
    engine.SendApplicationFocus(false);
    engine.SendApplicationPause(true);
    engine.SendApplicationQuit();
    // The events arrive at once and in sending order, with no Tick in between.
    EXPECT_EQ(l->seen, (std::vector<std::string>{"blur", "pause", "quit"}));
    EXPECT_TRUE(engine.quitRequested());
}

namespace {
// Runs a callable from inside Update, which lets a test change the scene in the middle of a walk.
class OnUpdate : public Component {
    ENGINE_COMPONENT(OnUpdate)
public:
    OnUpdate() = default;
    OnUpdate(const OnUpdate&) = default;
    std::function<void()> run;
    void Update() override {
        // Calling an empty std::function throws, so the component does nothing until a test sets
        // one.
        if (run) run();
    }
};
}  // namespace

// The walks of a frame share one list of the running components: it must follow every change made between
// frames and during a walk, and hold nothing once it is destroyed.
TEST_F(Lifecycle, TheRunningListFollowsEveryChangeAndHoldsNothingDestroyed) {
    auto first = GameObject::Create("first");
    // Added before the recorder "a" and before the second object exists, so its Update runs ahead
    // of both recorders.
    auto doer = first->AddComponent<OnUpdate>();
    Add(first, "a");
    engine.Tick(0.1f);
    Take();

    auto second = GameObject::Create("second");
    Add(second, "b");
    Take();
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (Journal{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));

    second->SetActive(false);
    Take();
    engine.Tick(0.1f);
    EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate"}));
    second->SetActive(true);
    Take();

    // Destroyed during the walk, before its turn: it runs no more, and nothing keeps it once its owner lets go.
    std::weak_ptr<Component> weakB = second->GetComponent<Recorder>();
    // Captures second by reference, so the callable does not become another owner that would spoil
    // the expiry check below.
    doer->run = [&] { DestroyImmediate(second); };
    engine.Tick(0.1f);
    // The entries of b come before a:Update because the destruction happens inside the first
    // Update of the walk. No b:Update follows, though b was running when the walk began.
    EXPECT_EQ(Take(), (Journal{"b:OnDisable", "b:OnDestroy", "a:Update", "a:LateUpdate"}));
    // Cleared before second is emptied, since the callable refers to that variable and would run
    // again in the next Tick.
    doer->run = nullptr;
    second.reset();
    // Expiry proves that neither the running list nor the finished walk still holds the component.
    EXPECT_TRUE(weakB.expired());

    // Moved under an inactive parent and back between frames.
    auto parked = GameObject::Create("parked");
    parked->SetActive(false);
    first->SetParent(parked);
    Take();
    engine.Tick(0.1f);
    EXPECT_TRUE(Take().empty());
    // A null parent makes the object a root again, which frees it from the inactive one.
    first->SetParent(nullptr);
    Take();
    engine.Tick(0.1f);
    // Back in the list without a second Start.
    EXPECT_EQ(Take(), (Journal{"a:Update", "a:LateUpdate"}));
}
