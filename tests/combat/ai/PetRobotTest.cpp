/*
 * Exercises pets and robots, the two creature kinds built on top of a table record. The fixture
 * loads the sample data with its own two buffs and makes one owner in the monster camp; Pet() then
 * hangs a pet with a single attack01 skill on that owner or on nobody. The pet tests drive the
 * state machine and the logic clock by hand and read back skill counters, buffs, events and
 * movement. The robot test compares weapons and checks that the shared table record stays as
 * loaded.
 */
#include <gtest/gtest.h>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"
#include "combat/monster/PetCreature.h"
#include "core/Event.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "util/LogCapture.h"

namespace {

using combat::Buff;
using combat::CreatureCamp;
using combat::PetCreature;
using combat::RobotCreature;

// Buff 50 resets pet skills (use count 4, cooldown 0); buff 51 does nothing.
const char* kBuffs =
    "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_buffinfos\">"
    "<item ID=\"50\" textID=\"100\"><buffEffects><buffEffect type=\"ResetPetSkill\" useCount=\"4\" cd=\"0\" /></buffEffects></item>"
    "<item ID=\"51\" textID=\"100\" duration=\"1000\" /></config>";

class PetRobotTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                                    std::map<std::string, std::string>{{"config_buffinfos", kBuffs}});
        ASSERT_TRUE(arena->loaded);
        owner = arena->Fighter(1, 0, true);
        // The monster camp differs from the player camp that a pet without an owner gets, so a pet
        // in the monster camp must have taken it from here.
        owner->SetCreatureCamp(CreatureCamp::MonsterCamp);
    }
    void TearDown() override {
        // The current level is static and one test puts its own there; clearing it keeps that
        // level from outliving the test.
        level::Level::current.reset();
        owner.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    static combat::PetSpec Spec() {
        combat::PetSpec spec;
        spec.ID = 5;
        // A copy of the record, so that nothing done to a pet's creature info can reach the loaded
        // table.
        auto info = std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(101));
        spec.creatureInfo = info;
        combat::PetSkillData skill;
        skill.state = "attack01";
        // Small numbers that can be followed by hand: a cooldown of 3 is over within one logic
        // frame of 33, and three uses reach the limit.
        skill.recordCd = 3;
        skill.useCountMax = 3;
        skill.buffs = {51};
        spec.skill = skill;
        spec.additiveLevel = 3;
        return spec;
    }
    std::shared_ptr<PetCreature> Pet(const std::shared_ptr<combat::Creature>& parent, double x) {
        // The yaw of 90 degrees and the place on the x axis are the pet's start; the owner stands
        // at 0, so a negative x puts the pet behind it.
        return PetCreature::Create(parent, Spec(), engine::Vector3{static_cast<float>(x), 0, 0},
                                   engine::Vector3{0, 90, 0}, false, "", "", true, false);
    }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<combat::Creature> owner;
};

TEST_F(PetRobotTest, PetsShareTheOwnersCampAndCountTheirSkills) {
    auto pet = Pet(owner, -0.5);
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->creatureCamp, CreatureCamp::MonsterCamp);
    EXPECT_EQ(pet->ParentCreature(), owner);
    EXPECT_EQ(Pet(nullptr, 1)->creatureCamp, CreatureCamp::PlayerCamp) << "without a live owner";
    EXPECT_EQ(PetCreature::Create(owner, std::nullopt, {}, {}, false, "", "", true, false), nullptr);

    EXPECT_TRUE(pet->CanUseSkill("attack01")) << "the record's cooldown starts only once the state is entered";
    EXPECT_FALSE(pet->CanUseSkill("run")) << "no skill for that state";
    pet->DisableSkills(true);
    EXPECT_FALSE(pet->CanUseSkill("attack01"));
    pet->DisableSkills(false);
    // Entering the state is what counts a use and starts the cooldown. Going through idle makes
    // the second call a new entry, so the use count reaches 2, and with no logic update in between
    // the cooldown still reads its full 3.
    ASSERT_TRUE(pet->stateMachine()->TranslateTo("attack01", false));
    pet->stateMachine()->TranslateTo("idle", false);
    ASSERT_TRUE(pet->stateMachine()->TranslateTo("attack01", false));
    EXPECT_EQ(pet->GetSkillByState("attack01")->useCount, 2);
    EXPECT_EQ(pet->GetSkillByState("attack01")->cd, 3) << "restarted on each entry";
    EXPECT_FALSE(pet->CanUseSkill("attack01")) << "cooling down";
    // ResetSkill takes the new use limit and the cooldown left, and sets the uses made back to 0;
    // here both barriers are gone at once.
    pet->ResetSkill(2, 0);
    EXPECT_TRUE(pet->CanUseSkill("attack01"));
    // The cooldown is 0 after the reset, so only the limit of 2 can refuse the skill now.
    pet->GetSkillByState("attack01")->useCount = 2;
    EXPECT_FALSE(pet->CanUseSkill("attack01")) << "at the use limit";
    // Limit 3 and cooldown 40: the first frame of 33 leaves 7, the second uses up the rest and the
    // skill is free again.
    pet->ResetSkill(3, 40);
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(pet->GetSkillByState("attack01")->cd, 7) << "each logic frame of the pet counts the cooldown down";
    EXPECT_FALSE(pet->CanUseSkill("attack01"));
    core::ObjectManager::LogicUpdate(33);
    EXPECT_TRUE(pet->CanUseSkill("attack01"));
}

