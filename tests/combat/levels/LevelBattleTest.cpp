#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../CombatFixture.h"
#include "PetPlaces.h"
#include "combat/action/CombatConfig.h"
#include "combat/ai/Module_AI.h"
#include "combat/levels/Level_Battle.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/Game.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Camera.h"
#include "features/global/Module_Global.h"
#include "core/ObjectManager.h"
#include "level/battle/BattleServices.h"
#include "net/messages/Records.h"
#include "settings/LevelMusic.h"

namespace {

using combat::BattleStates;
using combat::Level_Battle;

// Records the state course and the timer ends of a battle level.
class ProbeBattle : public Level_Battle {
public:
    std::vector<std::string> calls;
    int32_t limit = 60000;
    bool holdEnd = false;
    int32_t timeLimit() const override { return limit; }
    void OnEnterState(int32_t oldMask, BattleStates s) override {
        Level_Battle::OnEnterState(oldMask, s);
        calls.push_back("enter " + std::to_string(static_cast<int32_t>(s)));
    }
    void OnQuitState(int32_t, BattleStates s) override {
        calls.push_back("quit " + std::to_string(static_cast<int32_t>(s)));
    }
    void OnBattleTimerEnd() override { calls.push_back("timer end"); }
    bool WaitEndState() override { return !holdEnd; }
};

class LevelBattleTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        level = core::LogicObject::_Create<ProbeBattle>("level_probe");
        level->AddEventListener("OnLevelBattleTimer",
                                core::Handler::BindEvent<core::Event_>(this, "timer", [this](core::Event_& e) {
                                    seconds.push_back(std::any_cast<int32_t>(e.param1));
                                }));
    }
    void TearDown() override {
        level.reset();
        CombatTest::TearDown();
    }
    void Start() {
        level->OnLoadStart();
        level->EnterState(BattleStates::Waiting);
    }
    // The fight's combat camera: current from its first frame, its shot system on.
    std::shared_ptr<view::Camera_Combat> CombatCamera() {
        auto go = engine::GameObject::Create("combat_camera");
        go->AddComponent<engine::Camera>();
        auto camera = go->AddComponent<view::Camera_Combat>();
        eng->Tick(0.0f);
        return camera;
    }
    int32_t Count(const std::string& call) const {
        return static_cast<int32_t>(std::count(level->calls.begin(), level->calls.end(), call));
    }

    // Classes 11 and 12: a man with weapon 1 or 2.
    static testsupport::ConfigRows VictoryClasses() {
        auto rows = ClassTable(11);
        rows.items.clear();
        for (const int32_t id : {11, 12}) {
            const std::string row = ClassTable(id).items;  // ending in "/>"
            rows.items +=
                row.substr(0, row.size() - 2) + "weaponID=\"" + std::to_string(id - 10) + "\" gender=\"1\" />";
        }
        return rows;
    }

    std::shared_ptr<ProbeBattle> level;
    std::vector<int32_t> seconds;
};

TEST_F(LevelBattleTest, StateMaskTestsOnlyRealStates) {
    const int32_t all = 0x1FF;
    EXPECT_FALSE(Level_Battle::IsState(all, BattleStates::None));
    EXPECT_FALSE(Level_Battle::IsState(all, BattleStates::Count));
    EXPECT_TRUE(Level_Battle::IsState(1 << 3, BattleStates::Fighting));
    EXPECT_FALSE(Level_Battle::IsState(1 << 3, BattleStates::Prepare));
}

TEST_F(LevelBattleTest, EnteringASetStateRepeatsNothing) {
    Start();
    level->OnUpdate(100);
    // The mask is exactly Waiting's bit: nothing at all happens.
    level->EnterState(BattleStates::Waiting);
    EXPECT_EQ(level->GetStateTimer(BattleStates::Waiting), 100);
    EXPECT_EQ(Count("enter 1"), 1);
    EXPECT_EQ(Count("quit 1"), 0);

    // With an overlay set, entering the main state again quits and sets it, without entry or timer reset.
    level->EnterState(BattleStates::SlowMotion);
    level->EnterState(BattleStates::Waiting);
    EXPECT_EQ(Count("quit 1"), 1);
    EXPECT_EQ(Count("enter 1"), 1);
    EXPECT_EQ(level->GetStateTimer(BattleStates::Waiting), 100);
    EXPECT_TRUE(level->IsState(BattleStates::Waiting));

    // A main state replaces the one before; the overlay stays.
    level->EnterState(BattleStates::Fighting);
    EXPECT_FALSE(level->IsState(BattleStates::Waiting));
    EXPECT_TRUE(level->IsState(BattleStates::SlowMotion));
    EXPECT_EQ(level->mainState(), BattleStates::Fighting);
}

