/*
 * Checks the object tree: lookup by path and type, sibling order, reparenting, the arithmetic of
 * transforms and rectangles, and what is left when owners are freed. Most expected positions come
 * from one rule, applied from child to parent: scale, then rotate, then add the parent's position.
 * Objects made by Create belong to the scene, while templates do not, which decides their id signs
 * and who keeps them alive.
 */
#include <gtest/gtest.h>

#include "engine/log/Console.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Recorder.h"

using namespace engine;
using enginetest::Recorder;

namespace {
struct SceneTree : ::testing::Test {
    Engine engine;
    std::shared_ptr<GameObject> Child(const std::shared_ptr<GameObject>& parent, const std::string& name) {
        return GameObject::CreateChild(parent, name);
    }
};

// Compares within 1e-4, because rotations leave small rounding errors. A failure is reported at
// this helper's line and not at the caller's, so both vectors are printed.
void ExpectVec(const Vector3& a, const Vector3& b) {
    EXPECT_TRUE(Vector3::Approximately(a, b, 1e-4f)) << a.ToString() << " vs " << b.ToString();
}
}  // namespace

TEST_F(SceneTree, FindByPathSeesInactiveNodesAndExactNames) {
    auto root = GameObject::Create("root");
    auto bg = Child(root, "bg");
    auto btn = Child(bg, "input_btn");
    auto face = Child(btn, "face ");  // trailing space is part of the name
    auto back1 = Child(root, "back (1)");
    // From here on the lookups through bg cross an inactive node and still have to succeed.
    bg->SetActive(false);

    EXPECT_EQ(root->Find("bg/input_btn/face "), face);
    EXPECT_EQ(root->Find("bg/input_btn/face"), nullptr);
    EXPECT_EQ(root->Find("back (1)"), back1);
    EXPECT_EQ(root->Find("back"), nullptr);
    EXPECT_EQ(root->Find("bg/missing/face "), nullptr);
    // A doubled slash gives a part with no name, which matches no child and is not skipped.
    EXPECT_EQ(root->Find("bg//input_btn"), nullptr);
    EXPECT_EQ(root->Find(""), root);
    EXPECT_EQ(root->transform()->Find("bg/input_btn")->gameObject(), btn);
    EXPECT_EQ(bg->FindChild("input_btn"), btn);
    EXPECT_EQ(root->FindChild("input_btn"), nullptr);  // not a direct child

    // Depth-first: the first "x" in pre-order wins, not the shallowest.
    auto deep = Child(bg, "x");
    // bg is the earlier sibling, so the search goes through its whole subtree before it gets to
    // this x.
    Child(root, "x");
    EXPECT_EQ(root->FindInDescendants("x"), deep);
    EXPECT_EQ(root->FindInDescendants("face "), face);
}