TEST_F(PetRobotTest, APetsStateGivesItsSkillsBuffsAtThePetsLevel) {
    auto pet = Pet(owner, -0.5);
    ASSERT_TRUE(pet);
    // The entry without a buff of the skill's state: the skill's own buffs.
    auto attack = pet->stateMachine()->GetState("attack01");
    ASSERT_TRUE(attack);
    action::StateMachineInfo::Buff entry;
    entry.buff = 0;
    // The entry is written into the state's info record, which the slime below reads as well,
    // since it comes from the same creature record 101. It is therefore taken out again before the
    // test goes on.
    attack->info->buffs = std::vector<action::StateMachineInfo::Buff>{entry};
    ASSERT_TRUE(pet->stateMachine()->TranslateTo("attack01", false));
    // Buff 51 comes from the skill in Spec(), and level 3 from its additiveLevel. The buff lists
    // on the owner, while source and buffOwner both still name the pet.
    auto given = owner->GetBuffByID(51);
    ASSERT_TRUE(given) << "listed on the owner: the row does not act on the pet itself";
    EXPECT_EQ(given->BuffLevel(), 3);
    EXPECT_EQ(given->source(), pet);
    EXPECT_EQ(given->buffOwner(), pet);

    // The same entry in a creature that is not a pet asks for buff 0, which does not exist.
    auto slime = arena->Fighter(101, 2);
    ASSERT_TRUE(slime->stateMachine()->TranslateTo("attack01", false));
    EXPECT_TRUE(slime->GetBuffList().empty());
    attack->info->buffs.reset();

    // The reset acts on the pet the buff was made on, though the buff lists on its owner.
    pet->GetSkillByState("attack01")->useCount = 3;
    ASSERT_TRUE(Buff::Create(50, pet, nullptr));
    EXPECT_TRUE(owner->HasBuff(50));
    const auto* skill = pet->GetSkillByState("attack01");
    EXPECT_EQ(skill->useCount, 0);
    EXPECT_EQ(skill->useCountMax, 4);
    EXPECT_EQ(skill->cd, 0);
}

TEST_F(PetRobotTest, APetsDirectAmountsCountForItsOwnerAndItGoesWithIt) {
    auto pet = Pet(owner, -0.5);
    auto victim = arena->Fighter(101, 1);
    int32_t ownerTold = 0, petTold = 0;
    owner->AddEventListener("OnCreatureTakeDamageIndirect",
                            core::Handler::BindEvent<core::Event_>(this, "o", [&](core::Event_& e) {
                                ++ownerTold;
                                // any_cast throws unless the stored type matches exactly, so this
                                // also pins that the event carries the victim as a shared pointer
                                // to Creature.
                                EXPECT_EQ(std::any_cast<std::shared_ptr<combat::Creature>>(e.param1), victim);
                            }));
    pet->AddEventListener("OnCreatureTakeDamageIndirect",
                          core::Handler::BindEvent<core::Event_>(this, "p", [&](core::Event_&) { ++petTold; }));
    victim->TakeUIDamage(pet, 10, combat::BuffInfo::EffectTypes::DamageTargetLimit,
                         combat::BuffInfo::EffectFlags::Damage);
    EXPECT_EQ(ownerTold, 1);
    EXPECT_EQ(petTold, 0);
    // The owner's counter from the first hit is kept, so staying at 1 shows that the orphan's
    // damage is not credited to some other creature.
    auto orphan = Pet(nullptr, 1);
    victim->TakeUIDamage(orphan, 10, combat::BuffInfo::EffectTypes::DamageTargetLimit,
                         combat::BuffInfo::EffectFlags::Damage);
    EXPECT_EQ(ownerTold, 1) << "a pet without an owner tells nobody";

    owner->Pet = pet;
    owner->Destroy();
    // The local pointer still holds the pet object, so its end shows in IsLive and not in a null
    // pointer.
    EXPECT_FALSE(core::IsLive(pet)) << "the pet goes with its owner";
}

