/*
 * Checks the pool of damage numbers shown over a fight: how it is built, how its entries rotate,
 * and which hits get a number. InitDamageNumber fills the pool under a window's root from a
 * preloaded template and has to run before ShowDamageNumber. Each show takes the entry at the
 * front and moves it to the back, so the tests read the latest number from numbers().back(). The
 * pool is reached through static functions and shared by the tests, so the fixture clears it after
 * each one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../CombatFixture.h"
#include "combat/buff/BuffInfo.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/DamageNumbers.h"
#include "core/Event.h"
#include "core/Game.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"

namespace {

using combat::BattleDamageNumbers;

// Provides the template and the window root but leaves InitDamageNumber to the tests, so that one
// of them can take the template away first.
class DamageNumbersTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        PreloadModels({"damage_number"});  // the fight's level has preloaded the number's template
        root = engine::GameObject::Create("window_combat");
    }
    void TearDown() override {
        // The numbers go first, while the root they hang under still exists; the base fixture is
        // taken down last.
        BattleDamageNumbers::ClearDamageNum();
        engine::Destroy(root);
        CombatTest::TearDown();
    }
    static std::shared_ptr<combat::DamageInfo> Damage(int32_t amount, bool buff) {
        auto d = combat::DamageInfo::CreatePreCalculate(amount);
        d->finalDamage = amount;
        // The flag is what tells a buff effect from a plain hit; without it, damage to the player
        // shows no number.
        if (buff) d->buffEffectFlag = combat::BuffInfo::EffectFlags::Poisoning;
        return d;
    }
    std::shared_ptr<engine::GameObject> root;
};

TEST_F(DamageNumbersTest, TwentyNumbersRotateAndTheTwentyFirstReusesTheFirstOnTop) {
    BattleDamageNumbers::InitDamageNumber(root);
    BattleDamageNumbers::InitDamageNumber(root);  // twice leaves exactly twenty
    ASSERT_EQ(BattleDamageNumbers::numbers().size(), 20u);
    // Held by pointer, since the rotation changes its place in the list.
    const auto first = BattleDamageNumbers::numbers().front();
    EXPECT_EQ(first->gameObject()->name(), "damage_00");
    EXPECT_EQ(BattleDamageNumbers::numbers().back()->gameObject()->name(), "damage_19");
    auto monster = Make();
    // Shows 1 to 20 use damage_00 to damage_19 in turn; show 21 comes round to damage_00, which
    // then has two shows and the amount 21.
    for (int i = 1; i <= 21; ++i) BattleDamageNumbers::ShowDamageNumber(monster, Damage(i, false));
    EXPECT_EQ(first->shows, 2);
    EXPECT_EQ(first->shownDamage, 21);
    const auto& siblings = first->gameObject()->parent()->children();
    // The last sibling is drawn over the others, so a reused number has to move there to be on
    // top.
    EXPECT_EQ(siblings.back(), first->gameObject());
    // Their layer is stretched over the window.
    const auto layer = first->gameObject()->parent()->rectTransform();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->gameObject()->name(), "damage_parent");
    // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
    // size; zero makes the layer exactly as large as the window.
    EXPECT_EQ(layer->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(layer->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(layer->pivot(), engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(layer->sizeDelta(), engine::Vector2(0, 0));
}

TEST_F(DamageNumbersTest, PlainDamageOnAPlayerShowsNothingButBuffEffectsDo) {
    BattleDamageNumbers::InitDamageNumber(root);
    auto info = Info();
    auto player = combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{}, true, "player", "", true, false);
    BattleDamageNumbers::ShowDamageNumber(player, Damage(10, false));
    // A refused number does not rotate the pool, so the back is still the untouched last entry.
    EXPECT_EQ(BattleDamageNumbers::numbers().back()->shows, 0);
    BattleDamageNumbers::ShowDamageNumber(player, Damage(10, true));
    EXPECT_EQ(BattleDamageNumbers::numbers().back()->shows, 1);
    EXPECT_TRUE(BattleDamageNumbers::numbers().back()->isBuff);

    // Through the take-damage event only buff effects count.
    auto monster = Make();
    // The same event goes to both handlers below. The buff handler ignores it and the damage
    // handler accepts it, so the choice lies in the handler.
    auto plain = core::Event_::Pop(monster, Damage(5, false));
    BattleDamageNumbers::OnDealCreatureBuff(*plain);
    // Still the player's number from before: the plain hit on the monster added none.
    EXPECT_EQ(BattleDamageNumbers::numbers().back()->creature.lock(), player);
    // Dealt damage is counted for the stage's statistics and shown.
    auto stage = core::Module::Create<stage::Module_PVE>("module_pve");
    stage->Initialize();
    BattleDamageNumbers::OnDealCreatureDamage(*plain);
    EXPECT_EQ(stage->GetPveGameData(stage::EnumPVEDataType::Attack), 5.0f);
    stage->Destroy();
    EXPECT_EQ(BattleDamageNumbers::numbers().back()->creature.lock(), monster);
}

// The battle module hands the local player's take-damage events on: its buff effects show, its plain hits don't.
TEST_F(DamageNumbersTest, TheLocalPlayersBuffEffectsReachTheNumbers) {
    core::Game::Initialize();  // the battle module
    core::Game::Start();
    BattleDamageNumbers::InitDamageNumber(root);
    auto player =
        combat::Creature::Create(Info(), engine::Vector3{}, engine::Vector3{}, true, "player", "", true, false);
    // The rest relies on the module having taken this creature as its current one.
    ASSERT_EQ(level::battle::Module_Battle::instance()->current(), player);
    player->TakeDamage(Make(), Damage(10, false));
    EXPECT_EQ(BattleDamageNumbers::numbers().back()->shows, 0);
    // The creature argument is null and the effect type is Unknow, yet the number shows and counts
    // as a buff: the flag is enough.
    player->TakeUIDamage(nullptr, 7, combat::BuffInfo::EffectTypes::Unknow, combat::BuffInfo::EffectFlags::Poisoning);
    const auto shown = BattleDamageNumbers::numbers().back();
    EXPECT_EQ(shown->shows, 1);
    EXPECT_EQ(shown->creature.lock(), player);
    EXPECT_TRUE(shown->isBuff);
}

TEST_F(DamageNumbersTest, AMissingTemplateLeavesThePoolEmptyAndRefusesNumbers) {
    auto monster = Make();
    // Templates are looked up in the current level, so swapping it makes the lookup fail although
    // the fixture preloaded the model.
    level::Level::current = core::LogicObject::_Create<level::Level>("level_bare");  // preloaded nothing
    BattleDamageNumbers::InitDamageNumber(root);
    EXPECT_TRUE(Logged("cannot load damage_number ,because there is no valid preloaded_asset with name damage_number"));
    // With an empty pool the call logs an error and returns.
    BattleDamageNumbers::ShowDamageNumber(monster, Damage(1, false));
    EXPECT_TRUE(Logged("cannot find a valid DamageNumber Componnet!! "));
}

TEST_F(DamageNumbersTest, NumbersWhoseObjectsWentAreSkipped) {
    BattleDamageNumbers::InitDamageNumber(root);
    auto gone = BattleDamageNumbers::numbers().front();
    // Only the scene object goes; the pool still holds the entry, as it would after a window
    // closed under it.
    engine::Destroy(gone->gameObject());
    auto monster = Make();
    BattleDamageNumbers::ShowDamageNumber(monster, Damage(3, false));
    // The dead entry is dropped when its turn comes, leaving 20 - 1 = 19, and it is never shown.
    EXPECT_EQ(BattleDamageNumbers::numbers().size(), 19u);
    EXPECT_EQ(gone->shows, 0);
}

}  // namespace
