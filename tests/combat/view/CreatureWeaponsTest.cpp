// Weapon models of the creature view: part models cached across swaps, both hands apart, layers 9/10,
// bones from bind records, visibility per part or hand, effects mirrored with the facing.
#include <gtest/gtest.h>

#include <string>

#include "../machine/MachineFixture.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/render/InvertHelper.h"
#include "engine/scene/Transform.h"
#include "level/Level.h"
#include "tools/fights/Arena.h"

namespace {

using engine::GameObject;

std::string Weapons() {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<config name=\"config_weaponinfos\">\n") +
           "<item ID=\"1\" name=\"LongSword\"><weapons>"
           "<weapon name=\"a\" weaponItemId=\"1001\"><singleWeapons>"
           "<singleWeapon index=\"0\" model=\"sword_a\" bindID=\"1\" effects=\"eff_glow;eff_plain eff_missing\" />"
           "</singleWeapons></weapon>"
           "<weapon name=\"b\" weaponItemId=\"1002\"><singleWeapons>"
           "<singleWeapon index=\"0\" model=\"sword_b\" bindID=\"1\" />"
           "<singleWeapon index=\"1\" model=\"sheath_b\" bindID=\"2\" />"
           "</singleWeapons></weapon></weapons></item>"
           "<item ID=\"7\" name=\"Dagger\"><weapons><weapon name=\"d\" weaponItemId=\"7001\"><singleWeapons>"
           "<singleWeapon index=\"0\" model=\"dagger\" bindID=\"3\" />"
           "</singleWeapons></weapon></weapons></item></config>\n";
}

class CreatureWeaponsTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        Load({{"config_weaponinfos", Weapons()}});
        // The level has preloaded the part models and two of the three effects; no weapon animator.
        for (const char* part : {"sword_a", "sword_b", "sheath_b", "dagger", "eff_plain"})
            ASSERT_TRUE(tools::PreloadTemplate(*level::Level::current, part));
        ASSERT_TRUE(
            tools::PreloadTemplate(*level::Level::current, "eff_glow", "<component type=\"EffectInvertHelper\" />"));
        hero = arena->Fighter(1, 0, true);
        ASSERT_TRUE(hero);
        view = view::CreatureBehaviour::Of(*hero);
        ASSERT_TRUE(view);
        node = view->gameObject();
        GameObject::CreateChild(GameObject::CreateChild(node, "Bip001"), "Bip001 R Hand");
    }
    void TearDown() override {
        view.reset();
        node.reset();
        hero.reset();
        MachineTest::TearDown();
    }
    std::shared_ptr<GameObject> Part(const std::string& name) const {
        for (const auto& m : view->weapons())
            if (m->name() == name) return m;
        return nullptr;
    }

    std::shared_ptr<combat::Creature> hero;
    std::shared_ptr<view::CreatureBehaviour> view;
    std::shared_ptr<GameObject> node;
};

TEST_F(CreatureWeaponsTest, SwapsReuseCachedPartsAndLeaveTheOtherHand) {
    auto a = Part("sword_a");
    ASSERT_TRUE(a);
    // Effects: the level's pool gives each effect its mirroring component; the one not preloaded is left out.
    const auto* effects = view->weaponEffects(*a);
    ASSERT_TRUE(effects);
    EXPECT_EQ(effects->size(), 2u);

    hero->offWeaponID(7);
    hero->offWeaponItemID(7001);
    auto dagger = Part("_dagger");
    ASSERT_TRUE(dagger);
    EXPECT_EQ(dagger->layer(), 10);
    EXPECT_EQ(a->layer(), 9);

    hero->weaponItemID(1002);
    EXPECT_FALSE(a->activeSelf()) << "cached, inactive, under the weapon root";
    EXPECT_EQ(a->parent(), view->weaponRoot());
    EXPECT_TRUE(Part("sword_b") && Part("sheath_b"));
    EXPECT_EQ(Part("_dagger"), dagger) << "the off hand stays";

    hero->weaponItemID(1001);
    EXPECT_EQ(Part("sword_a"), a) << "A again: the cached part, no second load";
    EXPECT_EQ(view->weaponEffects(*a)->size(), 2u);
    EXPECT_TRUE(a->activeSelf());
}

TEST_F(CreatureWeaponsTest, BindsVisibilityAndMirroring) {
    auto a = Part("sword_a");
    ASSERT_TRUE(a);
    view->SetWeaponBind(0, 1, false);
    auto hand = node->FindInDescendants("Bip001 R Hand");
    EXPECT_EQ(a->parent(), hand);
    EXPECT_EQ(a->transform()->localPosition(), (engine::Vector3{0.1f, 0, 0}));
    // A bind whose bone the model lacks leaves the part where it is.
    view->SetWeaponBind(0, 2, false);
    EXPECT_EQ(a->parent(), hand);
    view->SetWeaponBind(0, 999, false);  // no record: silent
    EXPECT_EQ(a->parent(), hand);

    view->SetWeaponVisibility(-1, false, false);
    EXPECT_FALSE(a->activeSelf());
    view->SetWeaponVisibility(0, true, false);
    EXPECT_TRUE(a->activeSelf());
    view->SetWeaponVisibility(3, false, true);  // no such off-hand part: nothing

    const auto& helper = view->weaponEffects(*a)->front();
    hero->direction(core::CreatureDirection::BACK);
    EXPECT_TRUE(helper->inverted());
    hero->direction(core::CreatureDirection::FORWARD);
    EXPECT_FALSE(helper->inverted());
}

TEST_F(CreatureWeaponsTest, EmptyRecordsAndMissingWeapons) {
    // A weapon number of 100 or more with no record reloads without error and ends with no parts.
    hero->UpdateWeapon(100, 5, true);
    EXPECT_TRUE(view->UpdateWeaponModel(1));
    EXPECT_EQ(view->weapons().size(), 1u);
    // An unknown item of a known weapon takes the weapon's first entry.
    hero->weaponItemID(1002);
    hero->weaponItemID(4242);
    EXPECT_TRUE(Part("sword_a"));
    EXPECT_FALSE(view->UpdateWeaponAnimator()) << "no animator asset";
}

}  // namespace
