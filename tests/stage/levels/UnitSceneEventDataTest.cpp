/*
 * Exercises the data of one unit scene apart from a running transport: reading its level record
 * and script, filling pools of hidden creatures frame by frame, binding a scene's root and
 * cameras, and handing players and cached objects from unit to unit. The fixture writes four level
 * records with matching scripts, and Unit and MakeScene agree on the map name, which is how
 * InitUnitComponent finds its scene. Binding therefore needs the scene made first, and the pool
 * under the root exists after binding. The last test looks at how a level gathers assets over
 * several units.
 */
#include <gtest/gtest.h>

#include "boot/GeneralConfigInfo.h"
#include "../EngineFixture.h"
#include "PveLevelFixture.h"
#include "combat/action/CombatConfig.h"
#include "core/SceneObject.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/LogicComposition.h"
#include "level/LevelBehavior.h"
#include "level/LevelInfo.h"
#include "stage/StageInfo.h"
#include "stage/levels/UnitSceneEventData.h"

using namespace pvetest;
using stage::UnitSceneEventData;
using stagetest::B;
using stagetest::C;
using stagetest::Rule;
using stagetest::Script;

namespace {

// Units of the test's level records (ID 10 + n, map "unit_n") with scripts 20 + n.
class UnitTest : public PveLevelTest {
protected:
    void SetUp() override {
        PveLevelTest::SetUp();
        // A copy of the shared tables: the level and script tables are replaced, while the monster
        // table is extended because records 101 and 102 are still needed.
        auto tables = kStageTables;
        std::string levels;
        for (int n = 0; n < 4; ++n)
            levels += Item(10 + n, "type=\"PVE\" name=\"unit_" + std::to_string(n) + "\" maps=\"unit_" +
                                       std::to_string(n) + ";\" script=\"level_pve\"");
        tables["config_levelinfos"] = levels;
        tables["config_monsterinfos"] +=
            "<item ID=\"201\" models=\"m_two;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\" />"
            "<item ID=\"202\" models=\"m_three;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\" />"
            "<item ID=\"203\" models=\"m_four;\" AttributeConfigId=\"1\" montserStateMachineId=\"101\" />";
        const auto create = [](int id) {
            return B("CreateMonster", "MonsterID=\"" + std::to_string(id) + "\" Group=\"1\" Level=\"1\"");
        };
        // Script 20 covers the pool cases: the same monster twice, an id without a record and a
        // scene actor with a negative logic id. Scripts 21 to 23 each make one monster with a
        // model of its own, so an asset name tells which unit it came from.
        tables["config_sceneeventinfos"] =
            Script(20, Rule(1, C("EnterScene"),
                            create(101) + create(101) + create(999) +
                                B("CreateSceneActor", "SceneActorId=\"102\" LogicID=\"-5\" Level=\"1\""))) +
            Script(21, Rule(1, C("EnterScene"), create(201))) + Script(22, Rule(1, C("EnterScene"), create(202))) +
            Script(23, Rule(1, C("EnterScene"), create(203)));
        Start(tables);
    }
    // Unit(1, 6) is level 11 with map unit_1, standing position 6 and script 21.
    std::shared_ptr<UnitSceneEventData> Unit(int n, int position = 0) {
        auto row = Make<stage::STransportSceneBehaviour>(BType::TransportScene, {10 + n, position, 20 + n});
        return std::make_shared<UnitSceneEventData>(*row);
    }
    // A scene of this name beside the loaded ones, with one root "root_k" per entry; true entries carry a camera.
    engine::Scene& MakeScene(const std::string& name, std::vector<bool> cameras) {
        auto& scenes = engine::Engine::Current().scenes();
        const engine::Scene& before = scenes.activeScene();
        auto& scene = scenes.AddEmptyScene(name, true);
        for (std::size_t k = 0; k < cameras.size(); ++k) {
            auto root = engine::GameObject::Create("root_" + std::to_string(k));
            if (!cameras[k]) continue;
            auto cams = engine::GameObject::CreateChild(root, "cameras");
            engine::GameObject::CreateChild(cams, "main")->AddComponent<engine::Camera>();
        }
        // New roots go to the active scene, so the made scene is active while it is filled. The
        // earlier one is put back so that objects a test creates afterwards do not land among
        // these roots.
        scenes.SetActiveScene(before);
        return scene;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) arena->eng->Tick(0.02f);
    }
};

