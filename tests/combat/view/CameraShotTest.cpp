#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../CombatData.h"
#include "../CombatFixture.h"
#include "../ConfigRows.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineState.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;
using view::Camera_Combat;
using view::CameraBlend;
using view::CameraBlendType;
using view::CameraShotInfo;
using Shot = CameraShotInfo::ShotState;
using CEM = configxml::ConfigExtendedMethods;

Shot Key(float time, Vector3 offset, CameraBlendType blend = CameraBlendType::Linear, float fov = 50) {
    Shot s(time, offset, {10, 0, 0}, fov, false, false, false, false, std::nullopt, 0, blend);
    s.time = time;  // unclamped, as data may hold it
    s.fieldOfView = fov;
    return s;
}

std::string Row(int32_t uid, std::vector<Shot> shots) {
    auto r = std::make_shared<CameraShotInfo>();
    r->ID = uid;
    r->shots = std::move(shots);
    return CEM::ToXml(r, "item", 1, false);
}

void Load(const std::vector<std::string>& rows) {
    std::string items;
    for (const auto& r : rows) items += r;
    testsupport::LoadConfigRows({{"config_camerashotinfos", "CameraShotInfo", items}});
}

class CameraShotTest : public CombatTest {};

TEST_F(CameraShotTest, RecordsAreKeyedByWeaponAndState) {
    Load({Row(65537,
              {Key(1.5f, {}, CameraBlendType::Linear, 200), Key(-0.5f, {}, CameraBlendType::Linear, 0), Key(0.5f, {})}),
          Row(1, {}), Row(65536, {}), Row(3 << 16 | 9, {Key(0.1f, {})}), Row(3 << 16 | 9, {Key(0.2f, {})})});
    auto one = CameraShotInfo::GetShot(1, 1);
    ASSERT_TRUE(one->valid());
    EXPECT_EQ(one, CameraShotInfo::GetShot(65537));
    EXPECT_EQ(one->weaponID(), 1);
    EXPECT_EQ(one->stateID(), 1);
    // Keys are clamped when loaded and searched in time order.
    const auto& sorted = one->sortedShots();
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].time, 0.0f);
    EXPECT_EQ(sorted[0].fieldOfView, 1.0f);
    EXPECT_EQ(sorted[2].time, 1.0f);
    EXPECT_EQ(sorted[2].fieldOfView, 179.0f);
    EXPECT_EQ(one->GetShotState(0).time, 1.0f);  // the configured order stays
    EXPECT_TRUE(one->HasShotAt(0.45f, 0.06f));
    EXPECT_FALSE(one->HasShotAt(0.3f, 0.1f));

    Shot s;
    EXPECT_TRUE(one->GetShotState(0.7f, s));
    EXPECT_EQ(s.time, 0.5f);  // the last key reached
    EXPECT_TRUE(one->GetShotState(0.7f, 1, s));
    EXPECT_EQ(s.time, 0.5f);
    EXPECT_FALSE(one->GetShotState(0.7f, 2, s));
    EXPECT_TRUE(s.isEmpty());

    // Invalid uids are left out, logged; a duplicate keeps the newer record.
    for (int32_t uid : {1, 65536}) {
        EXPECT_FALSE(CameraShotInfo::GetShot(uid)->valid());
        EXPECT_TRUE(Logged("Invalid shot uid:<b>[" + std::to_string(uid) + "]</b>"));
    }
    EXPECT_FALSE(CameraShotInfo::GetShotState(0, 1, 0.5f, s));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(CountLoggedIn(log, "Duplicated shot uid:<b>[196617]</b>"), 1);
    ASSERT_TRUE(CameraShotInfo::GetShotState(3, 9, 1.0f, s));
    EXPECT_FLOAT_EQ(s.time, 0.2f);
    EXPECT_EQ(one->GetShotState(99).time, -1.0f);
}

