// A root canvas on the screen sizes its rectangle to what it draws on over its scaler's scale; the size follows the
// screen and the camera as they change, rectangles stretched over it measure it, and canvases below another one,
// in world space or on a bad scale keep a sound size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/log/Console.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RootCanvas.h"

using namespace engine;

namespace {

void SetScreen(int width, int height) {
    Platform::screen().width = width;
    Platform::screen().height = height;
}

struct Root {
    std::shared_ptr<GameObject> go;
    std::shared_ptr<RectTransform> rect;
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<CanvasScaler> scaler;
};

// A root canvas scaling with the screen toward a 1600 x 900 design, its rectangle left at the default 100 x 100.
Root MakeRoot() {
    Root r;
    r.go = GameObject::Create("ui");
    r.rect = r.go->AddComponent<RectTransform>();
    r.canvas = r.go->AddComponent<Canvas>();
    r.scaler = r.go->AddComponent<CanvasScaler>();
    r.scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    r.scaler->referenceResolution = {1600.0f, 900.0f};
    return r;
}

// Sizes agree within float rounding (1080 / 1.2 is a hair below 900).
testing::AssertionResult SizeIs(Vector2 got, Vector2 want) {
    if (std::fabs(got.x - want.x) < 0.01f && std::fabs(got.y - want.y) < 0.01f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << got.x << " x " << got.y << ", not " << want.x << " x " << want.y;
}

std::shared_ptr<RectTransform> Stretched(const std::shared_ptr<GameObject>& parent, const char* name) {
    auto rt = GameObject::CreateChild(parent, name)->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.0f, 0.0f});
    rt->SetAnchorMax({1.0f, 1.0f});
    rt->SetSizeDelta({0.0f, 0.0f});
    return rt;
}

}  // namespace

TEST(RootCanvas, TheScalerRule) {
    using Mode = CanvasScaler::ScreenMatchMode;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        Mode mode;
        float match;
        Vector2 reference, screen;
        float scale;  // 0: none
    } cases[] = {
        {Mode::MatchWidthOrHeight, 0.0f, {1600, 900}, {800, 900}, 0.5f},   // the width alone
        {Mode::MatchWidthOrHeight, 1.0f, {1600, 900}, {800, 900}, 1.0f},   // the height alone
        {Mode::MatchWidthOrHeight, 0.5f, {1600, 900}, {800, 1800}, 1.0f},  // halfway in log space: sqrt(0.5 x 2)
        {Mode::MatchWidthOrHeight, 7.0f, {1600, 900}, {800, 900}, 1.0f},   // clamped to the height
        {Mode::MatchWidthOrHeight, nan, {1600, 900}, {800, 900}, 0.5f},    // no number: the width
        {Mode::MatchWidthOrHeight, 1.0f, {1600, 900}, {0, 900}, 1.0f},     // a zero width does not matter then
        {Mode::Expand, 0.0f, {1600, 900}, {800, 1800}, 0.5f},
        {Mode::Shrink, 0.0f, {1600, 900}, {800, 1800}, 2.0f},
        {Mode::MatchWidthOrHeight, 0.0f, {0, 900}, {800, 900}, 0.0f},  // no reference width
        {Mode::Expand, 0.0f, {1600, 900}, {0, 0}, 0.0f},               // an empty screen
    };
    Engine engine;
    auto scaler = GameObject::Create("ui")->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " " << c.match << " " << c.screen.x << "x"
                                        << c.screen.y);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        scaler->referenceResolution = c.reference;
        const auto scale = ScreenScaleFactor(*scaler, c.screen);
        if (c.scale == 0.0f) {
            EXPECT_FALSE(scale);
        } else {
            ASSERT_TRUE(scale);
            EXPECT_FLOAT_EQ(*scale, c.scale);
        }
    }
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    EXPECT_FALSE(ScreenScaleFactor(*scaler, {800, 900})) << "only scaling with the screen size computes a scale";
}

