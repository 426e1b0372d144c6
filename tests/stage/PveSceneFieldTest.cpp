/*
 * Drives PveSceneField and PveAssists directly with hand-made scene behaviours and checks what
 * they do to triggers, edges, actors and monsters. The base fixture loads the sample data,
 * optionally with replaced script or class tables, creates the event engine and a battle level,
 * and collects the monster IDs of kill events. TestField supplies edges and a root of its own, so
 * the field can be tested without a full stage level. The assist tests add a stage module and a
 * port of callbacks, through which PveAssists asks for monsters, edges and NPC records and reports
 * what it created. Begin must run before assists is used, and assists must be released before the
 * level it was built on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "../combat/CombatData.h"
#include "../core/CoreFixture.h"
#include "EngineFixture.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/scene/PVETriggerCollider.h"
#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "engine/scene/GameObject.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "stage/scene/PveAssists.h"
#include "stage/scene/PveSceneField.h"
#include "util/LogCapture.h"

using namespace stage;
using stagetest::B;
using stagetest::C;
using stagetest::Rule;
using stagetest::Script;
using Kind = SceneEventInfo::SceneBehaviouType;

namespace {

// A field whose edges and root are the test's own.
class TestField : public PveSceneField {
public:
    using PveSceneField::PveSceneField;
    // The x component holds the left edge and the y component the right one; the setters below
    // keep to that.
    core::Vector3_ edges;
    std::shared_ptr<engine::GameObject> root = engine::GameObject::Create("levelRoot");

protected:
    core::Vector3_ currentEdge() const override { return edges; }
    void SetLeftEdge(double x) override { edges.x(x); }
    void SetRightEdge(double y) override { edges.y(y); }
    std::shared_ptr<engine::GameObject> levelRoot() const override { return root; }
};

// Builds a behaviour the way a script row would fill it: integers, text and vector. Empty text
// leaves strParam unset rather than set to an empty string.
template <class T>
std::shared_ptr<T> Make(Kind kind, std::vector<int32_t> ints, std::string text = {}, engine::Vector4 vec = {}) {
    SceneEventInfo::SceneBehaviour b;
    b.sceneBehaviorType = kind;
    b.parameters = std::move(ints);
    b.vecParam = vec;
    if (!text.empty()) b.strParam = std::move(text);
    // The behaviour is given the address of a local, so that pointer is valid only while the
    // constructor runs.
    return std::make_shared<T>(&b, nullptr);
}

// Makes SetPlayer public so that a test can put its own player into the level.
struct FieldLevel : combat::Level_Battle {
    using Level_Battle::SetPlayer;
};

class SceneFieldTest : public CoreTest {
protected:
    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Module_PVEEvent> engine;
    std::shared_ptr<FieldLevel> level;
    std::vector<int32_t> kills;
    std::string stateA, stateB;

    // The sample data with these scripts and, when given, these class records.
    void Start(const std::string& scripts = {}, const std::string& classes = {}) {
        // Only tables with given items are replaced. An empty argument adds no entry, so the arena
        // keeps the sample rows for that table.
        std::map<std::string, std::string> rows;
        const auto table = [&rows](const std::string& name, const std::string& items) {
            rows[name] =
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">" + items + "</config>";
        };
        if (!scripts.empty()) table("config_sceneeventinfos", scripts);
        if (!classes.empty()) table("config_creatureinfos", classes);
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data", rows);
        ASSERT_TRUE(arena->loaded);
        engine = core::Module::Create<Module_PVEEvent>("module_pveEvent");
        engine->Initialize();
        // Script 1 is loaded only when the test brought scripts, so those scripts must use ID 1.
        if (!scripts.empty()) engine->LoadPVESceneEvent(1);
        level = core::LogicObject::_Create<FieldLevel>("level_field");
        core::EventManager::AddModuleListener(
            Module_PVEEvent::EventKillMonster,
            core::Handler::BindEvent<core::ModuleEventOf<Module_PVEEvent>>(
                this, "k", [this](core::ModuleEventOf<Module_PVEEvent>& e) {
                    // The first integer of a kill behaviour is its MonsterID, which lets a test
                    // tell which rule fired from the recorded number.
                    kills.push_back(std::any_cast<std::shared_ptr<SSceneBehaviourBase>>(e.param1)->GetIntValue(0));
                }));
        // A throwaway monster reveals two state names other than the one it starts in. If it has
        // fewer, stateA and stateB keep their earlier values, so tests that need them assert that
        // they are not empty.
        auto probe = Monster(0);
        std::vector<std::string> names;
        for (const auto& s : probe->stateMachine()->states)
            if (s && s->name != probe->currentState()->name) names.push_back(s->name);
        if (names.size() > 1) std::tie(stateA, stateB) = std::pair(names[0], names[1]);
        // The probe's object is destroyed so that it does not stay in the scene beside the
        // monsters of the test.
        engine::Destroy(probe->gameObject());
    }
    // Creates monster 101 at the given x and gives it 100 of 100 health, whatever the table says,
    // so that tests start from a living monster.
    std::shared_ptr<combat::MonsterCreature> Monster(double x, int32_t group = 1) {
        auto m = combat::MonsterCreature::CreateMonster(101, group, 1, engine::Vector3{static_cast<float>(x), 0, 0},
                                                        engine::Vector3{0, 90, 0}, std::nullopt, "", "");
        m->maxHealth(100);
        m->health(100);
        return m;
    }
    void TearDown() override {
        core::EventManager::RemoveEventListener(this);
        // The engine is still null when Start stopped at its arena check. Resetting the pointers
        // also lets a test call TearDown itself and then Start again.
        if (engine) engine->Destroy();
        engine.reset();
        level.reset();
        arena.reset();
        CoreTest::TearDown();
    }
};

TEST_F(SceneFieldTest, RepeatedTriggersResetInPlaceAndTransportAreasAreListedOnce) {
    Start();
    TestField field(*level);
    LogCapture capture;
    // The first integer is the trigger ID, and a 1 in third place makes it a transport area. The
    // second behaviour reuses ID 3 with another range, so it must change the existing area instead
    // of adding one.
    auto first = Make<SCreateTriggerBehaviour>(Kind::CreateTrigger, {3, 1, 1}, "", {1, 0, 4, 2});
    auto second = Make<SCreateTriggerBehaviour>(Kind::CreateTrigger, {3, 1, 1}, "", {6, 0, 2, 2});
    field.OnCreateTrigger(*first);
    field.OnCreateTrigger(*second);
    ASSERT_EQ(field.triggerColliders().size(), 1u);
    ASSERT_EQ(field.transportColliders().size(), 1u);
    const auto& area = field.triggerColliders()[0];
    // Position 6 and size 2 come from the second behaviour's vector; the first one had x = 1.
    EXPECT_EQ(area->position().x(), 6);
    EXPECT_EQ(area->size().x(), 2);
    EXPECT_TRUE(area->enterCreatures().empty());
    EXPECT_TRUE(LoggedIn(capture.lines, "Repeat create the trigger with id = 3,will reset range with"));
    // The ID is padded to two digits in the object's name, so 3 becomes 03.
    EXPECT_EQ(area->gameObject()->name(), "trigger_03");
    EXPECT_EQ(area->gameObject()->transform()->parent()->gameObject()->name(), "trigger_parent");

    // The parameters are trigger ID and new state, where 0 closes the area. An unknown ID, such as
    // 8 below, is logged and leaves the others alone.
    field.OnOperateTrigger(*Make<SOperateTriggerBehaviour>(Kind::OperateTrigger, {3, 0}));
    EXPECT_EQ(area->state(), combat::PVETriggerCollider::EnumTriggerState::Close);
    field.OnOperateTrigger(*Make<SOperateTriggerBehaviour>(Kind::OperateTrigger, {8, 1}));
    EXPECT_TRUE(LoggedIn(capture.lines, "cannot find a trigger with id 8"));

    // A normal area is not a transport area; a unit change drops them all.
    field.OnCreateTrigger(*Make<SCreateTriggerBehaviour>(Kind::CreateTrigger, {4, 1, 0}, "", {0, 0, 1, 1}));
    EXPECT_EQ(field.triggerColliders().size(), 2u);
    EXPECT_EQ(field.transportColliders().size(), 1u);
    field.ClearTriggers();
    EXPECT_TRUE(field.triggerColliders().empty());
    EXPECT_TRUE(field.transportColliders().empty());
    // The shared parent is a static weak pointer. That it can no longer be locked shows that
    // clearing also released the parent object and not only the areas.
    EXPECT_FALSE(combat::PVETriggerCollider::triggerParent.lock());
}

TEST_F(SceneFieldTest, EdgesMoveOnlyInsideTheStartingEdges) {
    Start();
    TestField field(*level);
    field.edges = core::Vector3_(-10, 50, 0);
    // Must follow the assignment above: the edges at this moment, -10 and 50, become the limits
    // for later moves.
    field.RememberOriginalEdge();
    using Area = SOperateSceneAreaBehaviour;
    struct Case {
        std::vector<int32_t> ints;  // direction, additive, absolute (additive 0 means absolute)
        double left, right;
    } cases[] = {
        {{1, 100, 0}, -10, 50},                                               // right +100 stops at 50
        {{1, -20, 0}, -10, 30}, {{0, 0, -30}, -10, 30},                       // an absolute left of -30 stops at -10
        {{0, 0, 5}, 5, 30},     {{0, 7, 0}, 12, 30},    {{2, 5, 0}, 12, 30},  // no such direction: unchanged
    };
    // The cases build on one another, so their order matters. From 50 the right edge tries 150 and
    // stays at 50, then drops to 30; the left edge goes from -10 to 5 and then by +7 to 12.
    for (const auto& c : cases) {
        field.OnOperateSceneArea(*Make<Area>(Kind::OperateSceneArea, c.ints));
        EXPECT_EQ(field.edges.x(), c.left) << c.ints[0] << "," << c.ints[1] << "," << c.ints[2];
        EXPECT_EQ(field.edges.y(), c.right) << c.ints[0] << "," << c.ints[1] << "," << c.ints[2];
    }
    // An outcome of the zero vector is ignored.
    field.edges = core::Vector3_(0, 8, 0);
    // The right edge would become 8 - 8 = 0 while the left is already 0, so the result is the zero
    // vector and the edge stays at 8.
    field.OnOperateSceneArea(*Make<Area>(Kind::OperateSceneArea, {1, -8, 0}));
    EXPECT_EQ(field.edges.y(), 8);
}

TEST_F(SceneFieldTest, SceneActorsReportTheStateLeftThenTheStateEntered) {
    {
        Start();  // the sample monster's states, for the script
        const auto a = stateA, b = stateB;
        // The scripts must contain real state names, which are known only after a first Start. The
        // first setup is torn down by hand, and the names are carried over to the second one.
        TearDown();
        stateA = a;
        stateB = b;
    }
    ASSERT_FALSE(stateA.empty());
    const std::string a = stateA, b = stateB;
    // StateType 2 matches the state an actor leaves and StateType 1 the one it enters. The two
    // rules kill different monster IDs, so the recorded numbers show both that they fired and in
    // which order.
    Start(Script(1, Rule(-1, C("SceneActorState", "LogicID=\"5\" StateType=\"2\" State=\"" + a + "\""),
                         B("KillMonster", "MonsterID=\"1\"")) +
                        Rule(-1, C("SceneActorState", "LogicID=\"5\" StateType=\"1\" State=\"" + b + "\""),
                             B("KillMonster", "MonsterID=\"2\""))));
    ASSERT_FALSE(stateB.empty());
    TestField field(*level);
    auto actor = Monster(3);
    actor->roleId = 5;
    auto other = Monster(4);
    // As an unsigned 64-bit value this has all bits set. Looking up the signed ID -1 finds it only
    // if the ID is sign-extended; widened without the sign it would be 4294967295.
    other->roleId = static_cast<uint64_t>(-1);
    field.SetSceneActorPool({other, actor});

    LogCapture capture;
    EXPECT_EQ(field.GetSceneActorFromPool(-1), other) << "the logic id is widened with its sign";
    EXPECT_FALSE(field.GetSceneActorFromPool(9));
    EXPECT_TRUE(LoggedIn(capture.lines, "get scene actor from pool error,scene actor logic id is 9"));
    // The parameters are monster ID and logic ID. Without a record for 404 even the pooled actor
    // with logic ID 5 must stay untouched.
    field.OnCreateSceneActor(*Make<SCreateSceneActorBehaviour>(Kind::CreateSceneActor, {404, 5}, stateA));
    EXPECT_EQ(actor->invincibleCount(), 0) << "no record, no actor";

    std::vector<bool> bars;
    field.setHealthBarVisible = [&](combat::MonsterCreature&, bool visible) { bars.push_back(visible); };
    field.OnCreateSceneActor(*Make<SCreateSceneActorBehaviour>(Kind::CreateSceneActor, {101, 5}, stateA));
    EXPECT_EQ(bars, std::vector<bool>{false});
    EXPECT_EQ(actor->currentState()->name, stateA);
    // A scene actor is taken out of the fight: its bar is hidden, the edge check is off, and the
    // invincibility count is at the highest int.
    EXPECT_EQ(actor->invincibleCount(), INT_MAX);
    EXPECT_FALSE(actor->checkEdge());
    EXPECT_FALSE(actor->isBoss);
    // Entering stateA during creation may already have fired a rule, so the list is emptied to
    // count the next change alone.
    kills.clear();
    field.OnOperateSceneActor(*Make<SOperateSceneActorBehaviour>(Kind::OperateSceneActor, {5}, stateB));
    EXPECT_EQ(actor->currentState()->name, stateB);
    // One change from stateA to stateB satisfies both rules, the leaving one (1) before the
    // entering one (2).
    EXPECT_EQ(kills, (std::vector<int32_t>{1, 2}));
    EXPECT_NE(other->currentState()->name, stateB);
}

// ---- assistants, little monsters, moves and the guide ----

class AssistsTest : public SceneFieldTest {
protected:
    std::shared_ptr<Module_PVE> pve;
    // Handed out by the targetGroupMonsters callback whatever group or ID is asked for, so a test
    // decides directly which monsters a move reaches.
    std::vector<std::shared_ptr<combat::MonsterCreature>> monsters;
    // The order of the callbacks as text, so that one comparison checks both which were called and
    // in what sequence.
    std::vector<std::string> filed;
    std::unique_ptr<PveAssists> assists;
    int32_t knownNpc = 0;  // the one NPC record, fighting as monster 101

    // Sets up the stage module and the assists on top of Start. The callbacks capture this fixture
    // and read monsters and knownNpc when called, so a test may change both after Begin.
    void Begin(const std::string& classes = {}) {
        Start({}, classes);
        pve = core::Module::Create<Module_PVE>("module_pve");
        PveAssists::Port port;
        port.targetGroupMonsters = [this](int32_t, int32_t) { return monsters; };
        // The allowed range is x from -5 to 60; the clamping test relies on the 60.
        port.levelEdge = [] { return core::Vector3_(-5, 60, 0); };
        port.npcMonsterId = [this](int32_t npc) {
            return npc == knownNpc ? std::optional<int32_t>(101) : std::nullopt;
        };
        port.bornAndBuffs = [this](const std::shared_ptr<combat::MonsterCreature>& m) {
            filed.push_back("born:" + std::to_string(m->monsterId));
        };
        port.listenLittle = [this](const std::shared_ptr<combat::MonsterCreature>& m) {
            filed.push_back("listen:" + std::to_string(m->monsterId));
        };
        port.fileMonster = [this](const std::shared_ptr<combat::MonsterCreature>& m) {
            filed.push_back("file:" + std::to_string(m->monsterGroup));
        };
        assists = std::make_unique<PveAssists>(*level, port);
    }
    void TearDown() override {
        // The assists were built on a reference to the level, so they go before the base TearDown
        // releases it.
        assists.reset();
        if (pve) pve->Destroy();
        pve.reset();
        SceneFieldTest::TearDown();
    }
};

TEST_F(AssistsTest, AnNpcAssistantIsAFriendlyMonsterAndASecondOneIsRefused) {
    Begin();
    LogCapture capture;
    auto b = Make<SCreateAssistantBehaviour>(Kind::CreateAssistant, {-3}, "", {12, 0, 0, 0});
    assists->OnCreateAssistMember(b.get());
    EXPECT_FALSE(assists->assistCreature()) << "no assistant chosen";

    pve->assistMemberInfo = std::make_shared<net::PAssistMemberInfo>();
    // Type 1 selects an NPC by npcId; type 0, used in the next test, selects another player's
    // character.
    pve->assistMemberInfo->type = 1;
    pve->assistMemberInfo->npcId = 77;
    // knownNpc is still 0, so the callback finds no record for 77 and the assistant must not be
    // created.
    assists->OnCreateAssistMember(b.get());
    EXPECT_TRUE(LoggedIn(capture.lines, "create assistant creature failed, npcInfo is null ,npcId = 77"));
    EXPECT_FALSE(assists->assistCreature());

    knownNpc = 77;
    assists->OnCreateAssistMember(b.get());
    const auto a = assists->assistCreature();
    ASSERT_TRUE(a);
    EXPECT_TRUE(LoggedIn(capture.lines, "助战Npc:77"));
    // The script's logic ID -3 is sign-extended into the unsigned role ID, just as for scene
    // actors.
    EXPECT_EQ(a->roleId, static_cast<uint64_t>(int64_t{-3}));
    EXPECT_EQ(a->creatureCamp, combat::CreatureCamp::PlayerCamp);
    EXPECT_TRUE(a->enableUpdate);
    // The assistant is a monster by type but fights in the player's camp, under the negative group
    // number -2.
    EXPECT_EQ(std::dynamic_pointer_cast<combat::MonsterCreature>(a)->monsterGroup, -2);
    EXPECT_EQ(a->LogicPosition().x(), 12);

    assists->OnCreateAssistMember(b.get());
    EXPECT_TRUE(LoggedIn(capture.lines, "Repeat the creation of a combat assistant creature"));
    // The repeated call is logged and the first assistant is kept, not replaced by a new one.
    EXPECT_EQ(assists->assistCreature(), a);
}

TEST_F(AssistsTest, APlayerAssistantIsATeamPlayerDrivenByTheAI) {
    // A class without a state machine: the AI's room index does not replace the assistant's team index.
    Begin("<item ID=\"1\" models=\"m_player;\" maxHealth=\"500\" health=\"500\" />");
    pve->assistMemberInfo = std::make_shared<net::PAssistMemberInfo>();
    pve->assistMemberInfo->type = 0;
    pve->assistMemberInfo->memberInfo = std::make_shared<net::PTeamMemberInfo>();
    pve->assistMemberInfo->memberInfo->roleName = "Mira";
    pve->assistMemberInfo->memberInfo->roleId = 900;
    pve->assistMemberInfo->memberInfo->roleProto = 1;
    LogCapture capture;
    // This overload takes the role ID and the x position directly. The assistant gets the given 7,
    // not the 900 of the member record.
    assists->OnCreateAssistMember(7, 3.0f, "");
    const auto a = assists->assistCreature();
    ASSERT_TRUE(a);
    EXPECT_TRUE(LoggedIn(capture.lines, "助战玩家:Mira"));
    EXPECT_EQ(a->roleId, 7u);
    EXPECT_EQ(a->teamIndex, 1);
    EXPECT_EQ(a->creatureCamp, combat::CreatureCamp::PlayerCamp);
    // The assistant joins the player's camp but must not take the place of the level's own player.
    EXPECT_NE(level->player(), a);
}

TEST_F(AssistsTest, LittleMonstersAreNewAndSkipTheDeathListeners) {
    Begin();
    // The stage's health bar, as the level preloaded it: a little one carries it like a placed one.
    ASSERT_TRUE(tools::PreloadTemplate(*level::Level::current, Level_PVE::PVE_UI_ASSET_NAME[0]));
    // The bar size is written to the loaded record itself, so it has to be set before the monster
    // is created from it.
    boot::ConfigManager::Get<MonsterInfo>(101)->bloodBarSize = engine::Vector2(180, 16);
    EXPECT_FALSE(assists->OnCreateLittle(*Make<SCreateLittleBehaviour>(Kind::CreateLittle, {404, 1, 1})));
    auto b = Make<SCreateLittleBehaviour>(Kind::CreateLittle, {101, 4, 1}, "", {2, 0, 0, 0});
    // The spawn point is the creature's position plus the script's offset: 5 + 2 gives 7. The
    // script's second integer, 4, becomes the monster's group.
    b->createPos = core::Vector3_(5, 0, 0);
    auto little = assists->OnCreateLittle(*b);
    ASSERT_TRUE(little);
    EXPECT_EQ(little->LogicPosition().x(), 7);
    EXPECT_EQ(little->monsterGroup, 4);
    EXPECT_FALSE(little->isBoss);
    ASSERT_TRUE(little->healthBarParent()) << "a little monster has its health bar";
    EXPECT_EQ(little->healthBarParent()->parent(), little->gameObject());
    // Being born and getting buffs comes first, then the little monster's own listener, and filing
    // under its group last.
    EXPECT_EQ(filed, (std::vector<std::string>{"born:101", "listen:101", "file:4"}));
    auto again = assists->OnCreateLittle(*b);
    EXPECT_NE(again, little) << "never taken from a pool";
}

TEST_F(AssistsTest, MovesClampToTheEdgesAndKeepHeightUnlessGiven) {
    Begin();
    auto a = Monster(1), b = Monster(2), dead = Monster(3);
    // The height of 1.5 is there to be kept: the first move gives y as 0, which leaves the height
    // as it is.
    a->LogicPosition(core::Vector3_(1, 1.5, 0));
    dead->Kill();
    monsters = {a, b, dead};
    auto move = Make<SMoveMonsterPosBehaviour>(Kind::MoveMonsterPos, {-1, -1}, "", {1000, 0, 0, 0});
    assists->OnMoveMonsterPos(*move);
    // An offset of 1000 goes far past the right edge of 60, so both living monsters end at 60.
    EXPECT_EQ(a->LogicPosition().x(), 60);
    EXPECT_EQ(b->LogicPosition().x(), 60);
    EXPECT_EQ(a->LogicPosition().y(), 1.5);
    EXPECT_EQ(dead->LogicPosition().x(), 3) << "the dead stay";

    auto up = Make<SMoveMonsterPosBehaviour>(Kind::MoveMonsterPos, {-1, -1}, "", {0.5f, 2.5f, 0, 0});
    // With a creature set, the monster list is not used, although the callback would still return
    // all three.
    up->creature = b;
    assists->OnMoveMonsterPos(*up);
    EXPECT_EQ(b->LogicPosition().y(), 2.5);
    EXPECT_EQ(a->LogicPosition().y(), 1.5) << "a carried creature moves alone";
}

TEST_F(AssistsTest, GuideFortyFiveFillsTheEnergyOutsideTeamMode) {
    Begin();
    auto player = arena->Fighter(101, 0, true);
    ASSERT_TRUE(player);
    player->maxEnergy(100);
    level->SetPlayer(player);
    // Guide 44 does nothing, 45 does nothing in team mode, and 45 alone fills the energy to the
    // maximum of 100. The energy goes back to 0 each round, so no case sees the result of another.
    for (auto [id, team, energy] : {std::tuple{44, false, 0}, std::tuple{45, true, 0}, std::tuple{45, false, 100}}) {
        player->energy(0);
        pve->isTeamMode = team;
        assists->OnStartPVEGuide(*Make<SStartGuideBehaviour>(Kind::StartGuide, {id}));
        EXPECT_EQ(player->energy(), energy) << id << " team " << team;
    }
}

}  // namespace
