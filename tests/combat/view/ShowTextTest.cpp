// The skill-name label above a creature: shown after its delay, hidden while a camera shot hides the combat UI,
// removed when its tweens end and its controller reused; a missing asset gives the controller back. Also the
// one-pixel border of the image effects and the scenes' camera shake component.
#include <gtest/gtest.h>

#include "../CombatFixture.h"
#include "combat/view/ShowText.h"
#include "combat/view/camera/CameraShakeInfo.h"
#include "combat/view/camera/ImageEffects.h"
#include "core/Event.h"
#include "core/Root.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "engine/platform/EngineHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"

namespace {

using view::ControllerEffect_ShowText;

// The controller looks its label up among the preloaded objects of the current level, so the
// template has to be registered there before a test calls Create. A label appears as a child of
// the pet, which is where Label searches for it.
class ShowTextTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        engine::InstallPlatformHooks(*eng);  // the tweens step
        level::Level::current = std::make_shared<level::Level>();
        std::string error;
        // The frame counts in the tests rest on this template: its single tween lasts 0.3 s, and
        // the text sits two levels below the node that carries the fade.
        auto node = engine::ParseTemplate(
            "<node name=\"label_skill\"><component type=\"CanvasGroup\"/><component type=\"TweenAlpha\"><f n=\"duration\">0.3</f></component>"
            "<node name=\"bg\"><node name=\"Text\"><component type=\"Text\"/></node></node></node>",
            &error);
        ASSERT_TRUE(node) << error;
        level::Level::current->AppednPreloadObject("label_skill",
                                                   std::make_shared<engine::TemplateAsset>("label_skill", node));
        pet = engine::GameObject::Create("pet");
        info.delay = 0.5f;
        info.assets = "label_skill";
        info.offset = engine::Vector2{0, 2};
    }
    void TearDown() override {
        // The current level is static and would otherwise live on into the next test.
        level::Level::current.reset();
        pet.reset();
        CombatTest::TearDown();
    }
    // Sends the event by which a camera shot hides or shows the combat UI. The listener gets its
    // parameters by position, so the unused text and number are filled in after the flag.
    static void ShotHidesUI(bool hide) {
        auto e = std::make_shared<core::Event_>();
        e->SetParams(hide, std::string(), 0.0f);
        core::Root::Running().DispatchEvent("OnCameraShotUIState", e);
    }
    std::shared_ptr<engine::GameObject> Label() const {
        // A destroyed object can still be listed among the children for a while, so those waiting
        // for destruction are passed over. The result is null when no live label is left.
        for (const auto& c : pet->children())
            if (!c->pendingDestroy()) return c;
        return nullptr;
    }

    std::shared_ptr<engine::GameObject> pet;
    ControllerEffect_ShowText::ShowText info;
};

TEST_F(ShowTextTest, ShownAfterItsDelayHiddenDuringShotsAndRemovedAfterItsTweens) {
    auto c = ControllerEffect_ShowText::Create(info, pet->transform());
    ASSERT_TRUE(c);
    eng->RunFrames(20, 0.02f);
    EXPECT_FALSE(Label()) << "0.4 s: still waiting";
    // Six more frames of 0.02 s bring the time from 0.4 to 0.52 s, just past the delay of 0.5 s.
    eng->RunFrames(6, 0.02f);
    auto label = Label();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->transform()->localScale(), (engine::Vector3{0.01f, 0.01f, 0.01f}));
    EXPECT_EQ(label->transform()->localPosition(), (engine::Vector3{0, 2, 0}));
    EXPECT_TRUE(c->NameObj && c->nameText);
    EXPECT_EQ(c->tweenCount, 1);
    ShotHidesUI(true);
    EXPECT_FALSE(label->activeSelf());
    ShotHidesUI(false);
    EXPECT_TRUE(label->activeSelf());
    // 30 frames are 0.6 s, twice the length of the tween.
    eng->RunFrames(30, 0.02f);
    EXPECT_FALSE(Label()) << "removed once its tween completed";

    // The controller comes back from the pool and listens once.
    auto again = ControllerEffect_ShowText::Create(info, pet->transform());
    EXPECT_EQ(again, c);
    // After 0.6 s the second label has passed its 0.5 s delay but not yet the 0.3 s of its tween,
    // so it must still be there to be hidden.
    eng->RunFrames(30, 0.02f);
    ASSERT_TRUE(Label());
    ShotHidesUI(true);
    EXPECT_FALSE(Label()->activeSelf());
}

TEST_F(ShowTextTest, AMissingAssetGivesTheControllerBack) {
    info.assets = "label_missing";
    // Without a delay the failing lookup happens within the few frames run below.
    info.delay = 0;
    auto c = ControllerEffect_ShowText::Create(info, pet->transform());
    eng->RunFrames(3, 0.02f);
    EXPECT_TRUE(Logged("显示文本失败，找不到资源：label_missing"));
    // The same pointer coming out of Create shows that the failed controller went back to the
    // pool.
    EXPECT_EQ(ControllerEffect_ShowText::Create(info, nullptr), c);
}

TEST_F(ShowTextTest, BorderQuadsAndTheSceneShake) {
    auto go = engine::GameObject::Create("camera");
    auto effect = go->AddComponent<view::FastMobileBloomDOF>();
    // At 200 by 100 one pixel is 1/200 = 0.005 across and 1/100 = 0.01 down, which are the border
    // widths expected below.
    auto dest = std::make_shared<engine::RenderTexture>(200, 100, 7);
    dest->name = "dest";
    auto material = std::make_shared<engine::Material>("border");
    // Each pass draws four edges, so two passes give 8 quads and the quad at index 4 is the first
    // of pass 1.
    material->passCount = 2;
    effect->DrawBorder(dest, material);
    ASSERT_EQ(effect->borderQuads.size(), 8u);
    EXPECT_EQ(effect->borderTarget, "dest");
    const auto& q = effect->borderQuads;
    EXPECT_FLOAT_EQ(q[0].x1, 0.005f);
    EXPECT_FLOAT_EQ(q[1].x0, 0.995f);
    EXPECT_FLOAT_EQ(q[2].y1, 0.01f);
    EXPECT_FLOAT_EQ(q[3].y0, 0.99f);
    EXPECT_EQ(q[4].pass, 1);
    EXPECT_FLOAT_EQ(q[0].z, 0.1f);

    auto shaker = go->AddComponent<view::_CameraShake>();
    view::CameraShakeInfo record;
    // The record's values are scaled on the way to the shaker: an intensity of 2 arrives as 0.2
    // and a duration of 100 as 0.1 s.
    record.intensity = 2;
    record.duration = 100;
    record.ShakeWith(*shaker);
    EXPECT_FLOAT_EQ(shaker->remaining(), 0.1f);
    EXPECT_FLOAT_EQ(shaker->intensity(), 0.2f);
    eng->Tick(0.05f);
    EXPECT_NE(go->transform()->localPosition(), engine::Vector3{});
    // Three more steps of 0.05 s bring the time to 0.2 s, well past the shake's 0.1 s.
    eng->RunFrames(3, 0.05f);
    EXPECT_EQ(go->transform()->localPosition(), engine::Vector3{}) << "back at rest once over";
}

}  // namespace
