/*
 * Tests three controls by calling them directly: a number stepper with minus and add buttons, a
 * model turned by dragging, and a panel that is moved or resized by dragging. The drag tests fill
 * in PointerEventData by hand and call the handlers in pointer order, so no ray cast takes part.
 * Frames are stepped where a control works over time, as with a held button or the inertia of a
 * turn, and where a set-up needs one. The expected numbers follow from the sizes, limits and start
 * positions chosen in each fixture.
 */
#include <string>
#include <vector>

#include "core/CoreHost.h"
#include "engine/platform/Platform.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UIFixture.h"
#include "ui/UIManager.h"
#include "ui/widgets/Manipulators.h"
#include "util/ExtendedMethods.h"

namespace uitest {
namespace {

// Builds the parts a stepper is bound to but not the stepper itself, because the tests bind it
// either to a plain text or to an input field. Watch must be called on the new stepper before its
// overflows and reports are counted.
class StepperTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        core::CoreHost::CreateInScene();
        auto panel = UIObject("Count");
        minus = engine::GameObject::CreateChild(panel, "Minus")->AddComponent<engine::Button>();
        add = engine::GameObject::CreateChild(panel, "Add")->AddComponent<engine::Button>();
        auto fieldObject = engine::GameObject::CreateChild(panel, "Input");
        field = fieldObject->AddComponent<engine::InputField>();
        label = engine::GameObject::CreateChild(fieldObject, "Text")->AddComponent<engine::Text>();
        field->textComponent = label;
    }
    void Watch(const std::shared_ptr<ui::ValueInputAssist>& s) {
        s->OnOverFlow = [this] { ++overflows; };
        s->OnValueChange = [this](int32_t v) { reports.push_back(v); };
    }
    std::shared_ptr<engine::Button> minus, add;
    std::shared_ptr<engine::InputField> field;
    std::shared_ptr<engine::Text> label;
    int overflows = 0;
    std::vector<int32_t> reports;
};

TEST_F(StepperTest, ClicksStayWithinTheLimits) {
    auto shown = UIObject("Shown")->AddComponent<engine::Text>();
    auto s = ui::ValueInputAssist::Create(minus, add, shown);
    Watch(s);
    s->SetLimit(1, 10);
    s->SetValue(10);
    // At the upper limit a click would give 11, so the value stays at 10 and the overflow callback
    // runs instead.
    add->Click();
    EXPECT_EQ(overflows, 1);
    EXPECT_EQ(s->value, 10);
    s->SetValue(1);
    minus->Click();
    EXPECT_EQ(s->value, 1);
    EXPECT_EQ(overflows, 1);  // below the lower limit is no overflow
    EXPECT_EQ(shown->text(), "1");
    s->SetLimit(-5, 10);
    s->SetValue(-3);
    // Value() is unsigned: a plain 32-bit conversion of -3 would read 4294967293, so a negative
    // value is given as 0.
    EXPECT_EQ(s->Value(), 0u);  // a count never reads a negative value as a huge one
    s->Destroy();
}

TEST_F(StepperTest, AHoldAcceleratesAlongTheCurve) {
    auto s = ui::ValueInputAssist::Create(minus, add, field);
    Watch(s);
    auto* hold = util::ExtendedMethods::onPressed(add);
    ASSERT_NE(hold, nullptr);
    // Invoking the event skips the wait for the delay. The first step of 0.1 is taken inside this
    // call, before any frame runs.
    hold->Invoke(true);  // the hold event after its delay
    EXPECT_FLOAT_EQ(s->fValue, 0.1f);
    // The shown value is the whole part of fValue, so small steps collect in the fraction until
    // they reach the next integer.
    EXPECT_EQ(s->value, 0);
    // Sixty steps rising evenly from 0.1 to 0.5 average 0.3 and add about 18. The bounds below are
    // wide enough for a curve that does not rise evenly.
    Frames(60, 1.0f / 60.0f);
    const float afterOne = s->fValue;
    EXPECT_GT(afterOne, 10.0f);  // 0.1 a frame rising to 0.5
    EXPECT_LT(afterOne, 25.0f);
    Frames(60, 1.0f / 60.0f);
    // An even rise from 0.5 to 1 averages 0.75, about 45 in the second, against roughly 18 + 5 on
    // the right.
    EXPECT_GT(s->fValue - afterOne, afterOne + 5.0f);  // the second second: 0.5 rising to 1
    EXPECT_EQ(s->value, static_cast<int32_t>(s->fValue));
    EXPECT_EQ(field->text(), std::to_string(s->value));
    hold->Invoke(false);
    const int32_t held = s->value;
    Frames(10, 1.0f / 60.0f);
    EXPECT_EQ(s->value, held);
    s->Destroy();
}

