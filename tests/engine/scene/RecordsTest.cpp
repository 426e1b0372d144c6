/*
 * Checks the playback clocks of animators, particle systems and clips, then the lookups of
 * cameras, layers and materials. The playback tests build objects, start them and move time with
 * engine.Tick, so an expected time is the tick length multiplied by the time scale and by the
 * component's own speed. The steps of a test build on each other: a changed time scale, mode or
 * speed stays in force for the ticks after it.
 */
#include <gtest/gtest.h>

#include "engine/log/Console.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Renderer.h"

using namespace engine;

namespace {
struct Records : ::testing::Test {
    Engine engine;
};

// Keeps the function names of the events in the order they arrive; the animator test puts it on
// the same object as the Animator.
class EventSink : public Component, public AnimationEventReceiver {
    ENGINE_COMPONENT(EventSink)
public:
    EventSink() = default;
    EventSink(const EventSink&) = default;
    std::vector<std::string> calls;
    void OnAnimationEvent(const AnimationEvent& e) override { calls.push_back(e.functionName); }
};

// Intro lasts 2 s and plays once, Idle is a 1 s loop and Summon lasts 1 s. Intro moves on to Idle
// at its end, while Idle waits for the bool parameter. Two events sit on the exact ends of Intro,
// at 0 and at 2 s, where an off-by-one comparison would lose them or fire them twice.
std::shared_ptr<AnimatorController> Splash() {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Intro", 0, 2.0f, false}, {"Idle", 0, 1.0f, true}, {"Summon", 0, 1.0f, false}};
    c->parameters = {{"forword", AnimatorParameterSpec::Type::Bool, 0}};
    c->transitions = {{"Intro", "Idle", "", 1, 1.0f}, {"Idle", "Summon", "forword", 1, -1}};
    c->events = {{"Intro", 0.0f, "OnBegin", "", 0, 0},
                 {"Intro", 2.0f, "OnComplete", "", 0, 0},
                 {"Idle", 0.5f, "OnBeat", "", 0, 0}};
    return c;
}
}  // namespace

TEST_F(Records, AnimatorStatesEventsAndTransitions) {
    auto go = GameObject::Create("splash");
    auto sink = go->AddComponent<EventSink>();
    auto anim = go->AddComponent<Animator>();
    anim->SetController(Splash());
    EXPECT_TRUE(anim->isInitialized());
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Intro"));

    anim->Update(0.0f);  // draws the first frame: the event at time 0 fires
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"OnBegin"}));
    // One second of a 2 s state gives a normalized time of 0.5.
    engine.Tick(1.0f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    engine.Tick(1.0f);  // reaches the end: the closing event, then exit time moves on
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"OnBegin", "OnComplete"}));
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    // Three ticks of 1 s carry the 1 s loop past its 0.5 s mark once each, hence three beats.
    engine.RunFrames(3, 1.0f);  // looping: one beat per cycle
    EXPECT_EQ(std::count(sink->calls.begin(), sink->calls.end(), "OnBeat"), 3);
    anim->SetBool("forword", true);
    engine.Tick(0.1f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Summon"));

    engine.clock().SetTimeScale(0.0f);
    anim->updateMode = Animator::UpdateMode::UnscaledTime;
    // With the time scale at 0 only the unscaled mode can move the state. Summon is 1 s long, so
    // half a second gives exactly 0.5, which also shows that the 0.1 s tick that entered Summon
    // left it at time 0.
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // The animator's own speed applies to unscaled time as well, so the state stands still.
    anim->speed = 0.0f;
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

    EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Idle")));
    EXPECT_FALSE(anim->HasState(1, Animator::StringToHash("Idle")));
    LogCapture log;
    // An unknown state name is reported by one warning and does not throw.
    anim->Play("Nope");
    EXPECT_EQ(log.Count(LogType::Warning), 1u);
    // The third argument is a normalized start time and shows at once, without a tick.
    anim->Play("Idle", 0, 0.25f);
    EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    EXPECT_EQ(anim->playLog().back(), "Play Idle");
    EXPECT_EQ(Animator::StringToHash("Summon"), Animator::StringToHash("Summon"));
    // State names are hashed with their case, so a name in another case is another state.
    EXPECT_NE(Animator::StringToHash("Summon"), Animator::StringToHash("summon"));
}

TEST_F(Records, ParticlesPlayPauseSimulateAndSpeed) {
    auto fx = GameObject::Create("fx");
    auto top = fx->AddComponent<ParticleSystem>();
    auto off = GameObject::CreateChild(fx, "off");
    off->SetActive(false);
    auto below = off->AddComponent<ParticleSystem>();
    EXPECT_TRUE(top->isPlaying());     // plays on awake
    EXPECT_FALSE(below->isPlaying());  // never woke
    top->Play();                       // reaches the inactive one below too
    EXPECT_TRUE(below->isPlaying());
    // The count is 1 although the system began on awake and was then told to play, so the two
    // together count as one play.
    EXPECT_EQ(top->playCount(), 1);
    top->simulationSpeed = 2.0f;
    // Half a second at simulation speed 2 moves the time by 1.0.
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(top->time(), 1.0f);
    top->Pause();
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(top->time(), 1.0f);
    EXPECT_TRUE(below->isPaused());
    // Playing after a pause goes on from 1.0 and does not start over. The unscaled 0.25 s is still
    // doubled by the simulation speed, so the time becomes 1.5.
    top->Play();
    top->useUnscaledTime = true;
    engine.clock().SetTimeScale(0);
    engine.Tick(0.25f);
    EXPECT_FLOAT_EQ(top->time(), 1.5f);
    // The result is 1.0, not 2.5 or 2.0: the simulation restarts from zero and its seconds are not
    // multiplied by the simulation speed. It leaves the system paused.
    top->Simulate(1.0f, false, true);
    EXPECT_FLOAT_EQ(top->time(), 1.0f);
    EXPECT_TRUE(top->isPaused());
}

