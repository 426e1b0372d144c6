/*
 * Drives UIManager through its static functions and checks fading, the screen layout, camera
 * switching and the delivery of input events. MakeRoot builds the interface root by hand, and the
 * manager's creation step runs when that root is activated. Fade tests step frames of a fixed
 * length and compare exact alpha values, while listeners on the global event manager count the
 * fade and camera events. A second fixture adds a button with an event trigger and feeds touches
 * through the engine's input. The manager is a single shared instance, so the root is destroyed
 * after each test, before the rest of the client is reset.
 */
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "ui/UIFixture.h"
#include "ui/UIManager.h"
#include "ui/tween/TweenAlpha.h"

namespace uitest {
namespace {

using engine::EventInterfaceTypes;
using ui::UIManager;

// The value is 1/16, a power of two, so frame times add up without rounding and the alpha steps
// can be stated exactly.
constexpr float kFrame = 0.0625f;  // a 0.25 s fade takes exactly four frames

// Counts three global events by name and owns the interface root. SetUp does not build the root,
// so a test can prepare the clock, the log or the screen first, or go without a root.
class UIManagerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        for (const char* name : {"OnUIFadeIn", "OnUIFadeOut", "OnUICameraChanged"}) {
            // The handler is kept together with its name because TearDown has to hand the same
            // pair back to remove it.
            auto h = core::Handler::Bind(this, name, [this, name] { ++events[name]; });
            core::EventManager::AddEventListener(name, h);
            handlers.emplace_back(name, h);
        }
    }
    void TearDown() override {
        // The root goes first, while the engine and the listeners still exist. A test that has
        // destroyed it already sets the pointer to null.
        if (root) engine::DestroyImmediate(root);
        for (const auto& [name, h] : handlers) core::EventManager::RemoveEventListener(name, h);
        UITest::TearDown();
    }

    // The interface root on a screen of the given size, with a 1600 x 900 design.
    void MakeRoot(int width = 1024, int height = 768) {
        // The screen size has to be in place before the root is activated, as the creation step
        // already works out the resolution.
        engine::Platform::screen().width = width;
        engine::Platform::screen().height = height;
        camera = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
        fix = engine::GameObject::Create("FixCamera")->AddComponent<engine::Camera>();
        auto esObject = engine::GameObject::Create("EventSystem");
        es = esObject->AddComponent<engine::EventSystem>();
        module = esObject->AddComponent<engine::PointerInputModule>();
        root = engine::GameObject::Create("UIRoot");
        // While the root is inactive the manager's creation step waits, which leaves time to set
        // its fade length, cameras and event system.
        root->SetActive(false);
        root->AddComponent<engine::Canvas>()->worldCamera = camera;
        root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1600.0f, 900.0f};
        manager = root->AddComponent<UIManager>();
        manager->fadeDuration = 0.25f;
        manager->defaultCamera = camera;
        manager->_fixCamera = fix;
        manager->eventSystem = es;
        root->SetActive(true);  // the creation step runs here
    }
    // Needs MakeRoot to have run, since the root is used without a check.
    float alpha() const { return root->GetComponent<engine::CanvasGroup>()->alpha(); }
    void Step(int n) { Frames(n, kFrame); }

    std::map<std::string, int> events;
    std::vector<std::pair<std::string, core::Handler>> handlers;
    std::shared_ptr<engine::GameObject> root;
    std::shared_ptr<UIManager> manager;
    std::shared_ptr<engine::Camera> camera, fix;
    std::shared_ptr<engine::EventSystem> es;
    std::shared_ptr<engine::PointerInputModule> module;
};

