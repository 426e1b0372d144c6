// The star chart on a level that holds the point template: the layout of a layer, the layers loaded around the
// focus, the focus rule, dragging with its range and snap, a refocus after an activation, and the point clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "GrowthFixture.h"
#include "features/growth/AwakeChart.h"
#include "level/Level.h"

namespace growthtest {
namespace {

using growth::AwakeController;
using growth::AwakeHandle;

class AwakeChartTest : public GrowthTest {
protected:
    // The skill tree: layer 0 has a ring of 2 and a centre point (1 -> 2 -> 3), layer 1 one point (4, after 3),
    // layer 2 two points (5 after 4; 6).
    void SetUp() override {
        GrowthTest::SetUp();
        Point(1, AwakeType::Skill, 0, 0);
        Point(2, AwakeType::Skill, 0, 1, 1);
        Point(3, AwakeType::Skill, 0, 2, 2);
        Point(4, AwakeType::Skill, 1, 0, 3);
        Point(5, AwakeType::Skill, 2, 0, 4);
        Point(6, AwakeType::Skill, 2, 1);
        awakeTable.items[1]->dependlv = 30;  // point 2 stays above the role's level
        Load();
        RoleAt(10, 0);
        WriteBundle("awake_point",
                    "<asset name=\"awake_point\" kind=\"template\"><node name=\"awake_point\">"
                    "<component type=\"LineRenderer\"/><node name=\"Line\"><component type=\"LineRenderer\"/></node>"
                    "<node name=\"label\"><node name=\"Text\"><component type=\"Text\"><f n=\"text\"></f></component>"
                    "</node></node></node></asset>");
        ASSERT_TRUE(LoadLevel("level_test", "map_awake", {"awake_point"}));
        root = engine::GameObject::Create("awake_root");
        engine::GameObject::CreateChild(root, "Root");
    }
    void TearDown() override {
        AwakeHandle::Destroy();
        root.reset();
        GrowthTest::TearDown();
    }
    void Masks(std::vector<uint16_t> skill) {
        Deliver<net::ScAwakeInfo>([&](net::ScAwakeInfo& m) { m.awakeSkill = skill; });
    }
    std::shared_ptr<AwakeHandle> Chart() {
        auto c = AwakeHandle::Create(AwakeType::Skill, root);
        Until([&] { return c && c->LoadState == 7; });
        return c;
    }
    engine::Vector3 At(const std::shared_ptr<AwakeHandle>& c, int32_t layer, int32_t index) {
        auto p = c->GetAwakeController(layer, index);
        return p ? p->transform()->localPosition() : engine::Vector3{99, 99, 99};
    }
    static engine::PointerEventData Move(float dx, float dy) {
        engine::PointerEventData e;
        e.delta = engine::Vector2{dx, dy};
        return e;
    }
    static engine::PointerEventData Release(float pressY, float y) {
        engine::PointerEventData e;
        e.pressPosition = engine::Vector2{0, pressY};
        e.position = engine::Vector2{0, y};
        return e;
    }

    std::shared_ptr<engine::GameObject> root;
};

TEST_F(AwakeChartTest, LayersAreLaidOutAroundTheirCentreAndLoadedAroundTheFocus) {
    Masks({0b111, 0b1});  // layers 0 and 1 open: reached layer 2
    auto c = Chart();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FocusLayer(), 2);
    EXPECT_EQ(c->Points.count(0), 0u) << "two layers below the focus";
    ASSERT_EQ(c->Points.count(1), 1u);
    ASSERT_EQ(c->Points.count(2), 1u);
    const auto centre = At(c, 1, 0);
    EXPECT_FLOAT_EQ(centre.y, 3.0f) << "a layer of one point has no ring";
    EXPECT_FLOAT_EQ(centre.x, 0.0f);
    EXPECT_FLOAT_EQ(At(c, 2, 0).z, 7.0f);
    EXPECT_FLOAT_EQ(At(c, 2, 1).y, 3.0f) << "the last point sits above the centre";
    EXPECT_FLOAT_EQ(c->Points[2]->transform()->localPosition().y, 24.0f);
    EXPECT_FLOAT_EQ(c->controller->Dragger()->localPosition().y, -24.0f) << "the focus in view";
    EXPECT_EQ(c->controller->range, (engine::Vector2{-24, 0}));

