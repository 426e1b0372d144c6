/*
 * Exercises display components on live objects: random draws passed to listeners, a container
 * showing one chosen child, an element moved along the camera's view ray, a board facing the
 * camera, and listeners bound from a template. The fixtures keep the relevant objects inactive
 * while settings go in, because enabling is what starts a draw or applies the visibility rule.
 * Tests then activate them, step frames where time or an update matters, and read the scene or the
 * values the listeners collected.
 */
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetObject.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"
#include "engine/platform/Random.h"
#include "engine/scene/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "ui/UIFixture.h"
#include "ui/UIManager.h"
#include "ui/widgets/DisplayComponents.h"

namespace uitest {
namespace {

using ui::UIRandomEvent;

class RandomEventTest : public UITest {
protected:
    // A component added to an inactive object, so the settings are in place before the first enabling.
    std::shared_ptr<UIRandomEvent> Make(float delay, bool oneShot = false, bool autoStart = true) {
        holder = engine::GameObject::Create("Background");
        holder->SetActive(false);
        auto r = holder->AddComponent<UIRandomEvent>();
        r->delay = delay;
        r->oneShot = oneShot;
        r->autoStart = autoStart;
        // One draw raises all three events, so the length of any one of these lists counts the
        // draws.
        r->onEventInt().AddListener([this](int32_t v) { ints.push_back(v); });
        r->onEventFloat().AddListener([this](float v) { floats.push_back(v); });
        r->onEventString().AddListener([this](const std::string& v) { texts.push_back(v); });
        return r;
    }
    std::shared_ptr<engine::GameObject> holder;
    std::vector<int32_t> ints;
    std::vector<float> floats;
    std::vector<std::string> texts;
};

TEST_F(RandomEventTest, DrawsInTheOrderedTruncatedRange) {
    // A fixed seed makes the 300 draws below the same on every run.
    engine::Random::InitState(7);
    auto r = Make(0.0f);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(r->GenerateRandom(), 0.0f);  // the defaults: [0, 1) of integers
    // The bounds are given in reverse. Put in order and truncated towards zero they become -1 and
    // 2, and the upper one is left out, so -1, 0 and 1 remain.
    r->min = 2.7f;
    r->max = -1.5f;
    std::set<float> seen;
    for (int i = 0; i < 300; ++i) seen.insert(r->GenerateRandom());
    EXPECT_EQ(seen, (std::set<float>{-1.0f, 0.0f, 1.0f}));
}

TEST_F(RandomEventTest, RaisesTheIntegerTheFloatAndItsText) {
    auto r = Make(0.0f);
    r->isInteger = false;
    // Equal bounds make the result certain. The integer listener gets 0.5 truncated to 0, while
    // the float and its text keep the fraction.
    r->min = r->max = 0.5f;
    // Draws at once, even though the holder has not been activated.
    r->ExecuteImmediately();
    EXPECT_EQ(ints, std::vector<int32_t>{0});
    EXPECT_EQ(floats, std::vector<float>{0.5f});
    EXPECT_EQ(texts, std::vector<std::string>{"0.5"});
    r->isInteger = true;
    r->min = r->max = 3.0f;
    r->ExecuteImmediately();
    EXPECT_EQ(texts.back(), "3");  // a whole number has no point
}

TEST_F(RandomEventTest, DrawsAfterTheDelayOfGameTime) {
    Make(1.0f);
    holder->SetActive(true);
    eng.clock().SetTimeScale(0.5f);
    Frames(19, 0.1f);  // 0.95 s of game time
    EXPECT_TRUE(ints.empty());
    // The total is now 1.05 s of game time, past the delay of 1. Stopping short of it and then
    // beyond it keeps rounding of the frame times from deciding the result.
    Frames(2, 0.1f);
    EXPECT_EQ(ints.size(), 1u);
}

TEST_F(RandomEventTest, OneShotDrawsOnTheFirstEnablingOnly) {
    Make(0.0f, /*oneShot*/ true);
    holder->SetActive(true);
    holder->SetActive(false);
    holder->SetActive(true);
    // With a delay of 0 the draw happens inside the activation itself, so no frame is stepped; the
    // second activation adds nothing.
    EXPECT_EQ(ints.size(), 1u);
}

TEST_F(RandomEventTest, ReenablingRestartsThePendingDraw) {
    auto r = Make(1.0f);
    holder->SetActive(true);
    Frames(6, 0.1f);
    holder->SetActive(false);  // stops the pending draw without a draw
    EXPECT_FALSE(r->pending());
    holder->SetActive(true);
    // Together with the 0.6 s before the disabling this makes 1.5 s, yet nothing is drawn, because
    // the wait began again from zero. Two more frames bring the new wait to 1.1 s.
    Frames(9, 0.1f);
    EXPECT_TRUE(ints.empty());
    Frames(2, 0.1f);
    EXPECT_EQ(ints.size(), 1u);
    // Another two seconds show that a finished draw does not repeat.
    Frames(20, 0.1f);
    EXPECT_EQ(ints.size(), 1u);
}

TEST_F(RandomEventTest, WithoutAutoStartOnlyACallDraws) {
    auto r = Make(0.5f, false, /*autoStart*/ false);
    holder->SetActive(true);
    Frames(20, 0.1f);
    EXPECT_TRUE(ints.empty());
    r->Execute();
    r->Execute();  // replaces the pending draw
    Frames(6, 0.1f);
    EXPECT_EQ(ints.size(), 1u);
}

class SingleContainerTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        box = engine::GameObject::Create("Tabs");
        box->SetActive(false);
        for (const char* name : {"Title", "Items", "Pets", "Runes"}) engine::GameObject::CreateChild(box, name);
        deep = engine::GameObject::CreateChild(box->Find("Pets"), "List");
        container = box->AddComponent<ui::UISingleContainer>();
        // Must be set before the activation below, which applies the visibility rule for the first
        // time.
        container->alwaysVisible = {"Title"};
        box->SetActive(true);
    }
    // Lists the direct children whose own active flag is set, in child order and each followed by
    // a space.
    std::string Shown() const {
        std::string s;
        for (const auto& c : box->children())
            if (c->activeSelf()) s += c->name() + " ";
        return s;
    }
    std::shared_ptr<engine::GameObject> box, deep;
    std::shared_ptr<ui::UISingleContainer> container;
};