TEST_F(UIManagerTest, FadesInAfterCreationWhileTheGameIsPaused) {
    // A time scale of zero stops scaled time, so the fade can advance only if it runs on real
    // frame time.
    eng.clock().SetTimeScale(0.0f);
    MakeRoot();
    EXPECT_EQ(UIManager::instance(), manager.get());
    EXPECT_TRUE(UIManager::visible());
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    Step(2);
    // Two frames are 0.125 s of a 0.25 s fade, which is half of it.
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    EXPECT_EQ(events["OnUIFadeIn"], 0);
    Step(2);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_EQ(events["OnUIFadeIn"], 1) << "a global listener hears the root's fade-in";
    EXPECT_FALSE(manager->fadeTween()->enabled());
    // Another full fade length passes, to show that the finished tween neither restarts nor
    // reports again.
    Step(4);
    EXPECT_EQ(events["OnUIFadeIn"], 1);
    eng.clock().SetTimeScale(1.0f);
}

TEST_F(UIManagerTest, HideMidwayReversesFromTheCurrentAlpha) {
    MakeRoot();
    Step(2);
    UIManager::Hide();
    EXPECT_FALSE(UIManager::visible());
    EXPECT_FLOAT_EQ(alpha(), 0.5f) << "no jump: the reverse run starts where the fade stands";
    Step(1);
    // The reverse run takes the full 0.25 s from wherever it starts. From 0.5 that is 0.125 per
    // frame over four frames: 0.375 after the first and 0 after the fourth.
    EXPECT_FLOAT_EQ(alpha(), 0.375f);
    Step(3);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_EQ(events["OnUIFadeOut"], 1);
    // The fade-in was cut off before its end, so its event must not be sent, not even late.
    EXPECT_EQ(events["OnUIFadeIn"], 0);
}

TEST_F(UIManagerTest, ImmediateShowAndHideCompleteAtOnce) {
    MakeRoot();
    Step(1);
    UIManager::Hide(true);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    // No frame is stepped between the call and this check, so the event is sent within Hide
    // itself.
    EXPECT_EQ(events["OnUIFadeOut"], 1);
    // Six frames are more than the interrupted fade-in had left, so it would have shown itself by
    // now.
    Step(6);
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the interrupted fade-in does not go on";
    EXPECT_EQ(events["OnUIFadeIn"], 0);
    UIManager::Show(true);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    EXPECT_EQ(events["OnUIFadeIn"], 1);
    EXPECT_TRUE(UIManager::visible());
}

