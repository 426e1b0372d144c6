// The combat HUD opened from its template on the composed client: the white flash of a boss's camera shot, the
// name of the player's pet's skill over the pet, the union boss time, and the boss reward panel.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../ui/window/WindowFixture.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/PetCreature.h"
#include "features/battleui/Window_Combat.h"
#include "net/PacketObject.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "tools/client/Touches.h"
#include "tools/fights/Arena.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"

namespace windowtest {
namespace {

// Fixture for the HUD tests below. It adds the opening of the window by name and clears the two
// static slots the tests fill, so that one test's level or boss time does not reach the next.
class CombatHudTest : public WindowTest {
protected:
    // Both slots are static and outlive the test. The boss time supplier set by one of the tests
    // captures that test's locals by reference, and they are gone once the body returns, so it is
    // dropped here before the base fixture takes the client down.
    void TearDown() override {
        battleui::Window_Combat::unionBossTimeLeft.Reset();
        level::Level::current.reset();
        WindowTest::TearDown();
    }
    // Asks for the window by its name and runs until it is registered as open. The wait uses
    // EXPECT because ASSERT cannot be used in a function that returns a value; after a timeout the
    // result may be null, so callers assert on it.
    std::shared_ptr<battleui::Window_Combat> OpenHud() {
        combat::BattleLevelServices::showWindow("window_combat", 0.0f);
        EXPECT_TRUE(Until([] { return ui::Window::GetOpenedWindow<battleui::Window_Combat>() != nullptr; }));
        return ui::Window::GetOpenedWindow<battleui::Window_Combat>();
    }
};

// With L as the length of both fades, the second request comes at 0.6 L. The check at 1.2 L is
// past the first request's end at L but before the second's at 1.6 L, and the last check at 1.8 L
// is past both.
TEST_F(CombatHudTest, TheBossFlashDrawsOnTopForItsFadesAndARepeatStartsItsTimeAgain) {
    auto pve = core::Module::Create<stage::Module_PVE>("module_pve");
    combat::BattleLevelServices::showWindow("window_combat", 0.0f);
    ASSERT_TRUE(Until([] { return ui::Window::GetOpenedWindow<battleui::Window_Combat>() != nullptr; }));
    auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
    auto flash = hud->gameObject()->Find("shanping_eff");
    ASSERT_TRUE(flash);
    // Moved to the back first, so that the later check for the last place can only pass if the
    // request itself brings the flash to the front.
    flash->transform()->SetAsFirstSibling();
    EXPECT_FALSE(flash->activeSelf());
    // The full time on screen is the fade in plus the fade out. Both are read from the combat
    // config, so the test follows the table when its times change.
    const float lasts = static_cast<float>(action::CombatConfig::spveBossAnimWhiteFadeIn() +
                                           action::CombatConfig::spveBossAnimWhiteFadeOut());

    pve->DispathBossWhiteAnim();
    EXPECT_TRUE(flash->activeSelf());
    // Later siblings draw over earlier ones, so the last index, childCount() - 1, is the topmost
    // place under this parent.
    const auto parent = flash->transform()->parent();
    EXPECT_EQ(flash->transform()->GetSiblingIndex(), parent->childCount() - 1) << "drawn over the HUD";
    // Turns 0.6 of the flash's time into frames of 0.05 s; the cast rounds down. A flash of 1 s,
    // for example, gives about 12 frames.
    Frames(static_cast<int>(lasts * 0.6f / 0.05f));
    pve->DispathBossWhiteAnim();  // again before the first ends: its hide is dropped
    Frames(static_cast<int>(lasts * 0.6f / 0.05f));
    EXPECT_TRUE(flash->activeSelf());
    Frames(static_cast<int>(lasts * 0.6f / 0.05f));
    EXPECT_FALSE(flash->activeSelf());
}

// Patches the combat config so that a label is asked for, builds a player and a pet whose skill is
// tied to one state, and then compares the labels hanging under the pet before and after that
// state is entered.
TEST_F(CombatHudTest, APetsSkillStateShowsTheSkillsNameOverThePet) {
    // The sample tables; the combat config names a pet skill's name in its skill texts.
    std::string config = ReadData("config_combatconfigs.xml");
    // Finds the last self-closing tag and opens it up to take a child: an ending of " />" becomes
    // "><showText ... /></item>". This needs the last such tag in the file to be an item, or the
    // closing tag would not match.
    const auto end = config.rfind(" />");
    ASSERT_NE(end, std::string::npos);
    config.replace(end, 3, "><showText delay=\"0\" assets=\"label_skill\" showSkillName=\"true\" /></item>");
    ASSERT_TRUE(
        tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data", {{"config_combatconfigs", config}}));
    // Proves that the patched entry is the one the config reads, before the label checks lean on
    // it.
    ASSERT_EQ(action::CombatConfig::sshowText().assets.value_or(""), "label_skill");
    level::Level::current = core::LogicObject::_Create<level::Level>("level_hud");
    tools::PreloadRecordModels(*level::Level::current);
    tools::PreloadTemplate(*level::Level::current, "label_skill",
                           "<node name=\"bg\"><node name=\"Text\"><component type=\"Text\"/></node></node>");

    // The player and its pet, whose attack is its skill; any text table stands for the skill's name.
    auto owner =
        combat::Creature::Create(1, engine::Vector3{}, engine::Vector3{0, 90, 0}, false, "", "", false, false, true);
    ASSERT_TRUE(owner);
    // Marked as the player before the HUD opens; the HUD is then expected to have picked this
    // creature as its player.
    owner->isPlayer(true);
    combat::PetSpec spec;
    spec.ID = 2001;
    // The spec gets its own copy of the record, so a change made through it does not reach the
    // loaded table.
    spec.creatureInfo = std::make_shared<combat::CreatureInfo>(*boot::ConfigManager::Get<combat::CreatureInfo>(101));
    combat::PetSkillData skill;
    // The skill is tied to its state by name: this must be the same state the pet is sent into
    // below, and 219 is the text id whose first line is expected as the label.
    skill.state = "attack01";
    skill.SkillName = 219;
    spec.skill = skill;
    auto pet = combat::PetCreature::Create(owner, spec, engine::Vector3{-0.5f, 0, 0}, engine::Vector3{0, 90, 0}, false,
                                           "", "", true, false);
    ASSERT_TRUE(pet && pet->gameObject());
    owner->Pet = core::Ref<combat::PetCreature>(pet);
    auto hud = OpenHud();
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->player(), owner);

    // Collects the text of each label directly under the pet. Children waiting to be destroyed are
    // still listed, so they are skipped. Returning the whole list lets one comparison check the
    // wording and also that the label is there just once.
    const auto labels = [&] {
        std::vector<std::string> texts;
        for (const auto& c : pet->gameObject()->children())
            if (auto t = c->Find("bg/Text"); t && !c->pendingDestroy())
                texts.push_back(t->GetComponent<engine::Text>()->text());
        return texts;
    };
    // Standing is no skill: nothing shows. The attack, which has its attack box, shows the skill's name.
    Frames(2);
    EXPECT_TRUE(labels().empty());
    auto attack = pet->stateMachine()->GetState("attack01");
    ASSERT_TRUE(attack && attack->info);
    // Set by hand before the state is entered, so the test does not depend on what the sample
    // state says about its attack box.
    attack->info->hasAttackBox = true;
    ASSERT_TRUE(pet->stateMachine()->TranslateTo("attack01", false));
    Frames(5);
    const auto name = util::TextLookupFunctions::GetString(219, 0);
    // An empty text would make the comparison below meaningless, so the lookup has to give a real
    // name first.
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(labels(), std::vector<std::string>{name});
    // The owner's link is cleared before the pet is destroyed, so the owner is not left referring
    // to a destroyed pet.
    owner->Pet = {};
    pet->Destroy();
    owner->Destroy();
}

// Uses one attack state for both counts by switching its flags between two entries, then reads the
// totals back from the PVE module.
TEST_F(CombatHudTest, AStageCountsThePlayersUltimatesAndExecutionsForItsResult) {
    ASSERT_TRUE(tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data"));
    auto pve = core::Module::Create<stage::Module_PVE>("module_pve");
    auto info = std::make_shared<level::LevelInfo>();
    info->type = level::LevelInfo::LevelType::PVE;
    level::Level::current = core::LogicObject::_Create<level::Level>("level_hud");
    level::Level::current->levelInfo(info);
    tools::PreloadRecordModels(*level::Level::current);
    auto player =
        combat::Creature::Create(1, engine::Vector3{}, engine::Vector3{0, 90, 0}, false, "", "", false, false, true);
    ASSERT_TRUE(player);
    player->isPlayer(true);
    auto hud = OpenHud();
    ASSERT_TRUE(hud);
    ASSERT_EQ(hud->player(), player);

    auto attack = player->stateMachine()->GetState("attack01");
    ASSERT_TRUE(attack);
    // The flag is put on the state object itself, so the next entry into attack01 counts as an
    // ultimate without a special skill in the tables.
    attack->isUltimate = true;
    ASSERT_TRUE(player->stateMachine()->TranslateTo("attack01", false));
    Frames(1);
    EXPECT_EQ(pve->GetPveGameData(stage::EnumPVEDataType::UltimateTimes), 1.0f);
    attack->isUltimate = false;
    attack->isExecution = true;
    // The fighter is still in attack01, so it goes through idle to make the next attack a new
    // entry. That entry carries only the execution flag: the ultimates stay at 1 and the
    // executions go from 0 to 1.
    ASSERT_TRUE(player->stateMachine()->TranslateTo("idle", false));
    ASSERT_TRUE(player->stateMachine()->TranslateTo("attack01", false));
    Frames(1);
    EXPECT_EQ(pve->GetPveGameData(stage::EnumPVEDataType::UltimateTimes), 1.0f);
    EXPECT_EQ(pve->GetPveGameData(stage::EnumPVEDataType::ExecutionTimes), 1.0f);
    player->Destroy();
}

// Follows one badge through its life: small icon only while the buff is carried, large icon once
// the buff triggers, small icon without colour after the buff is removed.
TEST_F(CombatHudTest, AFightersRuneBuffWearsItsBadgeLitOnTriggerAndGreyOnceItGoes) {
    ASSERT_TRUE(tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                {{"config_buffinfos",
                                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_buffinfos\">"
                                  "<item ID=\"1\" textID=\"100\" /><item ID=\"2\" textID=\"100\" duration=\"600000\" />"
                                  "<item ID=\"9001\" textID=\"220\" duration=\"600000\" runeIcons=\"rune_s;rune_l;\" />"
                                  "</config>"}}));
    level::Level::current = core::LogicObject::_Create<level::Level>("level_hud");
    tools::PreloadRecordModels(*level::Level::current);
    auto owner =
        combat::Creature::Create(1, engine::Vector3{}, engine::Vector3{0, 90, 0}, false, "", "", false, false, true);
    ASSERT_TRUE(owner);
    owner->isPlayer(true);
    // A plain buff first: the badge takes the first buff with rune icons.
    ASSERT_TRUE(combat::Buff::Create(2, owner, nullptr));
    auto rune = combat::Buff::Create(9001, owner, nullptr);
    ASSERT_TRUE(rune);
    auto hud = OpenHud();
    ASSERT_TRUE(hud);
    // Index 0 is the left fighter's badge and index 1 the right one's. Only the player exists
    // here, so the second has to be empty.
    const auto& badge = hud->runeBuff(0);
    ASSERT_TRUE(badge && badge->miniIconNode && badge->iconNode);
    EXPECT_EQ(badge->listenerBuff, 9001);
    EXPECT_FALSE(hud->runeBuff(1)) << "no fighter on the right";
    EXPECT_TRUE(badge->miniIconNode->activeSelf());
    EXPECT_FALSE(badge->iconNode->activeSelf());
    EXPECT_EQ(badge->iconNode->Find("rune_txt")->GetComponent<engine::Text>()->text(), rune->info()->name);

    // The buff's effect applies (the buff runtime tells the owner): the large icon lights.
    owner->DispatchParams("OnBuffTrigger", rune);
    EXPECT_TRUE(badge->iconNode->activeSelf());
    // Removal is by the buff's ID. The badge's small icon is still there to be read afterwards;
    // what changes is its saturation, which drops to 0.
    owner->RemoveBuff(9001);
    EXPECT_FLOAT_EQ(badge->miniIconNode->GetComponent<engine::Image>()->saturation(), 0.0f) << "greyed";
    hud->Hide(true, true);
    Frames(2);
    owner->Destroy();
}

// Drives the clock from a supplier the test controls: 95 s at first, two seconds counted down,
// then closed by the guild, then opened again with 0 s left.
TEST_F(CombatHudTest, TheUnionBossTimeCountsRealSecondsUntilTheGuildClosesTheBoss) {
    int32_t left = 95;
    bool task = true;
    // The supplier tells two cases apart: no value when there is no task, and a number, which may
    // be 0, when there is one. It captures by reference so the test can change the answer while
    // the window exists.
    battleui::Window_Combat::unionBossTimeLeft.Set(
        [&]() -> std::optional<int32_t> { return task ? std::optional<int32_t>(left) : std::nullopt; });
    auto hud = OpenHud();
    ASSERT_TRUE(hud && hud->m_bossTimeObj && hud->m_unionBossTime);
    EXPECT_TRUE(hud->m_bossTimeObj->activeSelf());
    EXPECT_EQ(hud->m_unionBossTime->text(), util::TimeFunctions::GetTimeMarkedFromSec(95, true));
    // Once the first second has passed, what went past it counts towards the next: four quarter seconds later
    // the next second is off (a count that restarted from 0 would still wait).
    ASSERT_TRUE(Until([&] { return hud->bossRemainTime() == 94; }));
    Frames(4, 0.25f);
    EXPECT_EQ(hud->bossRemainTime(), 93);
    EXPECT_EQ(hud->m_unionBossTime->text(), util::TimeFunctions::GetTimeMarkedFromSec(93, true));
    hud->OnUnionBossClose();
    EXPECT_FALSE(hud->m_bossTimeObj->activeSelf());
    // Ten frames of 0.3 s make 3 s, enough for three more ticks if the count were still running.
    Frames(10, 0.3f);
    EXPECT_EQ(hud->bossRemainTime(), 93) << "closed: the count stops";

    // Shown again with no time left: the time stays hidden.
    left = 0;
    // Hiding and showing the same window makes it ask the supplier again, which now answers 0.
    hud->Hide(true);
    hud->Show(true);
    Frames(2);
    EXPECT_FALSE(hud->m_bossTimeObj->activeSelf());
    task = false;
}

// Sends a boss reward through the module's event, waits until the panel accepts a tap, and checks
// that this one tap both closes the panel and lifts the stage's pause.
TEST_F(CombatHudTest, TheBossRewardPanelShowsTheRewardAndItsConfirmLetsTheStageGoOn) {
    ASSERT_TRUE(tools::LoadData(std::string(GAME_SOURCE_DIR) + "/data/bundles/data"));
    auto pve = core::Module::Create<stage::Module_PVE>("module_pve");
    auto events = core::Module::Create<stage::Module_PVEEvent>("module_pveEvent");
    auto hud = OpenHud();
    ASSERT_TRUE(hud);
    const auto& panel = hud->bossRewardPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->enable());
    events->pauseEvent(true);  // the stage waits while the reward shows
    std::vector<std::shared_ptr<net::PItem2>> rewards;
    // Each pair is an item type and its number. Three rewards go in and two cells are expected to
    // come out.
    for (auto [type, num] : {std::pair<uint16_t, uint32_t>{12001, 2}, {9999, 1}, {3, 5}}) {
        auto item = net::PacketObject::Create<net::PItem2>();
        item->itemTypeId = type;
        item->num = num;
        rewards.push_back(item);
    }
    // A std::any gives its value back only as the exact type that was put in, so the list must
    // stay a vector of shared PItem2 pointers to match what the event carries.
    pve->DispatchModuleEvent(stage::Module_PVE::EventDisplayBossReward, std::any(rewards));
    EXPECT_TRUE(panel->enable());
    EXPECT_EQ(panel->cells().size(), 2u) << "an item without a record is left out";
    // A tap confirms, once the list has faded in (1 s) and shown for its time.
    Frames(static_cast<int>((1.0f + bordlands::Window_Bordlands::RewardPanel::REWARD_SHOW_TIME) / 0.05f) + 4);
    ASSERT_TRUE(tools::TouchObject(panel->m_rewardShowPanel));
    EXPECT_FALSE(panel->enable());
    EXPECT_FALSE(events->pauseEvent());
}

}  // namespace
}  // namespace windowtest
