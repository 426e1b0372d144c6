/*
 * Plays Level_Sneak, a duel between the local player and a robot opponent built from the record
 * that the labyrinth module keeps. Tests edit that record, then run the two load steps, then push
 * the level by entering states, setting health to 0 or calling its handlers directly. The outcome
 * sent to the server is read back from the log, so the order and number of reports can be checked.
 * One fixture makes just the two modules it needs, while the derived one starts the whole game for
 * tests that need the AI module.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <memory>
#include <optional>
#include <vector>

#include "../CombatFixture.h"
#include "../ConfigRows.h"
#include "PetPlaces.h"
#include "combat/action/CombatConfig.h"
#include "combat/ai/Module_AI.h"
#include "combat/levels/BattleAssets.h"
#include "combat/levels/Level_Sneak.h"
#include "core/Game.h"
#include "core/ObjectManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/pet/PetAssets.h"
#include "net/messages/Group11_Labyrinth.h"
#include "stage/Module_PVE.h"
#include "net/messages/Records.h"

namespace {

using combat::BattleStates;
using combat::Level_Sneak;

class SneakLevelTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        testsupport::LoadConfigRows({ClassTable(2)});
        // The flag must be set before SetUp runs, which is why the derived fixture sets it in its
        // constructor.
        if (startGame) StartGame(2);  // every module, the AI's among them
        else BecomeRole(2);
        // The labyrinth module holds the duel the server granted: an opponent of class 2.
        maze = Made<labyrinth::Module_Labyrinth>("module_labyrinth");
        // The opponent comes from lastSneakPlayer and the duel's props from sneakPlayerDetail.
        // Tests change both through these pointers, and must do so before Load.
        maze->lastSneakPlayer = net::PacketObject::Create<net::PMazePlayer>();
        maze->lastSneakPlayer->roleProto = 2;
        maze->sneakPlayerDetail = net::PacketObject::Create<net::ScMazeSneak>();
        pve = Made<stage::Module_PVE>("module_pve");
        auto config = action::CombatConfig::BuiltIn();
        // Shorter than the 100 ms step used in the tests, so a single update outlasts the slow
        // motion once the loser is realDead.
        config->slowMotionDuration = 50;
        action::CombatConfig::defaultConfig() = config;
        core::ObjectManager::deltaTime = 100;
        level = core::LogicObject::_Create<Level_Sneak>("level_sneak");
    }
    void TearDown() override {
        level.reset();
        // Modules made by the fixture are destroyed by it; those of a started game are left to the
        // game.
        if (!startGame) {
            maze->Destroy();
            pve->Destroy();
        }
        CombatTest::TearDown();
    }
    // The started game's module, else one made here.
    template <class M>
    std::shared_ptr<M> Made(const char* name) {
        // An existing instance is reused, so a started game does not get a second module of the
        // same type.
        if (auto m = M::instance()) return m;
        auto m = core::Module::Create<M>(name);
        // Create alone is not enough here: a module made outside a started game is initialized by
        // hand.
        m->Initialize();
        return m;
    }
    bool startGame = false;
    // Unlike the PVP fixture, no module callbacks are collected; tests call OnSneakOver on the
    // level themselves.
    void Load() {
        level->OnLoadStart();
        level->OnLoadComplete();
    }
    // The outcomes the labyrinth module reported to the server, in order (true: the sneak succeeded).
    std::vector<bool> Reports() const {
        // This must match the logged message word for word. If that text changes, Reports comes
        // back empty and the comparisons fail.
        static const std::string kSent = "偷袭完成，发送的偷袭状态是";
        std::vector<bool> out;
        // The search for "Success" starts at the message, so earlier text in the line cannot
        // count. Any other state reads as false, and a death reported twice would give two
        // entries.
        for (const auto& line : log)
            if (const auto at = line.find(kSent); at != std::string::npos)
                out.push_back(line.find("Success", at) != std::string::npos);
        return out;
    }
    // The active objects of that name under a scene object.
    static int Shown(const std::shared_ptr<engine::GameObject>& go, const std::string& name) {
        // An inactive object hides its whole subtree, so active children under it are not counted
        // either.
        if (!go || !go->activeSelf()) return 0;
        int n = go->name() == name ? 1 : 0;
        const auto t = go->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (const auto child = t->GetChild(i)) n += Shown(child->gameObject(), name);
        return n;
    }
    std::shared_ptr<Level_Sneak> level;
    std::shared_ptr<labyrinth::Module_Labyrinth> maze;
    std::shared_ptr<stage::Module_PVE> pve;
};

// The duel in a started game.
class SneakGameTest : public SneakLevelTest {
protected:
    // Construction comes before SetUp, so the flag is already true when SetUp chooses how to
    // begin.
    SneakGameTest() { startGame = true; }
};

TEST_F(SneakLevelTest, TheLabyrinthRatesSetTheStartingHealthAndRage) {
    // Rates are percentages of full health: 40 of 1000 gives 400, and a rage rate of 30 gives 30.
    // A health rate of 0 is raised to 1 health, since a fighter at 0 would be dead on arrival.
    const struct {
        std::optional<std::pair<float, float>> rates;
        int32_t health;
        double rage;
    } cases[] = {
        {std::pair{40.0f, 30.0f}, 400, 30},  // 600 damage taken
        {std::nullopt, 1000, 0},             // not from the labyrinth: full health
        {std::pair{0.0f, 0.0f}, 1, 0},       // never starts dead
    };
    for (const auto& c : cases) {
        // The rates the labyrinth kept for the role, when the duel came from there.
        pve->reopenPanelType(c.rates ? stage::PVEReOpenPanel::Labyrinth : stage::PVEReOpenPanel::None);
        auto self = net::PacketObject::Create<net::ScMazeSelfInfo>();
        // Without rates the packet is sent as created; the reopen type None is what must keep the
        // level from applying it.
        if (c.rates) std::tie(self->healthRate, self->angerRate) = *c.rates;
        maze->_Packet(*self);
        Load();
        ASSERT_TRUE(level->player());
        EXPECT_EQ(level->player()->health(), c.health);
        EXPECT_DOUBLE_EQ(level->player()->rage(), c.rage);
        // The same level object serves all three cases, so each load is cleared before the next
        // one.
        level->OnDestroy();
    }
}

TEST_F(SneakLevelTest, ThePlayersDeathReportsGameOverAndLosingFollowsTheSlowMotion) {
    Load();
    ASSERT_TRUE(level->enermy());
    EXPECT_EQ(level->enermy()->name, "enermy_robot");
    level->OnLoadingWindowClose();
    // Entering the state directly skips the preparation.
    level->EnterState(BattleStates::Fighting);
    level->player()->_health(0);
    // The report goes out at the moment of death, before the slow motion has run.
    EXPECT_EQ(Reports(), std::vector<bool>{false});
    EXPECT_EQ(level->enermy()->invincibleCount(), 1);
    EXPECT_TRUE(level->IsState(BattleStates::SlowMotion));
    level->OnSneakOver();  // the answer during the slow motion waits for it
    // SlowMotion was seen just above and Fighting holds as well: the early answer has not moved
    // the level to Losing.
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    level->player()->realDead = true;
    // With realDead set, 100 ms is past the 50 ms slow motion, and the result follows in this one
    // update.
    level->OnUpdate(100);
    EXPECT_TRUE(level->IsState(BattleStates::Losing));
}

TEST_F(SneakLevelTest, TheOpponentsDeathReportsSuccess) {
    Load();
    level->EnterState(BattleStates::Fighting);
    level->enermy()->_health(0);
    EXPECT_EQ(Reports(), std::vector<bool>{true});
    EXPECT_EQ(level->player()->invincibleCount(), 1);
    level->enermy()->realDead = true;
    // OnSneakOver is not called in this test: after a death, the end of the slow motion is enough
    // to bring the result.
    level->OnUpdate(100);
    EXPECT_TRUE(level->IsState(BattleStates::Winning));
}

TEST_F(SneakLevelTest, TimeOutReportsGameOverAndTheAnswerBringsLosing) {
    Load();
    level->EnterState(BattleStates::Fighting);
    // The timer's handler is called directly instead of stepping through the time limit.
    level->OnBattleTimerEnd();
    EXPECT_EQ(Reports(), std::vector<bool>{false});
    // With nobody dead there is no slow motion to wait for, so the level stays in Fighting until
    // the answer arrives.
    EXPECT_TRUE(level->IsState(BattleStates::Fighting));
    level->OnSneakOver();
    EXPECT_TRUE(level->IsState(BattleStates::Losing));
}

TEST_F(SneakLevelTest, AnAnswerWithoutAnArmedOpponentIsReportedLost) {
    maze->lastSneakPlayer->roleProto = 9;  // a class the records lack
    Load();
    // The level loads without an opponent, and the loss is already reported by the end of Load.
    EXPECT_FALSE(level->enermy());
    EXPECT_EQ(Reports(), std::vector<bool>{false});
    EXPECT_TRUE(Logged("the duel is reported lost"));
}

TEST_F(SneakLevelTest, PropsBecomeEffectsAgainInASecondDuel) {
    testsupport::LoadConfigRows({{"config_proptobuffinfos", "PropToBuffInfo",
                                  "<item ID=\"1\" propId=\"11\" buffId=\"0\" effect=\"eff_fire\" />"
                                  "<item ID=\"2\" propId=\"12\" buffId=\"999\" effect=\"\" />"},
                                 ClassTable(2)});
    // Prop 11 names an effect, 12 points to buff 999, which no row here defines, and 13 has no row
    // at all. The duel has to load with all three.
    maze->sneakPlayerDetail->propIds = {11, 12, 13};
    PreloadModels({"eff_fire"});  // as the duel's preload brings it
    // Both duels run on one level object. Props used up by the first would give a count of 0 in
    // the second, and effects left over from it could give 2.
    for (int duel = 1; duel <= 2; ++duel) {
        // The load steps are called separately so that the preload list can be built between them.
        level->OnLoadStart();
        const auto assets = level->BuildPreloadAssets();
        EXPECT_EQ(std::count(assets.begin(), assets.end(), "eff_fire"), 1) << "duel " << duel;
        level->OnLoadComplete();
        ASSERT_TRUE(level->player());
        EXPECT_EQ(Shown(level->player()->gameObject(), "eff_fire"), 1)
            << "the prop's effect follows the player, duel " << duel;
        // Clears the first duel, so the second has to build its player and effects anew.
        level->OnDestroy();
    }
}

TEST_F(SneakGameTest, TheAIPlaysOnlyWhileFighting) {
    Load();
    auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai);
    EXPECT_TRUE(ai->pauseAI);  // Waiting
    level->OnLoadingWindowClose();
    // The preparation time is the built-in one here, so the loop allows up to 10000 ms; the
    // assertion after it catches a level that never gets to fight.
    for (int i = 0; i < 100 && !level->IsState(BattleStates::Fighting); ++i) level->OnUpdate(100);
    ASSERT_TRUE(level->IsState(BattleStates::Fighting));
    EXPECT_FALSE(ai->pauseAI);
    level->EnterState(BattleStates::Winning);
    EXPECT_TRUE(ai->pauseAI);
}

// Both fighters' pets get pet AI; the opponent's pet stands beside it by its item type's display entry, and
// without one the duel goes on without it.
TEST_F(SneakGameTest, BothPetsFightAndAnUnplacedOpponentPetIsLeftOut) {
    auto item = testsupport::PetItem(50);
    // The record shares this item with the test, so changing its type below changes the opponent's
    // pet for the second load.
    maze->lastSneakPlayer->pet = item;
    testsupport::LoadPetPlace(50, {ClassTable(2)});
    // The two pets have different sources: the player's is the one the role owns and has set to
    // fight, the opponent's comes with its record.
    testsupport::OwnFightingPet(50);
    log.clear();
    Load();
    auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai && level->player() && level->enermy());
    const auto own = level->player()->Pet.get();
    const auto theirs = level->enermy()->Pet.get();
    ASSERT_TRUE(own && theirs);
    EXPECT_EQ(theirs->ParentCreature(), level->enermy());
    EXPECT_TRUE(ai->Contains(own));
    EXPECT_TRUE(ai->Contains(theirs));
    EXPECT_FLOAT_EQ(theirs->gameObject()->transform()->position().x, 6.0f);

    // Only pet 50 was given a place above, so type 51 has none. The opponent itself must still be
    // created.
    item->itemTypeId = 51;
    // Cleared so that the message checked below can only come from the second load.
    log.clear();
    Load();
    ASSERT_TRUE(level->enermy());
    EXPECT_FALSE(level->enermy()->Pet.get());
    EXPECT_TRUE(Logged("没有配置config_showCreatureInfo表。宠物ID = 51, 没有出生位置信息。宠物模型创建失败"));
}

// The opponent's weapon state machine, class models, dress, weapon animators and pet item are preloaded after the
// player's own list; a pet item without an ID is no pet.
TEST_F(SneakLevelTest, ThePreloadHoldsTheOpponentsItems) {
    // The opponent's class 3, its weapon item 1001 (a katana) and coat 2001, and pet 50.
    testsupport::LoadPetPlace(
        50, {{"config_creatureinfos", "CreatureInfo", "<item ID=\"3\" models=\"model_rival;model_rival_awake;\" />"},
             {"config_statemachineinfos", "StateMachineInfo",
              "<item ID=\"2\"><hitEffects><hitEffect itemID=\"1001\" startFrame=\"0\" effect=\"fx_rival_hit\" />"
              "</hitEffects></item>"},
             {"config_propiteminfos", "PropItemInfo",
              "<item ID=\"1001\" itemType=\"Weapon\" subType=\"2\" />"
              "<item ID=\"2001\" itemType=\"FashionCloth\" mesh=\"mesh_coat_2001;\" />"}});
    auto fashion = net::PacketObject::Create<net::PFashion>();
    // Item 1001 ties the weapon to the hit effect fx_rival_hit, and its subType 2 reappears in the
    // animator names animator_weapon_2_0 and animator_weapon_2_1.
    fashion->weapon = 1001;
    fashion->clothes = 2001;
    auto pet = testsupport::PetItem(50);
    // A nonzero itemId makes this count as a pet; the last part of the test sets it to 0.
    pet->itemId = 77;
    maze->lastSneakPlayer->fashion = fashion;
    maze->lastSneakPlayer->pet = pet;
    // Class 3 differs from the local player's class 2, so the rival models cannot have come from
    // the player's own list.
    maze->lastSneakPlayer->roleProto = 3;
    std::vector<std::string> petAssets;  // the pet's battle creature in full battle form
    pet::PetAssets::BuildPetPreloadAssets(petAssets, *pet::PetInfo::Create(*pet));
    // The first entry is pinned by name: it proves the pet list is not empty and gives the name
    // whose absence is checked at the end.
    ASSERT_EQ(petAssets.front(), "m_wolf");

    std::vector<std::string> own;
    combat::BattleAssets::BuildPlayerPreloadAssets(own);
    // The whole list is compared, so order and duplicates count: the player's own assets, then six
    // of the opponent's, then the pet's.
    auto expected = own;
    expected.insert(expected.end(), {"fx_rival_hit", "model_rival", "model_rival_awake", "mesh_coat_2001",
                                     "animator_weapon_2_0", "animator_weapon_2_1"});
    expected.insert(expected.end(), petAssets.begin(), petAssets.end());
    std::vector<std::string> list;
    EXPECT_EQ(level->OnBuildPreloadAssets(list), expected);

    pet->itemId = 0;
    std::vector<std::string> withoutPet;
    level->OnBuildPreloadAssets(withoutPet);
    EXPECT_EQ(std::count(withoutPet.begin(), withoutPet.end(), "m_wolf"), 0);
    // With no pet the list ends at the last weapon animator, exactly where the pet's entries began
    // before.
    EXPECT_EQ(withoutPet.back(), "animator_weapon_2_1");
}

}  // namespace