// The first row worked through: 1024 wide at 1600:900 gives a height of 576, and 576 / 768 is
// 0.75. The remaining quarter is split above and below, so the view starts at 0.125. In the second
// row the height of 900 is kept and the width becomes 900 * 2160 / 1080 = 1800.
TEST_F(UIManagerTest, ResolutionRule) {
    struct Case {
        int w, h;
        float heightFix, rectY, viewH, refW, match;
    };
    const Case cases[] = {
        {1024, 768, 0.75f, 0.125f, 576.0f, 1600.0f, 0.0f},  // narrower than the design: a letterbox band
        {2160, 1080, 0.0f, 0.0f, 1080.0f, 1800.0f, 1.0f},   // wider: full screen, the design widens
        {1600, 900, 0.0f, 0.0f, 900.0f, 1600.0f, 1.0f},     // the design aspect itself: the full-screen branch
    };
    // The capture starts before MakeRoot because the design size is logged during creation.
    engine::LogCapture log;
    MakeRoot();
    EXPECT_TRUE(log.Contains("Designed Resolution: <color=#00DDFF>Size: <color=#00FF00><b>[1600,900]</b></color>"));
    // An unrelated dispatcher sends the event, so the manager has to hear it globally and not from
    // one particular sender.
    core::EventDispatcher sender;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        engine::Platform::screen().width = c.w;
        engine::Platform::screen().height = c.h;
        log.Clear();
        sender.DispatchEvent("OnResolutionChanged");
        EXPECT_FLOAT_EQ(UIManager::heightFix(), c.heightFix);
        EXPECT_FLOAT_EQ(camera->rect.y, c.rectY);
        // A heightFix of 0 stands for no band at all, in which case the camera covers the full
        // height of 1.
        EXPECT_FLOAT_EQ(camera->rect.height, c.heightFix == 0.0f ? 1.0f : c.heightFix);
        EXPECT_EQ(UIManager::realViewResolution(), engine::Vector2(float(c.w), float(c.h)));
        EXPECT_EQ(UIManager::viewResolution(), engine::Vector2(float(c.w), c.viewH));
        EXPECT_FLOAT_EQ(UIManager::referenceResolution().x, c.refW);
        EXPECT_FLOAT_EQ(UIManager::canvasScaler()->matchWidthOrHeight, c.match);
        // The widest allowed view is 2.2 times the height, rounded up. For a height of 576 that is
        // 1267.2, so 1268.
        EXPECT_EQ(UIManager::maxResolution(), engine::Vector2(std::ceil(c.viewH * 2.2f), c.viewH));
        const std::string view =
            "View: <color=#00FF00><b>[" + std::to_string(c.w) + "," + std::to_string(c.h) + "]</b></color>, Fixed View";
        EXPECT_TRUE(log.Contains(view));
    }
    // Other cameras follow the band; a camera drawing into a texture is left alone.
    engine::Platform::screen().width = 1024;
    engine::Platform::screen().height = 768;
    // The last row left the layout without a band, so the narrow screen is applied again before
    // other cameras are fitted to it.
    sender.DispatchEvent("OnResolutionChanged");
    auto scene = engine::GameObject::Create("SceneCamera")->AddComponent<engine::Camera>();
    auto preview = engine::GameObject::Create("Preview")->AddComponent<engine::Camera>();
    preview->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, 0);
    UIManager::FixCameraRect(scene);
    UIManager::FixCameraRect(preview);
    // A null camera must be accepted and ignored.
    UIManager::FixCameraRect(nullptr);
    EXPECT_FLOAT_EQ(scene->rect.y, 0.125f);
    EXPECT_FLOAT_EQ(preview->rect.y, 0.0f);
}

TEST_F(UIManagerTest, CameraSwitchFixCameraAndLayers) {
    engine::LogCapture log;
    MakeRoot();
    log.Clear();
    // Choosing the camera already in use must do nothing: no event and no new resolution pass.
    UIManager::SetCamera(camera);
    UIManager::SetCamera(nullptr);  // none means the default camera, already in use
    EXPECT_EQ(events["OnUICameraChanged"], 0);
    EXPECT_FALSE(log.Contains("Resolution Changed"));

    auto other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    UIManager::SetCamera(other);
    EXPECT_EQ(UIManager::worldCamera(), other);
    // The manager turns off the camera it leaves and, further down, turns the default one on again
    // when it returns to it.
    EXPECT_FALSE(camera->enabled());
    EXPECT_EQ(events["OnUICameraChanged"], 1);
    UIManager::SetCamera(nullptr);
    EXPECT_EQ(UIManager::worldCamera(), camera);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(events["OnUICameraChanged"], 2);

    UIManager::SetFixCameraState(0);
    EXPECT_FALSE(fix->enabled());
    // State 1 sets the depth but does not undo the disabling done by state 0.
    UIManager::SetFixCameraState(1);
    EXPECT_FLOAT_EQ(fix->depth, 1.0f);
    EXPECT_FALSE(fix->enabled()) << "never enabled here";

    log.Clear();
    // A culling mask has bits 0 to 31, so 32 and -1 are skipped and are not logged. That leaves
    // two bits and two log lines. The mask is compared as unsigned because layer 31 is the sign
    // bit.
    UIManager::SetCameraLayer({31, 32, -1, 5});
    EXPECT_EQ(static_cast<uint32_t>(camera->cullingMask), (1u << 31) | (1u << 5));
    EXPECT_EQ(log.Count(engine::LogType::Log, "set camera culling mask has"), 2u);
    EXPECT_TRUE(log.Contains("set camera culling mask has 31"));
}