TEST_F(LevelBattleTest, CountdownAnnouncesWholeSecondsAndEndsOnce) {
    Start();
    level->EnterState(BattleStates::Fighting);
    level->OnUpdate(33);
    EXPECT_EQ(seconds, std::vector<int32_t>{59});
    level->OnUpdate(967);  // 1000 ms fought: 59 s left still
    EXPECT_EQ(seconds.size(), 1u);
    level->OnUpdate(1);
    EXPECT_EQ(seconds.back(), 58);
    level->OnUpdate(57999);  // 1000 ms left: still 1
    EXPECT_EQ(seconds.back(), 1);
    EXPECT_EQ(Count("timer end"), 0);
    level->OnUpdate(1);  // fewer than 1000 left
    EXPECT_EQ(seconds.back(), 0);
    EXPECT_EQ(Count("timer end"), 1);
    level->OnUpdate(5000);
    EXPECT_EQ(seconds.back(), 0);
    EXPECT_EQ(Count("timer end"), 1);
    EXPECT_EQ(std::count(seconds.begin(), seconds.end(), 0), 1);
}

TEST_F(LevelBattleTest, PausedTimerHoldsTheBattleTimeButHandlersRun) {
    Start();
    level->EnterState(BattleStates::Fighting);
    int32_t runs = 0;
    level->AddStateUpdateCallback(BattleStates::Fighting, {&runs, [&runs](int32_t) { ++runs; }});
    level->AddStateUpdateCallback(BattleStates::Fighting,
                                  {&runs, [&runs](int32_t) { ++runs; }});  // replaces, not twice
    level->OnUpdate(500);
    level->EnterState(BattleStates::Paused);
    level->OnUpdate(5000);
    EXPECT_EQ(level->battleTime(), 500);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(seconds, std::vector<int32_t>{59});

    // While the game is paused nothing advances and nothing runs.
    core::Game::paused(true);
    level->OnUpdate(1000);
    core::Game::paused(false);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(level->GetStateTimer(BattleStates::Paused), 5000);
}

TEST_F(LevelBattleTest, WithoutALimitTheCountdownIsSilentUntilTheLimitGoes) {
    level->limit = 0;
    Start();
    EXPECT_EQ(level->battleTimeSec(), -1);
    level->EnterState(BattleStates::Fighting);
    level->OnUpdate(100000);
    EXPECT_TRUE(seconds.empty());
    EXPECT_EQ(Count("timer end"), 0);

    level->limit = 10000;
    Start();
    level->EnterState(BattleStates::Fighting);
    level->OnUpdate(10);
    level->limit = -1;
    level->OnUpdate(10);
    level->OnUpdate(10);
    EXPECT_EQ(seconds, (std::vector<int32_t>{9, -1}));
}

TEST_F(LevelBattleTest, PrepareGoesToFightingInTheSameUpdate) {
    std::vector<std::string> events;
    for (const char* name : {"OnLevelPrepare", "OnLevelStartFight"})
        level->AddEventListener(name,
                                core::Handler::BindEvent<core::Event_>(this, name, [&events, name](core::Event_&) {
                                    events.push_back(name);
                                }));
    Start();
    level->OnLoadingWindowClose();
    level->OnUpdate(40);
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_EQ(level->GetStateTimer(BattleStates::Fighting), 40);
    EXPECT_EQ(events, (std::vector<std::string>{"OnLevelPrepare", "OnLevelStartFight"}));
}