TEST_F(CameraShotTest, BlendCurvesAndKeyLerp) {
    struct Case {
        CameraBlendType type;
        float p, f;
    } cases[] = {
        {CameraBlendType::Cut, 0.7f, 0},          {CameraBlendType::Linear, 0.25f, 0.25f},
        {CameraBlendType::EaseInOut, 0.5f, 0.5f}, {CameraBlendType::EaseInOut, 0.25f, 0.15625f},
        {CameraBlendType::EaseIn, 0.5f, 0.625f},  {CameraBlendType::EaseOut, 0.5f, 0.375f},
        {CameraBlendType::HardOut, 1.0f, 1.0f},   {CameraBlendType::Custom, 0.5f, 0},
    };
    for (const auto& c : cases) {
        CameraBlend b;
        b.blendType = c.type;
        EXPECT_NEAR(b.Evaluate(c.p), c.f, 1e-5) << core::EnumToString(c.type);
    }
    EXPECT_TRUE(CameraBlend::GetDefaultCurve(CameraBlendType::Cut).keys().empty());
    EXPECT_EQ(CameraBlend::GetDefaultCurve(CameraBlendType::Linear).keys().size(), 2u);

    Shot from = Key(0.2f, {0, 0, 0});
    Shot to = Key(0.6f, {4, 0, 0}, CameraBlendType::Linear, 70);
    from.overrideSmooth = -0.01f;  // the camera's smoothing of the moment
    to.overrideSmooth = 1.0f;
    Shot now = Shot::Lerp(from, to, 0.4f, 0.2f);
    EXPECT_FLOAT_EQ(now.time, 0.5f);  // the blend factor
    EXPECT_FLOAT_EQ(now.offset.x, 2.0f);
    EXPECT_FLOAT_EQ(now.fieldOfView, 60.0f);
    EXPECT_FLOAT_EQ(now.overrideSmooth, 0.6f);
    EXPECT_EQ(Shot::Lerp(from, from, 0.1f, 0).time, 1.0f);  // equal times: the far end

    Shot m = to;
    m.euler = {10, 20, 30};
    m.Inverse();
    EXPECT_EQ(m.offset.x, -4.0f);
    EXPECT_EQ(m.euler, Vector3(10, -20, -30));
    EXPECT_EQ(
        Shot(0.5f).ToString(),
        "  time:0.50, offset:[0.00, 0.00, 0.00], euler:[0.00, 0.00, 0.00]\n   fov:30.00, smooth:-0.01, forceCut:False, blendType:Cut");
    EXPECT_TRUE(CameraShotInfo::ShotEquals(to, m, false, true) == false);
}

// The sample hero at the origin in its idle state, whose clock the test moves (the hero's own update is off),
// and a combat camera that follows it; shot rows for that state are given by each test.
class CameraShotRunTest : public CoreTest {
protected:
    // The sample hero's idle state with its sword (weapon item 1001).
    static constexpr int32_t kIdle = 1001 << 16 | action::StateMachineState::STATE_IDLE;
    static inline const std::string kData = std::string(GAME_SOURCE_DIR) + "/data/bundles/data";

    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(kData);
        ASSERT_TRUE(arena->loaded);
    }
    // The sample data again, with these shot rows.
    void Start(const std::vector<std::string>& rows) {
        std::string items;
        for (const auto& r : rows) items += r;
        ASSERT_TRUE(tools::LoadData(kData, {{"config_camerashotinfos",
                                             "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                                             "<config name=\"config_camerashotinfos\">" +
                                                 items + "</config>"}}));
        hero = arena->Fighter(1, 0, true);
        ASSERT_TRUE(hero && hero->currentState());
        ASSERT_EQ(hero->weaponItemID() << 16 | hero->currentState()->ID(), kIdle);
        hero->enableUpdate = false;
        camObject = engine::GameObject::Create("battle camera");
        camObject->transform()->SetPosition({0, 3, -10});
        camObject->AddComponent<engine::Camera>();
        cam = camObject->AddComponent<Camera_Combat>();
        Camera_Combat::levelEdge.Set([] { return std::optional<Vector3>(); });
        Camera_Combat::showHideScene.Set([this](bool show) {
            const bool changed = show != sceneShown;
            sceneShown = show;
            return changed;
        });
        core::EventManager::AddEventListener(
            "OnCameraShotUIState",
            core::Handler::BindEvent<core::Event_>(&uiStates, &uiStates, [this](core::Event_& e) {
                uiStates.push_back(std::any_cast<bool>(e.param1));
            }));
        arena->eng->Tick(0.0f);
    }
    void TearDown() override {
        core::EventManager::RemoveTarget(&uiStates);
        hero.reset();
        cam.reset();
        camObject.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    // The hero's state at normalised time t.
    void Clock(float t) {
        auto* s = hero->currentState();
        s->_Update(static_cast<int32_t>(std::lround(t * static_cast<float>(s->length()))) - s->time());
        ASSERT_NEAR(s->normalizedTime(), t, 1e-6);
    }
    void Enter(float t) {
        Clock(t);
        cam->UpdateCurrentStateShot(false);
    }
    void At(float t) {
        Clock(t);
        arena->eng->Tick(0.02f);
    }
    Vector3 Pos() const { return camObject->transform()->position(); }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<combat::Creature> hero;
    std::shared_ptr<engine::GameObject> camObject;
    std::shared_ptr<Camera_Combat> cam;
    bool sceneShown = true;
    std::vector<bool> uiStates;
};

