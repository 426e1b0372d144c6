/*
 * Steps a spring manager by hand over a small skeleton and checks where the bone's tip ends up.
 * Build makes the skeleton and must run first in each test; the manager then holds the hair bone
 * and the colliders it found. The tests set a force, a ratio or a weapon, call UpdateBones with a
 * time of zero and compare tips. The later tests cover which sets of values apply to a weapon,
 * which manager owns a bone, and how those sets are made, copied and removed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../CombatFixture.h"
#include "combat/view/render/SpringBones.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;
using view::SpringBone;
using view::SpringCollider;
using view::SpringManager;

class SpringBonesTest : public CombatTest {
protected:
    // root (manager) / model / Bip001 / hair (bone, tip 1 below x) and a body collider.
    void Build() {
        root = engine::GameObject::Create("hero");
        auto model = engine::GameObject::CreateChild(root, "model");
        bip = engine::GameObject::CreateChild(model, "Bip001");
        auto hairGo = engine::GameObject::CreateChild(bip, "hair");
        hairGo->transform()->SetLocalPosition({0, 2, 0});
        auto tipGo = engine::GameObject::CreateChild(hairGo, "tip");
        tipGo->transform()->SetLocalPosition({0, 1, 0});
        hair = hairGo->AddComponent<SpringBone>();
        hair->child = tipGo->transform();
        // With stiffness and drag at zero, only the manager's force and the colliders can move the
        // tip, which keeps the expected positions simple.
        hair->stiffnessForce = 0;
        hair->dragForce = 0;
        auto bodyGo = engine::GameObject::CreateChild(bip, "body");
        body = bodyGo->AddComponent<SpringCollider>();
        chestGo = engine::GameObject::CreateChild(bip, SpringManager::COLLIDER_NAME_CHEST);
        // The tip rests at (0, 3, 0), since the hair is at height 2 and the tip 1 above it. This
        // collider's centre is 0.1 to the side with a radius of 0.2, so it covers the tip as soon
        // as it is switched on.
        chestGo->transform()->SetLocalPosition({0.1f, 3, 0});
        chestGo->AddComponent<SpringCollider>()->radius = 0.2f;
        chestGo->SetActive(false);
        // The manager comes last so that the bones and colliders it gathers already exist. The
        // tick of zero seconds lets it gather them without moving time on.
        manager = root->AddComponent<SpringManager>();
        eng->Tick(0.0f);
    }
    std::shared_ptr<engine::GameObject> root, bip, chestGo;
    std::shared_ptr<SpringBone> hair;
    std::shared_ptr<SpringCollider> body;
    std::shared_ptr<SpringManager> manager;
};

TEST_F(SpringBonesTest, StepKeepsTheLengthAndRespectsRatioAndThreshold) {
    Build();
    ASSERT_EQ(manager->bones().size(), 1u);
    EXPECT_EQ(manager->springColliders().size(), 2u);  // the body and the (inactive) chest
    EXPECT_TRUE(manager->chest());
    EXPECT_FLOAT_EQ(hair->springLength(), 1.0f);
    manager->Initialize();
    EXPECT_EQ(manager->bones().size(), 1u);  // a second call adds nothing

    // A sideways force alone would stretch the bone, so the step has to bring the tip back to a
    // distance of 1 from the hair's position.
    manager->springForce = {0.5f, 0, 0};
    manager->UpdateBones(0);
    const Vector3 tip = hair->tip();
    EXPECT_NEAR(Vector3::Distance(tip, {0, 2, 0}), 1.0f, 1e-5);  // pushed sideways, length kept
    EXPECT_GT(tip.x, 0.4f);
    EXPECT_NEAR(Vector3::Angle(hair->transform()->up(), tip - Vector3{0, 2, 0}), 0, 0.05f);  // the bone aims at it

    manager->dynamicRatio = 0;  // frozen: no advance
    manager->UpdateBones(0);
    EXPECT_EQ(hair->tip(), tip);
    // The ratio of 0.5 lies below the bone's threshold of 0.6, so the step leaves the tip exactly
    // where it was.
    manager->dynamicRatio = 0.5f;
    hair->threshold = 0.6f;  // this bone sits out
    manager->UpdateBones(0);
    EXPECT_EQ(hair->tip(), tip);
}

TEST_F(SpringBonesTest, CollidersPushTheTipOnlyWhileActive) {
    Build();
    auto chest = manager->chest();
    hair->colliders.clear();
    // This is a set for weapon 0 with a bone radius of 0.05, no stiffness and the chest flag on.
    // The bone's own collider list is emptied above, so only the chest can push the tip.
    hair->m_weaponParams.push_back({0, 0.05f, 0, 0, 0.01f, true, false, {}});
    manager->UpdateBonesAndColliders();
    manager->UpdateBones(0);
    EXPECT_NEAR(hair->tip().x, 0.0f, 1e-6);  // the chest collider is inactive
    // The tip is 0.1 from the chest's centre, less than 0.05 + 0.2 = 0.25, so once the collider is
    // active it is pushed out. The chest lies at positive x, which makes the push go to negative
    // x.
    manager->SetExtendColliderState(true);
    manager->UpdateBones(0);
    // Pushed out to bone radius + collider radius from the chest, then back to the bone length.
    EXPECT_LT(hair->tip().x, 0.0f);
    EXPECT_NEAR(Vector3::Distance(hair->tip(), {0, 2, 0}), 1.0f, 1e-5);
}

TEST_F(SpringBonesTest, WeaponSetsFallBackToWeaponZeroAndExclusions) {
    Build();
    // The manager has sets for weapons 0 and 5 but the hair only for weapon 0. Each falls back by
    // itself: for weapon 5 the manager uses its own 0.3 while the hair uses the radius of weapon
    // 0.
    manager->m_weaponParams = {{0, 0.7f, {}}, {5, 0.3f, {}}};
    hair->m_weaponParams = {{0, 0.1f, 0.02f, 0.3f, 0.01f, false, false, {}}};
    hair->ExculeWeapon(9, true);
    manager->currentWeapon(5);
    EXPECT_FLOAT_EQ(manager->dynamicRatio, 0.3f);
    EXPECT_FLOAT_EQ(hair->radius, 0.1f);  // weapon 0's set
    EXPECT_TRUE(Logged("Spring manager: Current weapon changed to 5 from 0."));
    manager->currentWeapon(7);
    EXPECT_FLOAT_EQ(manager->dynamicRatio, 0.7f);
    manager->currentWeapon(9);
    EXPECT_FALSE(hair->enabled());
    // Exclusion holds only while the excluded weapon is current, so the bone comes back on with
    // the next change.
    manager->currentWeapon(0);
    EXPECT_TRUE(hair->enabled());

    // Switching the simulation off puts the bones back to their rest pose.
    manager->springForce = {0.5f, 0, 0};
    // The bone has to be moved first, or the return to the rest pose could not be seen.
    manager->UpdateBones(0);
    manager->SetState(false);
    EXPECT_EQ(hair->transform()->localRotation(), hair->originRotation);
    EXPECT_FALSE(manager->enabled());
    for (float t : {0.0f, 0.3f, 1.7f, 12.5f}) {
        const float n = SpringManager::Noise(t);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
}

TEST_F(SpringBonesTest, NestedManagersKeepTheirOwnBones) {
    Build();
    auto cape = engine::GameObject::CreateChild(bip, "cape");
    auto inner = cape->AddComponent<SpringManager>();
    auto bone = engine::GameObject::CreateChild(cape, "cloth");
    bone->AddComponent<SpringBone>();
    std::vector<std::weak_ptr<SpringBone>> list;
    // The search starts above both bones and stops at the node that has a manager of its own, so
    // it finds the hair and not the cloth.
    SpringManager::SearchSpringBones(bip->transform(), bip->transform(), list);
    EXPECT_EQ(list.size(), 1u);  // the cloth belongs to the cape's manager
    EXPECT_EQ(SpringManager::SearchRootNode(*manager), bip->transform());
    EXPECT_EQ(SpringManager::SearchParentNode(*inner), root->transform());
}

TEST_F(SpringBonesTest, EditingTheWeaponSets) {
    Build();
    manager->dynamicRatio = 0.6f;
    // With true a missing set is made, filled with the manager's present values, here the ratio
    // 0.6; with false it is only looked up. The pointer leads to the stored set, so writing 0.25
    // through it changes the set.
    ASSERT_TRUE(manager->GetWeaponParam(3, true));
    EXPECT_FLOAT_EQ(manager->GetWeaponParam(3, false)->dynamicRatio, 0.6f);
    manager->GetWeaponParam(3, false)->dynamicRatio = 0.25f;
    // Copying into a set that is made on the way (the list grows while the source is read).
    hair->m_weaponParams = {{2, 0.3f, 0.5f, 0.6f, 0.02f, true, false, {body}}};
    // Without spare room, adding set 4 makes the vector move its elements. A copy that still read
    // set 2 through an old reference would then read freed memory.
    hair->m_weaponParams.shrink_to_fit();
    hair->CopyParams(2, 4);
    const auto* copied = hair->GetWeaponParam(4, false);
    ASSERT_TRUE(copied);
    // Everything is taken from the source except the weapon's number, which must be that of the
    // new set.
    EXPECT_EQ(copied->weaponID, 4);
    EXPECT_FLOAT_EQ(copied->stiffnessForce, 0.5f);
    EXPECT_TRUE(copied->hasChestCollider);
    EXPECT_EQ(copied->colliders.size(), 1u);
    hair->CopyParams(8, 4);  // no source set: nothing
    EXPECT_EQ(hair->GetSavedWeaponIDs(), (std::vector<int>{2, 4}));
    manager->CopyParams(3, 0);
    EXPECT_EQ(manager->GetSavedWeaponIDs(), (std::vector<int>{3, 0}));
    EXPECT_FLOAT_EQ(manager->GetWeaponParam(0, false)->dynamicRatio, 0.25f);
    manager->RemoveWeaponParam(3);
    EXPECT_EQ(manager->GetSavedWeaponIDs(), (std::vector<int>{0}));
    // The number -1 stands for all sets, so both 2 and 4 go at once.
    hair->RemoveWeaponParam(-1);
    EXPECT_TRUE(hair->GetSavedWeaponIDs().empty());
    body->GetWeaponParam(1, true);
    body->RemoveWeaponParam(1);
    EXPECT_FALSE(body->GetWeaponParam(1, false));
}

}  // namespace
