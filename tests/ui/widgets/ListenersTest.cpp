/*
 * Checks what the UI listeners report when mouse and key input passes through a running event
 * system. The fixture builds a canvas, a ray caster and an input module; the tests place image
 * widgets on the canvas, inject input state and then step frames so that the event system can turn
 * that state into events. The press and release helpers each run one frame themselves, and that
 * frame counts towards any hold. The hold tests depend on the 0.5 s delay that the set-up writes
 * into the default config, measured in steps of 0.125 s.
 */
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "boot/GeneralConfigInfo.h"
#include "core/Platform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"
#include "ui/UIFixture.h"
#include "ui/widgets/Listeners.h"
#include "util/ExtendedMethods.h"

namespace uitest {
namespace {

constexpr float kStep = 0.125f;
using engine::EventInterfaceTypes;

// An overlay canvas over a 1000 x 1000 screen (its units are pixels), its ray caster and the event system;
// the mouse drives every press.
class ListenerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = UIObject("Canvas");
        canvas->rectTransform()->SetSizeDelta({1000.0f, 1000.0f});
        // Puts the canvas centre on the screen centre, so that the canvas-local origin is the
        // screen point (500, 500). Widget relies on this offset.
        canvas->transform()->SetPosition({500.0f, 500.0f, 0.0f});
        canvas->AddComponent<engine::Canvas>();
        raycaster = canvas->AddComponent<engine::GraphicRaycaster>();
        auto es = engine::GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::PointerInputModule>();
        auto config = boot::GeneralConfigInfo::BuiltIn();
        // Four frames of kStep. The frame counts in the hold tests follow from this value and must
        // change with it.
        config->downTime = 0.5f;
        boot::GeneralConfigInfo::defaultConfig() = config;
    }
    // A 200 x 100 image at the screen point.
    std::shared_ptr<engine::GameObject> Widget(const std::string& name, engine::Vector2 at) {
        auto go = engine::GameObject::CreateChild(canvas, name);
        auto rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta({200.0f, 100.0f});
        // Turns a screen point into an offset from the canvas centre: (550, 500) becomes (50, 0),
        // and the image then covers x 450 to 650 and y 450 to 550.
        rt->SetAnchoredPosition({at.x - 500.0f, at.y - 500.0f});
        go->AddComponent<engine::Image>();
        return go;
    }
    void MouseAt(engine::Vector2 p) { eng.input().SetMousePosition({p.x, p.y, 0.0f}); }
    void Down(engine::Vector2 p) {
        // The mouse moves before the button goes down, so the frame below sees the press at p.
        MouseAt(p);
        eng.input().InjectMouseButtonDown(0);
        Frames(1, kStep);
    }
    void Up() {
        eng.input().InjectMouseButtonUp(0);
        Frames(1, kStep);
    }

    std::shared_ptr<engine::GameObject> canvas;
    std::shared_ptr<engine::GraphicRaycaster> raycaster;
    std::shared_ptr<engine::EventSystem> eventSystem;
};

TEST_F(ListenerTest, RaycastsFrontToBackThroughGroupsAndTheCaster) {
    auto back = Widget("Back", {500.0f, 500.0f});
    auto front = Widget("Front", {550.0f, 500.0f});
    std::vector<engine::RaycastResult> hits;
    // The point x = 520 lies in both images, Back covering 400 to 600 and Front 450 to 650. Front
    // was created later, so it lies above and comes first.
    eventSystem->RaycastAll({520.0f, 500.0f}, hits);
    ASSERT_EQ(hits.size(), 2u);  // the canvas itself has no graphic
    EXPECT_EQ(hits[0].gameObject, front);
    EXPECT_EQ(hits[1].gameObject, back);
    front->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(eventSystem->HitAt({520.0f, 500.0f}), back);
    // Front is now ruled out by its own flag as well as by its group, and Back by being inactive,
    // which leaves nothing to hit.
    front->GetComponent<engine::Image>()->raycastTarget = false;
    back->SetActive(false);
    EXPECT_EQ(eventSystem->HitAt({520.0f, 500.0f}), nullptr);
    // Back returns first, so that the null result below can come only from the disabled ray
    // caster.
    back->SetActive(true);
    raycaster->SetEnabled(false);  // the canvas leaves pointer input
    EXPECT_EQ(eventSystem->HitAt({520.0f, 500.0f}), nullptr);
}

TEST_F(ListenerTest, ALongPressCallsEveryFrameAfterTheDownTime) {
    auto go = Widget("Hold", {500.0f, 500.0f});
    auto listener = ui::EventTriggerListener::Get(go);
    // A second Get returns the listener already on the object, so handlers set through either
    // pointer land in one place.
    EXPECT_EQ(ui::EventTriggerListener::Get(go), listener);
    int presses = 0, downs = 0, ups = 0;
    // Adds 1 only when the handler is given the held object, so a wrong argument shows up as a
    // missing press.
    listener->onPress = [&](const std::shared_ptr<engine::GameObject>& o) { presses += o == go; };
    listener->onDown = [&](const std::shared_ptr<engine::GameObject>&) { ++downs; };
    listener->onUp = [&](const std::shared_ptr<engine::GameObject>&) { ++ups; };
    Down({500.0f, 500.0f});  // the event system runs first: the frame of the press counts
    Frames(2, kStep);
    EXPECT_EQ(presses, 0);  // 0.375 s held
    Frames(2, kStep);
    EXPECT_EQ(presses, 2);  // at 0.5 and 0.625
    Up();
    // A listener that kept counting after the release would call onPress again within these
    // frames.
    Frames(5, kStep);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // Three frames again make 0.375 s. Had the 0.625 s of the first hold been kept, the very first
    // frame would already be past the down time.
    Down({500.0f, 500.0f});
    Frames(2, kStep);
    EXPECT_EQ(presses, 2);  // counts from 0 again
}