TEST_F(UnitTest, AUnitWithoutALevelRecordStaysEmpty) {
    auto row = Make<stage::STransportSceneBehaviour>(BType::TransportScene, {99, 0, 20});
    UnitSceneEventData unit(*row);
    EXPECT_TRUE(Logged("level_id = 99 cannot be finded"));
    EXPECT_TRUE(unit.levelMap.empty());
    EXPECT_EQ(unit.sceneEventInfo, nullptr);
    EXPECT_TRUE(unit.allAssets().empty());
    EXPECT_TRUE(Logged("sceneEventInfo is null eventId = 20"));
    // Both routines must end quietly without a record: nothing is loaded and nothing is pooled.
    arena->eng->StartRoutine(unit.LoadSceneAsync());
    arena->eng->StartRoutine(unit.CreateMonsterAsyn());
    Frames(3);
    EXPECT_FALSE(unit.hasLoadedScene);
    EXPECT_TRUE(unit.creaturePool.empty());
}

TEST_F(UnitTest, PoolsGetOneCreaturePerBehaviourOneAFrame) {
    auto unit = Unit(0);
    auto routine = arena->eng->StartRoutine(unit->CreateMonsterAsyn());
    EXPECT_EQ(unit->creaturePool.size(), 1u);  // the first at once, the next after a frame
    Frames(4);
    // The script has three monster behaviours, 101, 101 and 999. The two equal ones get a creature
    // each instead of sharing one, and 999 has no record and is passed over.
    ASSERT_EQ(unit->creaturePool.size(), 2u);  // the unknown monster costs nothing
    EXPECT_NE(unit->creaturePool[0], unit->creaturePool[1]);
    for (const auto& m : unit->creaturePool) EXPECT_FALSE(m->gameObject()->activeSelf());
    ASSERT_EQ(unit->sceneActorPool.size(), 1u);
    EXPECT_EQ(unit->sceneActorPool[0]->monsterGroup, -3);
    // The id is kept unsigned, so -5 is widened with its sign and becomes 18446744073709551611,
    // that is 2 to the 64th less 5.
    EXPECT_EQ(unit->sceneActorPool[0]->roleId, static_cast<uint64_t>(int64_t{-5}));
    // Unloading destroys every pooled creature.
    auto first = unit->creaturePool[0];
    unit->Unload(nullptr);
    EXPECT_TRUE(first->destroyed());
    EXPECT_TRUE(unit->hasDestoryed);
    EXPECT_TRUE(unit->creaturePool.empty());
}

TEST_F(UnitTest, PooledMonstersCarryTheStagesHealthBar) {
    auto bar = std::make_shared<engine::TemplateNode>();
    bar->name = "healthbar";
    // The bar's template has to be among the preloaded objects before the creatures are made, as
    // they take their bar while being created.
    level::Level::AppednPreloadObjectStatic("healthbar", std::make_shared<engine::TemplateAsset>("healthbar", bar));
    // The test tables leave the bar size out, which reads as (0, 0): no bar.
    for (int32_t id : {101, 102})
        boot::ConfigManager::Get<stage::MonsterInfo>(id)->bloodBarSize = engine::Vector2(180, 16);
    auto unit = Unit(0);
    arena->eng->StartRoutine(unit->CreateMonsterAsyn());
    Frames(4);
    ASSERT_EQ(unit->creaturePool.size(), 2u);
    for (const auto& m : unit->creaturePool) {
        ASSERT_TRUE(m->healthBarParent());
        EXPECT_EQ(m->healthBarParent()->parent(), m->gameObject());
    }
    ASSERT_EQ(unit->sceneActorPool.size(), 1u);
    EXPECT_FALSE(unit->sceneActorPool[0]->healthBarParent()) << "scene actors have no bar";
}

