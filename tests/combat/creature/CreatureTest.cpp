/*
 * Runs creatures on an engine and core host and checks their fields, counters, events, forms,
 * skills and the ways they are made. The fixture sets up a level that holds bare nodes under the
 * model names the records use, and hooks the log. Make creates a creature from a record and
 * listens to its events, which land as text in the journal that Take empties. Buffs are observed
 * indirectly: a request for a buff without a table row ends in a log line, from which its ID is
 * read. Tests that need table rows load them first.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "../../core/CoreFixture.h"
#include "../ConfigRows.h"
#include "OwnRole.h"
#include "boot/config/ConfigManager.h"
#include "combat/buff/Buff.h"
#include "combat/CombatRegistration.h"
#include "combat/action/CombatConfig.h"
#include "combat/creature/Creature.h"
#include "core/CoreHost.h"
#include "core/Event.h"
#include "core/LevelServices.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetObject.h"
#include "engine/assets/TemplateNode.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"
#include "net/messages/Group04_Role.h"

namespace {

using combat::Creature;
using combat::CreatureFields;
using combat::CreatureInfo;
using combat::CreatureMorph;
using F = CreatureFields;

// to_string writes six decimals, so -0.2 comes out as -0.200000 and 100 as 100.000000; the zeros
// and then a bare point are cut off. Stripping stops at the point, so 100 keeps its own zeros.
std::string Text(double v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Creatures on an engine whose level pool serves every model it is asked for except "missing";
// every creature event lands in one journal.
class CreatureTest : public CoreTest {
protected:
    // The engine must exist before the host is made in its scene, and the level with its models
    // before a creature is created, since a creature whose main model is not preloaded is refused.
    void SetUp() override {
        CoreTest::SetUp();
        game::RegisterAll();
        // The buff runtime logs each buff it is asked for that no table row names.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) {
            log.push_back(line);
            static const std::string kAsked = "Buff::Create: Create buff failed, invalid config ID [";
            // The searched text ends with the opening bracket, so stoi starts at the digits and
            // stops at the closing one. A buff that does have a table row logs no such line and
            // stays out of buffs.
            if (const auto at = line.find(kAsked); at != std::string::npos)
                buffs.push_back(std::stoi(line.substr(at + kAsked.size())));
        });
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        eng->Tick(0.0f);
        level::Level::current = std::make_shared<level::Level>();
        PreloadModels(*level::Level::current);
    }
    // The current level and the player avatar are static and would carry over into the next test.
    // The host lives in the engine's scene, so the engine goes last.
    void TearDown() override {
        level::Level::current.reset();
        Creature::playerAvatar.Reset();
        CoreTest::TearDown();
        host.reset();
        eng.reset();
    }

    // The models a level has preloaded: those the records here name ("missing" is not among them).
    static void PreloadModels(level::Level& lv, std::vector<std::string> models = {"m_slime", "m_slime_awake"}) {
        for (const std::string& model : models) {
            std::string error;
            auto node = engine::ParseTemplate("<node name=\"" + model + "\"/>", &error);
            ASSERT_TRUE(node) << error;
            lv.AppednPreloadObject(model, std::make_shared<engine::TemplateAsset>(model, node));
        }
    }

    // Builds a new record on each call, so a test may change its own without touching another's.
    static std::shared_ptr<CreatureInfo> Info() {
        auto info = std::make_shared<CreatureInfo>();
        info->ID = 7;
        info->name = "slime";
        info->models = std::vector<std::string>{"m_slime", "m_slime_awake"};
        info->scale = 1;
        info->maxHealth = 1000;
        info->health = 800;
        info->maxRage = 100;
        info->rage = 20;
        info->attack = 100;
        info->hitColliderSize = core::Vector2_(0.4, 1.8);
        info->colliderSize = core::Vector2_(0.3, 0);
        info->buffs = std::vector<int32_t>{11, 12};
        return info;
    }
    // The default argument is evaluated on each call, so two creatures do not share a record.
    // Watching starts after creation; events raised while the record is applied are not in the
    // journal.
    std::shared_ptr<Creature> Make(bool combat = true, std::shared_ptr<CreatureInfo> info = Info()) {
        auto c = Creature::Create(info, engine::Vector3{}, engine::Vector3{}, false, "", "", combat, false);
        if (c) Watch(*c);
        return c;
    }
    void Watch(Creature& c) {
        for (const char* name : {"OnCreatureFieldChanged", "OnCreatureRageChanged", "OnCreatureEnergyChanged",
                                 "OnCreatureBulletCountChanged", "OnCreatureMorphChanged"}) {
            c.AddEventListener(name, core::Handler::BindEvent<core::Event_>(this, name, [this, name](core::Event_& e) {
                                   std::string line = name;
                                   // A line is the event name and the parameters that are set, as
                                   // in "OnCreatureFieldChanged Attack 100 150". The pointer form
                                   // of any_cast gives null on another type instead of throwing,
                                   // which lets the branches try one type after the other.
                                   for (const std::any* p : {&e.param1, &e.param2, &e.param3}) {
                                       if (!p->has_value()) continue;
                                       line += " ";
                                       if (auto* f = std::any_cast<CreatureFields>(p))
                                           line += std::string(core::EnumName(*f));
                                       else if (auto* d = std::any_cast<double>(p)) line += Text(*d);
                                       else if (auto* i = std::any_cast<int32_t>(p)) line += std::to_string(*i);
                                       else if (auto* m = std::any_cast<CreatureMorph>(p))
                                           line += std::string(core::EnumName(*m));
                                   }
                                   events.push_back(line);
                               }));
        }
    }
    std::vector<std::string> Take() {
        auto out = events;
        events.clear();
        return out;
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<core::CoreHost> host;
    std::vector<std::string> events;
    std::vector<int32_t> buffs;
};

using Lines = std::vector<std::string>;

TEST_F(CreatureTest, GenericWritesClampReportAndReturnTheChange) {
    auto c = Make();
    ASSERT_TRUE(c);
    Take();
    // The return value is the change that took place, not the one asked for: from 100 down to the
    // floor 0 is -100.
    EXPECT_EQ(c->SetField(F::Attack, -5), -100);  // clamped at 0
    EXPECT_EQ(c->attack(), 0);
    EXPECT_EQ(c->SetField(F::DamageReduce, -0.2), -0.2);  // the factor slots are free
    EXPECT_EQ(c->damageReduce(), -0.2);
    EXPECT_EQ(c->SetField(F::DamageReduce, -0.2), 0);  // unchanged: nothing raised
    // Health is whole: 10.7 is cut to 10, and the returned change is counted from the cut value.
    EXPECT_EQ(c->SetField(F::Health, 10.7), 10 - 800);
    EXPECT_EQ(c->health(), 10);
    EXPECT_EQ(Take(), (Lines{"OnCreatureFieldChanged Attack 100 0", "OnCreatureFieldChanged DamageReduce 0 -0.2",
                             "OnCreatureFieldChanged Health 800 10"}));

    c->SetField(F::Attack, 100);
    EXPECT_EQ(c->ModifyField(F::Attack, 5), 5);
    EXPECT_EQ(c->attack(), 105);
    Take();
    // An index that is no field, on either side of the range, reads as 0 and changes nothing.
    for (int32_t bad : {43, -1}) {
        EXPECT_EQ(c->ModifyField(bad, 5), 0) << bad;
        EXPECT_EQ(c->SetField(bad, 5), 0) << bad;
        EXPECT_EQ(c->GetField(bad), 0) << bad;
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(CreatureTest, FieldNamesAreExact) {
    auto c = Make();
    EXPECT_EQ(c->GetField("Attack"), 100);
    EXPECT_EQ(c->GetField("attack"), 0);
    EXPECT_TRUE(Logged("Creature::GetField: Parse field [attack] failed, please check your formula."));
    EXPECT_EQ(c->GetField("7"), 0);  // numbers are no names
    EXPECT_EQ(c->GetField("Count"), 0);
    // One letter off is another name: Defence is refused and logged, while Defense below is a
    // field.
    c->SetField("Defence", 5);
    EXPECT_TRUE(Logged("Creature::GetField: Set field [Defence] failed, please check your formula."));
    EXPECT_EQ(c->ModifyField("nope", 1), 0);
    EXPECT_TRUE(Logged("Creature::ModifyField: ModifyField field [nope] failed, please check your formula."));
    EXPECT_EQ(c->ModifyField("Defense", 3), 3);
}

// The current value is brought down before the maximum, so the events never tell of a maximum
// below the value it limits. Rage raises an event of its own after the general one; health does
// not.
TEST_F(CreatureTest, LoweringAMaximumLowersTheCurrentValueFirst) {
    auto c = Make();
    c->rage(80);
    Take();
    c->maxRage(50);
    EXPECT_EQ(Take(), (Lines{"OnCreatureFieldChanged Rage 80 50", "OnCreatureRageChanged 80 50",
                             "OnCreatureFieldChanged MaxRage 100 50"}));
    c->maxHealth(500);
    EXPECT_EQ(Take(), (Lines{"OnCreatureFieldChanged Health 800 500", "OnCreatureFieldChanged MaxHealth 1000 500"}));
    c->rage(70);  // above the maximum
    EXPECT_EQ(c->rage(), 50);
    c->speedRun(-1);
    EXPECT_EQ(c->speedRun(), 0);
}

// rimMode is 2 for the rim count alone, 1 once the creature is invincible, and 3 when it is tough
// as well. tough is a plain field, so setting it shows only when a counter next changes: writing 1
// over 1 does nothing, and going to 2 gives 3.
TEST_F(CreatureTest, CountersClampAndActOnlyOnChange) {
    auto c = Make();
    c->rimCount(1);
    EXPECT_EQ(c->rimMode(), 2);
    c->invincibleCount(1);
    EXPECT_EQ(c->rimMode(), 1);
    c->tough = true;
    c->invincibleCount(1);  // same value: not even the rim light is updated
    EXPECT_EQ(c->rimMode(), 1);
    c->invincibleCount(2);
    EXPECT_EQ(c->rimMode(), 3);
    c->weakCount(-3);
    EXPECT_EQ(c->weakCount(), 0);
    EXPECT_FALSE(c->weak);
    c->etherealCount(1);
    EXPECT_TRUE(c->ethereal);
    EXPECT_FALSE(c->bodyColliderEnabled);
    c->etherealCount(0);
    EXPECT_TRUE(c->bodyColliderEnabled);
    c->HawkEyeCount(-2);
    EXPECT_FALSE(c->HawkEye());
    // A monster walking off holds the highest invincibility count; a frame's or the stage's is added on top.
    c->invincibleCount(2147483647);
    // Adding saturates at the largest int32_t, where plain signed addition would overflow. Taking
    // 1 away again leaves a count above 0, so the creature stays invincible.
    c->AddInvincibleCount(1);
    EXPECT_EQ(c->invincibleCount(), 2147483647);
    c->AddInvincibleCount(-1);
    EXPECT_TRUE(c->invincible);
}

// The event carries the energy as a percentage of the maximum: 30 of 100 gives 30, and lowering
// the maximum to 20 leaves 20 of 20, reported as 100. With a maximum of 0 the rate is 0 and not a
// division by zero. A write that is clamped to 0 is reported too.
TEST_F(CreatureTest, EnergyAndBullets) {
    auto c = Make();
    Take();
    EXPECT_EQ(c->maxEnergy(), 0);
    c->energy(30);  // no maximum: clamped to 0
    EXPECT_EQ(c->energy(), 0);
    EXPECT_EQ(c->energyRate(), 0);
    c->maxEnergy(100);
    c->energy(30);
    EXPECT_DOUBLE_EQ(c->energyRateL(), 0.3);
    c->maxEnergy(20);
    EXPECT_EQ(c->energy(), 20);
    c->bulletCount(-4);
    EXPECT_EQ(c->bulletCount(), 0);
    EXPECT_EQ(Take(), (Lines{"OnCreatureEnergyChanged 0", "OnCreatureEnergyChanged 0", "OnCreatureEnergyChanged 30",
                             "OnCreatureEnergyChanged 100", "OnCreatureBulletCountChanged 0"}));
}

TEST_F(CreatureTest, ElementDefencesAndSpecialProperties) {
    auto c = Make();
    auto other = Make();
    // Element 2 is fire. The defence is cut to a whole number, and the indexes 0 and 6 have none
    // behind them.
    c->SetField(F::ElementDefenseFire, 12.9);
    EXPECT_EQ(c->GetElementDefense(2), 12);
    EXPECT_EQ(c->GetElementDefense(0), 0);
    EXPECT_EQ(c->GetElementDefense(6), 0);

    // Bonuses are kept per partner and field and add up, 0.5 + 0.25 = 0.75; with no partner the
    // call returns 0.
    EXPECT_EQ(c->AddSpecialProperty(nullptr, F::DamageIncrease, 0.5), 0);
    EXPECT_EQ(c->AddSpecialProperty(other, F::DamageIncrease, 0.5), 0.5);
    c->AddSpecialProperty(other, F::DamageIncrease, 0.25);
    EXPECT_EQ(c->GetSpecialProperty(other, F::DamageIncrease), 0.75);
    EXPECT_EQ(c->GetSpecialProperty(other, F::Attack), 0);

    // A creature handed out again starts without the bonuses of its last life.
    c->Destroy();
    EXPECT_EQ(c->GetSpecialProperty(other, F::DamageIncrease), 0);
}

TEST_F(CreatureTest, CreationAppliesTheRecord) {
    auto c = Make();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name, "slime");
    EXPECT_EQ(c->uiName, "slime");
    EXPECT_EQ(c->configID(), 7);
    EXPECT_EQ(c->health(), 800);
    EXPECT_EQ(c->maxHealth(), 1000);
    EXPECT_EQ(c->rage(), 20);
    EXPECT_EQ(c->height(), 1.8);
    EXPECT_EQ(c->colliderHeight(), 1.8);  // 0 in the record: as high as the creature
    EXPECT_EQ(c->colliderSize(), 0.3);
    EXPECT_EQ(c->creatureCamp, combat::CreatureCamp::MonsterCamp);
    EXPECT_EQ(c->teamIndex, -1);
    EXPECT_EQ(c->direction(), core::CreatureDirection::FORWARD);
    EXPECT_TRUE(c->isForward());
    // No combat table is loaded here, so this is the default speed; with the data bundle the last
    // test expects 46.46 * 0.1.
    EXPECT_DOUBLE_EQ(c->standardRunSpeed, 4.645999908447266);
    EXPECT_EQ(buffs, (std::vector<int32_t>{11, 12, 0}));  // the record's, then buff 0 of combat creatures
    ASSERT_TRUE(c->m_morphNodes[0] && c->m_morphNodes[1]);
    EXPECT_TRUE(c->m_morphNodes[0]->activeSelf());
    EXPECT_FALSE(c->m_morphNodes[1]->activeSelf());
    EXPECT_TRUE(c->collidersEnabled);

    // Without the combat flag the colliders stay off and the base buff 0 is not asked for.
    buffs.clear();
    auto town = Make(false);
    EXPECT_FALSE(town->collidersEnabled);
    EXPECT_EQ(buffs, (std::vector<int32_t>{11, 12}));
}

TEST_F(CreatureTest, EnteringTheSceneGoesUnderTheLevelRootOnTheGround) {
    auto root = engine::GameObject::Create("levelRoot");
    // The root stands at x = 1 so that a mixed-up space would show: 2 taken as a local position
    // would put the creature at world x 3.
    root->transform()->SetPosition({1, 0, 0});
    auto lv = std::make_shared<level::Level>();
    lv->RecreateEnvironments(eng->scenes().activeScene());
    ASSERT_EQ(lv->root(), root);
    PreloadModels(*lv);
    level::Level::current = lv;
    auto c = Creature::Create(Info(), engine::Vector3{2, 3, 0.5f}, engine::Vector3{}, false, "", "", true, false);
    level::Level::current.reset();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->gameObject()->parent(), root);
    EXPECT_EQ(c->position(), (engine::Vector3{2, 0, 0.5f})) << "the world place kept, the height dropped";
    EXPECT_EQ(c->LogicPosition(), core::Vector3_(2, 0, 0.5));
    EXPECT_EQ(c->pp, c->LogicPosition());
    EXPECT_TRUE(c->onGround());
}

// Failed creation returns null rather than throwing. The first model must be preloaded; the second
// may be missing, and its form then has no node.
TEST_F(CreatureTest, CreationFailsSoftly) {
    EXPECT_EQ(Creature::Create(nullptr, {}, {}, false, "", "", true, false), nullptr);
    EXPECT_TRUE(Logged("Creature::Create: Create creature failed, invalid config info"));

    auto info = Info();
    (*info->models)[0] = "missing";
    EXPECT_EQ(Make(true, info), nullptr);
    EXPECT_TRUE(Logged("Creature::Create: Create creature [7:slime] failed, main model [missing] not loaded"));

    info = Info();
    info->models = std::vector<std::string>{"m_slime", ""};  // no Awake model: still made
    auto c = Make(true, info);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->m_morphNodes[1]);

    // A config ID without a table row, and a player without a player module.
    EXPECT_EQ(Creature::Create(4040, {}, false, "", "", false), nullptr);
    EXPECT_EQ(Creature::Create(7, {}, true, "", "", false), nullptr);
}

TEST_F(CreatureTest, PlayersTakeTheLocalSlotAndAnnounceThemselves) {
    // A player's record is its class record (the role's class, here 3).
    testsupport::LoadConfigRows(
        {{"config_creatureinfos", "CreatureInfo",
          "<item ID=\"3\" name=\"slime\" models=\"m_slime;m_slime_awake;\" scale=\"1\" maxHealth=\"1000\" "
          "health=\"800\" maxRage=\"100\" attack=\"100\" hitColliderSize=\"0.4,1.8\" buffs=\"11;12;\" />"}});
    int added = 0;
    core::EventManager::AddEventListener("OnPlayerAddToScene", core::Handler::Bind(&added, &added, [&] { ++added; }));
    auto c = Creature::Create(3, {}, {}, true, "hero", "", false, false, true);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->teamIndex, 0);
    EXPECT_EQ(c->creatureCamp, combat::CreatureCamp::PlayerCamp);
    EXPECT_EQ(c->configID(), 3);
    EXPECT_EQ(added, 1);
    // The record names buffs 11 and 12 as well, but with these arguments only the base buff is
    // asked for.
    EXPECT_EQ(buffs, (std::vector<int32_t>{0}));
    EXPECT_EQ(c->avatarBox, Creature::DEFAULT_AVATAR_BOX);  // the module's 0 means none

    // The role's avatar and frame, as the server gave them to the player module.
    const auto made = testsupport::OwnRole(3);
    const auto role = player::Module_Player::instance();
    ASSERT_TRUE(role);
    role->roleInfo()->headBox = 905;
    auto change = net::PacketObject::Create<net::ScRoleAvatarChange>();
    change->avatar = "avatar_class_2";
    role->_Packet(*change);
    // The module is changed first and a second player made after it, because the avatar and frame
    // are checked as creation takes them over.
    auto again = Creature::Create(3, {}, {}, true, "hero", "", false, false, true);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->avatar, "avatar_class_2");
    EXPECT_EQ(again->avatarBox, 905);
    if (made) made->Destroy();
}

TEST_F(CreatureTest, SwitchMorphAppliesAndTakesBackTheAwakeChange) {
    auto info = Info();
    auto item = [](uint16_t id, double v) {
        auto a = std::make_shared<net::PRoleAttrItem>();
        a->id = id;
        a->value = {v};
        return a;
    };
    // Attribute 7 raises the attack by 50; attribute 8 adds 0, which changes nothing and so raises
    // no event.
    info->awakeChangeAttr = std::vector{item(7, 50), item(8, 0)};
    auto c = Make(true, info);
    Take();
    c->SwitchMorph(CreatureMorph::Awake, true);
    EXPECT_EQ(c->attack(), 150);
    EXPECT_FALSE(c->m_morphNodes[0]->activeSelf());
    EXPECT_TRUE(c->m_morphNodes[1]->activeSelf());
    // A second switch that applied the change again would give an attack of 200 and leave 150
    // after the return to Normal.
    c->SwitchMorph(CreatureMorph::Awake, true);   // already: nothing
    c->SwitchMorph(CreatureMorph::Count, false);  // not a form: Normal
    EXPECT_TRUE(Logged("invalid morph state. Use Normal instead."));
    EXPECT_EQ(c->attack(), 100);
    // The field events come before the form event, so a listener for the form already reads the
    // new attack.
    EXPECT_EQ(Take(), (Lines{"OnCreatureFieldChanged Attack 100 150", "OnCreatureMorphChanged Normal Awake",
                             "OnCreatureFieldChanged Attack 150 100", "OnCreatureMorphChanged Awake Normal"}));
}

TEST_F(CreatureTest, SkillsAndWeapons) {
    auto skill = [](int32_t id, uint8_t level, uint32_t addition) {
        auto s = std::make_shared<net::PSkill>();
        s->skillId = id;
        s->level = level;
        s->addition = addition;
        return s;
    };
    auto c = Make();
    // Of two records for skill 5 the later one counts. The addition is in ten-thousandths: 2500 /
    // 10000 = 0.25.
    c->UpdateSkills(std::vector{skill(5, 1, 0), skill(5, 3, 2500)});
    EXPECT_EQ(c->GetSkillLevel(5), 3);  // the later record
    EXPECT_DOUBLE_EQ(c->GetSkillEntry(5)->Addtion, 0.25);
    EXPECT_EQ(c->GetSkillLevel(6), -1);
    EXPECT_EQ(c->GetSkillEntry(6), nullptr);

    c->UpdateWeapon(5, 501, false);  // no move set 5 is loaded: the creature keeps its weapon and skills
    EXPECT_EQ(c->weaponID(), -1);
    EXPECT_TRUE(Logged("Creature::UpdateStateMachine: Invalid weapon ID <b>5</b>"));
    EXPECT_EQ(c->GetSkillLevel(5), 3);
    c->UpdateSkills(std::vector{skill(9, 1, 0)});
    c->UpdateWeapon(5, 502, false);
    // The item ID is taken over even though weapon 5 has no move set.
    EXPECT_EQ(c->weaponItemID(), 502);
    EXPECT_EQ(c->GetSkillLevel(9), 1);
    // The last argument selects the off hand, which has its own pair of IDs and takes them without
    // a move set.
    c->UpdateWeapon(8, 801, true);
    EXPECT_EQ(c->offWeaponID(), 8);
    EXPECT_EQ(c->offWeaponItemID(), 801);
}

TEST_F(CreatureTest, MadeByConfigIdFromTheDataBundle) {
    // The config tables are static, so they are emptied before the bundle is read and again at the
    // end of the test.
    boot::ConfigManager::Clear();
    combat::RegisterCombat();
    auto bundle = engine::AssetBundle::LoadFromFile(std::string(GAME_SOURCE_DIR) + "/data/bundles/data");
    ASSERT_TRUE(bundle);
    boot::ConfigManager::LoadTables(bundle->LoadAllAssets(engine::AssetKind::Config));
    bundle->Unload(false);
    PreloadModels(*level::Level::current, {"model_hero_sword", "model_hero_sword_awake", "model_goblin"});

    auto row = boot::ConfigManager::Get<CreatureInfo>(102);
    ASSERT_TRUE(row);
    // row is the table's own record, so this edit reaches creatures made from ID 102 later. 77 has
    // no row in the data, which makes the request for it visible in buffs.
    row->buffs = std::vector<int32_t>{77};
    auto hero = Creature::Create(1, {}, {}, false, "", "", false, false, true);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name, "hero_sword");
    EXPECT_EQ(hero->maxHealth(), 1200);
    // Every fighter's base buff is a row of the data.
    EXPECT_EQ(buffs, std::vector<int32_t>{});
    ASSERT_EQ(hero->GetBuffList().size(), 1u);
    EXPECT_EQ(hero->GetBuffList().front()->ID(), 0);
    hero->SwitchMorph(CreatureMorph::Awake, true);
    EXPECT_EQ(hero->attack(), 170);
    EXPECT_DOUBLE_EQ(hero->damageReduce(), 0.1);
    EXPECT_DOUBLE_EQ(hero->standardRunSpeed, 46.46 * 0.1);  // the data's row 0

    buffs.clear();
    auto goblin = Creature::Create(102, {}, {}, false, "", "", true, false, true);
    ASSERT_TRUE(goblin);
    EXPECT_EQ(buffs, (std::vector<int32_t>{77})) << "the row's initial buff, which the data lacks";
    EXPECT_TRUE(goblin->HasBuff(0));
    EXPECT_FLOAT_EQ(goblin->localScale().x, 0.9f);
    ASSERT_TRUE(Creature::Create(102, {}, {}, false, "", "", false, false, true));
    ASSERT_TRUE(row->buffs);  // the creature was made from a copy, the table's record keeps its buffs
    EXPECT_EQ(row->buffs->size(), 1u);
    // The combat settings read from the data would otherwise stay in force for later tests.
    action::CombatConfig::ResetDefault();
    boot::ConfigManager::Clear();
}

}  // namespace
