#include <gtest/gtest.h>

#include <cmath>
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