TEST_F(UnitTest, TheFirstRootWithACameraIsBoundAndGetsAPool) {
    auto unit = Unit(1);
    // Root 0 has no camera, roots 1 and 2 have one. Root 1 is expected, which rules out both
    // taking the first root blindly and taking the last match.
    auto& scene = MakeScene("unit_1", {false, true, true});
    unit->InitUnitComponent();
    EXPECT_TRUE(unit->isActiveScene());
    ASSERT_TRUE(unit->validUnitSceneData());
    EXPECT_EQ(unit->sceneRoot, scene.roots()[1]);
    EXPECT_EQ(unit->camera->gameObject()->name(), "unit_1_main_camera");
    ASSERT_TRUE(unit->poolTrans());
    EXPECT_EQ(unit->poolTrans()->parent(), unit->sceneRoot);
    // A unit out of force gives up the MainCamera tag and gets it back just before its scene
    // becomes active, so two bound units do not both offer a main camera.
    unit->InactiveAudioListner();
    EXPECT_EQ(unit->camera->gameObject()->tag(), "Untagged");
    unit->BeforeSceneActive();
    EXPECT_EQ(unit->camera->gameObject()->tag(), "MainCamera");
}

// The combat camera is the presentation's: the composed client adds one to every scene camera and needs it, a stage of
// the fight's logic alone has none and goes on.
TEST_F(UnitTest, OnlyAPresentationNeedsTheCombatCamera) {
    auto unit = Unit(1);
    MakeScene("unit_1", {true});
    unit->InitUnitComponent();
    ASSERT_TRUE(unit->cameraCombat);
    // The unit was complete until here, so the missing combat camera is the sole reason it stops
    // being valid.
    unit->cameraCombat.reset();
    EXPECT_FALSE(unit->validUnitSceneData());
}
// Stands outside the fixture because it registers the logic alone. The inner block ends the unit
// and then the engine before the registration is reset.
TEST(UnitSceneWithTheLogicAlone, NeedsNoCombatCamera) {
    game::RegisterLogic();
    {
        engine::Engine eng;
        UnitSceneEventData unit{stage::StageInfo{}};
        unit.sceneRoot = engine::GameObject::Create("root");
        unit.camera = engine::GameObject::CreateChild(unit.sceneRoot, "main")->AddComponent<engine::Camera>();
        EXPECT_TRUE(unit.validUnitSceneData());
        // The scene camera is required even without a presentation; just the combat camera is
        // optional.
        unit.camera.reset();
        EXPECT_FALSE(unit.validUnitSceneData());
    }
    game::ResetLogic();
}

// The script's way home lets the unit in force go with the level and loads home.
TEST_F(UnitTest, TheScriptsWayHomeLetsTheUnitGo) {
    auto unit = Unit(1);
    MakeScene("unit_1", {true});
    unit->InitUnitComponent();
    ASSERT_TRUE(unit->levelBehaviour);
    EXPECT_FALSE(unit->levelBehaviour->canDestroyLevel);
    // The script's handler reaches the unit through the level, so the unit must be the one in
    // force for its level behaviour to be released.
    level->m_currentUnitSceneEvent = unit;
    auto config = boot::GeneralConfigInfo::BuiltIn();
    config->homeLevel = 9090;  // of no record: the request is seen, nothing loads
    boot::GeneralConfigInfo::defaultConfig() = config;
    events->BackToHome(nullptr);
    EXPECT_TRUE(Logged("Could not load level from id [9090]")) << "the way home asks for the home level";
    EXPECT_TRUE(unit->levelBehaviour->canDestroyLevel);
}