TEST_F(LevelBattleTest, EndStatesOpenTheEndWindow) {
    // No fades: the victory time is -500, so Ended follows the first Winning update.
    auto config = action::CombatConfig::BuiltIn();
    config->screenFadeIn = config->screenFadeOut = engine::Vector2{0.5f, 0.0f};
    action::CombatConfig::defaultConfig() = config;
    Start();
    level->EnterState(BattleStates::Winning);
    EXPECT_EQ(level->victoryTime(), -500);
    level->OnUpdate(10);
    EXPECT_TRUE(level->IsState(BattleStates::Ended));
    // The level asks the window framework for its end window by name (nothing to open here: the framework says so).
    for (int i = 0; i < 3; ++i) eng->Tick(0.03f);
    EXPECT_TRUE(Logged("open window [window_settlement]"));

    // A level that holds the end keeps Losing until it lets go.
    level->holdEnd = true;
    Start();
    level->EnterState(BattleStates::Losing);
    level->OnUpdate(1000);
    EXPECT_TRUE(level->IsState(BattleStates::Losing));
    level->holdEnd = false;
    level->OnUpdate(10);
    EXPECT_TRUE(level->IsState(BattleStates::Ended));
}

// A victory fade that completes after its level went runs nothing of the victory sequence, even when the level
// object is in use again.
TEST_F(LevelBattleTest, AVictoryFadeOutlivingItsLevelDoesNothing) {
    auto config = action::CombatConfig::BuiltIn();
    config->screenFadeIn = {1.0f, 0.5f};
    action::CombatConfig::defaultConfig() = config;
    const auto camera = CombatCamera();
    ASSERT_EQ(view::Camera_Combat::current(), camera);
    const auto fadeEnd = [this] {
        for (int i = 0; i < 40 && global::Module_Global::isFadeIn(); ++i) eng->Tick(0.05f);
        return !global::Module_Global::isFadeIn();
    };
    // The fade's end switches the shot system off while the level lives...
    Start();
    level->EnterState(BattleStates::Winning);
    ASSERT_TRUE(global::Module_Global::isFadeIn());
    EXPECT_TRUE(view::Camera_Combat::enableShotSystem());
    ASSERT_TRUE(fadeEnd());
    EXPECT_FALSE(view::Camera_Combat::enableShotSystem());

    // ...and does nothing once it went, even when the level object is in use again.
    view::Camera_Combat::enableShotSystem(true);
    auto gone = core::LogicObject::_Create<ProbeBattle>("level_probe");
    gone->OnLoadStart();
    gone->EnterState(BattleStates::Waiting);
    gone->EnterState(BattleStates::Winning);
    ASSERT_TRUE(global::Module_Global::isFadeIn());
    gone->Destroy();
    auto again = core::LogicObject::_Create<ProbeBattle>("level_probe");
    again->OnLoadStart();
    ASSERT_TRUE(fadeEnd());
    EXPECT_TRUE(view::Camera_Combat::enableShotSystem());
    again->Destroy();
}

TEST_F(LevelBattleTest, SlowMotionRunsOnUnscaledTime) {
    auto config = action::CombatConfig::BuiltIn();
    config->slowMotionDuration = 1000;
    action::CombatConfig::defaultConfig() = config;
    Start();
    level->EnterState(BattleStates::Fighting);
    level->EnterState(BattleStates::SlowMotion);
    core::ObjectManager::deltaTime = 40;
    level->OnUpdate(20);  // the scaled length at a time scale of 0.5
    EXPECT_EQ(level->GetStateTimer(BattleStates::SlowMotion), 40);
    EXPECT_EQ(level->GetStateTimer(BattleStates::Fighting), 20);
    for (int i = 0; i < 30; ++i) level->OnUpdate(20);
    EXPECT_FALSE(level->IsState(BattleStates::SlowMotion));
    EXPECT_EQ(core::ObjectManager::timeScale(), 1.0);
    EXPECT_DOUBLE_EQ(Level_Battle::EvaluateSlowMotionCurve(1001), 1.0);
}