// The screen's size over the scale, read afresh: a change of the screen shows at once, in the root and in a
// rectangle stretched over it, two levels down.
TEST(RootCanvas, AnOverlayRootHasTheScreensSizeOverItsScale) {
    Engine engine;
    SetScreen(1280, 720);
    auto root = MakeRoot();
    const auto window = Stretched(root.go, "window");
    const auto pad = Stretched(window->gameObject(), "pad");
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(1600.0f, 900.0f))) << "1280 / 0.8, 720 / 0.8";
    EXPECT_TRUE(SizeIs(pad->rect().size(), Vector2(1600.0f, 900.0f)));
    EXPECT_EQ(pad->rect().x, -800.0f);
    root.scaler->matchWidthOrHeight = 1.0f;
    SetScreen(2160, 1080);
    EXPECT_TRUE(SizeIs(pad->rect().size(), Vector2(1800.0f, 900.0f))) << "the design widens with the screen";
    root.scaler->SetEnabled(false);
    EXPECT_TRUE(SizeIs(pad->rect().size(), Vector2(2160.0f, 1080.0f)))
        << "without a scaler: the canvas's own factor, 1";
    root.canvas->scaleFactor = 2.0f;
    EXPECT_TRUE(SizeIs(pad->rect().size(), Vector2(1080.0f, 540.0f)));
}

// A camera canvas measures its camera's viewport (a letterboxed band), and its camera's target when it draws into
// one; without a live camera, the screen.
TEST(RootCanvas, ACameraRootMeasuresItsCamerasView) {
    Engine engine;
    SetScreen(1024, 768);
    auto root = MakeRoot();
    root.canvas->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
    auto camera = GameObject::CreateChild(root.go, "UICamera")->AddComponent<Camera>();
    camera->rect = {0.0f, 0.125f, 1.0f, 0.75f};
    root.canvas->worldCamera = camera;
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(1600.0f, 900.0f))) << "1024 x 576 over 0.64";
    camera->targetTexture = std::make_shared<RenderTexture>(320, 180, 0);
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(1600.0f, 675.0f)))
        << "the band of its target, 320 x 135, over 0.2";
    DestroyImmediate(camera->gameObject());
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(1600.0f, 1200.0f))) << "the screen over 0.64";
}

// Only a root canvas on the screen is sized: one below another canvas stretches as any rectangle, one in world
// space keeps its own size, and so does the rectangle once its canvas goes.
TEST(RootCanvas, NestedWorldAndRemovedCanvasesKeepTheirOwnSize) {
    Engine engine;
    SetScreen(1280, 720);
    auto root = MakeRoot();
    const auto nested = Stretched(root.go, "window");
    nested->gameObject()->AddComponent<Canvas>();
    nested->gameObject()->AddComponent<CanvasScaler>()->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    EXPECT_TRUE(SizeIs(nested->rect().size(), Vector2(1600.0f, 900.0f)));
    // Below a plain object under the root, a canvas is still not a root.
    auto plain = GameObject::CreateChild(root.go, "plain");
    auto inner = GameObject::CreateChild(plain, "inner")->AddComponent<RectTransform>();
    inner->gameObject()->AddComponent<Canvas>();
    EXPECT_TRUE(SizeIs(inner->rect().size(), Vector2(100.0f, 100.0f)));
    root.canvas->renderMode = Canvas::RenderMode::WorldSpace;
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(100.0f, 100.0f)));
    root.canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
    DestroyImmediate(root.canvas);
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(100.0f, 100.0f)));
}

// A scale that cannot be worked out (an empty screen, a zero design) is logged once and taken as 1.
TEST(RootCanvas, ABadScaleIsLoggedOnceAndTakenAsOne) {
    Engine engine;
    LogCapture log;
    SetScreen(1280, 720);
    auto root = MakeRoot();
    root.scaler->referenceResolution = {0.0f, 900.0f};
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(1280.0f, 720.0f)));
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(1280.0f, 720.0f)));
    EXPECT_EQ(log.Count(LogType::Warning, "Canvas 'ui': no usable scale factor for a 1280 x 720 view, 1 taken."), 1u);
    root.scaler->referenceResolution = {1600.0f, 900.0f};
    SetScreen(0, 0);
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(0.0f, 0.0f)));
    root.canvas->scaleFactor = std::numeric_limits<float>::infinity();
    root.scaler->SetEnabled(false);
    SetScreen(800, 600);
    EXPECT_TRUE(SizeIs(root.rect->rect().size(), Vector2(800.0f, 600.0f)));
}
