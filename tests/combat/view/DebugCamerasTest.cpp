/*
 * Drives the free camera, its copy of the battle camera's darkening mask, and the waypoint fly
 * camera through hand-stepped engine frames. The free camera tests feed key, axis and mouse maps
 * in place of device input, then either call the parser directly or let a tick run. The mask and
 * waypoint tests read static lists, so they depend on what was cleared or created just before the
 * tick they measure.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../CombatFixture.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/camera/DebugCameras.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::KeyCode;
using engine::Vector3;
using view::Camera_Combat;
using view::FreeCamera;

class DebugCamerasTest : public CombatTest {
protected:
    // Reuses a Camera already on the object, which lets the mask test put a free camera on the
    // battle camera's own object. Device input is switched off before the first tick, so that
    // frame cannot move anything.
    std::shared_ptr<FreeCamera> Free(std::shared_ptr<engine::GameObject> go = nullptr) {
        if (!go) go = engine::GameObject::Create("free camera");
        if (!go->GetComponent<engine::Camera>()) go->AddComponent<engine::Camera>();
        auto f = go->AddComponent<FreeCamera>();
        f->updateInput = false;
        eng->Tick(0.0f);
        return f;
    }
    // Only sets entries and releases none itself. Mouse index 1 is the right button, which the
    // locked camera needs before it moves.
    static void Hold(FreeCamera& f, KeyCode key, bool right, float x = 0) {
        f.SimulateInput([&](FreeCamera::KeyMap& k, FreeCamera::AxisMap& a, FreeCamera::MouseMap& m) {
            k[key] = true;
            m[1] = right;
            a["x"] = x;
        });
    }
};

TEST_F(DebugCamerasTest, FreeCameraMovesAndTurnsFromItsInputMaps) {
    auto f = Free();
    auto t = f->transform();
    Hold(*f, KeyCode::W, false);
    eng->Tick(0.02f);
    EXPECT_EQ(t->position(), Vector3{});  // without device input nothing moves by itself
    f->ParseInput(0.02f, 1);
    EXPECT_FLOAT_EQ(t->position().z, 0.1f);

    f->lockMovement = true;
    f->ParseInput(0.02f, 1);
    EXPECT_FLOAT_EQ(t->position().z, 0.1f);  // locked without the right button
    Hold(*f, KeyCode::W, true, 10);
    f->ParseInput(0.05f, 1);
    // The step is again 0.1 although 0.05 s went by instead of 0.02, so the expected movement does
    // not grow with the time passed.
    EXPECT_FLOAT_EQ(t->position().z, 0.2f);
    EXPECT_FLOAT_EQ(f->targetEuler().y, 5.0f);
    EXPECT_NEAR(t->eulerAngles().y, 2.5f, 1e-3);  // half of the 0.1 s turn

    Hold(*f, KeyCode::None, true, 10);
    f->ParseInput(0.0f, 0);  // a stopped clock ends a turn at once
    // The new turn of 5 starts from the 2.5 reached so far, giving 7.5. Adding it to the earlier
    // target of 5 would give 10.
    EXPECT_NEAR(t->eulerAngles().y, 7.5f, 1e-3);
}

TEST_F(DebugCamerasTest, FreeCameraRepeatsTheBattleMask) {
    auto battleObject = engine::GameObject::Create("battle camera");
    battleObject->AddComponent<engine::Camera>();
    battleObject->AddComponent<Camera_Combat>();
    auto f = Free();
    Camera_Combat::Dark(1, 0.5f, false);
    // Emptying the list here means the count below covers a single tick.
    Camera_Combat::ClearMaskDraws();
    eng->Tick(0.02f);
    int onFree = 0;
    for (const auto& d : Camera_Combat::maskDraws()) onFree += d.layer == FreeCamera::MASK_LAYER;
    EXPECT_EQ(onFree, 1);

    // A free camera on the battle camera's own object repeats nothing.
    f->SetEnabled(false);
    Free(battleObject);
    Camera_Combat::ClearMaskDraws();
    eng->Tick(0.02f);
    for (const auto& d : Camera_Combat::maskDraws()) EXPECT_NE(d.layer, FreeCamera::MASK_LAYER);
}

TEST_F(DebugCamerasTest, FlyCamHeadsForItsWaypoints) {
    auto path = engine::GameObject::Create("path");
    path->transform()->SetPosition({0, 0, 50});
    path->AddComponent<view::WaypointCam>();
    ASSERT_EQ(view::WaypointCam::waypoints.size(), 1u);
    auto fly = engine::GameObject::Create("fly")->AddComponent<view::FlyCam>();
    for (int i = 0; i < 60; ++i) eng->Tick(0.1f);
    EXPECT_EQ(fly->currentWaypoint, 0);  // a single waypoint: always that one
    EXPECT_LT(std::abs(fly->transform()->position().z - 50), 10.0f);

    auto second = engine::GameObject::CreateChild(path, "second");
    second->transform()->SetPosition({30, 0, 50});
    path->AddComponent<view::WaypointCam>();
    ASSERT_EQ(view::WaypointCam::waypoints.size(), 2u);
    fly->currentWaypoint = 0;
    eng->Tick(0.1f);
    EXPECT_EQ(fly->currentWaypoint, 1);  // within reach of the first
}

}  // namespace