TEST_F(UnitTest, PlayersStandOneUnitApartAndCachedObjectsMove) {
    auto unit = Unit(1, 6);
    MakeScene("unit_1", {true});
    unit->InitUnitComponent();
    std::vector<std::shared_ptr<combat::Creature>> team{arena->Fighter(1), arena->Fighter(1), arena->Fighter(1)};
    // The first player stands at the unit's position and each next one a unit further left: 6, 5,
    // 4. They also move under the scene's root, so they belong to the new unit from then on.
    unit->SetAllPlayers(&team);
    EXPECT_DOUBLE_EQ(team[0]->x(), 6.0);
    EXPECT_DOUBLE_EQ(team[1]->x(), 5.0);
    EXPECT_DOUBLE_EQ(team[2]->x(), 4.0);
    EXPECT_EQ(team[2]->gameObject()->parent(), unit->sceneRoot);

    auto last = Unit(2);
    MakeScene("unit_2", {true});
    last->InitUnitComponent();
    for (int i = 0; i < 5; ++i) engine::GameObject::CreateChild(last->poolTrans(), "effect_x__");
    // The argument is the unit being left: its five pooled objects end up under this unit's pool
    // and are switched off on the way.
    unit->TransportCache(last.get());
    EXPECT_EQ(last->poolTrans()->childCount(), 0);
    ASSERT_EQ(unit->poolTrans()->childCount(), 5);
    for (const auto& c : unit->poolTrans()->children()) EXPECT_FALSE(c->activeSelf());
}

// Pooled effect copies wait hidden under the unit's pool, their timed self-destruction off; other assets get none.
TEST_F(UnitTest, PooledEffectCopiesDoNotDestroyThemselves) {
    auto& scene = MakeScene("unit_1", {true});
    auto unit = Unit(1);
    unit->InitComponent(&scene);
    ASSERT_TRUE(unit->poolTrans());
    // The two assets are built alike and differ in name alone, so it is the name that decides
    // which of them gets pooled copies.
    const auto asset = [](const std::string& name) {
        auto object = engine::GameObject::Create(name);
        object->AddComponent<core::AutoDestroy>();
        object->SetActive(false);
        return level::PreloadObject{name, nullptr, object};
    };
    const auto effect = asset("effect_hit");
    const auto other = asset("monster_dummy");
    unit->CreateEffectPoolObject(&other);
    EXPECT_EQ(unit->poolTrans()->transform()->childCount(), 0);
    unit->CreateEffectPoolObject(&effect);
    const int32_t n = action::CombatConfig::sdefaultEffectPoolCount();
    // Guards the loop below, which would pass without checking anything if the count were zero.
    ASSERT_GT(n, 0);
    ASSERT_EQ(unit->poolTrans()->transform()->childCount(), n);
    for (int32_t i = 0; i < n; ++i) {
        const auto copy = unit->poolTrans()->transform()->GetChild(i)->gameObject();
        // Copies carry the asset's name with two underscores added, which sets them apart from the
        // template object.
        EXPECT_EQ(copy->name(), "effect_hit__");
        EXPECT_FALSE(copy->activeSelf());
        ASSERT_TRUE(copy->GetComponent<core::AutoDestroy>());
        EXPECT_FALSE(copy->GetComponent<core::AutoDestroy>()->enabled());
    }
}

TEST_F(UnitTest, TheLevelPreloadsTheAssetsOfTheFirstThreeUnits) {
    class Units : public ProbeLevel {
    public:
        using Level_PVE::m_unitSceneEvents;
    };
    auto probe = core::LogicObject::_Create<Units>("level_units");
    // Four units are listed so that the limit shows: m_two comes from the second, m_three from the
    // third, and m_four from the fourth, which is left out.
    for (int n = 0; n < 4; ++n) probe->m_unitSceneEvents.push_back(Unit(n));
    std::vector<std::string> assets;
    probe->OnBuildPreloadAssets(assets);
    const auto has = [&assets](const std::string& a) {
        return std::find(assets.begin(), assets.end(), a) != assets.end();
    };
    EXPECT_TRUE(has("healthbar"));
    EXPECT_TRUE(has("monster_dummy"));
    EXPECT_TRUE(has("m_two"));
    EXPECT_TRUE(has("m_three"));
    EXPECT_FALSE(has("m_four"));
    probe->Destroy();
}

}  // namespace