// Records each value the button's hold event sends: true once a press has lasted the down time,
// false when such a hold is released. An empty list means that no hold began.
class PressButtonTest : public ListenerTest {
protected:
    void SetUp() override {
        ListenerTest::SetUp();
        auto go = Widget("Button", {500.0f, 500.0f});
        button = go->AddComponent<engine::Button>();
        util::ExtendedMethods::onPressed(button)->AddListener([this](bool on) { holds.push_back(on); });
    }
    std::shared_ptr<engine::Button> button;
    std::vector<bool> holds;
};

TEST_F(PressButtonTest, AHoldStartsAfterTheDelayAndEndsAtRelease) {
    Down({500.0f, 500.0f});
    Frames(2, kStep);
    Up();  // 0.375 s
    Frames(5, kStep);
    EXPECT_TRUE(holds.empty());
    Down({500.0f, 500.0f});
    // With the frame inside Down this makes 0.625 s, one frame past the delay. The single true
    // shows that this event is raised once per hold, unlike onPress, which repeats.
    Frames(4, kStep);
    EXPECT_EQ(holds, std::vector<bool>{true});
    EXPECT_TRUE(util::ExtendedMethods::pressed(button));
    Up();
    EXPECT_EQ(holds, (std::vector<bool>{true, false}));
}

TEST_F(PressButtonTest, LeavingTheButtonBeforeTheDelayRaisesNothing) {
    Down({500.0f, 500.0f});
    // This point is outside the button, which covers x 400 to 600 and y 450 to 550. The mouse
    // button stays down for another second, so only leaving the button can prevent the hold.
    MouseAt({900.0f, 900.0f});
    Frames(8, kStep);
    EXPECT_TRUE(holds.empty());
}

TEST_F(ListenerTest, APassedTapReachesTheButtonUnderTheOverlay) {
    auto under = Widget("Confirm", {500.0f, 500.0f});
    int clicks = 0;
    under->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // It has the same place and size as Confirm but is created later, so it lies above and takes
    // the hit. Confirm gets the tap only if the overlay passes it on.
    auto overlay = Widget("Guide", {500.0f, 500.0f});
    std::vector<std::string> order;
    overlay->AddComponent<ui::PassEvent>()->OnClick([&] { order.push_back("OnClick"); });
    // The hook is not tied to one object, so the target check keeps the overlay's own events out
    // of the list.
    engine::EventExecutor::onPreExecute.AddListener(
        [&](const std::shared_ptr<engine::GameObject>& target, EventInterfaceTypes kind) {
            if (target == under) order.push_back(engine::EventInterfaceTypesName(kind));
        });
    std::vector<std::string> log;
    core::Platform::log.Set([&](core::LogSeverity, const std::string& line) { log.push_back(line); });
    Down({500.0f, 500.0f});
    Up();
    EXPECT_EQ(order, (std::vector<std::string>{"Submit", "PointerClick", "OnClick"}));  // the button takes no down/up
    // Submit and PointerClick each click a Button, so one tap counts twice.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(CountLoggedIn(log, "Confirm handle click event..."), 4);  // down, up, submit, click
}

TEST_F(ListenerTest, KeysFireOnlyWhileTheObjectIsSelected) {
    auto field = Widget("Field", {500.0f, 500.0f});
    auto selectable = field->AddComponent<engine::Button>();
    auto* keys = util::ExtendedMethods::keyEvent(selectable);
    ASSERT_NE(keys, nullptr);
    int escapes = 0;
    keys->AddListener(engine::KeyCode::Escape, [&](engine::KeyCode k) { escapes += k == engine::KeyCode::Escape; });
    eng.input().InjectKeyDown(engine::KeyCode::Escape);
    Frames(1, kStep);
    EXPECT_EQ(escapes, 0);
    // Releasing the key here makes the later injection a new key-down.
    eng.input().InjectKeyUp(engine::KeyCode::Escape);
    Down({500.0f, 500.0f});  // the press selects it
    Up();
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), field);
    EXPECT_TRUE(field->GetComponent<ui::UIInputListener>()->focused());
    eng.input().InjectKeyDown(engine::KeyCode::Escape);
    Frames(3, kStep);  // held: one key-down
    EXPECT_EQ(escapes, 1);
    eng.input().InjectKeyUp(engine::KeyCode::Escape);
    Down({50.0f, 50.0f});  // a press on nothing deselects
    Up();
    // The handler is still registered, so only the lost selection keeps the count at 1.
    eng.input().InjectKeyTap(engine::KeyCode::Escape);
    Frames(1, kStep);
    EXPECT_EQ(escapes, 1);
}

}  // namespace
}  // namespace uitest
