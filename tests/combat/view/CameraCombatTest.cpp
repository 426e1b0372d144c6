/*
 * Drives a battle camera step by step and checks where it follows, how it shakes and how it
 * darkens the scene. The fixture builds an engine, a core host, one camera object and one target.
 * A test moves the target, then calls UpdatePosition to read the new pose, or ticks the engine
 * when shake timers, fades or mask draws have to advance. Shake, Dark and the mask calls are
 * static and reach the fixture's camera through Camera_Combat::current, so that must be set for
 * them to have an effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "FreshProcess.h"
#include "combat/action/CombatConfig.h"
#include "combat/view/camera/CameraShakeInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/CoreHost.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;
using view::Camera_Combat;

// Shared setup for the tests below. The smoothing, height and fade numbers they expect are worked
// out from the configuration and camera pose given here, so changing a value here means
// recalculating them.
class CameraCombatTest : public ::testing::Test {
protected:
    // The camera object gets its position before Initialize runs, because Initialize derives the
    // follow offset from that pose. The target stays at the origin until a test moves it.
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        auto& cfg = *action::CombatConfig::defaultConfig();
        cfg.groundSmooth = 0.2f;
        cfg.jumpSmooth = 0.4f;
        cfg.fallSmooth = 0.5f;
        cfg.jumpFollowHeight = 1.0f;
        cfg.fixedFollowHeight = 0.5f;
        cfg.darkFadeDuration = 0.2f;

        camObject = engine::GameObject::Create("battle camera");
        camObject->transform()->SetPosition({0, 3, -10});
        camera = camObject->AddComponent<engine::Camera>();
        cam = camObject->AddComponent<Camera_Combat>();
        target = engine::GameObject::Create("target");
        eng->Tick(0.0f);
        cam->Initialize();  // offset (0, 3, -10) from the camera's pose
    }
    void TearDown() override {
        // The host goes before the engine, the reverse of their creation. The object and component
        // pointers are still held at this point and are released with the fixture.
        host.reset();
        eng.reset();
    }
    Vector3 Pos() const { return camObject->transform()->position(); }
    // Handing the transform over this way also overrides the smoothing with 0.3. Tests that need
    // the configured smoothing, or their own override, assign cam->follow directly.
    void Follow(Vector3 at) {
        target->transform()->SetPosition(at);
        cam->SetFollowTransform(target->transform());
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<core::CoreHost> host;
    std::shared_ptr<engine::GameObject> camObject, target;
    std::shared_ptr<engine::Camera> camera;
    std::shared_ptr<Camera_Combat> cam;
};

TEST_F(CameraCombatTest, CreatedCameraIsCurrentAndSeesTheMaskLayer) {
    EXPECT_EQ(Camera_Combat::current(), cam);
    EXPECT_EQ(Camera_Combat::currentCamera(), camera);
    EXPECT_TRUE(camera->cullingMask & (1 << Camera_Combat::MASK_LAYER));
    ASSERT_TRUE(cam->audioListener());
    Camera_Combat::EnableDisableAudioListener(false);
    EXPECT_FALSE(cam->audioListener()->enabled());
    EXPECT_EQ(cam->initOffset(), Vector3(0, 3, -10));
    EXPECT_EQ(cam->initFOV(), 60.0f);

    cam->canDestroyCurrent(false);
    engine::DestroyImmediate(camObject);
    EXPECT_EQ(Camera_Combat::current().get(), cam.get());  // kept, as the unit asked
    // Destroying the object left the current camera set, so it is cleared by hand to reach the
    // case with no camera.
    Camera_Combat::current(nullptr);
    // Without a camera every static does nothing.
    Camera_Combat::Dark(1, 0.5f, false);
    Camera_Combat::Shake(1, 1, -1, Vector3{});
    EXPECT_FALSE(Camera_Combat::enableShotSystem());
    EXPECT_EQ(Camera_Combat::currentCamera(), nullptr);
}

TEST_F(CameraCombatTest, EdgeClampFollowsTheViewWidth) {
    // w = 2 tan(30°) 10 ≈ 11.547 for a field of view of 60 at z −10.
    struct Case {
        // x is the left edge, y the right one, and z widens the range on both sides. The camera's
        // x is held between x − z + w and y + z − w: for {0, 40, 1} that is 0 − 1 + 11.547 =
        // 10.547 to 40 + 1 − 11.547 = 29.453.
        Vector3 edge;
        float targetX, cameraX;
    } cases[] = {
        {{0, 40, 1}, 0, 10.547f},    // held at the left edge
        {{0, 40, 1}, 100, 29.453f},  // and the right
        {{0, 40, 1}, 20, 20},        // inside
        {{0, 20, 1}, 100, 100},      // [10.547, 9.453] is empty: no clamp
        {{5, 1, 0}, -50, -50},       // left > right: no clamp
    };
    // With no smoothing the camera lands in one update, so the x read back is the clamped target
    // itself and not a point on the way to it.
    cam->OverrideSmooth(0);
    for (const auto& c : cases) {
        // The edge is copied into the callback, which therefore does not depend on the lifetime of
        // the case table.
        Camera_Combat::levelEdge.Set([e = c.edge] { return std::optional<Vector3>(e); });
        target->transform()->SetPosition({c.targetX, 0, 0});
        cam->follow = target->transform();
        cam->UpdatePosition(true);
        EXPECT_NEAR(Pos().x, c.cameraX, 1e-3) << c.edge.y << " " << c.targetX;
    }
    // With this edge a target at −3 would be held at 10.547; the flag lets the camera follow it
    // all the way.
    cam->removeCameraEdge = true;
    Camera_Combat::levelEdge.Set([] { return std::optional<Vector3>(Vector3{0, 40, 1}); });
    target->transform()->SetPosition({-3, 0, 0});
    cam->UpdatePosition(true);
    EXPECT_EQ(Pos().x, -3.0f);
}

TEST_F(CameraCombatTest, SmoothingOnGroundJumpAndFall) {
    // A fixed smooth delta makes the interpolation factors below predictable.
    eng->clock().SetSmoothDeltaOverride(0.02f);
    Follow({0, 0, 0});
    EXPECT_EQ(cam->overrideSmooth(), 0.3f);  // a handed transform smooths at 0.3
    // Passing null takes the 0.3 override away again; at −1 the configured smoothing applies,
    // which the rest of the test relies on.
    cam->SetFollowTransform(nullptr);
    EXPECT_EQ(cam->overrideSmooth(), -1.0f);
    cam->follow = target->transform();

    cam->UpdatePosition(true);
    EXPECT_EQ(cam->currentSmooth(), 0.2f);
    // Below the jump follow height the camera stays at y = offset y.
    target->transform()->SetPosition({0, 0.8f, 0});
    eng->Tick(0.02f);
    EXPECT_FLOAT_EQ(Pos().y, 3.0f);

    // Above it, y − 1 + 0.5 is followed, smoothed by (1 − rise) × jump smoothing.
    target->transform()->SetPosition({0, 2.0f, 0});
    cam->UpdatePosition(false);
    EXPECT_EQ(cam->currentSmooth(), 0.0f);  // a rise of 1 or more lands at once
    EXPECT_FLOAT_EQ(Pos().y, 3.0f + 2.0f - 1.0f + 0.5f);

    // A fall of 1 or more per frame lands at once (smoothing 0).
    target->transform()->SetPosition({0, 0.5f, 0});
    // The height changes by 0.5 − 2.0 = −1.5, and −1.5 + 1 is below zero, so the smoothing ends at
    // 0. The target is also back under the follow height of 1, which returns the camera to y = 3.
    cam->UpdatePosition(true);
    EXPECT_TRUE(cam->falling());
    EXPECT_EQ(cam->currentSmooth(), 0.0f);
    EXPECT_FLOAT_EQ(Pos().y, 3.0f);
    // A small fall smooths by (fall + 1) × fall smoothing.
    target->transform()->SetPosition({0, 0.3f, 0});
    cam->UpdatePosition(true);
    // The fall is the target's signed change in height: 0.3 − 0.5 = −0.2, so (−0.2 + 1) × 0.5 =
    // 0.4.
    EXPECT_NEAR(cam->currentSmooth(), 0.8f * 0.5f, 1e-6);

    // Smoothed ground motion: t = 0.02 × 0.85 / 0.2.
    target->transform()->SetPosition({10, 0.3f, 0});
    // The height stays at 0.3, so neither the jump nor the fall smoothing applies. The factor is
    // 0.085, which takes x from 0 to 0.85.
    cam->UpdatePosition(true);
    EXPECT_EQ(cam->currentSmooth(), 0.2f);
    EXPECT_NEAR(Pos().x, 10 * 0.02f * 0.85f / 0.2f, 1e-5);
    EXPECT_TRUE(cam->moving());

    cam->OverrideSmooth(0);
    cam->UpdatePosition(true);
    EXPECT_FLOAT_EQ(Pos().x, 10.0f);
    cam->lockZ = true;
    target->transform()->SetPosition({10, 0, 7});
    cam->UpdatePosition(true);
    // Without the lock, z would become 7 − 10 = −3.
    EXPECT_FLOAT_EQ(Pos().z, -10.0f);
}

TEST_F(CameraCombatTest, MoveChangesAreAnnouncedOnce) {
    std::vector<bool> seen;
    // The address of the local vector serves as the listener's owner key. RemoveTarget must be
    // called with the same address before the test returns, as the handler refers to that vector.
    core::EventManager::AddEventListener("OnCombatCameraMoveChange",
                                         core::Handler::BindEvent<core::Event_>(&seen, &seen, [&](core::Event_& e) {
                                             seen.push_back(std::any_cast<bool>(e.param1));
                                         }));
    cam->OverrideSmooth(0);
    cam->follow = target->transform();
    // The step to 5 starts the movement and sends true; the step to 6 continues it silently.
    // Staying at 6 sends false, and the last step of 0.005 is too small to count as moving again.
    for (float x : {5.0f, 6.0f, 6.0f, 6.005f}) target->transform()->SetPosition({x, 0, 0}), cam->UpdatePosition(true);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    core::EventManager::RemoveTarget(&seen);
}

TEST_F(CameraCombatTest, ShakeKicksAlternateAndHalve) {
    cam->OverrideSmooth(0);
    cam->follow = target->transform();
    cam->_Shake(2.0f, 1.0f);
    const Vector3 dir = cam->shakeDirection();
    EXPECT_NEAR(dir.magnitude(), 0.5f * 2.0f, 1e-5);
    const float dt = 0.1f;
    float remaining = 1.0f;
    float step = 0.5f;
    for (int i = 0; i < 4; ++i) {
        eng->Tick(dt);
        remaining -= dt;
        // The time is taken off before the offset is computed, and the step flips sign and halves
        // per tick. The factors on the direction run 0.5 × 0.9 = 0.45, then −0.25 × 0.8 = −0.2,
        // then 0.125 × 0.7 = 0.0875.
        EXPECT_NEAR(cam->shakeOffset().y, dir.y * step * remaining, 1e-4) << i;
        step *= -0.5f;
    }
    // A new shake restarts the step and the timer; a non-positive duration is ignored.
    cam->_Shake(1.0f, 0.5f);
    EXPECT_EQ(cam->shakeStep(), 0.5f);
    EXPECT_EQ(cam->shakeAmount(), 0.5f);
    cam->_Shake(3.0f, 0);
    EXPECT_EQ(cam->shakeAmount(), 0.5f);
    // Ends when the duration has run out.
    for (int i = 0; i < 10; ++i) eng->Tick(dt);
    EXPECT_EQ(cam->shakeAmount(), 0.0f);
    EXPECT_EQ(cam->shakeOffset(), Vector3{});
}

TEST_F(CameraCombatTest, ShakeAtHalfTimeScaleUsesScaledTime) {
    cam->OverrideSmooth(0);
    cam->follow = target->transform();
    eng->clock().SetTimeScale(0.5f);
    cam->_Shake(1.0f, 1.0f);
    eng->Tick(0.1f);
    // A tick of 0.1 s at half speed takes 0.05 off the remaining 1.0.
    EXPECT_NEAR(cam->shakeAmount(), 0.95f, 1e-5);
}

TEST_F(CameraCombatTest, ShakeRanges) {
    auto player = core::SceneObject::Create<core::SceneObject>("player", engine::GameObject::Create("p"));
    auto other = core::SceneObject::Create<core::SceneObject>("other", engine::GameObject::Create("o"));
    ASSERT_TRUE(player && other);
    player->transform()->SetPosition({0, 0, 0});
    other->transform()->SetPosition({3, 4, 9});  // 5 away in x–y
    cam->SetCreature(player);
    struct Case {
        // A negative range shakes at any distance, and 0 accepts only the followed creature as
        // source. Otherwise the x–y distance must not exceed the range: at a distance of 5, range
        // 5 shakes and 4.9 does not.
        float range;
        std::shared_ptr<core::SceneObject> source;
        bool shakes;
    } cases[] = {{0, nullptr, false}, {-1, nullptr, true}, {5, nullptr, true}, {4.9f, nullptr, false}};
    cases[0].source = other;
    cases[1].source = other;
    cases[2].source = other;
    cases[3].source = other;
    for (const auto& c : cases) {
        // A shake of zero strength and tiny duration replaces the one still running and expires
        // within the ticks, so each case starts from an amount of 0.
        cam->_Shake(0, 0.0001f);
        for (int i = 0; i < 2; ++i) eng->Tick(0.01f);
        ASSERT_EQ(cam->shakeAmount(), 0.0f);
        Camera_Combat::Shake(1, 0.5f, c.range, c.source);
        EXPECT_EQ(cam->shakeAmount() > 0, c.shakes) << c.range;
    }
    cam->_Shake(0, 0.0001f);
    eng->Tick(0.01f);
    Camera_Combat::Shake(1, 0.5f, 0, player);
    EXPECT_GT(cam->shakeAmount(), 0.0f);
    // A shake record gives its length in milliseconds.
    view::CameraShakeInfo record;
    record.intensity = 2;
    record.duration = 250;
    record.range = -1;
    record.ShakeFrom(other);
    EXPECT_FLOAT_EQ(cam->shakeAmount(), 0.25f);
    // The caster form: range 0 from another caster falls back to the point test.
    cam->_Shake(0, 0.0001f);
    eng->Tick(0.01f);
    Camera_Combat::Shake(1, 0.5f, 0, Vector3{0, 0, 5}, other);
    EXPECT_GT(cam->shakeAmount(), 0.0f);  // same x and y as the player
}

TEST_F(CameraCombatTest, DarkCounterAndFades) {
    eng->clock().SetSmoothDeltaOverride(0.05f);
    auto alpha = [] { return Camera_Combat::maskMaterial()->GetFloat("_Alpha"); };
    Camera_Combat::Dark(1, 0.8f, false);
    Camera_Combat::Dark(1, 0.8f, false);
    // Requests are counted: 1 + 1 − 1 leaves one, so the mask stays on.
    Camera_Combat::Dark(-1, 0, false);
    ASSERT_TRUE(Camera_Combat::maskMaterial());
    EXPECT_EQ(Camera_Combat::maskMaterial()->shaderName, Camera_Combat::MASK_SHADER);
    EXPECT_EQ(cam->drawMask(), 1);
    eng->Tick(0.05f);
    ASSERT_EQ(Camera_Combat::maskDraws().size(), 1u);
    EXPECT_FLOAT_EQ(Camera_Combat::maskDraws()[0].alpha, 0.8f);
    EXPECT_EQ(Camera_Combat::maskDraws()[0].layer, 22);
    EXPECT_EQ(Camera_Combat::maskVertices().size(), 4u);

    Camera_Combat::Dark(-1, 0, false);  // off at once
    // Draws recorded by the earlier tick are dropped first, so an empty list proves that the next
    // tick added none.
    Camera_Combat::ClearMaskDraws();
    eng->Tick(0.05f);
    EXPECT_TRUE(Camera_Combat::maskDraws().empty());

    // Faded over the dark fade time (0.2 s), smooth-stepped; a request at the alpha it has fades to itself.
    Camera_Combat::Dark(1, 0.8f, true);
    EXPECT_TRUE(cam->fading());
    // Five ticks of 0.05 s make 0.25 s, enough to finish a fade of 0.2 s.
    for (int i = 0; i < 5; ++i) eng->Tick(0.05f);
    EXPECT_FALSE(cam->fading());
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
    Camera_Combat::Dark(-1, 0, true);
    for (int i = 0; i < 5; ++i) eng->Tick(0.05f);
    EXPECT_FALSE(cam->fading());
    EXPECT_EQ(alpha(), 0.0f);
    Camera_Combat::Dark(1, 1.0f, true);
    eng->Tick(0.05f);
    // One tick of 0.05 s out of 0.2 s; the smooth step gives 0.1875 − 0.03125 = 0.15625.
    const float t = 0.25f;
    EXPECT_NEAR(alpha(), 3 * t * t - 2 * t * t * t, 1e-5);
    // Reversed while running: the fade heads down from the mirrored point (0.1 s of 0.2 s: half way).
    Camera_Combat::Dark(-1, 0, true);
    eng->Tick(0.05f);
    EXPECT_NEAR(alpha(), 0.5f, 1e-5);

    // The counter never drops below 0, so a stray removal hides no later darkening.
    Camera_Combat::Dark(-5, 0, false);
    EXPECT_EQ(cam->drawMask(), 0);
    Camera_Combat::Dark(1, 0.4f, false);
    EXPECT_EQ(cam->drawMask(), 1);
}

TEST_F(CameraCombatTest, MaskColourAndRepaintForAnotherCamera) {
    Camera_Combat::Dark(1, 0.5f, false);
    auto& mat = *Camera_Combat::maskMaterial();
    EXPECT_EQ(mat.GetColor("_Color"), engine::Color(0, 0, 0, 0.6f));
    Camera_Combat::SetMaskColor(1, 0, 0, 1);
    EXPECT_EQ(mat.GetColor("_Color"), engine::Color(1, 0, 0, 1));
    // Green is written straight into the material as a marker: had the next call written its red
    // again, the marker would be gone. The reset afterwards does write, because its colour differs
    // from the red last requested.
    mat.SetColor("_Color", engine::Color(0, 1, 0, 1));
    Camera_Combat::SetMaskColor(1, 0, 0, 1);  // equal: the material is not touched
    EXPECT_EQ(mat.GetColor("_Color"), engine::Color(0, 1, 0, 1));
    Camera_Combat::ResetMaskColor();
    EXPECT_EQ(mat.GetColor("_Color"), engine::Color(0, 0, 0, 0.6f));

    auto free = engine::GameObject::Create("free")->AddComponent<engine::Camera>();
    free->fieldOfView = 40;
    Camera_Combat::ClearMaskDraws();
    Camera_Combat::ForceMaskRepaint(free, 21);
    ASSERT_EQ(Camera_Combat::maskDraws().size(), 1u);
    EXPECT_TRUE(Camera_Combat::maskDraws()[0].copyQuad);
    EXPECT_EQ(Camera_Combat::maskDraws()[0].layer, 21);
    EXPECT_EQ(Camera_Combat::maskDraws()[0].onlyFor, free.get());
    // The copied quad is sized for the given camera. Half the view height grows with the tangent
    // of half the angle, about 0.364 at 40 degrees against 0.577 at 60, so its corner lies lower.
    EXPECT_LT(Camera_Combat::maskVerticesCopy()[3].y, Camera_Combat::maskVertices()[3].y);  // narrower view
}

}  // namespace
