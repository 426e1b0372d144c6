#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

// A 1000 x 1000 overlay canvas (units are pixels) with its caster.
std::shared_ptr<GameObject> MakeCanvas(const std::shared_ptr<GameObject>& parent, const std::string& name) {
    auto go = parent ? GameObject::CreateChild(parent, name) : GameObject::Create(name);
    auto rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({1000.0f, 1000.0f});
    if (!parent) go->transform()->SetPosition({500.0f, 500.0f, 0.0f});
    go->AddComponent<engine::Canvas>();
    go->AddComponent<GraphicRaycaster>();
    return go;
}

std::vector<std::string> HitsAt(Vector2 p) {
    auto events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    std::vector<RaycastResult> hits;
    events->RaycastAll(p, hits);
    DestroyImmediate(events->gameObject());
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject->name());
    return names;
}

}  // namespace

// A window canvas holding a panel canvas: the panel's button is the panel caster's alone, so it is hit once and
// leaves pointer input with the panel's caster, not with the window's.
TEST(Raycast, EachCasterStopsAtNestedCanvases) {
    Engine engine;
    auto window = MakeCanvas(nullptr, "window");
    auto panel = MakeCanvas(window, "panel");
    auto button = GameObject::CreateChild(panel, "Button");
    button->AddComponent<RectTransform>()->SetSizeDelta({200.0f, 100.0f});
    button->AddComponent<Image>();
    auto backdrop = GameObject::CreateChild(window, "Backdrop");
    backdrop->AddComponent<RectTransform>()->SetSizeDelta({1000.0f, 1000.0f});
    backdrop->AddComponent<Image>();
    backdrop->SetAsFirstSibling();

    EXPECT_EQ(HitsAt({500.0f, 500.0f}), (std::vector<std::string>{"Backdrop", "Button"}));
    panel->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitsAt({500.0f, 500.0f}), std::vector<std::string>{"Backdrop"});
    panel->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    window->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_EQ(HitsAt({500.0f, 500.0f}), std::vector<std::string>{"Button"});
}

// Projection is the inverse of the screen ray, for both kinds of camera, on and off the viewport.
TEST(Raycast, WorldToScreenInvertsTheScreenRay) {
    Engine engine;
    Platform::screen().width = 1280;
    Platform::screen().height = 720;
    auto go = GameObject::Create("cam");
    go->transform()->SetPosition({2.0f, 3.0f, -10.0f});
    go->transform()->SetRotation(Quaternion::Euler(10.0f, 20.0f, 0.0f));
    auto camera = go->AddComponent<Camera>();
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (Vector3 screen : {Vector3{640.0f, 360.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}, Vector3{-300.0f, 900.0f, 0.0f},
                               Vector3{1700.0f, 100.0f, 0.0f}}) {
            const Ray ray = camera->ScreenPointToRay(screen);
            const Vector3 world = ray.GetPoint(7.0f);
            const Vector3 back = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, screen.x, 0.05f) << "ortho " << ortho;
            EXPECT_NEAR(back.y, screen.y, 0.05f) << "ortho " << ortho;
            EXPECT_GT(back.z, 0.0f);
        }
    }
    // The camera's own position: no division by zero, a finite point.
    camera->orthographic = false;
    const Vector3 at = camera->WorldToScreenPoint(go->transform()->position());
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

// The caster walks its tree once, carrying each node's placement down from its parent's; what it hits is what each
// rectangle's own screen-point test says, however deep, turned, scaled or anchored the nodes are, through a plain
// transform between rectangles, under a canvas group that blocks rays and past an inactive branch. The back-most hit
// that the walk's skip allows is the first of them in drawing order outside the skipped subtrees.
TEST(Raycast, TheWalkDownTheTreeHitsWhatEachRectanglesOwnTestFinds) {
    Engine engine;
    auto canvas = MakeCanvas(nullptr, "canvas");
    std::vector<std::shared_ptr<GameObject>> drawn;  // every node with a graphic, in drawing order
    const auto add = [&](const std::shared_ptr<GameObject>& parent, const std::string& name, Vector2 size, Vector2 at,
                         float turn, float scale) {
        auto go = GameObject::CreateChild(parent, name);
        auto rt = go->AddComponent<RectTransform>();
        rt->SetAnchorMin({0.2f, 0.1f});
        rt->SetAnchorMax({0.7f, 0.9f});
        rt->SetPivot({0.3f, 0.6f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        rt->SetLocalRotation(Quaternion::Euler(0.0f, 0.0f, turn));
        rt->SetLocalScale({scale, scale * 1.1f, 1.0f});
        go->AddComponent<Image>();
        drawn.push_back(go);
        return go;
    };
    auto node = canvas;
    for (int depth = 0; depth < 6; ++depth) {
        node = add(node, "deep" + std::to_string(depth), {40.0f, -30.0f}, {15.0f, -10.0f}, 7.0f * depth, 1.05f);
        add(node, "leaf" + std::to_string(depth), {-50.0f, 20.0f}, {-20.0f, 25.0f}, -11.0f, 0.9f);
    }
    // A plain transform between rectangles: the rectangle below it has no rectangle parent.
    auto plain = GameObject::CreateChild(node, "plain");
    plain->transform()->SetLocalPosition({30.0f, 40.0f, 0.0f});
    add(plain, "belowPlain", {300.0f, 200.0f}, {0.0f, 0.0f}, 0.0f, 1.0f);
    auto blocked = add(canvas, "blocked", {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 1.0f);
    blocked->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    add(blocked, "underBlocked", {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 1.0f);
    auto off = add(canvas, "off", {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 1.0f);
    add(off, "underOff", {0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 1.0f);
    off->SetActive(false);

    const auto caster = canvas->GetComponent<GraphicRaycaster>();
    const std::function<bool(const GameObject&)> skipDeep2 = [](const GameObject& n) { return n.name() == "deep2"; };
    int hitsSeen = 0;
    for (float x = 0.0f; x <= 1000.0f; x += 50.0f)
        for (float y = 0.0f; y <= 1000.0f; y += 50.0f) {
            std::vector<std::string> expected;
            std::string backmost;
            for (const auto& go : drawn) {
                Vector2 local;
                const auto rt = go->GetComponent<RectTransform>();
                const Rect r = rt->rect();
                const bool inside =
                    RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {x, y}, nullptr, local) &&
                    local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
                if (!inside || !go->activeInHierarchy() || go->name().find("locked") != std::string::npos) continue;
                expected.insert(expected.begin(), go->name());  // front first
                bool skipped = false;
                for (auto p = go; p && p != canvas; p = p->parent()) skipped = skipped || p->name() == "deep2";
                if (backmost.empty() && !skipped) backmost = go->name();
            }
            std::vector<RaycastResult> hits;
            caster->Raycast({x, y}, hits);
            std::vector<std::string> names;
            for (const auto& h : hits) names.push_back(h.gameObject->name());
            EXPECT_EQ(names, expected) << x << ", " << y;
            const auto back = caster->BackmostHit({x, y}, skipDeep2);
            EXPECT_EQ(back ? back->name() : std::string(), backmost) << x << ", " << y;
            hitsSeen += static_cast<int>(names.size());
        }
    EXPECT_GT(hitsSeen, 50);  // the grid meets the nodes
}
