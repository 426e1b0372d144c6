// The battle asset lists over the sample records: room players in full battle form, the display forms, pets by
// way, NPCs, and the levels' preloads that use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "OwnRole.h"
#include "PetPlaces.h"
#include "combat/action/WeaponInfo.h"
#include "combat/assets/MoveSetAssets.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/Level_Battle.h"
#include "combat/view/dress/CharacterEquip.h"
#include "features/items/Module_Equip.h"
#include "features/pet/PetAssets.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace {

using combat::BattleAssets;
using V = std::vector<std::string>;

std::string Table(const std::string& name, const std::string& items) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"" + name + "\">\n" + items + "</config>\n";
}

// Weapon 1 (the sample's long sword, item 1001) and a gun, weapon 3 with item 3001; beside the sample's classes,
// class 5: a woman with the long sword, no off hand and no buffs; the sample pet's skill carries buff 1.
std::map<std::string, std::string> Tables() {
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/data/bundles/data/config_creatureinfos.xml", std::ios::binary);
    std::string creatures((std::istreambuf_iterator<char>(in)), {});
    creatures.insert(
        creatures.rfind("</config>"),
        "<item ID=\"5\" models=\"model_hero_sword;model_hero_sword_awake;\" gender=\"0\" weaponID=\"1\" weaponItemID=\"1001\" "
        "offWeaponID=\"-1\" offWeaponItemID=\"-1\" buffs=\"\" />\n");
    return {
        {"config_creatureinfos", creatures},
        {"config_weaponinfos",
         Table(
             "config_weaponinfos",
             "<item ID=\"1\" name=\"LongSword\" victoryCameraAnimation=\"cam_victory_nan_sword\"><weapons>"
             "<weapon name=\"iron sword\" weaponItemId=\"1001\"><singleWeapons>"
             "<singleWeapon index=\"0\" model=\"w_sword\" bindID=\"1\" effects=\"fx_glow;fx_trail\" /></singleWeapons></weapon>"
             "</weapons></item>"
             "<item ID=\"3\" name=\"Gun\"><weapons><weapon name=\"gun\" weaponItemId=\"3001\"><singleWeapons>"
             "<singleWeapon index=\"0\" model=\"w_gun\" bindID=\"2\" /></singleWeapons></weapon></weapons></item>")},
        {"config_petskills",
         Table("config_petskills",
               "<item ID=\"2001\"><skills><skill skillID=\"1\" state=\"attack01\" buffs=\"1\" /></skills></item>")}};
}

class BattleAssetsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data", Tables());
        ASSERT_TRUE(arena->loaded);
        player = testsupport::OwnRole(1, 7);
    }
    void TearDown() override {
        if (player) player->Destroy();
        player.reset();
        arena.reset();
        CoreTest::TearDown();
    }

    static std::shared_ptr<net::PMatchInfo> Player(uint64_t role, uint16_t weapon, uint16_t gun) {
        auto p = net::PacketObject::Create<net::PMatchInfo>();
        p->roleId = role;
        p->roleProto = 1;
        p->gender = 1;
        p->fashion = net::PacketObject::Create<net::PFashion>();
        p->fashion->weapon = weapon;
        p->fashion->gun = gun;
        return p;
    }
    static V MoveSets(int32_t main, int32_t off, int32_t item, int32_t offItem, bool simple, int32_t gender = 1) {
        return action::MoveSetAssets::GetAllAssets(main, off, 1, gender, item, offItem, false, simple);
    }
    static V Join(V a, const V& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    static long Count(const V& list, const std::string& name) { return std::count(list.begin(), list.end(), name); }
    // The sample pet (2001) in full battle form: its grade's battle model, the pet template's weapons with the
    // grade's state machine (103), its skill's buff.
    static V SamplePetWeapons() {
        V v;
        BattleAssets::BuildWeaponPreloadAssets(0, 1, 103, 0, -1, 0, v, false);
        return v;
    }
    static V SamplePet() {
        V v = Join(V{"monster_dummy"}, SamplePetWeapons());
        BattleAssets::BuildBuffPreloadAssets({1}, v);
        return v;
    }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<player::Module_Player> player;
};

