/*
 * Drives a PVE level through moves from one unit scene to another, as the stage script orders
 * them. Begin puts the first unit in force, lets the level derive its followers and records the
 * cover and progress calls; a test then sends a transport row and ticks frames until the switch,
 * the failure or the refusal shows. Order matters: asset loads and delays advance with the
 * engine's frames, so a test that checks right after Send sees the state before the darkening. The
 * last two tests destroy the level midway and count the cover changes that follow.
 */
#include <gtest/gtest.h>

#include "boot/GeneralConfigInfo.h"
#include "../../StepUntil.h"
#include "OtherLevelFixture.h"
#include "UnitScenes.h"
#include "combat/action/CombatConfig.h"
#include "combat/scene/PVETriggerCollider.h"
#include "engine/platform/EngineHooks.h"
#include "level/LevelInfo.h"
#include "stage/levels/UnitSceneEventData.h"

using namespace pvetest;
using stage::UnitSceneEventData;

namespace {

// Opens the level's inner state to the tests, which set the units, the transport areas and the
// player directly instead of playing a stage up to that point.
class TransportLevel : public Level_PVE {
public:
    using Level_PVE::m_currentUnitSceneEvent;
    using Level_PVE::m_needAutoGotoTransport;
    using Level_PVE::m_transportColliders;
    using Level_PVE::m_unitSceneEvents;
    using Level_PVE::SetPlayer;
};

class TransportTest : public OtherLevelTest<TransportLevel> {
protected:
    // Every call of the cover hook in order, as text, show value and duration. In these tests show
    // 2 is the cover with the loading text, 1 the plain cover and 0 takes the cover away.
    std::vector<std::tuple<std::string, int32_t, float>> covers;
    // Values of the level's load progress events in arrival order. Tests compare the whole list or
    // its size, so one more event on the way breaks them.
    std::vector<float> progress;
    std::shared_ptr<engine::AssetBundle> scenes;
    std::shared_ptr<UnitSceneEventData> first;
    const float in = static_cast<float>(action::CombatConfig::spveTransportInTime());
    const float out = static_cast<float>(action::CombatConfig::spveTransportOutTime());

