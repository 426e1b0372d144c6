// Pet records from pet items, their battle creature and skill, and the pet module's fighting pet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "LoggedLines.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/monster/PetCreature.h"
#include "core/Platform.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetAssets.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"

namespace featuretest {
namespace {

// Turns pet items as a server packet carries them into pet records, then follows those records
// into a battle creature, a battle spec and the module's list of pets. Each test first loads the
// tables, because a pet record is looked up by item type and its grade and skill come from further
// tables. Pet 60 has the full chain, pet 61 stops after the item record, and type 62 is in no
// table, so each stage can be seen with and without its data. Log lines are collected in the
// fixture, so a missing record can be checked by its message as well as by the null result.
class PetRecordsTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // Set before the module is created, so lines it logs from then on land in the vector that
        // Logged searches.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        pets = core::Module::Create<pet::Module_Pet>("module_pet");
    }
    // Pet 60 with two grades (models "wolf_1"/"wolf_2", state machines 601/602, skills 1/2), the pet creature
    // template and pet 61 with an item record only.
    void LoadPetTables() {
        using CEM = configxml::ConfigExtendedMethods;
        AddItem(60, items::PropType::Pet, 0);
        AddItem(61, items::PropType::Pet, 0);
        pet::PetUpGradeInfos grades;
        grades.name = "config_petupgradeinfos";
        auto g = std::make_shared<pet::PetUpGradeInfo>();
        g->ID = 60;
        // Each value carries the grade number, so a lookup of the wrong grade shows up at once:
        // grade 2 must give wolf_2, icon_2, state machine 602 and skill 2.
        for (int i = 1; i <= 2; ++i) {
            auto e = std::make_shared<pet::PetUpGradeInfo::UpGradeInfo>();
            e->level = i;
            e->fightMode = "wolf_" + std::to_string(i);
            e->icon = "icon_" + std::to_string(i);
            e->stateMachine = 600 + i;
            e->skillID = i;
            g->upGradeInfos.push_back(e);
        }
        grades.items.push_back(g);
        pet::PetSkills skills;
        skills.name = "config_petskills";
        auto s = std::make_shared<pet::PetSkill>();
        s->ID = 60;
        auto sk = std::make_shared<pet::PetSkill::Skill>();
        // Only skill 2 has a row. Grade 2 finds it, while grade 1 asks for skill 1 and takes the
        // path without a skill.
        sk->skillID = 2;
        sk->state = "attack01";
        sk->cd = 1500;
        // Zero stands for no limit here and comes out as INT32_MAX in the battle skill's
        // useCountMax.
        sk->limitCount = 0;
        // The two lists hold different ids so they cannot be swapped unnoticed: 77 must end up on
        // the spec itself, 78 on its skill.
        sk->buffs = std::vector<int32_t>{77};
        sk->initBuffs = std::vector<int32_t>{78};
        s->skills.push_back(sk);
        skills.items.push_back(s);
        combat::CreatureInfos creatures;
        creatures.name = "config_creatureinfos";
        auto t = std::make_shared<combat::CreatureInfo>();
        t->ID = pet::PetInfo::kCreatureTemplateID;
        t->name = "pet template";
        t->maxHealth = 500;
        // The weapon, off weapon and collider values differ from what a built pet creature must
        // have (602, -1 and 0), so a value merely copied from the template fails the test. Only
        // maxHealth is expected to pass through.
        t->weaponID = 1;
        t->offWeaponID = 2;
        t->colliderSize = core::Vector2_(1, 2);
        creatures.items.push_back(t);
        itemTable.name = "config_propiteminfos";
        // The tables go through XML and the normal loader, and each asset takes its table's name,
        // so the names must be set before this call.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo", CEM::ToXml(itemTable)),
             std::make_shared<engine::ConfigTableAsset>(grades.name, "PetUpGradeInfo", CEM::ToXml(grades)),
             std::make_shared<engine::ConfigTableAsset>(skills.name, "PetSkill", CEM::ToXml(skills)),
             std::make_shared<engine::ConfigTableAsset>(creatures.name, "CreatureInfo", CEM::ToXml(creatures))});
    }
    // The item id is derived from the type, so type 60 gives 9060. Status 1 marks the pet as
    // fighting, and the level is 12 for every item.
    static std::shared_ptr<net::PItem> Item(uint16_t type, uint8_t grade, uint8_t status) {
        auto item = net::PacketObject::Create<net::PItem>();
        item->itemId = 9000 + type;
        item->itemTypeId = type;
        item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        item->growAttr->petAttr = net::PacketObject::Create<net::PPetAttr>();
        item->growAttr->petAttr->grade = grade;
        item->growAttr->petAttr->level = 12;
        item->growAttr->petAttr->status = status;
        return item;
    }
    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }

    std::shared_ptr<pet::Module_Pet> pets;
    std::vector<std::string> log;
};