TEST_F(CameraShotRunTest, KeysComeInAtTheirTimesAndBlendBackToThePlainPose) {
    // The idle state lasts 990 ms: the times here fall on whole milliseconds.
    Start({Row(kIdle, {Key(0.2f, {2, 3, -10}), Key(0.6f, {6, 3, -10})})});
    cam->SetCreature(hero);  // plain pose: offset (0, 3, −10)
    Enter(0);
    EXPECT_EQ(cam->prevShot().time, 0.0f);  // the start key, with a cut blend
    EXPECT_EQ(cam->nextShot().time, 0.2f);
    At(0.1f);
    EXPECT_EQ(cam->offset, Vector3(0, 3, -10));  // held until the first key

    At(0.2f);  // the key in force had a cut blend: the camera is on the key at once
    EXPECT_EQ(cam->prevShot().time, 0.2f);
    EXPECT_FLOAT_EQ(Pos().x, 2.0f);
    At(0.4f);
    EXPECT_FLOAT_EQ(cam->offset.x, 4.0f);  // half way to the next key
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 50.0f);
    At(0.8f);  // after the last key: back towards the plain pose by the end
    EXPECT_EQ(cam->nextShot().time, 1.0f);
    EXPECT_NEAR(cam->offset.x, 6 - 6 * 0.5f, 1e-5);
    EXPECT_NEAR(cam->fieldOfView(), 50 + 10 * 0.5f, 1e-4);
    EXPECT_EQ(uiStates.size(), 3u);

    // Shots off: back on the first pose at once.
    Camera_Combat::enableShotSystem(false);
    EXPECT_EQ(cam->offset, Vector3(0, 3, -10));
    EXPECT_EQ(Pos(), Vector3(0, 3, -10));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.0f);
}

TEST_F(CameraShotRunTest, KeysPassedInOneFrameComeInOrderMirroredForABackwardFacing) {
    Shot hidden = Key(0.4f, {3, 1, -5});
    hidden.hideScene = true;
    Shot shown = Key(0.7f, {1, 1, -5});
    Start({Row(kIdle, {Key(0.2f, {1, 1, -5}), hidden, shown})});
    hero->direction(core::CreatureDirection::BACK);
    cam->SetCreature(hero);
    Enter(0.1f);
    uiStates.clear();
    At(0.5f);
    EXPECT_EQ(uiStates.size(), 2u);  // 0.2 and 0.4, in order
    EXPECT_EQ(cam->prevShot().time, 0.4f);
    EXPECT_EQ(cam->prevShot().offset.x, -3.0f);  // mirrored
    EXPECT_FALSE(sceneShown);

    At(0.7f);  // the scene comes back behind a mask fading out from black
    EXPECT_TRUE(sceneShown);
    EXPECT_TRUE(cam->fading());
}

}  // namespace