    // The focus moves one layer at a time once it is 1 or more.
    c->FocusLayer(0);
    EXPECT_EQ(c->FocusLayer(), 2);
    c->FocusLayer(1);
    Until([&] { return c->LoadState == 7; });
    EXPECT_EQ(c->FocusLayer(), 1);
    EXPECT_EQ(c->Points.count(0), 1u);

    // The prerequisite on a loaded layer gets its line; point 4's prerequisite is point 3 of layer 0.
    Frames(1);
    auto four = c->GetAwakeController(1, 0);
    ASSERT_TRUE(four && four->lineRenderer);
    EXPECT_TRUE(four->prev.lock());
    EXPECT_TRUE(four->lineRenderer->enabled());
}

TEST_F(AwakeChartTest, DraggingStaysInRangeAndSnapsToTheNearestLayer) {
    Masks({0b111, 0b1});
    auto c = Chart();
    ASSERT_TRUE(c);
    auto pager = c->controller;
    auto dragger = pager->Dragger();
    auto e = Move(0, 400);  // +8: from -24 to -16, nearest layer 1
    pager->OnBeginDrag(e);
    pager->OnDrag(e);
    EXPECT_FLOAT_EQ(dragger->localPosition().y, -16.0f);
    EXPECT_EQ(c->FocusLayer(), 1);
    e = Move(0, 2000);
    pager->OnDrag(e);
    EXPECT_FLOAT_EQ(dragger->localPosition().y, 0.0f) << "clamped at the top";
    EXPECT_EQ(c->FocusLayer(), 0);
    e = Move(0, -500);  // -10 units
    pager->OnDrag(e);
    EXPECT_FLOAT_EQ(dragger->localPosition().y, -10.0f);
    auto sideways = Move(50, 10);
    pager->OnDrag(sideways);
    EXPECT_FLOAT_EQ(dragger->localPosition().y, -10.0f) << "a sideways move is not a page";

    auto still = Release(100, 100.0005f);
    pager->OnEndDrag(still);
    EXPECT_FALSE(pager->curve) << "no snap below 0.001";
    auto down = Release(100, 50);  // downward: ceil(-10/12) = 0, 0 - (-10) = 10 > 3.6, so layer -1
    pager->OnEndDrag(down);
    ASSERT_TRUE(pager->curve);
    EXPECT_FLOAT_EQ(pager->targetPos.y, -12.0f);
    for (int i = 0; i < 20 && pager->curve; ++i) Frames(1, 0.05f);
    EXPECT_FALSE(pager->curve);
    EXPECT_NEAR(dragger->localPosition().y, -12.0f, 0.05f);
}

TEST_F(AwakeChartTest, PointClicksOpenTheDetailOrTellTheLevelAndAnActivationRefocuses) {
    Masks({0b001});  // point 1 open: 2 is the next, above the role's level
    auto c = Chart();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FocusLayer(), 0);
    auto two = c->GetAwakeController(0, 1);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->state, 2);
    EXPECT_EQ(two->Label()->text(), "") << "no label unless open";
    std::vector<int32_t> opened;
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Awake>>(
                                              this, &opened, [&](core::ModuleEventOf<Module_Awake>& ev) {
                                                  if (ev.moduleEvent == Module_Awake::ShowSkillOpenPanel)
                                                      opened.push_back(std::any_cast<int32_t>(ev.param2));
                                              }));
    two->OnClick();
    EXPECT_EQ(toasts.back(), "9802:0");
    EXPECT_TRUE(opened.empty());
    c->GetAwakeController(0, 0)->OnClick();
    EXPECT_EQ(opened, (std::vector<int32_t>{-1}));

    // Points 2 and 3 open (the role reached their level): layer 1 is reached, and the activation of 3 refocuses.
    RoleAt(30, 0);
    Masks({0b111});
    Deliver<net::ScAwakeSkillOpen>([](net::ScAwakeSkillOpen& m) { m.lastAwakeSkill = 3; });
    c->OnFocusPointChange(3);
    Frames(10, 0.05f);
    EXPECT_EQ(c->FocusLayer(), 1);
    Until([&] { return c->LoadState == 7; });
    EXPECT_EQ(c->Points.count(1), 1u);
}

}  // namespace
}  // namespace growthtest