TEST_F(UIManagerTest, ASecondRootIsRefused) {
    MakeRoot();
    engine::LogCapture log;
    auto other = engine::GameObject::Create("UIRoot2");
    // This object is active, so the creation step runs as the component is added and finds the
    // first manager in place.
    auto second = other->AddComponent<UIManager>();
    EXPECT_TRUE(log.Contains("Could not create SingletonBehaviour<UIManager> component twice, ignore."));
    EXPECT_EQ(UIManager::instance(), manager.get());
    int notes = 0;
    UIManager::onGlobalUIEvent.AddListener(
        [&](const std::shared_ptr<engine::GameObject>&, EventInterfaceTypes) { ++notes; });
    engine::BaseEventData data;
    auto target = engine::GameObject::Create("t");
    target->AddComponent<engine::EventTrigger>();
    engine::EventExecutor::Execute(target, data, EventInterfaceTypes::Submit);
    // One handler receives one event, so a second set of hooks would show up here as 2.
    EXPECT_EQ(notes, 1) << "only the first root hooks the events";
    Step(1);
    // The refused component is gone after the next frame, but the object that carried it stays.
    EXPECT_FALSE(engine::Live(second));
    EXPECT_TRUE(engine::Live(other));
}

// With no root built, the static functions must return quietly: reads give defaults, with input
// reported as on, and the setters have no effect.
TEST_F(UIManagerTest, StaticFrontWithoutAnInstance) {
    ASSERT_EQ(UIManager::instance(), nullptr);
    EXPECT_TRUE(UIManager::inputState());
    UIManager::inputState(false);
    UIManager::Show();
    UIManager::SetCamera(nullptr);
    UIManager::SetFixCameraState(0);
    UIManager::SetCameraLayer({1});
    EXPECT_EQ(UIManager::worldCamera(), nullptr);
    EXPECT_EQ(events["OnUIFadeIn"], 0);
}

// --- event delivery ---

class UIEventTest : public UIManagerTest {
protected:
    // Builds the root and one target that has two event receivers, a button and a trigger, so that
    // a single click reaches both.
    void SetUp() override {
        UIManagerTest::SetUp();
        MakeRoot();
        target = engine::GameObject::Create("btn_ok");
        button = target->AddComponent<engine::Button>();
        trigger = target->AddComponent<engine::EventTrigger>();
        button->onClick.AddListener([this] { ++clicks; });
        trigger->Trigger(EventInterfaceTypes::PointerDown).AddListener([this](engine::BaseEventData&) { ++downs; });
        // The hit test ignores the position, so any touch lands on the target.
        es->hitTest = [this](engine::Vector2) { return target; };
    }
    // Sets one touch and steps one frame to have it processed. A press and its release therefore
    // need two calls, in that order.
    void Touch(int finger, engine::TouchPhase phase) {
        eng.input().SetTouches({engine::Touch{finger, {10.0f, 10.0f}, {}, phase}});
        Step(1);
    }

    std::shared_ptr<engine::GameObject> target;
    std::shared_ptr<engine::Button> button;
    std::shared_ptr<engine::EventTrigger> trigger;
    int clicks = 0, downs = 0;
};