TEST_F(LevelBattleTest, LoadCompleteCreatesThePlayerAndOpensTheCombatWindows) {
    testsupport::LoadConfigRows({ClassTable(2)});
    BecomeRole(2);
    level->OnLoadStart();
    level->OnLoadComplete();
    ASSERT_TRUE(level->player());
    EXPECT_TRUE(level->player()->isPlayer());
    EXPECT_TRUE(level->IsState(BattleStates::Waiting));
    EXPECT_TRUE(level->enableUpdate);
    auto listener = level->player()->gameObject()->Find("audioListener");
    ASSERT_TRUE(listener);
    EXPECT_TRUE(listener->GetComponent<settings::AudioListenerHelper>());
    // The level asks the window framework for its HUD and its mask by name (nothing to open here: it says so).
    for (int i = 0; i < 3; ++i) eng->Tick(0.03f);
    EXPECT_TRUE(Logged("open window [window_combat]"));
    EXPECT_TRUE(Logged("open window [window_ultimatemask]"));

    // The preload list carries the battle windows, musics and the damage number template.
    const auto assets = level->BuildPreloadAssets();
    for (const char* name : {"window_combat", "window_settlement", "audio_bgm_battle_victory", "damage_number"})
        EXPECT_NE(std::find(assets.begin(), assets.end(), name), assets.end()) << name;
}

TEST_F(LevelBattleTest, TeamMembersAreMadeFromTheirRecords) {
    testsupport::LoadConfigRows({ClassTable(2)});
    BecomeRole(2, 7);
    EXPECT_FALSE(level->CreateTeamPlayer(nullptr, {}, 0));
    for (uint64_t role : {9, 7}) {
        auto info = net::PacketObject::Create<net::PTeamMemberInfo>();
        info->roleId = role;
        info->roleProto = 2;
        info->roleName = "member";
        info->avatar = "a_" + std::to_string(role);
        const int32_t index = role == 7 ? 1 : 0;
        auto c = level->CreateTeamPlayer(info, engine::Vector3{1, 0, 0}, index);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->name, std::to_string(index) + ":" + std::to_string(role));
        EXPECT_EQ(c->teamIndex, index);
        EXPECT_EQ(c->avatar, info->avatar);
        EXPECT_FALSE(c->enableUpdate);
        EXPECT_EQ(c->isPlayer(), role == 7);
        info->Destroy();
    }
    ASSERT_TRUE(level->player());
    EXPECT_EQ(level->player()->roleId, 7u);
}

// The fighting pet stands at the player's start plus its display place, scaled by the place's size and turned
// as it says; without a display entry there is no pet.
TEST_F(LevelBattleTest, TheFightingPetStandsAtItsDisplayPlace) {
    BecomeRole(2);
    for (bool placed : {true, false}) {
        testsupport::LoadPetPlace(50, {ClassTable(2)}, placed);
        testsupport::OwnFightingPet(50);
        log.clear();
        level->OnLoadStart();
        level->OnCreateCreatures();
        ASSERT_TRUE(level->player());
        const auto pet = level->player()->Pet.get();
        if (!placed) {
            EXPECT_FALSE(pet);
            EXPECT_TRUE(Logged("config_showCreatureInfo"));
            EXPECT_TRUE(Logged("50"));
            continue;
        }
        ASSERT_TRUE(pet);
        EXPECT_EQ(pet->name, "pet");
        EXPECT_EQ(pet->ParentCreature(), level->player());
        EXPECT_FALSE(pet->isPlayer());
        const auto& t = pet->gameObject()->transform();
        EXPECT_FLOAT_EQ(t->position().x, 1.0f);
        EXPECT_FLOAT_EQ(t->localScale().x, 2.0f);
        EXPECT_NEAR(t->localEulerAngles().y, 45.0f, 1e-3);
    }
}