TEST_F(SingleContainerTest, ShowsTheNamedChildBesideTheAlwaysVisibleOnes) {
    EXPECT_EQ(Shown(), "Title ");  // the rule ran at creation
    container->currentVisible("Items");
    EXPECT_EQ(Shown(), "Title Items ");
    // A name that matches no child hides the previous choice and leaves just the always visible
    // ones.
    container->currentVisible("Nothing");
    EXPECT_EQ(Shown(), "Title ");
    container->alwaysVisible.clear();
    container->UpdateVisible("Pets/List");  // only the node itself, not the ones between
    EXPECT_EQ(Shown(), "");
    // The flag checked is the node's own: it is on although its parent Pets stays off.
    EXPECT_TRUE(deep->activeSelf());
}

TEST_F(SingleContainerTest, TheSameValueAgainChangesNothing) {
    container->SetCurrentFromNodeName(box->Find("Runes"));
    box->Find("Items")->SetActive(true);  // shown by someone else
    // Runes is already the current value, so the rule does not run again and Items stays shown. A
    // null node is ignored in the same way and keeps the current name.
    container->currentVisible("Runes");
    EXPECT_EQ(Shown(), "Title Items Runes ");
    container->SetCurrentFromNodeName(nullptr);
    EXPECT_EQ(container->currentVisible(), "Runes");
}

// The camera stands at z -100 and the canvas plane is 100 in front of it, so the canvas lies at z
// 0 and the results are easy to work out by hand.
class PlaneDistanceTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto cameraObject = engine::GameObject::Create("UICamera");
        cameraObject->transform()->SetPosition({0.0f, 0.0f, -100.0f});
        camera = cameraObject->AddComponent<engine::Camera>();
        root = UIObject("UIRoot");
        root->SetActive(false);
        canvas = root->AddComponent<engine::Canvas>();
        canvas->worldCamera = camera;
        canvas->planeDistance = 100.0f;
        root->AddComponent<ui::UIManager>();
        root->SetActive(true);
        panel = UIObject("Panel");
        element = engine::GameObject::CreateChild(panel, "Head");
        rt = element->AddComponent<engine::RectTransform>();
        rt->SetAnchoredPosition({10.0f, 5.0f});
    }
    // The distance is set after the component is added, and the frame step then applies it.
    std::shared_ptr<ui::UIOverridePlaneDistance> Override(float distance) {
        auto o = element->AddComponent<ui::UIOverridePlaneDistance>();
        o->m_opd = distance;
        Frames(1);
        return o;
    }
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<engine::Canvas> canvas;
    std::shared_ptr<engine::GameObject> root, panel, element;
    std::shared_ptr<engine::RectTransform> rt;
};