TEST_F(UIEventTest, PreExecuteComesOncePerHandlerComponent) {
    std::vector<EventInterfaceTypes> global;
    int clickNotes = 0;
    UIManager::onGlobalUIEvent.AddListener(
        [&](const std::shared_ptr<engine::GameObject>& go, EventInterfaceTypes kind) {
            // The notification comes while the delivery is under way, so the current target must
            // already be the object it names.
            EXPECT_EQ(go, engine::EventExecutor::m_currentTarget);
            if (go == target) global.push_back(kind);
        });
    UIManager::onPointerClick.AddListener([&](const std::shared_ptr<engine::GameObject>&) { ++clickNotes; });
    Touch(0, engine::TouchPhase::Began);
    Touch(0, engine::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clickNotes, 2) << "the button and the trigger each take the click";
    // The trigger takes selection events too: the press selects it, and the next frame updates the selection.
    const std::vector<EventInterfaceTypes> expected = {
        EventInterfaceTypes::PointerEnter,   EventInterfaceTypes::Select,
        EventInterfaceTypes::PointerDown,    EventInterfaceTypes::InitializePotentialDrag,
        EventInterfaceTypes::UpdateSelected, EventInterfaceTypes::PointerUp,
        EventInterfaceTypes::PointerClick,   EventInterfaceTypes::PointerClick};
    EXPECT_EQ(global, expected);
    // Outside a delivery there is no current target.
    EXPECT_EQ(engine::EventExecutor::m_currentTarget, nullptr);

    // Nested delivery sees its own target and gives the outer one back.
    auto inner = engine::GameObject::Create("inner");
    auto innerTrigger = inner->AddComponent<engine::EventTrigger>();
    std::shared_ptr<engine::GameObject> seenInside, seenAfter;
    innerTrigger->Trigger(EventInterfaceTypes::Submit).AddListener([&](engine::BaseEventData&) {
        seenInside = engine::EventExecutor::m_currentTarget;
    });
    // The outer handler starts a delivery of its own and then reads the current target. It must be
    // the outer object again, so the value has to be restored after the inner run, not cleared.
    trigger->Trigger(EventInterfaceTypes::Submit).AddListener([&](engine::BaseEventData& data) {
        engine::EventExecutor::Execute(inner, data, EventInterfaceTypes::Submit);
        seenAfter = engine::EventExecutor::m_currentTarget;
    });
    engine::BaseEventData data;
    EXPECT_TRUE(engine::EventExecutor::Execute(target, data, EventInterfaceTypes::Submit));
    EXPECT_EQ(seenInside, inner);
    EXPECT_EQ(seenAfter, target);
    // One click came from the touch and one from the submit event.
    EXPECT_EQ(clicks, 2) << "the button takes the submit";

    // The destroyed root no longer hooks the events.
    engine::DestroyImmediate(root);
    // Cleared so that TearDown does not destroy the root a second time.
    root = nullptr;
    global.clear();
    engine::EventExecutor::Execute(target, data, EventInterfaceTypes::Submit);
    EXPECT_TRUE(global.empty());
}

TEST_F(UIEventTest, InputLockSkipsNewPressesButNotReleases) {
    // This finger goes down before the lock, which is what entitles its release to a click
    // afterwards.
    Touch(1, engine::TouchPhase::Began);
    EXPECT_EQ(downs, 1);
    UIManager::inputState(false);
    // The lock works through the input module, which stops taking new presses. The event system
    // keeps running, and that is the state the getter reports.
    EXPECT_TRUE(module->disableDownEvent);
    EXPECT_TRUE(UIManager::inputState()) << "reading tells whether the event system runs";

    Touch(1, engine::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1) << "a finger already down completes its release";

    Touch(2, engine::TouchPhase::Began);
    EXPECT_EQ(downs, 1);
    // The pointer is still tracked during the lock, but it has no press target, so the release
    // that follows finds nothing to click.
    ASSERT_NE(module->Pointer(2), nullptr);
    EXPECT_EQ(module->Pointer(2)->pointerPress, nullptr) << "no press target is recorded";
    Touch(2, engine::TouchPhase::Ended);
    EXPECT_EQ(clicks, 1) << "a release whose press was skipped makes no click";

    UIManager::inputState(true);
    Touch(3, engine::TouchPhase::Began);
    Touch(3, engine::TouchPhase::Ended);
    // After unlocking, finger 3 presses and releases as usual. That makes two presses and two
    // clicks in all, with finger 2 adding to neither.
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace uitest