TEST_F(BattleAssetsTest, ARoomPlayerInFullBattleForm) {
    auto own = Player(7, 1001, 3001);
    own->buffs = {1, 999};  // 999 has no record
    own->pet = testsupport::PetItem(2001, true);
    V list;
    BattleAssets::BuildPlayerPreloadAssets(*own, list);
    V buffs;
    boot::ConfigManager::Get<combat::BuffInfo>(1)->GetAllAssets(buffs);
    const V head{"mat_character_shadow_self",
                 "model_hero_sword",
                 "model_hero_sword_awake",
                 "animator_weapon_1_1",
                 "w_sword",
                 "fx_glow",
                 "fx_trail",
                 "cam_victory_nan_sword",
                 "w_gun"};
    EXPECT_EQ(list, Join(Join(Join(Join(head, MoveSets(1, 3, 1001, 3001, false)), buffs),
                              view::CharacterEquip::GetEquipAssets(own->fashion)),
                         SamplePet()));

    // The other player of the room: no self shadow; no gun entry, so no off hand; a pet item of type 0 is no pet.
    auto other = Player(9, 1001, 0);
    other->pet = net::PacketObject::Create<net::PItem>();
    list.clear();
    BattleAssets::BuildPlayerPreloadAssets(*other, list);
    EXPECT_EQ(Count(list, "mat_character_shadow_self"), 0);
    EXPECT_EQ(Count(list, "w_gun"), 0);
    EXPECT_EQ(Count(list, "monster_dummy"), 0);

    // A fashion weapon without a weapon entry adds no weapon set; a team member goes the same way; none adds nothing.
    list.clear();
    auto unknown = Player(9, 4242, 0);
    BattleAssets::BuildPlayerPreloadAssets(*unknown, list);
    EXPECT_EQ(list, Join(V{"model_hero_sword", "model_hero_sword_awake"},
                         view::CharacterEquip::GetEquipAssets(unknown->fashion)));
    auto member = net::PacketObject::Create<net::PTeamMemberInfo>();
    member->roleId = 7;
    member->roleProto = 101;  // a class whose record names one model
    list.clear();
    BattleAssets::BuildPlayerPreloadAssets(member.get(), list);
    BattleAssets::BuildPlayerPreloadAssets(static_cast<const net::PTeamMemberInfo*>(nullptr), list);
    EXPECT_EQ(list, (V{"mat_character_shadow_self", "model_slime"}));
}

TEST_F(BattleAssetsTest, TheLocalPlayerAndTheDisplayForms) {
    testsupport::OwnRole(5, 7);
    // The worn dress, as the server gave it to the equipment module: the sword, whose models the fights preload.
    auto equip = core::Module::Create<items::Module_Equip>("module_equip");
    equip->Initialize();
    auto worn = net::PacketObject::Create<net::ScRoleEquipedItems>();
    auto sword = net::PacketObject::Create<net::PItem>();
    sword->itemId = 1;
    sword->itemTypeId = 1001;
    sword->num = 1;
    worn->itemInfo = {sword};
    equip->_Packet(*worn);
    const V dress{"w_sword", "fx_glow", "fx_trail"};
    testsupport::OwnFightingPet(2001);

    V list;
    BattleAssets::BuildPlayerPreloadAssets(list);
    const V head{"mat_character_shadow_self",
                 "model_hero_sword",
                 "model_hero_sword_awake",
                 "animator_weapon_1_0",
                 "w_sword",
                 "fx_glow",
                 "fx_trail",
                 "cam_victory_nv_sword"};
    EXPECT_EQ(list, Join(Join(head, action::MoveSetAssets::GetAllAssets(1, -1, 5, 0, 1001, -1, true, false)),
                         Join(dress, SamplePet())));

    list.clear();
    BattleAssets::BuildPlayerSimplePreloadAssets(list);
    EXPECT_EQ(list, Join(Join(V{"model_hero_sword", "model_hero_sword_awake", "animator_simple_1_0", "w_sword",
                                "fx_glow", "fx_trail"},
                              action::MoveSetAssets::GetAllAssets(1, -1, 5, 0, 1001, -1, false, true)),
                         dress));

    // Another player's display form: the fashion's weapon alone, no buffs, no pet; the fashion's equipment as the
    // dressing lists it.
    auto process = net::PacketObject::Create<net::PMatchProcessInfo>();
    process->roleProto = 1;
    process->gender = 1;
    process->fashion = net::PacketObject::Create<net::PFashion>();
    process->fashion->weapon = 1001;
    process->fashion->gun = 3001;
    list.clear();
    BattleAssets::BuildPlayerSimplePreloadAssets(*process, list);
    EXPECT_EQ(list, Join(Join(V{"model_hero_sword", "model_hero_sword_awake", "animator_simple_1_1", "w_sword",
                                "fx_glow", "fx_trail"},
                              MoveSets(1, -1, 1001, -1, true)),
                         view::CharacterEquip::GetEquipAssets(process->fashion)));
    equip->Destroy();
}