TEST_F(SceneTree, SiblingOrderAndChildAccess) {
    auto root = GameObject::Create("root");
    // Declarators are evaluated from left to right, so the children get the indices 0, 1 and 2.
    auto a = Child(root, "a"), b = Child(root, "b"), c = Child(root, "c");
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    // The order becomes c, a, b. Moving a to the end gives c, b, a, and the index 99 then puts b
    // last again.
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(root->GetChild(1), a);
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    b->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(root->GetChild(2), b);
    EXPECT_EQ(root->GetChild(3), nullptr);
    EXPECT_EQ(root->GetChild(-1), nullptr);
    // Two roots are siblings too.
    auto other = GameObject::Create("other");
    other->SetAsFirstSibling();
    EXPECT_EQ(other->GetSiblingIndex(), 0);
    EXPECT_EQ(root->GetSiblingIndex(), 1);

    LogCapture log;
    // A node under its own descendant would form a loop that walks up the parents never leave. The
    // call changes nothing and logs one error.
    root->SetParent(c);  // under its own child: refused
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

TEST_F(SceneTree, ReparentKeepsWorldPlacementOrLocalValues) {
    auto p1 = GameObject::Create("p1");
    p1->transform()->SetLocalPosition({10, 0, 0});
    auto p2 = GameObject::Create("p2");
    p2->transform()->SetLocalPosition({0, 5, 0});
    p2->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    p2->transform()->SetLocalScale({2, 2, 2});

    auto kid = Child(p1, "kid");
    kid->transform()->SetLocalPosition({1, 0, 0});
    ExpectVec(kid->transform()->position(), {11, 0, 0});

    // Keeping the world placement means solving for new local values: under a parent of scale 2 a
    // world scale of 1 needs a local scale of 0.5. The inverse turn takes the world x of 11 to the
    // local z, and halving gives 5.5.
    kid->SetParent(p2, true);
    ExpectVec(kid->transform()->position(), {11, 0, 0});
    EXPECT_TRUE(SameRotation(kid->transform()->rotation(), Quaternion::identity()));
    ExpectVec(kid->transform()->lossyScale(), {1, 1, 1});
    ExpectVec(kid->transform()->localScale(), {0.5f, 0.5f, 0.5f});
    // local = inverse(R) * (world - p2) / 2 = inverse(90 about y) * (11, -5, 0) / 2
    ExpectVec(kid->transform()->localPosition(), {0, -2.5f, 5.5f});

    kid->SetParent(p1, false);  // keeps the local numbers, so the world placement moves
    ExpectVec(kid->transform()->localPosition(), {0, -2.5f, 5.5f});
    // p1 neither turns nor scales, so the world position is just 10 added to the local x.
    ExpectVec(kid->transform()->position(), {10, -2.5f, 5.5f});

    kid->SetParent(nullptr, true);
    EXPECT_EQ(kid->parent(), nullptr);
    ExpectVec(kid->transform()->position(), {10, -2.5f, 5.5f});
}

TEST_F(SceneTree, PointConversionsRoundTripThroughRotationAndScale) {
    auto a = GameObject::Create("a");
    a->transform()->SetLocalPosition({1, 2, 3});
    a->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    a->transform()->SetLocalScale({2, 1, 1});
    auto b = Child(a, "b");
    b->transform()->SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) turns to (1, 0, 0), and adding the parent's (1, 2, 3) gives (2, 2, 3).
    ExpectVec(b->transform()->position(), {2, 2, 3});  // +z local turns to +x world
    ExpectVec(b->transform()->forward(), {1, 0, 0});
    // Its three parts differ in size and sign, so a swapped axis or a lost sign would show in the
    // round trip.
    const Vector3 p{4, -1, 7};
    ExpectVec(b->transform()->InverseTransformPoint(b->transform()->TransformPoint(p)), p);
    // (1, 0, 0) is scaled to (2, 0, 0), the quarter turn takes it to (0, 0, -2), and adding the
    // position gives (1, 2, 1).
    ExpectVec(a->transform()->TransformPoint({1, 0, 0}), {1, 2, 1});  // scale x 2, then turn
    b->transform()->SetPosition({0, 0, 0});
    ExpectVec(b->transform()->position(), {0, 0, 0});
    // The angle is set in world space. Under a parent already turned by 90, a world turn of 180
    // leaves 90 for the local angle.
    b->transform()->SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(b->transform()->localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(SceneTree, ComponentsInChildrenAndParent) {
    auto root = GameObject::Create("root");
    auto a = Child(root, "a");
    auto a1 = Child(a, "a1");
    auto b = Child(root, "b");
    auto ra = a->AddComponent<Recorder>();
    auto ra1 = a1->AddComponent<Recorder>();
    auto rb = b->AddComponent<Recorder>();
    a->SetActive(false);

    // The branch of a is inactive, so the first recorder found is the one on b, although it comes
    // last in the order.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), ra);
    const auto all = root->GetComponentsInChildren<Recorder>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1], ra1);  // depth first
    // a1 was never switched off itself; its inactive parent is enough to leave its recorder out.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(false).size(), 1u);
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(), nullptr);  // a1 and a are inactive
    EXPECT_EQ(a1->GetComponentInParent<Recorder>(true), ra1);
    EXPECT_EQ(root->GetComponent<Component>(), root->transform());  // derived types match
    EXPECT_EQ(b->GetOrAddComponent<Recorder>(), rb);
    // root has no recorder of its own, so one is added. The count of 1 after it shows that
    // GetComponents looks at this object only, not at its children.
    EXPECT_NE(root->GetOrAddComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponents<Recorder>().size(), 1u);
}