// A clip plays on the scaled frame time from its start; a single one stops at its end, a looping one starts over,
// and each end is counted and told.
TEST_F(Records, ClipsPlayToTheirEndOnScaledTime) {
    auto shot = GameObject::Create("shot");
    auto clip = shot->AddComponent<Animation>();
    EXPECT_FALSE(clip->isPlaying());  // no clip to play on awake
    // Without a clip Play returns false, and this attempt is not part of the play count checked at
    // the end.
    EXPECT_FALSE(clip->Play());
    std::vector<std::string> ends;
    clip->onEnd = [&ends](const AnimationClip& c) { ends.push_back(c.name); };
    clip->clip = std::make_shared<const AnimationClip>(AnimationClip{"win", 1.0f, false});
    ASSERT_TRUE(clip->Play());
    // At half scale each 1 s tick adds 0.5, so the 1 s clip ends on the second tick. The third
    // tick shows that the end is told once and the time rests at 1.0.
    engine.clock().SetTimeScale(0.5f);
    engine.Tick(1.0f);
    EXPECT_FLOAT_EQ(clip->time(), 0.5f);
    EXPECT_TRUE(ends.empty());
    engine.Tick(1.0f);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_FLOAT_EQ(clip->time(), 1.0f);
    engine.Tick(1.0f);
    EXPECT_EQ(ends, std::vector<std::string>{"win"});

    clip->clip = std::make_shared<const AnimationClip>(AnimationClip{"idle", 0.4f, true});
    clip->Play();
    engine.clock().SetTimeScale(1.0f);
    // One tick can pass several ends: 1.0 s over a 0.4 s loop ends at 0.4 and at 0.8 and leaves
    // 0.2. With the one end of the first clip that makes three.
    engine.Tick(1.0f);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_NEAR(clip->time(), 0.2f, 1e-5);
    EXPECT_EQ(clip->endCount(), 3);
    EXPECT_EQ(clip->playCount(), 2);
}

TEST_F(Records, CamerasLayersAndKeywords) {
    auto a = GameObject::Create("UICamera");
    auto ca = a->AddComponent<Camera>();
    auto b = GameObject::Create("Main");
    b->SetTag("MainCamera");
    auto cb = b->AddComponent<Camera>();
    // The main camera is found by its tag. The untagged camera was made first and is still passed
    // over.
    EXPECT_EQ(Camera::main(), cb);
    EXPECT_EQ(Camera::allCamerasCount(), 2);
    std::vector<std::shared_ptr<Camera>> slots(20);
    // The caller supplies the slots, and the return value says how many were filled; the other 18
    // are not to be read as cameras.
    EXPECT_EQ(Camera::GetAllCameras(slots), 2);
    EXPECT_EQ(slots[0], ca);
    EXPECT_EQ(Camera::FindByName("UICamera"), ca);
    // A disabled camera is neither main nor counted, so once the other one is destroyed the count
    // is 0 although this one still exists.
    cb->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    DestroyImmediate(a);
    EXPECT_EQ(Camera::allCamerasCount(), 0);

    EXPECT_EQ(LayerNames::NameToLayer("Awake"), 19);
    EXPECT_EQ(LayerNames::LayerToName(27), "MainNode");
    EXPECT_EQ(LayerNames::NameToLayer("nope"), -1);
    // 257 is 1 + 256, bits 0 and 8. The unknown name adds no bit, where its index of -1 would be
    // no valid shift.
    EXPECT_EQ(LayerNames::GetMask({"Default", "Model", "nope"}), 257);
    EXPECT_EQ(SortingLayers::IDToName(SortingLayers::NameToID("TopMost")), "TopMost");

    auto shared = std::make_shared<Material>("ZUMK/Toon");
    auto r1 = GameObject::Create("m1")->AddComponent<Renderer>();
    auto r2 = GameObject::Create("m2")->AddComponent<Renderer>();
    r1->SetSharedMaterial(shared);
    r2->SetSharedMaterial(shared);
    // Reading material() gives the renderer a copy which later reads return again, so the keyword
    // is still there on the next line while the shared material lacks it. Going through
    // sharedMaterial() changes the material for both renderers' source.
    r1->material()->EnableKeyword("_INVERTED");  // the renderer's own copy
    EXPECT_TRUE(r1->material()->IsKeywordEnabled("_INVERTED"));
    EXPECT_FALSE(shared->IsKeywordEnabled("_INVERTED"));
    r2->sharedMaterial()->EnableKeyword("_RIM_LIGHT");
    EXPECT_TRUE(shared->IsKeywordEnabled("_RIM_LIGHT"));
    shared->DisableKeyword("_RIM_LIGHT");
    EXPECT_TRUE(shared->shaderKeywords().empty());
}