TEST_F(PetRobotTest, APetHalfAUnitBehindItsOwnerIsNotRealMoving) {
    auto pet = Pet(owner, -0.5);
    // A stage's level: the logic positions count.
    auto stageLevel = std::make_shared<level::Level>();
    auto stageInfo = std::make_shared<level::LevelInfo>();
    stageInfo->type = level::LevelInfo::LevelType::PVE;
    stageLevel->levelInfo(stageInfo);
    level::Level::current = stageLevel;
    // Distances are compared in tenths of a unit: 0.5 behind the owner is 5 and counts as
    // standing, 0.8 is 8 and counts as moving.
    pet->LogicPosition(core::Vector3_(-0.5, 0, 0));
    ASSERT_TRUE(pet->stateMachine()->TranslateTo("run", false));
    core::ObjectManager::LogicUpdate(33);
    EXPECT_FALSE(pet->realMoving()) << "distance 5";
    pet->LogicPosition(core::Vector3_(-0.8, 0, 0));
    pet->stateMachine()->TranslateTo("run", false);
    core::ObjectManager::LogicUpdate(33);
    EXPECT_TRUE(pet->realMoving());
    // The owner is now 30 tenths ahead while the pet looks away from it, so one logic frame has to
    // turn it round.
    pet->LogicPosition(core::Vector3_(-3, 0, 0));
    pet->direction(core::CreatureDirection::BACK);
    core::ObjectManager::LogicUpdate(33);
    EXPECT_EQ(pet->direction(), core::CreatureDirection::FORWARD) << "beyond 4 tenths it turns to the owner";

    // A normal level (the home) measures by the shown positions: shown 5 tenths behind, it is not real moving.
    level::Level::current = std::make_shared<level::Level>();
    pet->LogicPosition(core::Vector3_(-0.8, 0, 0));
    // The two positions disagree on purpose: by the logic one, 8 tenths, the pet would be moving.
    // The shown one is set last, so it stands whatever the logic setter does to the transform.
    pet->gameObject()->transform()->SetPosition({-0.5f, 0, 0});
    pet->stateMachine()->TranslateTo("run", false);
    core::ObjectManager::LogicUpdate(33);
    EXPECT_FALSE(pet->realMoving());
}

TEST_F(PetRobotTest, RobotsGetADefaultWeaponAndLeaveTheTableRecord) {
    auto row = boot::ConfigManager::Get<combat::CreatureInfo>(101);
    const int32_t weapon = row->weaponID, item = row->weaponItemID;
    auto info = std::make_shared<combat::CreatureInfo>(*row);
    // Without a weapon in its info the robot falls back to item 1101 and move set 1. Create writes
    // the move set into the info it was handed, which is why a copy of the row goes in.
    info->weaponID = 0;
    auto robot = RobotCreature::Create(info, {}, {}, "", "");
    ASSERT_TRUE(robot);
    EXPECT_EQ(robot->weaponItemID(), 1101);
    EXPECT_EQ(info->weaponID, 1);
    EXPECT_TRUE(robot->isRobot);
    EXPECT_EQ(robot->creatureCamp, CreatureCamp::MonsterCamp);
    // A weapon item gives its move set: the sample long sword, move set 1.
    auto copy = RobotCreature::CreateRobot(101, {}, {}, 1001, -1, "", "");
    // CreateRobot takes a record ID instead of an info, and the checks on row at the end show that
    // it leaves the loaded record alone.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->weaponItemID(), 1001);
    EXPECT_EQ(copy->weaponID(), 1);
    // The sample katana names move set 2, which the sample tables lack: the robot keeps its record's weapon and
    // its state machine.
    LogCapture log;
    auto katana = RobotCreature::CreateRobot(101, {}, {}, 1002, -1, "", "");
    ASSERT_TRUE(katana);
    EXPECT_EQ(katana->weaponID(), weapon);
    EXPECT_TRUE(katana->stateMachine());
    EXPECT_EQ(log.Count("Robot weapon item [1002] names move set [2], which has no record; the weapon stays"), 1);
    EXPECT_EQ(row->weaponID, weapon);
    EXPECT_EQ(row->weaponItemID, item);
    // An ID without a record gives no robot at all, unlike a weapon item with a missing move set,
    // which only loses the weapon change.
    EXPECT_EQ(RobotCreature::CreateRobot(424242, {}, {}, -1, -1, "", ""), nullptr);
}

}  // namespace