TEST_F(SceneTree, RectTransformReplacesTransformAndComputesRect) {
    auto canvas = GameObject::Create("canvas");
    auto crt = canvas->AddComponent<RectTransform>();
    ASSERT_NE(crt, nullptr);
    EXPECT_EQ(canvas->rectTransform(), crt);
    // An object has one transform at a time: the new one takes the place of the plain one instead
    // of joining it.
    EXPECT_EQ(canvas->components().size(), 1u);
    crt->SetSizeDelta({800, 600});
    auto node = Child(canvas, "node");
    auto rt = node->AddComponent<RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({-20, -10});
    // Anchors from 0 to 1 span the whole 800 x 600 parent and the size delta is added to that,
    // giving 780 x 590. With the pivot in the centre the rectangle starts at (-390, -295).
    EXPECT_EQ(rt->rect(), Rect(-390, -295, 780, 590));
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({100, 50});
    rt->SetAnchoredPosition({10, -5});
    // The anchor sits at the canvas's top-left corner (-400, 300).
    ExpectVec(rt->localPosition(), {-390, 295, 0});
    // Both anchors are at one point, so the anchored span is 0 and the size delta has to supply
    // the whole width.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120);
    EXPECT_EQ(rt->rect().width, 120.0f);
    // Setting the local position works back to the anchored one: (0, 0) minus the anchor at (-400,
    // 300) is (400, -300).
    rt->SetLocalPosition({0, 0, 3});
    EXPECT_EQ(rt->anchoredPosition(), Vector2(400, -300));
    EXPECT_EQ(node->AddComponent<RectTransform>(), rt);  // already one
}

TEST_F(SceneTree, LayerRangeAndInstanceIdSigns) {
    auto go = GameObject::Create("go");
    LogCapture log;
    go->SetLayer(31);
    go->SetLayer(32);
    // Valid layers run from 0 to 31, the bits of a 32-bit mask. Each refused value logs an error
    // and leaves the last valid layer in place.
    go->SetLayer(-1);
    EXPECT_EQ(go->layer(), 31);
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    // Objects in the scene and their components have negative ids, templates and theirs positive
    // ones, so the sign alone tells them apart.
    EXPECT_LT(go->GetInstanceID(), 0);
    EXPECT_LT(go->transform()->GetInstanceID(), 0);
    auto tpl = GameObject::CreateTemplate("tpl");
    EXPECT_GT(tpl->GetInstanceID(), 0);
    EXPECT_GT(tpl->AddComponent<Recorder>()->GetInstanceID(), 0);
    EXPECT_NE(GameObject::Create("x")->GetInstanceID(), go->GetInstanceID());
    EXPECT_EQ(go->tag(), "Untagged");
}

// The per-frame walk climbs parents without counting references: a child that outlives its freed parent is a root
// of no scene, and a component that outlives its destroyed, freed object runs nowhere.
TEST_F(SceneTree, ChildAndComponentOutlivingTheirOwnersRunNowhere) {
    auto root = GameObject::Create("root");
    auto mid = Child(root, "mid");
    auto leaf = Child(mid, "leaf");
    auto rec = leaf->AddComponent<Recorder>();
    EXPECT_TRUE(leaf->running());
    EXPECT_TRUE(rec->isActiveAndEnabled());
    // leaf keeps its own active flag; only the answers that depend on its parents change, and they
    // come back with mid.
    mid->SetActive(false);
    EXPECT_FALSE(leaf->running());
    EXPECT_FALSE(leaf->activeInHierarchy());
    mid->SetActive(true);
    EXPECT_EQ(leaf->root(), root);
    EXPECT_TRUE(leaf->IsChildOf(*root));

    auto shape = GameObject::CreateTemplate("shape");
    auto part = Child(shape, "part");
    std::weak_ptr<GameObject> shapeGone = shape;
    // This is the last owner of the template, so it is freed here while part lives on through the
    // test's pointer.
    shape.reset();
    ASSERT_TRUE(shapeGone.expired()) << "the check means something only once the parent is freed";
    EXPECT_FALSE(part->running());
    EXPECT_FALSE(part->inScene());
    EXPECT_EQ(part->root(), part);
    EXPECT_EQ(part->parent(), nullptr);

    std::weak_ptr<GameObject> rootGone = root;
    // Destroying ends the objects' life in the scene, but the pointers still hold their memory.
    // They are let go one by one until only the recorder is left, without its owner.
    DestroyImmediate(root);
    root.reset();
    mid.reset();
    leaf.reset();
    ASSERT_TRUE(rootGone.expired());
    EXPECT_FALSE(rec->isActiveAndEnabled());
    engine.Tick(0.016f);  // the frame's walk passes the orphaned component by
}
