/*
 * Checks what copying an object tree with Instantiate carries over and what it keeps separate. The
 * copy gets its own objects and components, references within the tree move to the copied
 * counterparts, and references leading out stay as they are. Recorder components write lifecycle
 * calls to a journal, which shows that a template stays silent while its copy runs. The second
 * test covers where a copy lands under a parent, or without one.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {
struct Instantiate : ::testing::Test {
    Engine engine;
};
}  // namespace

TEST_F(Instantiate, DeepCopyIsIndependentAndRepointsInnerReferences) {
    auto tpl = GameObject::CreateTemplate("cell");
    tpl->SetTag("Normal");
    tpl->SetLayer(5);
    auto icon = GameObject::CreateChild(tpl, "icon");
    icon->SetActive(false);
    auto outside = GameObject::Create("outside");
    auto r = tpl->AddComponent<Recorder>();
    r->value = 7;
    // One reference stays inside the template and the other, on the icon, leaves it; the copy has
    // to treat the two differently.
    r->target = icon;
    auto ri = icon->AddComponent<Recorder>();
    ri->target = outside;
    icon->transform()->SetLocalPosition({1, 2, 3});
    auto journal = r->journal;
    EXPECT_TRUE(journal->empty());  // templates run no lifecycle

    auto copy = GameObject::Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "cell(Clone)");
    EXPECT_EQ(copy->tag(), "Normal");
    EXPECT_EQ(copy->layer(), 5);
    // The copy's instance id is negative.
    EXPECT_LT(copy->GetInstanceID(), 0);
    EXPECT_TRUE(copy->inScene());
    auto copyIcon = copy->FindChild("icon");
    ASSERT_NE(copyIcon, nullptr);
    EXPECT_NE(copyIcon, icon);
    EXPECT_FALSE(copyIcon->activeSelf());
    EXPECT_EQ(copyIcon->transform()->localPosition(), Vector3(1, 2, 3));
    auto rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, r);
    EXPECT_EQ(rc->value, 7);
    EXPECT_EQ(rc->target.lock(), copyIcon);                                 // inside the copy: re-pointed
    EXPECT_EQ(copyIcon->GetComponent<Recorder>()->target.lock(), outside);  // outside: kept
    // The copied component shares the journal pointer of its source, so the copy's calls show up
    // in the journal taken from the template.
    EXPECT_EQ(*journal, (Journal{"r:Awake", "r:OnEnable"}));  // the copy runs; its inactive child does not

    rc->value = 9;
    copyIcon->SetName("renamed");
    copyIcon->transform()->SetLocalPosition({0, 0, 0});
    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(icon->name(), "icon");
    EXPECT_EQ(icon->transform()->localPosition(), Vector3(1, 2, 3));

    // Destroying the copy must not reach back to the template or its component.
    DestroyImmediate(copy);
    EXPECT_TRUE(Live(tpl));
    EXPECT_TRUE(Live(r));
}

TEST_F(Instantiate, UnderAParentWithLocalOrWorldPlacement) {
    auto parent = GameObject::Create("parent");
    parent->transform()->SetLocalPosition({100, 0, 0});
    auto a = GameObject::CreateChild(parent, "a");
    auto src = GameObject::Create("src");
    src->transform()->SetLocalPosition({1, 0, 0});

    auto local = GameObject::Instantiate(src, parent, false);
    EXPECT_EQ(local->parent(), parent);
    EXPECT_EQ(parent->GetChild(1), local);  // the last child
    // With false the local position is kept, so the parent's offset adds up: 100 + 1 = 101.
    EXPECT_EQ(local->transform()->position(), Vector3(101, 0, 0));

    auto world = GameObject::Instantiate(src, parent, true);
    // With true the world position is kept, and the local one becomes 1 - 100 = -99.
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));
    EXPECT_EQ(world->transform()->localPosition(), Vector3(-99, 0, 0));

    // A live object can be copied too, and a copy of a copy is named again.
    auto again = GameObject::Instantiate(local);
    EXPECT_EQ(again->name(), "src(Clone)(Clone)");
    EXPECT_EQ(again->parent(), nullptr);
    // The source's local x is 1, but the parentless copy takes over its world position of 101.
    EXPECT_EQ(again->transform()->position(), Vector3(101, 0, 0));

    DestroyImmediate(src);
    // A destroyed source gives null, even though src still holds its memory.
    EXPECT_EQ(GameObject::Instantiate(src), nullptr);
}