TEST_F(PetRecordsTest, APetItemGivesItsRecordAndItsBattleCreature) {
    LoadPetTables();
    const auto item = Item(60, 2, 1);
    const auto pet = pet::PetInfo::Create(*item);
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->ID(), 60);
    EXPECT_EQ(pet->ItemID, 9060u);
    EXPECT_EQ(pet->Grade(), 2);
    EXPECT_EQ(pet->Level(), 12);
    EXPECT_TRUE(pet->IsFighting());
    ASSERT_TRUE(pet->Item);
    // The record keeps an item object of its own, not the packet object it was created from.
    EXPECT_NE(pet->Item.get(), item.get());

    // A fresh copy of the template each time, with the grade's model and state machine and no off weapon.
    const auto a = pet->BuildCreatureInfo();
    const auto b = pet->BuildCreatureInfo();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->ID, 60);
    ASSERT_TRUE(a->models);
    EXPECT_EQ(*a->models, std::vector<std::string>{"wolf_2"});
    EXPECT_EQ(a->weaponID, 602);
    EXPECT_EQ(a->offWeaponID, -1);
    EXPECT_EQ(a->maxHealth, 500);
    EXPECT_DOUBLE_EQ(a->colliderSize.x(), 0.0);
    // Building two creatures must leave the shared template in the table as it was, with weapon 1
    // and not 602.
    EXPECT_EQ(boot::ConfigManager::Get<combat::CreatureInfo>(pet::PetInfo::kCreatureTemplateID)->weaponID, 1);

    // The battle pet takes the grade's skill: its state, cooldown, buffs and no use limit.
    const auto spec = pet::BattleSpec(*pet);
    ASSERT_TRUE(spec && spec->skill);
    EXPECT_EQ(spec->skill->state, "attack01");
    EXPECT_EQ(spec->skill->recordCd, 1500);
    EXPECT_EQ(spec->skill->initBuffs, std::vector<int32_t>{78});
    EXPECT_EQ(spec->buffs, std::vector<int32_t>{77});
    EXPECT_EQ(spec->skill->useCountMax, INT32_MAX);
    EXPECT_EQ(spec->avatar, "icon_2");
    EXPECT_EQ(spec->additiveLevel, 2);
}

TEST_F(PetRecordsTest, MissingRecordsAreLoggedAndGiveNone) {
    LoadPetTables();
    EXPECT_FALSE(pet::PetInfo::Create(*Item(62, 1, 0)));
    EXPECT_TRUE(Logged("未能找到宠物62的相关配置。请策划检查"));

    // Grade 1 names skill 1, which the skill record lacks: a battle pet without skill.
    const auto first = pet::PetInfo::Create(*Item(60, 1, 0));
    ASSERT_TRUE(first);
    const auto spec = pet::BattleSpec(*first);
    ASSERT_TRUE(spec);
    // A missing skill does not cancel the spec, so code that uses a spec has to check its skill
    // separately.
    EXPECT_FALSE(spec->skill);
    EXPECT_TRUE(Logged("无效的技能ID，请检查配置。ID = 1"));

    // Without grade entries there is no battle creature, so no battle pet.
    const auto bare = pet::PetInfo::Create(*Item(61, 1, 0));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->BuildCreatureInfo());
    EXPECT_FALSE(pet::BattleSpec(*bare));
}

TEST_F(PetRecordsTest, ThePetListNamesTheFightingPet) {
    LoadPetTables();
    EXPECT_EQ(pets->FightingPetID(), 0);
    EXPECT_FALSE(pet::PetAssets::fightingPet());
    auto list = net::PacketObject::Create<net::ScPetInfos>();
    // Type 62 is also marked as fighting and comes last, yet it must not displace pet 60, since it
    // has no item record and never enters the list.
    list->pets = {Item(61, 1, 0), Item(60, 2, 1), Item(62, 1, 1)};
    pets->_Packet(*list);
    EXPECT_EQ(pets->PetList().size(), 2u);  // the unknown item type is left out
    EXPECT_TRUE(pets->Contains(61));
    EXPECT_EQ(pets->FightingPetID(), 60);
    ASSERT_TRUE(pet::PetAssets::fightingPet());
    EXPECT_EQ(pet::PetAssets::fightingPet()->ID(), 60);

    // An empty list changes nothing; a known pet is refreshed, not added again.
    list->pets.clear();
    pets->_Packet(*list);
    EXPECT_EQ(pets->PetList().size(), 2u);
    // The refresh carries status 0, so pet 60 stops fighting and the fighting id falls back to 0,
    // the value for no fighting pet.
    EXPECT_FALSE(pets->AddPet(*Item(60, 2, 0), true));
    EXPECT_EQ(pets->PetList().size(), 2u);
    EXPECT_EQ(pets->FightingPetID(), 0);
    list->Destroy();
}

}  // namespace
}  // namespace featuretest