TEST_F(BattleAssetsTest, PetsByWayAndNpcs) {
    pet::PetInfo pet;
    pet.upGradeRecord = std::make_shared<pet::PetUpGradeInfo>();
    auto grade = std::make_shared<pet::PetUpGradeInfo::UpGradeInfo>();
    grade->mode = "pet_walk";
    grade->fightMode = "pet_fight";
    grade->stateMachine = 1;
    grade->UIstateMachine = 3;
    pet.upGradeRecord->upGradeInfos.push_back(grade);
    const auto simple = [](int32_t weapon) {
        V v{"animator_simple_" + std::to_string(weapon) + "_0"};
        v = action::WeaponInfo::GetWeapon(weapon, -1)->GetAllAssets(v);
        return Join(v, action::MoveSetAssets::GetAllAssets(weapon, -1, 0, 0, -1, -1, false, true));
    };
    const auto byWay = [&](const pet::PetInfo* p, int32_t way) {
        V list{"before"};
        return pet::PetAssets::BuildPetSimplePreloadAssets(p, list, way);
    };
    EXPECT_EQ(byWay(&pet, 0), Join(V{"before", "pet_walk"}, simple(1)));
    EXPECT_EQ(byWay(&pet, 2), Join(V{"before", "pet_fight"}, simple(3)));
    V template1;  // the sample's pet creature template with the grade's state machine: class 0, gender 1
    BattleAssets::BuildWeaponPreloadAssets(0, 1, 1, 0, -1, 0, template1, false);
    EXPECT_EQ(byWay(&pet, 1), Join(V{"before", "pet_fight"}, template1));
    EXPECT_EQ(byWay(&pet, 3), (V{"before", "pet_fight"}));
    EXPECT_EQ(byWay(nullptr, 0), V{"before"});
    const pet::PetInfo bare;
    EXPECT_EQ(byWay(&bare, 0), V{"before"}) << "no grade entry";

    // The sample pet from its records: way 1 and the full battle form take the battle creature's weapons and the
    // skill's buffs; the local fighting pet goes to the player's list the same way.
    const auto sample = pet::PetInfo::Create(*testsupport::PetItem(2001, true));
    ASSERT_TRUE(sample);
    EXPECT_EQ(byWay(sample.get(), 1), Join(V{"before", "monster_dummy"}, SamplePetWeapons()));
    V list;
    EXPECT_EQ(pet::PetAssets::BuildPetPreloadAssets(list, *sample), SamplePet());
    list.clear();
    BattleAssets::fightingPetAssets(list);
    EXPECT_TRUE(list.empty()) << "no fighting pet";
    testsupport::OwnFightingPet(2001);
    BattleAssets::fightingPetAssets(list);
    EXPECT_EQ(list, SamplePet());

    // NPCs, from their records: an unknown one adds nothing; the levels' "_npc_N" entries come here.
    list = {"before"};
    EXPECT_EQ(BattleAssets::BuildNpcSimplePreloadAssets(9, list), V{"before"});
    list.clear();
    level::LevelHooks::npcSimplePreloadAssets(4, list);
    EXPECT_EQ(list, Join(V{"model_hero_sword"}, simple(900)));
}

}  // namespace
