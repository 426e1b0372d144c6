#include "engine/image/LineSnapshot.h"

#include <gtest/gtest.h>

#include "engine/image/ImageConversion.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Transform.h"

using namespace engine;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kView{255, 220, 64, 255};
constexpr Color32 kBack{16, 16, 24, 255};

bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The pixel at column x, row y counted from the top, of decoded RGBA.
Color32 At(const DecodedImage& image, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

}  // namespace

// A line of the debug drawing and the camera's view, written as a PNG and read back: the line where the world
// puts it inside the view, the view's edges around it, nothing drawn by a disabled renderer.
TEST(LineSnapshot, TheLinesAndTheCameraViewComeBackFromThePng) {
    Engine engine;
    auto lineObject = GameObject::Create("outline");
    auto line = lineObject->AddComponent<LineRenderer>();
    line->startColor = Color::red();
    line->SetPositions({{0, 0, 0}, {2, 0, 0}});
    auto hidden = GameObject::Create("hidden")->AddComponent<LineRenderer>();
    hidden->SetPositions({{0, 1, 0}, {2, 1, 0}});
    hidden->SetEnabled(false);
    auto cameraObject = GameObject::Create("camera");
    auto camera = cameraObject->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 2;
    cameraObject->transform()->SetPosition({0, 0, -10});

    // 160 x 90: the view is x -3.56..3.56, y -2..2, framed with a tenth of it on every side.
    const auto texture = DrawLineSnapshot(camera.get(), 160, 90);
    const auto png = EncodeToPng(*texture);
    ASSERT_TRUE(png);
    std::string error;
    const auto image = DecodeImage(*png, &error);
    ASSERT_TRUE(image) << error;
    ASSERT_EQ(image->width, 160);
    ASSERT_EQ(image->height, 90);
    const auto column = [](float x) { return static_cast<int>(std::lround((x + 4.2667f) / 8.5333f * 159)); };
    const auto row = [](float y) { return static_cast<int>(std::lround((2.4f - y) / 4.8f * 89)); };
    EXPECT_TRUE(Same(At(*image, column(1), row(0)), kRed));
    EXPECT_TRUE(Same(At(*image, column(-1), row(0)), kBack));  // the line starts at x = 0
    EXPECT_TRUE(Same(At(*image, column(1), row(1)), kBack));   // the disabled renderer draws nothing
    EXPECT_TRUE(Same(At(*image, column(-3.5556f), row(0)), kView));
    EXPECT_TRUE(Same(At(*image, column(0.5f), row(2)), kView));
    EXPECT_TRUE(Same(At(*image, 0, 0), kBack));

    // A camera that sees nothing of the plane frames the lines instead.
    cameraObject->transform()->SetPosition({0, 0, 0});
    camera->orthographic = false;
    EXPECT_TRUE(CameraViewOnPlane(*camera, 16.0f / 9.0f).empty());
    const auto framed = DrawLineSnapshot(camera.get(), 64, 64);
    int red = 0;
    for (const auto& c : framed->GetPixels32()) red += Same(c, kRed) ? 1 : 0;
    EXPECT_GT(red, 32);
}