TEST_F(StepperTest, TypingPastTheLimitReportsTheLimitOnce) {
    auto s = ui::ValueInputAssist::Create(minus, add, field);
    s->SetLimit(0, 99);
    // Watching starts after SetLimit, so nothing the limit change might report gets into the
    // lists.
    Watch(s);
    // 150 is over the limit, so 99 is written back into the field. The single report shows that
    // this write is not taken for another input.
    field->SetText("150");
    EXPECT_EQ(overflows, 1);
    EXPECT_EQ(reports, std::vector<int32_t>{99});
    EXPECT_EQ(field->text(), "99");
    EXPECT_EQ(label->text(), "99");
    // Emptied so that the next check sees only what the unreadable text causes, which is a report
    // of the kept value.
    reports.clear();
    field->SetText("abc");  // not a number: the value stays and is written back
    EXPECT_EQ(s->value, 99);
    EXPECT_EQ(field->text(), "99");
    EXPECT_EQ(reports, std::vector<int32_t>{99});
    s->Destroy();
}

// Turns a bare model through the drag component. Step sends a single OnDrag with only the delta
// filled in, so these turns depend on the movement and not on where the pointer is.
class DragCreatureTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        model = engine::GameObject::Create("Model")->transform();
        drag = UIObject("DragArea")->AddComponent<ui::OnDragCreature>();
        drag->SetTargetTran(model, false);
        Frames(1, kFrame);  // the frame time the turns use
    }
    void Step(float dx, float dy = 0.0f) {
        engine::PointerEventData e;
        e.delta = {dx, dy};
        drag->OnDrag(e);
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    std::shared_ptr<engine::Transform> model;
    std::shared_ptr<ui::OnDragCreature> drag;
};

TEST_F(DragCreatureTest, TheYawStopsAtItsLimits) {
    // A hundred large steps go far past the limit, so the model must end exactly on it. A yaw of
    // -5 reads back as 355, which makes the range -5 to 5 degrees.
    for (int i = 0; i < 100; ++i) Step(120.0f);  // right: the yaw falls through 0 to the lower limit
    EXPECT_NEAR(model->localEulerAngles().y, 355.0f, 1e-3f);
    for (int i = 0; i < 100; ++i) Step(-120.0f);
    EXPECT_NEAR(model->localEulerAngles().y, 5.0f, 1e-3f);
    // A vertical drag changes the pitch, which stops at 20.
    for (int i = 0; i < 100; ++i) Step(0.0f, 200.0f);
    EXPECT_NEAR(model->localEulerAngles().x, 20.0f, 1e-3f);
}

TEST_F(DragCreatureTest, InertiaRunsDownAndANewDragStopsIt) {
    engine::PointerEventData e;
    e.delta = {-60.0f, 0.0f};
    drag->OnBeginDrag(e);
    // No OnDrag is sent between begin and end, so the turn measured below is the inertia that
    // follows the release.
    drag->OnEndDrag(e);
    EXPECT_TRUE(drag->m_enableUpdate);
    Frames(1, kFrame);
    const float first = model->localEulerAngles().y;
    Frames(1, kFrame);
    const float second = model->localEulerAngles().y - first;
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(second, 0.0f);
    EXPECT_LT(second, first);  // slower each frame
    drag->OnBeginDrag(e);
    // Read after the new drag begins and compared five frames later, so any inertia still running
    // would show as a difference.
    const float stopped = model->localEulerAngles().y;
    Frames(5, kFrame);
    EXPECT_EQ(model->localEulerAngles().y, stopped);
    drag->SetTargetTran(model, true);  // the photo mode turns about the vertical axis only, with no inertia
    e.delta = {10.0f, 30.0f};
    drag->OnDrag(e);
    drag->OnEndDrag(e);
    // A delta of 10 turns the model by -4 degrees. The stopped yaw is below 4, so the result is
    // negative before it is read back: a yaw of 1 would give -3, read as 357.
    EXPECT_NEAR(model->localEulerAngles().y, stopped - 4.0f + 360.0f, 1e-3f);  // read back in 0..360
    EXPECT_FALSE(drag->m_enableUpdate);
}