    void Begin() {
        // The level has to exist before the hooks and listeners below, since they are attached to
        // it and to its engine.
        StartWith(UnitTables());
        scenes = LoadUnitScenes();
        ASSERT_TRUE(scenes);
        engine::InstallPlatformHooks(*arena->eng);  // asset requests (the scene loads) advance with the frames
        stage::PveLevelServices::setPVELockState.Set([this](const std::string& info, int32_t show, float duration) {
            covers.emplace_back(info, show, duration);
        });
        other->AddEventListener("OnSceneLoadProgress",
                                core::Handler::BindEvent<core::Event_>(this, "p", [this](core::Event_& e) {
                                    progress.push_back(std::any_cast<float>(e.param1));
                                }));
        first = FirstUnit();
        // The list starts with the first unit alone; CreateChildUnitDatas then adds the units its
        // transports lead to, which makes three in all.
        other->m_unitSceneEvents = {first};
        other->CreateChildUnitDatas(first);
        other->m_currentUnitSceneEvent = first;
    }
    void TearDown() override {
        // The bundle is null when Begin stopped at its assertion, and TearDown runs even then.
        if (scenes) scenes->Unload(true);
        OtherLevelTest::TearDown();
    }
    std::shared_ptr<UnitSceneEventData> Unit(int32_t eventId) const { return other->FindUnit(eventId); }
    void Frame() { arena->eng->Tick(1.0f / 30); }
    // Ticks frames of a thirtieth of a second until the condition holds. Callers assert on the
    // result, so a condition that is not met fails the test there.
    bool Until(const std::function<bool()>& done) {
        return StepUntil(done, [this] { Frame(); });
    }
    // Runs the unit's own load to its end before any transport is sent. Whether the target was
    // loaded this way decides which cover a transport shows and whether the download reports
    // progress.
    void LoadAhead(const std::shared_ptr<UnitSceneEventData>& unit) {
        other->StartCoroutine(unit->LoadSceneAsync());
        ASSERT_TRUE(Until([&] { return unit->hasLoadedScene; }));
    }
    // The row's numbers are the level id, the standing position, the event id and the delay. The
    // event id picks the unit, so Transport(7, 2) leads to the unit that Unit(2) finds.
    std::shared_ptr<stage::STransportSceneBehaviour> Transport(int32_t levelId, int32_t eventId) {
        return Make<stage::STransportSceneBehaviour>(BType::TransportScene, {levelId, 0, eventId, 100});
    }
};

// Units 2 and 3 name each other as the alternative, so taking one can drop the other. The pair
// occurs more than once among the first unit's transports, yet the list stays at three: the first
// unit and two followers.
TEST_F(TransportTest, TwoTransportsMakeTwoFollowersThatExcludeEachOther) {
    Begin();
    ASSERT_EQ(other->m_unitSceneEvents.size(), 3u) << "the repeated pair is made once";
    EXPECT_EQ(Unit(2)->mutexUnitEventId, 3);
    EXPECT_EQ(Unit(3)->mutexUnitEventId, 2);
    EXPECT_EQ(Unit(2)->levelMap, "map_b");
}

TEST_F(TransportTest, AUnitNotLoadedIsDownloadedBehindTheLoadingCover) {
    Begin();
    // Unit 3 is the alternative to the target. Loading it beforehand gives the switch a loaded
    // scene to unload, which the mutex line below reports.
    LoadAhead(Unit(3));
    auto target = Unit(2);
    Send(Transport(7, 2));
    EXPECT_TRUE(Logged("handle STransportSceneBehaviour:"));
    // No frame has run since Send, so input is locked by the handling of the row itself and not by
    // the later darkening.
    EXPECT_FALSE(battle->parseInput);
    ASSERT_TRUE(Until([&] { return other->m_currentUnitSceneEvent == target; }));
    EXPECT_TRUE(Logged("unload mutex unitSceneEvent :eventid = 3,levelId = 8,levelMap = map_c"));
    EXPECT_FALSE(Unit(3)) << "the alternative not taken is dropped";
    EXPECT_FALSE(Unit(1)) << "the unit left is removed";
    ASSERT_GE(covers.size(), 2u);
    EXPECT_EQ(std::get<1>(covers[0]), 2) << "the cover with the loading text";
    EXPECT_EQ(std::get<2>(covers[0]), in);
    EXPECT_EQ(covers[1], std::make_tuple(std::string(), 0, out));
    ASSERT_EQ(progress.size(), 6u);
    EXPECT_EQ(progress[0], 0.0f);
    // This step is a fraction without an exact float value, hence the tolerance; the other steps
    // are compared exactly.
    EXPECT_NEAR(progress[1], 0.4333333, 1e-6) << "one scene loaded";
    EXPECT_EQ(progress[2], 0.7f);
    EXPECT_EQ(progress[3], 0.9f);
    EXPECT_EQ(progress[4], 1.0f);
    EXPECT_EQ(progress[5], 1.0f);
    // The logic side ends at once outside a room; the tween after the fade-out.
    EXPECT_TRUE(battle->parseInput);
    EXPECT_TRUE(events->enableUpdate);
    // Listening starts after the switch, so the list holds what is sent from here on: a single
    // false, once the closing tween has run.
    std::vector<bool> ui;
    core::EventManager::AddModuleListener(stage::Module_PVE::EventTransportSceneToUI,
                                          core::Handler::BindEvent<core::ModuleEventOf<stage::Module_PVE>>(
                                              this, "ui", [&](core::ModuleEventOf<stage::Module_PVE>& e) {
                                                  ui.push_back(std::any_cast<bool>(e.param1));
                                              }));
    EXPECT_TRUE(Until([&] { return !ui.empty(); }));
    EXPECT_EQ(ui, std::vector<bool>{false});
    EXPECT_FALSE(other->isPVEFinish()) << "the unit in force has its root and cameras";
}

TEST_F(TransportTest, ALoadedUnitSwitchesUnderThePlainCoverWithoutADownload) {
    Begin();
    LoadAhead(Unit(2));
    Send(Transport(7, 2));
    ASSERT_TRUE(Until([&] { return other->m_currentUnitSceneEvent == Unit(2); }));
    ASSERT_GE(covers.size(), 2u);
    EXPECT_EQ(covers[0], std::make_tuple(std::string(), 1, in));
    EXPECT_EQ(covers[1], std::make_tuple(std::string(), 0, out));
    // A comparison of the whole list: any step of a download would add values before the 1.0.
    EXPECT_EQ(progress, std::vector<float>{1.0f}) << "only the activation's";
}

TEST_F(TransportTest, AUnitBrokenWhenTheTweenEndsFailsTheStageAndGoesHome) {
    Begin();
    auto config = boot::GeneralConfigInfo::BuiltIn();
    // The home level is set to an id without a record so that the request can be read from the log
    // while the test's level stays where it is.
    config->homeLevel = 9090;  // of no record: the request is seen, nothing loads
    boot::GeneralConfigInfo::defaultConfig() = config;
    const auto home = [this] { return Logged("Could not load level from id [9090]"); };
    LoadAhead(Unit(2));
    Send(Transport(7, 2));
    ASSERT_TRUE(Until([&] { return other->m_currentUnitSceneEvent == Unit(2); }));
    // With the presentation present, a unit without its combat camera is not valid. It is taken
    // away after the switch and before the tween ends, so the check at the tween's end is the one
    // that finds it.
    Unit(2)->cameraCombat.reset();
    ASSERT_TRUE(Until([&] { return static_cast<bool>(home()); }));
    EXPECT_TRUE(
        Logged("load scene is error, will be failed with stage info : scene event id = [2],levelMap is [map_b]"));
    EXPECT_EQ(pve->lastSendState, stage::PVEOverState::GameOver);
}

TEST_F(TransportTest, TheArrowPointsToOpenTransportAreasOffTheScreen) {
    Begin();
    std::vector<int32_t> tips;
    core::EventManager::AddModuleListener(stage::Module_PVE::EventTriggerTransportTip,
                                          core::Handler::BindEvent<core::ModuleEventOf<stage::Module_PVE>>(
                                              this, "tip", [&](core::ModuleEventOf<stage::Module_PVE>& e) {
                                                  tips.push_back(std::any_cast<int32_t>(e.param1));
                                              }));
    other->UpdateTransportColliderTip();
    EXPECT_EQ(tips, std::vector<int32_t>{0}) << "no area, no camera";
    LoadAhead(Unit(2));
    Send(Transport(7, 2));
    // The switch alone is not enough here: the arrow is worked out from the main camera's view, so
    // the test waits for that camera too.
    ASSERT_TRUE(Until([&] { return other->m_currentUnitSceneEvent == Unit(2) && other->mainCamera(); }));
    TenPixelsAUnit(other->mainCamera());
    auto root = engine::GameObject::Create("levelRoot");
    // Id, x and open state of three areas, each 2 wide: area 1 is open and off the left edge, area
    // 2 is closed and off the right edge, area 3 is open and within the view.
    for (auto [id, x, open] : {std::tuple{1, -2.0f, 1}, std::tuple{2, 30.0f, 0}, std::tuple{3, 5.0f, 1}}) {
        combat::TriggerBehaviour b;
        b.triggerId = id;
        b.state = open;
        b.range[0] = x;
        b.range[2] = b.range[3] = 2;
        other->m_transportColliders.push_back(combat::PVETriggerCollider::Create(b, root));
    }
    tips.clear();
    other->UpdateTransportColliderTip();
    // Area 1 alone counts: area 2 is closed, and area 3 adds nothing because it can be seen. A tip
    // of 1 therefore means left.
    EXPECT_EQ(tips, std::vector<int32_t>{1}) << "the closed area to the right shows no arrow";
    // Index 1 is the area with id 2, the closed one at x 30. Once it is open both sides have an
    // area off the screen, and the tip goes from 1 to 3.
    other->m_transportColliders[1]->SetState(1);
    tips.clear();
    other->UpdateTransportColliderTip();
    EXPECT_EQ(tips, std::vector<int32_t>{3});
}

TEST_F(TransportTest, AnUnlistedTargetFailsTheStageAndClearsTheCover) {
    Begin();
    // No unit in the list has event id 44, so there is nothing to switch to. The stage ends as
    // lost, and the cover is taken off in 0.1 so the screen does not stay dark.
    Send(Transport(9, 44));
    ASSERT_TRUE(Until([&] { return !covers.empty(); }));
    EXPECT_TRUE(Logged("cannot change to unit event ,level id = 9,we will force stage false"));
    EXPECT_EQ(covers.back(), std::make_tuple(std::string(), 0, 0.1f));
    EXPECT_TRUE(other->isPVEFinish());
    EXPECT_EQ(pve->lastSendState, stage::PVEOverState::GameOver);
}

// A script sending the player to the scene in force, with no delay (which reads as a second): refused with a line,
// so the script neither restarts nor piles up copies of its followers, and the fight goes on.
TEST_F(TransportTest, ATransportToTheSceneInForceIsRefused) {
    Begin();
    const auto units = other->m_unitSceneEvents.size();
    Send(Make<stage::STransportSceneBehaviour>(BType::TransportScene, {7, 0, 1, 0}));
    // Ninety frames are three seconds, well past the one second a delay of 0 stands for, so a
    // transport that was merely late would have shown by now.
    for (int32_t i = 0; i < 90; ++i) Frame();
    EXPECT_TRUE(Logged("Scene event [1]: a transport to the scene in force (level [7]) is refused."));
    EXPECT_FALSE(Logged("handle STransportSceneBehaviour:"));
    EXPECT_TRUE(covers.empty());
    EXPECT_TRUE(battle->parseInput);
    EXPECT_EQ(other->m_unitSceneEvents.size(), units);
    EXPECT_EQ(other->m_currentUnitSceneEvent, first);
    EXPECT_FALSE(other->isPVEFinish());
}

TEST_F(TransportTest, TheStandingPlayerWalksToTheLastOpenTransportArea) {
    Begin();
    auto player = arena->Fighter(1, 10, true);
    other->SetPlayer(player);
    auto root = engine::GameObject::Create("levelRoot");
    auto area = [&](int32_t id, float x) {
        combat::TriggerBehaviour b;
        b.triggerId = id;
        b.state = 1;
        b.range[0] = x;
        b.range[2] = b.range[3] = 2;
        other->m_transportColliders.push_back(combat::PVETriggerCollider::Create(b, root));
    };
    other->m_needAutoGotoTransport = true;
    other->AutoMoveToTransport();
    EXPECT_EQ(player->moveState(), 0) << "no area";
    area(1, 20);
    area(2, 4);
    // Set once for the two calls below: the refused call in team mode must not use the flag up,
    // because the walk after it relies on the same setting.
    other->m_needAutoGotoTransport = true;
    pve->isTeamMode = true;
    other->AutoMoveToTransport();
    EXPECT_EQ(player->moveState(), 0) << "team stages do not walk";
    pve->isTeamMode = false;
    other->AutoMoveToTransport();
    // Area 2 at x 4 was added last and is the one chosen, ahead of area 1 at x 20; -1 is the state
    // of moving left.
    EXPECT_EQ(player->moveState(), -1) << "the last open area, to the left";
}

// The level's end while a transport waits for its darkening (no frame yet) or its switch (five frames on) drops
// every delayed step: nothing switches afterwards, and the only cover change is the level's own fade-out.
TEST_F(TransportTest, TheLevelsEndDropsAPendingTransport) {
    Begin();
    LoadAhead(Unit(2));
    Send(Transport(7, 2));
    other->Destroy();
    // Two hundred frames are more than six seconds, enough for the delay, the darkening and the
    // switch to happen if any of them were still scheduled.
    for (int32_t i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(Logged("cannot change to unit event"));
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers.back(), std::make_tuple(std::string(), 0, 0.1f));
}

TEST_F(TransportTest, TheLevelsEndDropsATransportWaitingForItsSwitch) {
    Begin();
    LoadAhead(Unit(2));
    Send(Transport(7, 2));
    // Five frames, about 0.17 seconds, are past the transport's delay but short of the switch: one
    // cover call has come and the old unit is still in force.
    for (int32_t i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(covers.size(), 1u) << "the darkening began";
    other->Destroy();
    for (int32_t i = 0; i < 200; ++i) Frame();
    EXPECT_FALSE(Logged("cannot change to unit event"));
    // The first entry is the transport's darkening, the second the level's own fade-out. A third
    // would mean that a step outlived the level.
    ASSERT_EQ(covers.size(), 2u);
    EXPECT_EQ(covers.back(), std::make_tuple(std::string(), 0, 0.1f));
}

}  // namespace
