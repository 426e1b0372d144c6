/*
 * Checks the kinds of creature built on monsters: stage monsters with their health bars and scaled
 * models, map monsters made from a server record, and robots rebuilt from a role. The fixture
 * loads the arena, which supplies the current level with its preloaded templates. Creation copies
 * models and bars from those templates, so a test must preload or change a template before it
 * makes the monster. The current level is static and is dropped after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../../core/CoreFixture.h"
#include "../../util/LogCapture.h"
#include "../CombatData.h"
#include "AIFight.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/attack/CreatureHitCollider.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Transform.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "level/Level.h"
#include "net/messages/Records.h"
#include "stage/StageInfo.h"

namespace {

using combat::CreatureCamp;
using combat::MonsterCreature;
using combat::MonsterSpec;

// Owns the arena and supplies a standard slime record, which tests copy and alter.
class MonsterKindsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
        ASSERT_TRUE(arena->loaded);
        // Binds a maximum health of 200, from which the bar's fill is worked out.
        combattest::AIFight::BindAttributes(200, 10, 0);
    }
    void TearDown() override {
        // The level is static and would outlive the test, so it is released before the arena and
        // the base fixture go.
        level::Level::current.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    static MonsterSpec Spec() {
        MonsterSpec spec;
        spec.ID = 9;
        spec.name = "slime";
        spec.models = std::vector<std::string>{"model_slime"};
        spec.montserStateMachineId = 101;
        // Both vectors have one component of 0 on purpose, to show the default that takes its
        // place.
        spec.bloodOffset = engine::Vector2(0.5f, 0);
        spec.bloodBarSize = engine::Vector2(120, 0);
        return spec;
    }
    // Creates the monster at the origin without a stage correction; bar says whether a health bar
    // is asked for at all.
    static std::shared_ptr<MonsterCreature> Make(const MonsterSpec& spec, int32_t group = 0, bool bar = true) {
        return MonsterCreature::CreateMonster(spec, group, 1, {}, engine::Vector3{0, 90, 0}, std::nullopt, "", "", bar);
    }
    // The stage's bar as the current level preloaded it: a slider 100 × 20 with a fill image.
    static std::shared_ptr<engine::GameObject> PreloadBar() {
        return tools::PreloadTemplate(
            *level::Level::current, "healthbar",
            "<node name=\"slider\">"
            "<rect minAnchor=\"0.5 0.5\" maxAnchor=\"0.5 0.5\" pivot=\"0.5 0.5\" pos=\"0 0\" size=\"100 20\" scale=\"1 1 1\" r=\"0 0 0\"/>"
            "<component type=\"Slider\"><f n=\"fillRect\">slider/fill</f></component>"
            "<node name=\"fill\"><rect minAnchor=\"0 0\" maxAnchor=\"1 1\" pivot=\"0.5 0.5\" pos=\"0 0\" size=\"0 0\" "
            "scale=\"1 1 1\" r=\"0 0 0\"/><component type=\"Image\"/></node></node>");
    }

    std::unique_ptr<combattest::Arena> arena;
};

TEST_F(MonsterKindsTest, TheHealthBarTakesTheRecordsSizeAndPlaceAndFollowsHealth) {
    // The bar must be preloaded before the monster is made, because creation copies it from the
    // level.
    const auto bar = PreloadBar();
    ASSERT_TRUE(bar);
    auto m = Make(Spec());
    ASSERT_TRUE(m);
    const auto parent = m->healthBarParent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->parent(), m->gameObject());
    // The record's x offset of 0.5 lands on the local z axis, not on x.
    EXPECT_EQ(parent->transform()->localPosition(), engine::Vector3(0, 2, 0.5f)) << "a height of 0 places the bar at 2";
    ASSERT_TRUE(m->monsterHealthSlider);
    const auto size = m->monsterHealthSlider->gameObject()->rectTransform()->sizeDelta();
    // Width and height are taken separately: 120 comes from the record, 20 from the slider.
    EXPECT_EQ(size, engine::Vector2(120, 20)) << "a size of 0 keeps the slider's own";
    auto fill = m->monsterHealthSlider->fillRect.lock()->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(fill->color(), boot::GeneralConfigInfo::monsterHealthColor());
    // The copied slider must point to the fill inside its own copy; sharing the template's fill
    // would let one monster change the bar of others.
    EXPECT_NE(bar->FindChild("slider")->GetComponent<engine::Slider>()->fillRect.lock(),
              m->monsterHealthSlider->fillRect.lock())
        << "the copy's fill is its own";

    m->health(50);
    m->RefreshMonsterHealthBar();
    // 50 of 200 health is 0.25.
    EXPECT_FLOAT_EQ(m->monsterHealthSlider->value(), 0.25f);
    const float yForward = parent->transform()->localEulerAngles().y;
    m->direction(core::CreatureDirection::BACK);
    EXPECT_NE(parent->transform()->localEulerAngles().y, yForward) << "the bar turns with the monster";
    m->direction(core::CreatureDirection::FORWARD);
    EXPECT_FLOAT_EQ(parent->transform()->localEulerAngles().y, yForward);
    m->SetHealthBarVisible(false);
    EXPECT_FALSE(parent->activeSelf());

    // Group -2 puts the monster in the player's camp, which changes the colour of the fill.
    auto friendly = Make(Spec(), -2);
    auto friendlyFill = friendly->monsterHealthSlider->fillRect.lock()->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(friendlyFill->color(), boot::GeneralConfigInfo::playerHealthColor()) << "not of the monster camp";
}

TEST_F(MonsterKindsTest, NoBarWithoutASizeATemplateOrTheAsking) {
    ASSERT_TRUE(PreloadBar());
    auto spec = Spec();
    // With both components 0 there is no bar at all, unlike the single 0 in the standard record.
    spec.bloodBarSize = engine::Vector2(0, 0);
    EXPECT_FALSE(Make(spec)->healthBarParent());
    EXPECT_FALSE(Make(Spec(), 0, false)->healthBarParent());
    // A level that has not preloaded the bar.
    level::Level::current = std::make_shared<level::Level>();
    // The models are loaded again so that the monster itself can still be made and only the bar is
    // lacking.
    tools::PreloadRecordModels(*level::Level::current);
    LogCapture log;
    auto m = Make(Spec());
    ASSERT_TRUE(m);
    EXPECT_FALSE(m->healthBarParent());
    EXPECT_EQ(log.Count("cannot create health slider for monster : " + m->name + " ,please check out"), 1);
    m->SetHealthBarVisible(true);  // nothing to show
    // Both calls have to cope with a monster that has no slider.
    m->RefreshMonsterHealthBar();

    // An ID without a record gives null and one log message.
    EXPECT_EQ(MonsterCreature::CreateMonster(424242, 0, 1, {}, {}, std::nullopt, "", ""), nullptr);
    EXPECT_EQ(log.Count("MonsterCreature::Create: Create monster failed, could not find monster [424242]"), 1);
}

// The record's scale is the model's: the scene object, the health bar under it and the boxes keep their size. The
// model's animator plays at the monster's own pace from each state it enters.
TEST_F(MonsterKindsTest, TheRecordsScaleIsTheModelsAndItsAnimatorKeepsTheMonstersPace) {
    ASSERT_TRUE(PreloadBar());
    const auto* slime = level::Level::current->FindPreloadObject("model_slime");
    ASSERT_TRUE(slime && slime->object);
    // The animator is added to the preloaded model before any monster is made, so that the copies
    // carry it.
    engine::GameObject::CreateChild(slime->object, "model")->AddComponent<engine::Animator>();
    auto big = Spec();
    big.scale = 2;
    auto m = Make(big);
    auto plain = Make(Spec());
    ASSERT_TRUE(m && m->model() && m->healthBarParent() && plain && plain->model());
    const engine::Vector3 one{1, 1, 1};
    EXPECT_EQ(m->gameObject()->transform()->localScale(), one);
    EXPECT_EQ(m->healthBarParent()->transform()->lossyScale(), one);
    EXPECT_EQ(m->model()->transform()->localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(plain->model()->transform()->localScale(), one) << "a scale of 0 is 1";
    // The boxes are compared with those of the unscaled monster, as a doubled hit box would change
    // the fight and not just the look.
    EXPECT_EQ(m->hitCollider.lock()->size(), plain->hitCollider.lock()->size());

    auto& machine = *m->stateMachine();
    // Looks for a state other than the current one, so that the change below really enters a new
    // state.
    const auto other = std::find_if(machine.states.begin(), machine.states.end(),
                                    [&](const auto& st) { return st.get() != machine.currentState.get(); });
    ASSERT_NE(other, machine.states.end());
    // The time scale is set before the change of state, because the animator takes its speed when
    // a state is entered.
    m->localTimeScale(0.5);
    ASSERT_TRUE(machine.TranslateTo((*other)->name, false));
    EXPECT_FLOAT_EQ(m->animator()->speed, 0.5f);
}

TEST_F(MonsterKindsTest, MapMonstersComeFromTheirServerRecord) {
    // The sample's training dummy (101) is the first record of its model.
    boot::ConfigManager::Get<stage::MonsterInfo>(101)->hitColliderSize = core::Vector2_(0.4, 1.5);
    auto data = std::make_shared<net::PNmlMonster>();
    data->uid = 77;
    // The server's monster number is not the key to the local record: the record found is 101, by
    // mesh, while monsterId stays 12.
    data->monster = 12;
    data->mesh = "Monster_DUMMY";
    auto m = MonsterCreature::CreateBordlandMonster(data, {}, {}, "", "");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name, "bordland_monster_77");
    EXPECT_EQ(m->uiName, m->name);
    EXPECT_EQ(m->monsterUID, 77u);
    EXPECT_EQ(m->monsterId, 12);
    ASSERT_TRUE(m->monsterInfo) << "found by its lower-cased mesh";
    // The height is the y of the collider size set on the record above.
    EXPECT_DOUBLE_EQ(m->height(), 1.5);
    EXPECT_EQ(m->creatureCamp, CreatureCamp::MonsterCamp);
    EXPECT_TRUE(m->isMonster);
    EXPECT_FALSE(m->isCombat);
    EXPECT_FALSE(m->stateMachine()) << "no configuration and no move set";

    data->mesh = "model_unknown_mesh";  // a model the level preloaded, of no monster record
    // The model still has to be preloaded, for the monster needs something to show even without a
    // record.
    ASSERT_TRUE(tools::PreloadTemplate(*level::Level::current, data->mesh));
    data->uid = 78;
    auto plain = MonsterCreature::CreateBordlandMonster(data, {}, {}, "wolf", "Wolf");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->monsterInfo);
    // Without a record the height falls back to 2.
    EXPECT_DOUBLE_EQ(plain->height(), 2);
    EXPECT_EQ(plain->uiName, "Wolf");

    LogCapture log;
    EXPECT_EQ(MonsterCreature::CreateBordlandMonster(nullptr, {}, {}, "", ""), nullptr);
    EXPECT_EQ(log.Count("MonsterCreature::CreateBordlandMonster: Create monster failed, invalid monster data"), 1);
}

TEST_F(MonsterKindsTest, ARobotIsRebuiltFromARole) {
    auto robot = combat::RobotCreature::CreateRobot(1, {}, {}, -1, -1, "", "");
    ASSERT_TRUE(robot);
    auto attrs = std::make_shared<net::PRoleAttr>();
    // These values replace the record's own, and health is filled up to the new maximum.
    attrs->maxHp = {5000};
    attrs->attack = {321};
    auto fashion = std::make_shared<net::PFashion>();
    fashion->weapon = 4242;  // no such item: the record's weapon stays
    fashion->gun = 0;
    // Remembered before the reset, to show that neither an unknown item nor one without a usable
    // move set changes it.
    const int32_t weapon = robot->weaponID();
    robot->ResetRobotAttribute(attrs, fashion);
    EXPECT_EQ(robot->maxHealth(), 5000);
    EXPECT_EQ(robot->health(), 5000);
    EXPECT_DOUBLE_EQ(robot->attack(), 321);
    EXPECT_EQ(robot->weaponID(), weapon);
    // The robot works on its own attributes. Writing to the table's record would alter each
    // creature made from it later.
    EXPECT_EQ(boot::ConfigManager::Get<combat::CreatureInfo>(1)->maxHealth, 1200) << "the table's record is left alone";

    fashion->weapon = 1002;  // the sample katana, of a move set the sample tables lack: the weapon stays
    robot->ResetRobotAttribute(nullptr, fashion);
    EXPECT_EQ(robot->weaponID(), weapon);
    EXPECT_EQ(robot->weaponItemID(), 1001) << "and the item that goes with it";
    EXPECT_TRUE(robot->stateMachine());
    fashion->weapon = 1001;  // the sample long sword, move set 1
    robot->ResetRobotAttribute(nullptr, fashion);
    EXPECT_EQ(robot->weaponItemID(), 1001);
    // Item ID and weapon ID are different numbers: item 1001 carries weapon 1.
    EXPECT_EQ(robot->weaponID(), 1);
    // A reset starts again from the record, so the 5000 of the first reset does not linger.
    EXPECT_EQ(robot->maxHealth(), 1200) << "without a role: the record's own attributes";
}

}  // namespace
