/*
 * Checks rectangle corners and bounds across a scaled parent, and how wheel input is gathered per
 * latch.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

TEST(RectSpace, BoundsOfARectangleInAnotherOnesSpace) {
    Engine engine;
    auto view = GameObject::Create("view")->AddComponent<RectTransform>();
    view->SetSizeDelta({300.0f, 500.0f});
    view->SetLocalScale({2.0f, 2.0f, 1.0f});
    auto childObject = GameObject::CreateChild(view->gameObject(), "content");
    auto child = childObject->AddComponent<RectTransform>();
    child->SetAnchorMin({0.0f, 1.0f});
    child->SetAnchorMax({1.0f, 1.0f});
    child->SetPivot({0.5f, 1.0f});
    // The anchors span the parent's width, so a size delta of 0 gives 300 wide; the height is 800.
    child->SetSizeDelta({0.0f, 800.0f});
    child->SetAnchoredPosition({0.0f, 100.0f});
    Vector3 corners[4];
    RectTransformUtility::GetWorldCorners(*child, corners);
    // The parent's top edge is at 250; 100 above it is 350, doubled to 700. Likewise -150 becomes
    // -300.
    EXPECT_EQ(corners[1], Vector3(-300.0f, 700.0f, 0.0f));  // top-left, scaled by the parent
    const Bounds b = RectTransformUtility::CalculateRelativeBounds(*view, *child);
    // In the view's own units the child runs from 350 down to -450, so its centre is -50 and the
    // scale drops out.
    EXPECT_EQ(b.center, Vector3(0.0f, -50.0f, 0.0f));
    EXPECT_EQ(b.size, Vector3(300.0f, 800.0f, 0.0f));
}

TEST(RectSpace, AWheelTurnLastsOneFrame) {
    InputState input;
    input.InjectMouseScroll({0.0f, 1.0f});
    input.InjectMouseScroll({0.0f, 2.0f});
    input.Latch();
    // Turns injected before one latch add up: 1 + 2 = 3.
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0.0f, 3.0f));
    input.Latch();
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0.0f, 0.0f));
}
