/*
 * Places monsters through the same script behaviours a stage uses and checks what the level then
 * does with them: taking them from the pool, killing, buffing, reviving, removing bodies, pointing
 * arrows and playing boss entrances. A test sends a behaviour to the event module, the level
 * handles it, and the result is read back from the level's groups, the modules' flags and the log.
 * Time moves only when a test moves it, on three separate clocks: the level's update in
 * milliseconds, the logic delays in milliseconds and the engine delays in seconds. Config records
 * are changed in place, so a change must come before the placement that is to see it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "PveLevelFixture.h"
#include "combat/action/CombatConfig.h"
#include "combat/buff/Buff.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/DelayEvents.h"
#include "engine/scene/Camera.h"
#include "net/PacketObject.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "stage/SceneConditions.h"

using namespace pvetest;
using combat::MonsterCreature;

namespace {

class PveMonstersTest : public PveLevelTest {
protected:
    // The base set-up has to run before the sample data is loaded. A failed assertion in Start
    // returns from Start alone, but gtest then skips the test body, so no test runs on a
    // half-built level.
    void SetUp() override {
        PveLevelTest::SetUp();
        Start(kStageTables);
    }
    // Counts on the pointers the test kept rather than on the level's groups, so a monster is
    // still counted if the level has moved it elsewhere since its death.
    int32_t Dead(const std::vector<std::shared_ptr<MonsterCreature>>& list) const {
        return static_cast<int32_t>(
            std::count_if(list.begin(), list.end(), [](const auto& m) { return m->health() <= 0; }));
    }
    // The row wants monster id, group, amount, which is not the order of this helper's arguments.
    // The default id -1 names no particular monster, so the group alone selects the victims.
    void Kill(int32_t group, int32_t amount, int32_t monsterId = -1) {
        Send(Make<stage::SKillMonsterBehaviour>(BType::KillMonster, {monsterId, group, amount}));
    }
    // The monsters stand one unit apart at x 0, 1, 2 and so on. Place gives null for an id without
    // a record, and Dead reads through the pointers, so the id must be one of the sample table.
    std::vector<std::shared_ptr<MonsterCreature>> PlaceMany(int32_t n, int32_t group, int32_t id = 101) {
        std::vector<std::shared_ptr<MonsterCreature>> out;
        for (int32_t i = 0; i < n; ++i) out.push_back(Place(id, group, false, static_cast<float>(i)));
        return out;
    }
    // The combat camera under a holder, placed off its origin; the white lead 0.5 s, fade in 1 s, fade out 0.5 s.
    void CameraRig() {
        // With these values a 2 s clip runs as follows: white begins at 2.0 - 0.5 = 1.5 s, the
        // camera is back at 1.5 + 1.0 = 2.5 s, and the fight resumes at 2.5 + 0.5 = 3.0 s. The
        // entrance tests below count on these times.
        auto config = action::CombatConfig::BuiltIn();
        config->pveBossAnimWhiteAhead = 0.5;
        config->pveBossAnimWhiteFadeIn = 1.0;
        config->pveBossAnimWhiteFadeOut = 0.5;
        action::CombatConfig::defaultConfig() = config;
        holder = engine::GameObject::Create("camera_holder");
        cameraObject = engine::GameObject::Create("combat_camera");
        cameraObject->transform()->SetParent(holder->transform(), false);
        // A local position other than zero lets a test tell a camera restored to its old place
        // from one merely hung back under the holder.
        cameraObject->transform()->SetLocalPosition({1, 2, -9});
        cameraObject->AddComponent<engine::Camera>();
        camera = cameraObject->AddComponent<view::Camera_Combat>();
        // An entrance takes the camera registered here, so a test can withdraw it by registering
        // null while the object itself stays under the holder.
        view::Camera_Combat::current(camera);
        core::EventManager::AddModuleListener(stage::Module_PVE::EventBossCameraAnimWhiteFadeIn,
                                              core::Handler::BindEvent<core::ModuleEventOf<stage::Module_PVE>>(
                                                  this, "white", [this](auto&) { ++whites; }));
    }
    // A preloaded entrance of a clip of `seconds` whose camera mount is rig/eye; without a clip when 0.
    static void Entrance(const std::string& name, float seconds) {
        // The clip's name and length are written into the template itself. With 0 seconds the
        // component is left out altogether, which gives an entrance that exists but has nothing to
        // play.
        const std::string clip = seconds > 0 ? "<component type=\"Animation\"><f n=\"clip\">" + name +
                                                   "</f><f n=\"length\">" + std::to_string(seconds) + "</f></component>"
                                             : "";
        std::string error;
        auto node = engine::ParseTemplate("<node name=\"" + name + "\">" + clip +
                                              "<node name=\"rig\"><node name=\"eye\"/></node></node>",
                                          &error);
        ASSERT_TRUE(node) << error;
        // The name is the link: a monster record whose cameraAnimation holds the same text finds
        // this template among the preloaded objects.
        level::Level::AppednPreloadObjectStatic(name, std::make_shared<engine::TemplateAsset>(name, node));
    }
    // Unlike the fixture's Place, this also sets the fifth integer of the row, and it does not
    // compare counts before and after. If no monster were made it would return the group's
    // previous last one, so a test with other monsters in group 1 must check that it got a new
    // one.
    std::shared_ptr<MonsterCreature> PlaceBoss(int32_t id, float x = 5) {
        Send(Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {id, 1, 1, 1, 1, 0, 0, 0}, {x, 0, 0, 0}));
        for (const auto& [g, list] : level->groupMonsters())
            if (g == 1 && !list.empty()) return list.back();
        return nullptr;
    }
    // Gives the parent's name only: "eye" while an entrance carries the camera, "camera_holder"
    // otherwise. Two entrances have mounts of the same name, so telling them apart takes the
    // parent itself.
    std::string CameraParent() const {
        const auto parent = cameraObject->transform()->parent();
        return parent ? parent->name() : "";
    }
    // Moves the logic delays alone, in milliseconds. It neither updates the level, as Update does,
    // nor moves the engine delays, which EngineUpdate counts in seconds.
    static void Logic(int32_t ms) { core::DelayEvents::Update(ms); }
    std::shared_ptr<engine::GameObject> holder, cameraObject;
    std::shared_ptr<view::Camera_Combat> camera;
    int32_t whites = 0;

    // The death conditions the engine received, by monster id.
    int32_t DeathReports(int32_t id) const {
        int32_t n = 0;
        for (const auto& line : log)
            if (line.find("MonsterDeath") != std::string::npos && line.find(std::to_string(id)) != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(PveMonstersTest, APlacedMonsterComesFromThePoolOrIsMadeOnAMiss) {
    // The stage's bar as the level preloaded it.
    auto bar = std::make_shared<engine::TemplateNode>();
    bar->name = "healthbar";
    level::Level::AppednPreloadObjectStatic("healthbar", std::make_shared<engine::TemplateAsset>("healthbar", bar));
    // Written to the shared record before any creation, since the bar's size is read from there.
    boot::ConfigManager::Get<stage::MonsterInfo>(101)->bloodBarSize = engine::Vector2(180, 16);
    auto pooled =
        MonsterCreature::CreateMonster(101, 4, 1, engine::Vector3{}, engine::Vector3{0, 90, 0}, std::nullopt, "", "");
    ASSERT_TRUE(pooled);
    // A pooled monster waits disabled; the checks below then show that the placement switches it
    // on and moves it from x 0 to 2.5.
    pooled->SetCreatureEnable(false);
    level->m_creaturePool = {pooled};
    auto placed = Place(101, 4, false, 2.5f);
    EXPECT_EQ(placed, pooled);
    EXPECT_TRUE(level->creaturePool().empty());
    EXPECT_DOUBLE_EQ(placed->x(), 2.5);
    EXPECT_TRUE(placed->gameObject()->activeSelf());
    EXPECT_FALSE(Logged("已经不存在对象池中"));

    // The pool has none left: a warning, and one is made on the spot.
    auto made = Place(101, 4, true, -1.0f);
    ASSERT_TRUE(made);
    EXPECT_NE(made, pooled);
    EXPECT_TRUE(made->isBoss);
    ASSERT_TRUE(made->healthBarParent()) << "one made on the spot carries the stage's health bar";
    EXPECT_EQ(made->healthBarParent()->parent(), made->gameObject());
    EXPECT_TRUE(Logged("monsterId = 101,group = 4"));
    // A monster id without a record is ignored.
    EXPECT_EQ(Place(999, 4), nullptr);
    // Both monsters 101 share the one entry of group 4, and the unknown id 999 has left behind
    // neither a monster nor an empty group.
    EXPECT_EQ(level->groupMonsters().size(), 1u);
    EXPECT_EQ(level->groupMonsters()[0].second.size(), 2u);
}

TEST_F(PveMonstersTest, KillAmountsPickThatManyOrAll) {
    struct Case {
        int32_t amount, dead;
    };
    // Of five monsters, amount 2 kills two, 7 is cut to the five there are, and -1 means the whole
    // group.
    for (const Case c : {Case{2, 2}, Case{7, 5}, Case{-1, 5}}) {
        // The groups become 12, 17 and 9, so the three survivors of the first case cannot be
        // picked by a later one.
        const int32_t group = 10 + c.amount;
        auto monsters = PlaceMany(5, group);
        Kill(group, c.amount);
        EXPECT_EQ(Dead(monsters), c.dead) << "amount " << c.amount;
    }
}

TEST_F(PveMonstersTest, OneDeathReportPerMonsterAndTheBodyGoesAfterASecond) {
    auto monster = Place(101, 1);
    auto friendNpc = Place(102, -2);
    ASSERT_TRUE(monster && friendNpc);
    monster->Kill();
    // The end of the death animation is what reports the death. The second dispatch finds
    // isSendDeathCondition already set, so the amount stays 1 and the body is listed once.
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    EXPECT_TRUE(monster->isSendDeathCondition);
    const auto& deaths = events->deathMonsters();
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].second.at(0).amount, 1);
    // Only a friendly figure stands: the way to the transport is free.
    EXPECT_TRUE(level->needAutoGotoTransport());
    ASSERT_EQ(level->deadMonsters().size(), 1u);
    // 600 ms are too few to remove the body; the next 400 bring the sum to 1000, which is enough.
    Update(600);
    EXPECT_TRUE(monster->gameObject()->activeSelf());
    Update(400);
    EXPECT_TRUE(level->deadMonsters().empty());
    EXPECT_FALSE(monster->gameObject()->activeSelf());
}

TEST_F(PveMonstersTest, BuffsGoToThePlayerAllHostilesOrOneMonsterId) {
    auto player = MakePlayer();
    auto a = Place(101, 1);
    auto b = Place(102, 1);
    // The same record as the first monster but in group -2, so it is the group and not the id that
    // makes it a friend.
    auto npc = Place(101, -2);
    const auto has = [](const std::shared_ptr<combat::Creature>& c) { return c->HasBuff(60); };
    // The first integer chooses who gets the buff: -2 the player, -1 the hostile monsters, another
    // value the monsters of that id. The sends go from narrow to wide because buff 60 lasts 100000
    // ms: after the -1 send, monster a could no longer show that it was passed over.
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-2, 60, 0}));
    EXPECT_TRUE(has(player));
    EXPECT_FALSE(has(a));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {102, 60, 0}));
    EXPECT_TRUE(has(b));
    EXPECT_FALSE(has(a));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-1, 60, 0}));
    EXPECT_TRUE(has(a));
    EXPECT_FALSE(has(npc));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-1, 4242, 0}));
    EXPECT_TRUE(Logged("buffId = 4242 cannot be finded"));
}

// A buff given to every monster may set off the script, which places more monsters while the buffs are handed out:
// those already placed get it once, the new ones do not.
TEST_F(PveMonstersTest, MonstersPlacedWhileBuffsAreHandedOutAreLeftOut) {
    auto first = Place(101, 1);
    auto second = Place(101, 1);
    // The listener sits on the first monster of the group, so the placements happen while the
    // second is still waiting for its buff. Eight additions to a list of two make it grow in the
    // middle of the hand-out, which a walk over the live list would not survive.
    first->AddEventListener("OnBuffCreate", core::Handler::BindEvent<core::Event_>(this, "more", [this](core::Event_&) {
                                for (int i = 0; i < 8; ++i) Place(102, 1);
                            }));
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {-1, 60, 0}));
    ASSERT_EQ(Count(), 10u);
    const auto& group = level->groupMonsters().front().second;
    EXPECT_TRUE(first->HasBuff(60));
    EXPECT_TRUE(second->HasBuff(60));
    EXPECT_FALSE(group.back()->HasBuff(60));
    // Giving the buff by id has to hold to the same rule. It reaches the first monster again, its
    // listener places eight more, and the count goes from 10 to 18.
    Send(Make<stage::SAddBufferBehaviour>(BType::AddBuffer, {101, 60, 0}));
    EXPECT_EQ(Count(), 18u);
}

TEST_F(PveMonstersTest, StageWideInvincibilityCountsOnceEachWay) {
    auto monster = Place(101, 1);
    // Invincibility is a count that other causes may raise too, so the test compares with the
    // starting value instead of expecting 0 or 1. The level adds its share once however often it
    // is switched on, and takes it back once.
    const int32_t base = monster->invincibleCount();
    level->SetAllMonsterInvincible(true);
    level->SetAllMonsterInvincible(true);
    EXPECT_EQ(monster->invincibleCount(), base + 1);
    level->SetAllMonsterInvincible(false);
    level->SetAllMonsterInvincible(false);
    EXPECT_EQ(monster->invincibleCount(), base);
}

TEST_F(PveMonstersTest, HealthPercentRoundsHalvesToEven) {
    // 37.5 becomes 38 under either rounding of halves; it is 36.5 becoming 36 in the next line
    // that tells halves-to-even from halves-up.
    EXPECT_EQ(Level_PVE::HealthPercent(0.375), 38);
    EXPECT_EQ(Level_PVE::HealthPercent(0.365), 36);
    EXPECT_EQ(Level_PVE::HealthPercent(0.5), 50);
    EXPECT_EQ(Level_PVE::HealthPercent(0.004), 0);
    // No maximum health in the record: no rate, read as 0.
    EXPECT_EQ(Level_PVE::HealthPercent(std::nan("")), 0);
    EXPECT_EQ(Level_PVE::HealthPercent(std::numeric_limits<double>::infinity()), 0);
}

TEST_F(PveMonstersTest, OffScreenArrowsByKind) {
    // The camera shows x from 0 to 10, so -2 lies off the left edge, 12 and 20 off the right, and
    // 5 in view.
    TenPixelsAUnit();
    std::vector<int32_t> tips;
    core::EventManager::AddModuleListener(
        stage::Module_PVE::EventMonsterTip,
        core::Handler::BindEvent<core::ModuleEventOf<stage::Module_PVE>>(this, "tip", [&tips](auto& e) {
            // The cast needs the event to carry exactly an int32_t; another integer type in param1
            // would throw.
            tips.push_back(std::any_cast<int32_t>(e.param1));
        }));
    Place(101, 1, false, -2.0f);   // left
    Place(102, 1, true, 12.0f);    // a boss on the right
    Place(101, -2, false, 20.0f);  // a friend on the right
    Place(101, 1, false, 5.0f);    // on screen
    Update(10);
    using A = stage::EnumMonsterTipArrow;
    // The tip is a mask of one bit per kind and side. The monster at x 5 adds nothing to it, and
    // the last event sent must carry the same mask the level keeps.
    EXPECT_EQ(level->monsterTip(), static_cast<int32_t>(A::MonserLeft) | static_cast<int32_t>(A::BossRight) |
                                       static_cast<int32_t>(A::NpcRight));
    ASSERT_FALSE(tips.empty());
    EXPECT_EQ(tips.back(), level->monsterTip());
}

TEST_F(PveMonstersTest, ARevivedMonsterReportsItsDeathAgain) {
    auto monster = Place(101, 1);
    monster->Kill();
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    EXPECT_EQ(pve->KilledCount(101), 1);
    auto buff = combat::Buff::Create(61, monster, nullptr, 1000);
    ASSERT_TRUE(buff);  // its revive effect reports the trigger
    EXPECT_FALSE(monster->isSendDeathCondition);
    // The revive takes the kill back, so the count falls from 1 to 0 and the next end of a death
    // animation may be reported again.
    EXPECT_EQ(pve->KilledCount(101), 0);
    // No second Kill is needed: the revive gave no health, so the monster is still at zero when
    // the animation ends again.
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    EXPECT_TRUE(monster->isSendDeathCondition);
}

// A boss's entrance carries the combat camera on the rig under the boss for the clip's length less the white lead;
// the camera comes back while the screen is white, and the fight goes on once the white is gone.
TEST_F(PveMonstersTest, ABossEntranceCarriesTheCameraUntilTheWhiteFlash) {
    CameraRig();
    Entrance("cam_boss", 2.0f);
    boot::ConfigManager::Get<stage::MonsterInfo>(102)->cameraAnimation = "cam_boss";
    auto guard = Place(101, 1);
    // This one is sent off before the entrance starts. The entrance hides the other monsters and
    // shows them again later, and it must not bring back one that was already gone.
    auto gone = Place(101, 3);
    Send(Make<stage::SLeaveMonsterBehaviour>(BType::LeaveMonster, {-1, 3, 100}, {}, "run"));
    Update(100);
    ASSERT_FALSE(gone->gameObject()->activeSelf());
    // Input is switched on first, so that finding it off below is the entrance's doing.
    battle->parseInput = true;
    auto boss = PlaceBoss(102);
    ASSERT_TRUE(boss && boss != guard);
    EXPECT_EQ(CameraParent(), "eye");
    // Under the mount the camera is turned half round about the vertical axis.
    EXPECT_NEAR(cameraObject->transform()->localEulerAngles().y, 180.0f, 1e-3);
    EXPECT_FALSE(camera->enabled());
    EXPECT_FALSE(guard->gameObject()->activeSelf()) << "the others are hidden";
    EXPECT_TRUE(boss->gameObject()->activeSelf());
    EXPECT_FALSE(battle->parseInput);
    EXPECT_TRUE(ai->pauseAI);
    EXPECT_TRUE(events->pauseCountDown);
    EXPECT_TRUE(Logged("cannot find valid monster camera Animation with name cam_boss"))
        << "no clip row: the clip's own length";
    level->EnterState(combat::BattleStates::Fighting);
    EXPECT_FALSE(battle->parseInput) << "a state entered meanwhile keeps input off";

    // The steps stop just short of each moment and then cross it: 1499 and 1501 ms around the
    // white, 2498 and 2500 around the camera's return, 2990 and 3000 around the resumed fight.
    Logic(1499);
    EXPECT_EQ(whites, 0);
    Logic(2);
    EXPECT_EQ(whites, 1);
    Logic(997);
    EXPECT_EQ(CameraParent(), "eye");
    Logic(2);
    EXPECT_EQ(CameraParent(), "camera_holder");
    EXPECT_NEAR(cameraObject->transform()->localPosition().z, -9.0f, 1e-4);
    EXPECT_TRUE(camera->enabled());
    EXPECT_TRUE(guard->gameObject()->activeSelf());
    EXPECT_FALSE(gone->gameObject()->activeSelf()) << "a monster that walked off stays gone";
    EXPECT_FALSE(battle->parseInput);
    Logic(490);
    EXPECT_TRUE(ai->pauseAI);
    Logic(10);
    EXPECT_TRUE(battle->parseInput);
    EXPECT_FALSE(ai->pauseAI);
    EXPECT_FALSE(events->pauseCountDown);
}

// A result sent or a dialogue begun during an entrance keeps the fight frozen when the entrance ends.
TEST_F(PveMonstersTest, AnEntranceEndingAfterTheResultOrInADialogueWakesNothing) {
    // The dialogue goes first because its end gives input back, while nothing in this test takes
    // back a result once sent.
    for (const bool dialogue : {true, false}) {
        CameraRig();
        Entrance("cam_boss", 2.0f);
        boot::ConfigManager::Get<stage::MonsterInfo>(102)->cameraAnimation = "cam_boss";
        PlaceBoss(102);
        if (dialogue) level->OnStoryStart(stage::EnumStoryType::PauseBattleStory);
        else Send(Make<stage::SStageClearBehaviour>(BType::StageClear, {}));
        // One step of 4 s runs past the whole entrance, which is over after 3 s.
        Logic(4000);
        EXPECT_EQ(CameraParent(), "camera_holder") << dialogue;
        EXPECT_FALSE(battle->parseInput) << dialogue;
        EXPECT_TRUE(ai->pauseAI) << dialogue;
        EXPECT_TRUE(events->pauseCountDown) << dialogue;
        if (dialogue) {
            level->OnStoryEnd(stage::EnumStoryType::PauseBattleStory);
            EXPECT_TRUE(battle->parseInput);
        }
    }
}

// A second entrance ends the running one first, and the level's end returns the camera and drops every step.
TEST_F(PveMonstersTest, ANewEntranceOrTheLevelsEndEndsTheRunningOne) {
    CameraRig();
    Entrance("cam_a", 2.0f);
    Entrance("cam_b", 3.0f);
    boot::ConfigManager::Get<stage::MonsterInfo>(101)->cameraAnimation = "cam_a";
    boot::ConfigManager::Get<stage::MonsterInfo>(102)->cameraAnimation = "cam_b";
    auto first = PlaceBoss(101, 2);
    // Kept as an object, since the second mount is called "eye" as well and the name would not
    // show the change.
    const auto firstRig = cameraObject->transform()->parent();
    ASSERT_TRUE(firstRig);
    auto second = PlaceBoss(102, 6);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(CameraParent(), "eye");
    EXPECT_NE(cameraObject->transform()->parent(), firstRig);
    EXPECT_FALSE(first->gameObject()->activeSelf()) << "the first boss is hidden with the others";
    EXPECT_TRUE(camera && !camera->destroyed());
    // The first white would have come at 1.5 s and the second is due at 3.0 - 0.5 = 2.5 s, so at
    // 1.6 s a count of 0 proves the first one's steps were dropped.
    Logic(1600);
    EXPECT_EQ(whites, 0) << "the first entrance's white flash was dropped";

    // Destroyed in the middle of the entrance. TearDown destroys the level once more, so Destroy
    // has to stand a second call.
    level->Destroy();
    EXPECT_EQ(CameraParent(), "camera_holder");
    EXPECT_TRUE(camera->enabled());
    Logic(10000);
    EXPECT_EQ(whites, 0);
}

// An entrance that cannot play leaves the camera where it is and the fight running.
TEST_F(PveMonstersTest, AnEntranceThatCannotPlayLeavesTheCameraAlone) {
    struct Case {
        const char* animation;
        bool clip, camera;
        const char* error;
    };
    // The three ways to fail are a name that was not preloaded, a template without a clip, and a
    // complete entrance with no combat camera registered.
    for (const Case c : {Case{"cam_missing", false, true, "monster camera animation cam_missing cannot be finded"},
                         Case{"cam_still", false, true, ""}, Case{"cam_nocam", true, false, "combatCamera is null"}}) {
        CameraRig();
        if (!c.camera) view::Camera_Combat::current(nullptr);
        if (c.animation != std::string("cam_missing")) Entrance(c.animation, c.clip ? 2.0f : 0.0f);
        boot::ConfigManager::Get<stage::MonsterInfo>(102)->cameraAnimation = c.animation;
        // Both are set to running in every pass, so a frozen fight afterwards can only come from
        // the placement under test.
        battle->parseInput = true;
        ai->SetAllAIPauseState(false);
        auto boss = PlaceBoss(102);
        ASSERT_TRUE(boss) << c.animation;
        EXPECT_EQ(CameraParent(), "camera_holder") << c.animation;
        EXPECT_TRUE(battle->parseInput) << c.animation;
        EXPECT_FALSE(ai->pauseAI) << c.animation;
        if (*c.error) {
            EXPECT_TRUE(Logged(c.error)) << c.animation;
        }
    }
}

// A reward monster's death asks for the boss reward and holds the script; the answer drops the 15 s wait, and without
// one the script goes on after it.
TEST_F(PveMonstersTest, ABossRewardWaitEndsWithTheAnswerOrAfterFifteenSeconds) {
    int32_t asked = 0;
    stage::Module_PVE::send.Set([&asked](std::shared_ptr<net::PacketObject>) { ++asked; });  // the game server
    const auto reward = [this](float x) {
        // The last integer of the row marks the reward monster; the rest is an ordinary monster
        // 101 of group 1. Later ones join the same group, so the newest is at the back.
        Send(Make<stage::SCreateMonsterBehaviour>(BType::CreateMonster, {101, 1, 1, 0, 0, 0, 0, 1}, {x, 0, 0, 0}));
        return level->groupMonsters().front().second.back();
    };
    auto first = reward(2);
    ASSERT_TRUE(first->getReward);
    first->Kill();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(events->pauseEvent());
    pve->DispatchModuleEvent(stage::Module_PVE::EventRecvBossReward);
    // Sixteen seconds on the engine's clock would pass the 15 s limit if the wait were still
    // pending.
    core::DelayEvents::EngineUpdate(16.0f);
    EXPECT_FALSE(Logged("超时")) << "the answer ended the wait";

    // Cleared by hand so that the second death is seen to set the hold itself.
    events->pauseEvent(false);
    reward(4)->Kill();
    EXPECT_EQ(asked, 2);
    // 14.9 s leaves the script held; 0.2 more make 15.1, which crosses the limit, logs the timeout
    // and lets the script go on.
    core::DelayEvents::EngineUpdate(14.9f);
    EXPECT_TRUE(events->pauseEvent());
    core::DelayEvents::EngineUpdate(0.2f);
    EXPECT_TRUE(Logged("等待随机boss奖励消息回复超时"));
    EXPECT_FALSE(events->pauseEvent());
}

// A body brought back to life by a revive buff stays: it is not removed a second after its death, and it moves again.
TEST_F(PveMonstersTest, ARevivedBodyStays) {
    auto monster = Place(101, 1);
    monster->Kill();
    monster->DispatchEvent("OnCreatureDeadAnimationEnd", core::Event_::Pop(), true);
    ASSERT_EQ(level->deadMonsters().size(), 1u);
    EXPECT_FALSE(monster->enableUpdate);
    auto buff = combat::Buff::Create(61, monster, nullptr, 1000);
    ASSERT_TRUE(buff);
    EXPECT_EQ(level->deadMonsters().size(), 1u) << "a revive that gave no health leaves the body";
    // The buff's own trigger was spent at its creation, when the monster had no health. Once
    // health is there, the trigger is sent by hand, and this time the body leaves the dead list.
    monster->health(500);
    monster->DispatchEvent("OnBuffTrigger", core::Event_::Pop(buff), true);
    EXPECT_TRUE(level->deadMonsters().empty());
    EXPECT_TRUE(monster->enableUpdate);
    // Longer than the one second after which a body still on the dead list would have been
    // removed.
    Update(1500);
    EXPECT_TRUE(monster->gameObject()->activeSelf());
}

}  // namespace