// A 1600 x 900 design area whose top-left corner is the screen point (0, 900): an overlay canvas over a screen of
// that size.
class DragResizeTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        engine::Platform::screen().width = 1600;
        engine::Platform::screen().height = 900;
        auto root = UIObject("UIRoot");
        // The root stays inactive while it is put together, so that the canvas, the reference
        // resolution and the manager are all in place when it is activated.
        root->SetActive(false);
        root->rectTransform()->SetPivot({0.0f, 0.0f});
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1600.0f, 900.0f};
        root->AddComponent<ui::UIManager>();
        root->SetActive(true);
        auto panelObject = engine::GameObject::CreateChild(root, "Panel");
        panel = panelObject->AddComponent<engine::RectTransform>();
        // With anchors and pivot at the top left, anchoredPosition is the offset between the two
        // top-left corners, with y negative downwards. A resize by the bottom-right corner
        // therefore leaves it unchanged.
        panel->SetAnchorMin({0.0f, 1.0f});
        panel->SetAnchorMax({0.0f, 1.0f});
        panel->SetPivot({0.0f, 1.0f});
        panel->SetSizeDelta({400.0f, 300.0f});
        panel->SetAnchoredPosition({100.0f, -100.0f});  // top-left at (100, 800)
        title = engine::GameObject::CreateChild(panelObject, "Title");
        mover = panelObject->AddComponent<ui::UIDragResizeObject>();
        Frames(1);
    }
    // Plays a whole drag in three calls. The press position stays at the start while the position
    // moves on, and the pressed object tells the mover whether the title bar was hit.
    void Drag(engine::Vector2 from, engine::Vector2 by, const std::shared_ptr<engine::GameObject>& on = nullptr) {
        engine::PointerEventData e;
        e.position = e.pressPosition = from;
        e.rawPointerPress = on;
        mover->OnBeginDrag(e);
        e.position = from + by;
        mover->OnDrag(e);
        mover->OnEndDrag(e);
    }
    std::shared_ptr<engine::RectTransform> panel;
    std::shared_ptr<engine::GameObject> title;
    std::shared_ptr<ui::UIDragResizeObject> mover;
};

TEST_F(DragResizeTest, TheCornerResizesAndTheTitleBarMoves) {
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(100.0f, -100.0f));
    // The panel spans x 100 to 500 and y 500 to 800, so the press is 5 units inside its
    // bottom-right corner. Moving 50 right and 40 down makes 400 x 300 into 450 x 340.
    Drag({495.0f, 505.0f}, {50.0f, -40.0f});
    EXPECT_EQ(panel->rect().size(), engine::Vector2(450.0f, 340.0f));
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(100.0f, -100.0f));
    mover->titleBar = title->AddComponent<engine::RectTransform>();
    Drag({105.0f, 795.0f}, {30.0f, 20.0f}, title);  // on the bar, though inside the grip band
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(130.0f, -80.0f));
    EXPECT_EQ(panel->rect().size(), engine::Vector2(450.0f, 340.0f));
    Drag({300.0f, 600.0f}, {30.0f, 20.0f}, panel->gameObject());  // off the bar: no move
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(130.0f, -80.0f));
}

TEST_F(DragResizeTest, AMovedPanelStaysInsideTheDesignArea) {
    // With no title bar set, a press inside the panel moves it. The left edge would land at 100 -
    // 500 = -400 and is held at 0.
    Drag({300.0f, 650.0f}, {-500.0f, 0.0f});
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(0.0f, -100.0f));
    Drag({300.0f, 650.0f}, {0.0f, -2000.0f});
    // The lowest allowed position is -600, where the bottom edge of the 300 high panel meets the
    // bottom of the 900 high area.
    EXPECT_EQ(panel->anchoredPosition(), engine::Vector2(0.0f, 300.0f - 900.0f));
}

}  // namespace
}  // namespace uitest