TEST_F(PlaneDistanceTest, MovesAlongTheViewRayAndScalesToKeepTheScreenSize) {
    Override(50.0f);
    // Distance 50 is half the plane distance of 100. The point (10, 5, 0) moves halfway to the
    // camera along its ray, to (5, 2.5, -50), and scale 0.5 makes up for the shorter distance.
    EXPECT_TRUE(engine::Vector3::Approximately(rt->anchoredPosition3D(), {5.0f, 2.5f, -50.0f}, 1e-4f));
    EXPECT_TRUE(engine::Vector3::Approximately(rt->localScale(), {0.5f, 0.5f, 0.5f}));
    camera->orthographic = true;
    rt->SetAnchoredPosition({0.0f, 0.0f});
    camera->fieldOfView = 40.0f;
    Frames(1);
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(0.0f, 0.0f));  // orthographic: nothing
}

TEST_F(PlaneDistanceTest, OnTheCanvasPlaneOrUnchangedItStaysPut) {
    Override(100.0f);
    EXPECT_TRUE(engine::Vector3::Approximately(rt->anchoredPosition3D(), {10.0f, 5.0f, 0.0f}, 1e-4f));
    EXPECT_TRUE(engine::Vector3::Approximately(rt->localScale(), {1.0f, 1.0f, 1.0f}));
    // The old component is removed so that the next one starts with its own initial state.
    engine::DestroyImmediate(element->GetComponent<ui::UIOverridePlaneDistance>());
    Override(5.0f);  // equal to the distance already applied, same field of view
    // Had the distance been applied, the ratio 5 / 100 would have put the element at (0.5, 0.25,
    // -95).
    EXPECT_EQ(rt->anchoredPosition3D(), engine::Vector3(10.0f, 5.0f, 0.0f));
}

TEST_F(UITest, BoardTurnsItsFrontToTheCamera) {
    auto cam = engine::GameObject::Create("Cam");
    cam->transform()->SetPosition({0.0f, 0.0f, -10.0f});
    auto label = engine::GameObject::Create("Name");
    label->transform()->SetPosition({0.0f, 0.0f, 5.0f});
    label->AddComponent<ui::Board>()->camera = cam->AddComponent<engine::Camera>();
    Frames(1);
    // Its forward points away from the camera, so a text's readable side faces it.
    EXPECT_TRUE(engine::Vector3::Approximately(label->transform()->forward(), {0.0f, 0.0f, 1.0f}, 1e-5f));
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// Listeners set in a window's template: each copy of the template calls into its own objects.
TEST_F(UITest, TemplateListenersBindInEveryCopyAndCallTheirTargets) {
    std::string error;
    // The draw has no delay and its range from 3 up to but not including 4 holds one integer, so
    // the label's text is known in advance. Of its two listeners one names a method that does not
    // exist.
    auto node = engine::ParseTemplate(
        "<node name=\"win\"><rect size=\"100,100\"/>"
        "<node name=\"bg\"><rect/><component type=\"UIRandomEvent\"><f n=\"delay\">0</f><f n=\"min\">3</f><f n=\"max\">4</f>"
        "<listener event=\"onEventString\" target=\"tip\" component=\"Text\" method=\"set_text\"/>"
        "<listener event=\"onEventString\" target=\"tip\" component=\"Text\" method=\"NoSuchMethod\"/></component></node>"
        "<node name=\"tip\"><rect/><component type=\"Text\"/></node>"
        "<node name=\"panel\"><rect/></node>"
        "<node name=\"ok\"><rect/><component type=\"Image\"/><component type=\"Button\">"
        "<listener event=\"onClick\" target=\"panel\" component=\"GameObject\" method=\"SetActive\" arg=\"false\"/></component></node>"
        "</node>",
        &error);
    ASSERT_TRUE(node) << error;
    engine::TemplateAsset asset("win", node);
    auto first = asset.Instantiate();
    auto second = asset.Instantiate();
    ASSERT_TRUE(first && second);
    Frames(2);
    EXPECT_EQ(first->Find("tip")->GetComponent<engine::Text>()->text(), "3") << "the draw reached the label";
    EXPECT_EQ(second->Find("tip")->GetComponent<engine::Text>()->text(), "3");
    // Two listeners are declared on the node but one is bound, so a bad entry must not take the
    // good one with it.
    for (const auto& c : first->Find("bg")->GetComponents<engine::ComponentData>())
        EXPECT_EQ(c->boundListeners(), 1) << "the unknown method is skipped";

    first->Find("ok")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(first->Find("panel")->activeSelf());
    EXPECT_TRUE(second->Find("panel")->activeSelf()) << "a copy calls into its own objects";
    // The frame step lets the destruction take effect before the button is clicked.
    engine::Destroy(second->Find("panel"));
    Frames(1);
    second->Find("ok")->GetComponent<engine::Button>()->Click();  // the target is gone: nothing happens
}

}  // namespace
}  // namespace uitest