// A member's pet item gives a pet beside the member, facing as it does and held still; a member without one
// has none.
TEST_F(LevelBattleTest, TeamMembersBringThePetOfTheirPetItem) {
    testsupport::LoadPetPlace(50, {ClassTable(2)});
    auto info = net::PacketObject::Create<net::PTeamMemberInfo>();
    info->roleId = 9;
    info->roleProto = 2;
    info->pet = testsupport::PetItem(50);
    auto c = level->CreateTeamPlayer(info, engine::Vector3{4, 0, 0}, 0);
    ASSERT_TRUE(c);
    const auto pet = c->Pet.get();
    ASSERT_TRUE(pet);
    EXPECT_FALSE(pet->enableUpdate);
    EXPECT_FLOAT_EQ(pet->gameObject()->transform()->position().x, 5.0f);
    EXPECT_NEAR(pet->gameObject()->transform()->eulerAngles().y, c->gameObject()->transform()->eulerAngles().y, 1e-3);

    info->pet->itemTypeId = 0;
    auto bare = level->CreateTeamPlayer(info, engine::Vector3{4, 0, 0}, 1);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->Pet.get());
    info->Destroy();
}

// The victory shot: the weapon's clip copied under the player, the combat camera on its camera node, the
// victory time from the clip's length, the others hidden; the clip plays to its end on the frame time. A shot
// without its camera node plays nothing and keeps the entry's victory time.
TEST_F(LevelBattleTest, TheVictoryShotCarriesTheCameraForTheClipsLength) {
    testsupport::LoadConfigRows(
        {{"config_weaponinfos", "WeaponInfo",
          "<item ID=\"1\" name=\"a\" victoryCameraAnimation=\"cam_nv_win\"><weapons><weapon weaponItemId=\"0\" /></weapons></item>"
          "<item ID=\"2\" name=\"b\" victoryCameraAnimation=\"cam_nv_bad\"><weapons><weapon weaponItemId=\"0\" /></weapons></item>"},
         {"config_statemachineinfos", "StateMachineInfo", "<item ID=\"1\" /><item ID=\"2\" />"},
         VictoryClasses()});
    auto config = action::CombatConfig::BuiltIn();
    config->endWindowDelay = 0.5f;
    action::CombatConfig::defaultConfig() = config;
    BecomeRole(12);  // weapon 2
    const auto camera = CombatCamera()->gameObject();
    const auto shot = [this](const std::string& name, const std::string& body) {
        std::string error;
        auto node = engine::ParseTemplate("<node name=\"" + name + "\">" + body + "</node>", &error);
        ASSERT_TRUE(node) << error;
        level->AppednPreloadObject(name, std::make_shared<engine::TemplateAsset>(name, node));
    };
    level->OnLoadStart();
    shot("cam_nan_bad", "<node name=\"rig\"/>");  // no clip, no camera node
    shot("cam_nan_win",
         "<component type=\"Animation\"><f n=\"clip\">win</f><f n=\"length\">2.5</f></component>"
         "<node name=\"rig\"><node name=\"eye\"/></node>");
    level->OnCreateCreatures();
    ASSERT_TRUE(level->player());
    auto other = Make();
    level->EnterState(BattleStates::Winning);
    const int32_t entry = level->victoryTime();
    EXPECT_FALSE(level->PlayVictoryAnimation());
    EXPECT_EQ(level->victoryTime(), entry);
    EXPECT_TRUE(other->gameObject()->activeSelf());

    // Through the victory sequence: the fade-in of no length completes at once and the shot follows.
    BecomeRole(11);  // weapon 1
    level->OnCreateCreatures();
    level->EnterState(BattleStates::Fighting);
    level->EnterState(BattleStates::Winning);
    EXPECT_EQ(level->victoryTime(), 3000);
    ASSERT_TRUE(camera->transform()->parent());
    EXPECT_EQ(camera->transform()->parent()->name(), "eye");
    EXPECT_NEAR(camera->transform()->localEulerAngles().y, 180.0f, 1e-3);
    EXPECT_FALSE(other->gameObject()->activeSelf());
    EXPECT_FALSE(other->enableUpdate);
    EXPECT_TRUE(level->player()->gameObject()->activeSelf());

    const auto clip =
        camera->transform()->parent()->parent()->parent()->gameObject()->GetComponent<engine::Animation>();
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->isPlaying());
    for (int i = 0; i < 24; ++i) eng->Tick(0.1f);
    EXPECT_EQ(clip->endCount(), 0);
    for (int i = 0; i < 2; ++i) eng->Tick(0.1f);
    EXPECT_EQ(clip->endCount(), 1);
    EXPECT_FALSE(clip->isPlaying());
}

}  // namespace
