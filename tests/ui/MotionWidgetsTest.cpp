/*
 * Exercises small motion components one at a time: eye mask and its tween, looping map, sprite
 * animation, cloth rotation and position follower. Each test builds its objects, sets public
 * fields, then steps time with Frames and compares the result with values worked out from the
 * frame lengths. Fields are set before the first Frames call, because a component's start step
 * runs inside it.
 */
#include "ui/tween/MotionWidgets.h"

#include <gtest/gtest.h>

#include "UIFixture.h"
#include "boot/GeneralConfigInfo.h"
#include "engine/math/Quaternion.h"

namespace {

using uitest::UITest;

class MotionWidgetsTest : public UITest {};

TEST_F(MotionWidgetsTest, EyeMaskClampsAndWritesTheMaterialOnEveryChange) {
    auto mask = UIObject("eye")->AddComponent<ui::UIEyeMask>();
    mask->material = std::make_shared<engine::Material>();
    mask->maskRage(1.5f);
    EXPECT_EQ(mask->maskRage(), 1.0f);
    // Changes the material behind the widget's back, so the next call reveals whether it writes.
    // Comparing the clamped 1.0 with the stored 1.0 would skip the write and leave 0.25 here.
    mask->material->SetFloat("_Rage", 0.25f);
    mask->maskRage(1.5f);  // compared before clamping: written again
    EXPECT_EQ(mask->material->GetFloat("_Rage"), 1.0f);
}

TEST_F(MotionWidgetsTest, EyeWithoutCurveKeysOpensOverATenthOfASecond) {
    auto go = UIObject("eyeclip");
    auto child = engine::GameObject::CreateChild(go, "mask");
    auto mask = child->AddComponent<ui::UIEyeMask>();
    auto tween = go->AddComponent<ui::UIEyeTween>();
    int completed = 0;
    tween->onComplete = [&] { ++completed; };
    // The tween is never handed the mask, which sits on a child object. One frame of 0.05 s is
    // half of the tenth of a second, so the mask is partly open; the second frame finishes it and
    // fires onComplete once.
    Frames(1, 0.05f);  // the start step plays it; the frame's tween phase advances it
    EXPECT_GT(mask->maskRage(), 0.0f);
    EXPECT_LT(mask->maskRage(), 1.0f);
    EXPECT_EQ(completed, 0);
    Frames(1, 0.05f);
    EXPECT_EQ(mask->maskRage(), 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(MotionWidgetsTest, BlurTweenNeedsACurveAndTheProperty) {
    auto tween = UIObject("eyeclip")->AddComponent<ui::UIEyeTween>();
    auto mat = std::make_shared<engine::Material>();
    tween->gaussCurve = engine::AnimationCurve({engine::Keyframe(0, 0), engine::Keyframe(0.5f, 1)});
    tween->PlayMatTween(mat);  // no "_Distortion"
    EXPECT_EQ(tween->blurRun(), nullptr);
    mat->SetFloat("_Distortion", 0.0f);
    // With the property present the run starts and writes 8 at once, where the curve is 0. Twelve
    // frames make 0.6 s, past the curve's last key at 0.5 s, where its value of 1 corresponds to
    // 2.
    tween->PlayMatTween(mat);
    EXPECT_EQ(mat->GetFloat("_Distortion"), 8.0f);
    Frames(12, 0.05f);
    EXPECT_NEAR(mat->GetFloat("_Distortion"), 2.0f, 1e-5f);
}

TEST_F(MotionWidgetsTest, CircularMapWrapsTheLastPieceInTheFirstFrame) {
    auto root = engine::GameObject::Create("map");
    auto map = root->AddComponent<ui::CircularMap>();
    for (float z : {0.0f, 40.0f, 80.0f}) {
        auto piece = engine::GameObject::CreateChild(root, "piece");
        piece->transform()->SetLocalPosition({0, 0, z});
        map->maplist.push_back(piece->transform());
    }
    map->speed = 10.0f;
    Frames(1, 0.1f);
    // The front slot lies one spacing of 40 before the first piece. In this frame each checked
    // piece moves 10 * 0.1 = 1 unit: the first goes from 0 to 1, while the last is put at -40 and
    // ends at -39.
    EXPECT_EQ(map->front.z, -40.0f);
    EXPECT_NEAR(map->maplist[0]->localPosition().z, 1.0f, 1e-5f);
    EXPECT_NEAR(map->maplist[2]->localPosition().z, -39.0f, 1e-5f);
}

TEST_F(MotionWidgetsTest, EmojiAdvancesJustAfterOneFrameTimeAndNeverWithOneSprite) {
    auto go = UIObject("emoji");
    go->AddComponent<engine::Image>();
    auto emoji = go->AddComponent<ui::emojiController>();
    auto a = std::make_shared<engine::Sprite>(), b = std::make_shared<engine::Sprite>();
    a->name = "a";
    b->name = "b";
    emoji->ImageSprite = {a, b};  // reversed on start: b shows first
    Frames(1, 0.0625f);
    EXPECT_EQ(emoji->img->spriteName(), "b");
    Frames(1, 0.0625f);
    // The frames add up to 0.1666 s, a hair under 1/6, so the index holds at 0. Another 0.01 s
    // passes the limit and shows the second sprite.
    Frames(1, 0.0416f);  // 1/6 s exactly reached is not enough
    EXPECT_EQ(emoji->imageFrame, 0);
    Frames(1, 0.01f);
    EXPECT_EQ(emoji->img->spriteName(), "a");

    emoji->ImageSprite = {a};
    // Playing again picks up the replaced list. The ten frames last 1 s, about six sprite times,
    // yet the index stays at 0, the sole valid one.
    emoji->IS_Play();
    Frames(10, 0.1f);
    EXPECT_EQ(emoji->imageFrame, 0);
    EXPECT_EQ(emoji->img->spriteName(), "a");
}

TEST_F(MotionWidgetsTest, ClothSpinsAboutTheWorldUpAxisEvenWhenTilted) {
    auto cfg = std::make_shared<boot::GeneralConfigInfo>();
    cfg->rotationSpeed = 90.0f;
    auto saved = boot::GeneralConfigInfo::defaultConfig();
    boot::GeneralConfigInfo::defaultConfig() = cfg;
    auto go = engine::GameObject::Create("coat");
    go->transform()->SetRotation(engine::Quaternion::Euler({0, 0, 45}));
    auto spin = go->AddComponent<ui::WeaponRotation>();
    spin->type = ui::WeaponRotation::kCloth;
    Frames(1, 1.0f);  // start step and one second
    const engine::Vector3 up = go->transform()->rotation() * engine::Vector3::up();
    // The tilted up vector is about (-0.707, 0.707, 0). A quarter turn about the world's up axis
    // keeps its height and carries the x part over to z. Spinning about the object's own up axis
    // would leave this vector unchanged, so the x and z checks tell the two apart.
    const engine::Vector3 expectedUp = engine::Quaternion::Euler({0, 0, 45}) * engine::Vector3::up();
    EXPECT_NEAR(up.y, expectedUp.y, 1e-5f);  // the tilt's height is kept; only the world yaw changed
    const engine::Vector3 expected = engine::Quaternion::AngleAxis(90.0f, engine::Vector3::up()) * expectedUp;
    EXPECT_NEAR(up.x, expected.x, 1e-4f);
    EXPECT_NEAR(up.z, expected.z, 1e-4f);
    // The default config is shared, so the saved one goes back. The checks above are EXPECTs,
    // which carry on after a failure, so this line is still reached.
    boot::GeneralConfigInfo::defaultConfig() = saved;
}

TEST_F(MotionWidgetsTest, FollowerTracksItsTargetAndLosesItsChildrenWithIt) {
    auto target = engine::GameObject::Create("target");
    target->transform()->SetPosition({1, 2, 3});
    auto follower = engine::GameObject::Create("plate");
    follower->transform()->SetPosition({0, 1, 0});
    auto child = engine::GameObject::CreateChild(follower, "label");
    auto sync = follower->AddComponent<ui::SimpleSyncPos>();
    sync->syncTarget = target->transform();
    sync->syncState = true;
    Frames(1);
    // The follower's starting position acts as an offset from the target: (1, 2, 3) + (0, 1, 0) =
    // (1, 3, 3).
    EXPECT_EQ(follower->transform()->position(), engine::Vector3(1, 3, 3));
    EXPECT_TRUE(child->activeSelf());
    // An inactive target only hides the follower's child, which still exists. Destroying the
    // target goes further: the child is destroyed and syncTarget is cleared. The hidden state has
    // to be checked first, as the child is gone afterwards.
    target->SetActive(false);
    Frames(1);
    EXPECT_FALSE(child->activeSelf());
    engine::DestroyImmediate(target);
    Frames(1);
    EXPECT_FALSE(engine::Live(child));
    EXPECT_EQ(sync->syncTarget, nullptr);
}

}  // namespace
