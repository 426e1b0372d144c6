// The character preview: shared render textures per camera, bindings, crop, drag, snapshots and the camera state
// a preview borrows and gives back.
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "core/EventDispatcher.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Graphic.h"
#include "level/Level.h"
#include "settings/SettingsManager.h"
#include "ui/UIFixture.h"
#include "ui/UIManager.h"
#include "ui/preview/PreviewServices.h"
#include "ui/preview/UICharacter.h"
#include "ui/window/Window.h"

namespace uitest {
namespace {

using engine::RenderTexture;
using ui::UICharacter;

// Gives each test a UI root with its manager and a main camera for previews to bind. Previews are
// driven from outside: by events on their window, by changes to their settings, and by frames in
// which they look again for a missing camera or drag target.
class UICharacterTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // A 1920 x 1080 view and shared textures of the same size.
        engine::Platform::screen().width = 1920;
        engine::Platform::screen().height = 1080;
        // Slightly below 1920 / 1080. The first test checks that the largest UI width still comes
        // out as 1920, which the texture sizes and crop numbers here depend on.
        boot::GeneralConfigInfo::defaultConfig()->maxAspectRatio = 1919.5f / 1080.0f;
        auto uiCam = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
        auto root = engine::GameObject::Create("UIRoot");
        // The root stays inactive until canvas, scaler and manager are complete, so they become
        // active together with their cameras and reference resolution set.
        root->SetActive(false);
        root->AddComponent<engine::Canvas>()->worldCamera = uiCam;
        root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920.0f, 1080.0f};
        root->AddComponent<ui::UIManager>()->defaultCamera = uiCam;
        root->SetActive(true);
        auto camObject = engine::GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        mainCam = camObject->AddComponent<engine::Camera>();
    }

    // A preview of the given size inside its own window.
    std::shared_ptr<UICharacter> Preview(const std::shared_ptr<ui::Window>& window, float w = 400, float h = 600) {
        // The size and the switched-off tween are in place before Initialize ties the preview to
        // its window. No camera name is given: the default one leads to the main camera.
        auto go = UIObject("preview");
        go->GetComponent<engine::RectTransform>()->SetSizeDelta({w, h});
        auto c = go->AddComponent<UICharacter>();
        c->tweenAnimation = false;
        c->Initialize(window);
        return c;
    }
    static std::shared_ptr<ui::Window> NewWindow() { return std::make_shared<ui::Window>(); }

    std::shared_ptr<engine::Camera> mainCam;
};

TEST_F(UICharacterTest, PreviewsOfOneCameraShareItsTextureUntilTheLastWindowHides) {
    ASSERT_EQ(ui::UIManager::maxResolution().x, 1920.0f);
    auto wa = NewWindow(), wb = NewWindow();
    auto a = Preview(wa), b = Preview(wb);
    ASSERT_EQ(a->camera(), mainCam);
    ASSERT_EQ(b->camera(), mainCam);
    // Keeps a handle on the shared texture, so that later steps can tell the same texture from a
    // new one.
    auto shared = mainCam->targetTexture;
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared, UICharacter::GetCachedTexture(mainCam));
    EXPECT_EQ(shared->name, "TempUIRT_" + std::to_string(mainCam->GetInstanceID()));
    EXPECT_EQ(shared->width(), 1920);
    EXPECT_EQ(shared->height(), 1080);
    EXPECT_EQ(shared->depth, 24);
    EXPECT_EQ(UICharacter::GetInstanceCount(mainCam), 2);
    EXPECT_EQ(RenderTexture::temporaryInUse(), 1) << "one texture for the camera however many previews";
    EXPECT_EQ(a->image()->renderTexture, shared);
    EXPECT_TRUE(a->image()->enabled());
    EXPECT_EQ(a->image()->material->shaderName, "ZUMK/UI/RenderTexture");

    // Hiding A freezes its last frame; B keeps the camera in texture mode.
    wa->DispatchEvent("UI_WINDOW_HIDE");
    // A lets go of the camera but still has a picture, because its image now shows a copy made
    // from the shared texture.
    EXPECT_FALSE(a->camera());
    ASSERT_TRUE(a->snapshot());
    EXPECT_EQ(a->snapshot()->name, "TempUIRT_" + std::to_string(a->GetInstanceID()) + "_Snapshot");
    EXPECT_EQ(a->snapshot()->copiedFrom, shared->GetInstanceID());
    EXPECT_EQ(a->image()->renderTexture, a->snapshot());
    EXPECT_TRUE(a->image()->enabled());
    EXPECT_EQ(mainCam->targetTexture, shared);
    EXPECT_EQ(UICharacter::GetInstanceCount(mainCam), 1);
    // Gives A the chance to bind again by itself, as a preview that is merely waiting for its
    // camera would.
    Frames(2);
    EXPECT_FALSE(a->camera()) << "a hidden preview shows its snapshot and does not bind again";

    // The last one hides: the camera draws to the screen and its texture goes back to the pool.
    wb->DispatchEvent("UI_WINDOW_HIDE");
    EXPECT_FALSE(mainCam->targetTexture);
    EXPECT_EQ(UICharacter::GetInstanceCount(mainCam), 0);
    // The count was also 2 before this hide, as the shared texture plus A's snapshot. Now B's
    // snapshot has been added and the shared texture returned.
    EXPECT_EQ(RenderTexture::temporaryInUse(), 2) << "only the two snapshots";

    // Shown again: A binds and drops its old frame, so the next hide freezes a fresh one.
    wa->DispatchEvent("UI_WINDOW_SHOW");
    EXPECT_EQ(a->camera(), mainCam);
    EXPECT_FALSE(a->snapshot());
    EXPECT_TRUE(mainCam->targetTexture);

    // Destroying both gives every texture back.
    engine::DestroyImmediate(a->gameObject());
    engine::DestroyImmediate(b->gameObject());
    EXPECT_FALSE(mainCam->targetTexture);
    EXPECT_EQ(RenderTexture::temporaryInUse(), 0);
}

TEST_F(UICharacterTest, TheCropKeepsTheImageAspectAndMovesWithTheOffset) {
    auto w = NewWindow();
    auto c = Preview(w, 400, 600);
    ASSERT_TRUE(c->camera());
    // 1920 x 1080 scaled to the image height is 1066.7 x 600.
    auto uv = c->image()->uvRect;
    EXPECT_FLOAT_EQ(uv.x, 0.0f);
    EXPECT_FLOAT_EQ(uv.y, 0.0f);
    // The image is 400 wide out of 1066.7, which is 0.375 of the texture. The full height is used,
    // so the picture is cut at the side and not stretched.
    EXPECT_NEAR(uv.width, 0.375f, 1e-5);
    EXPECT_FLOAT_EQ(uv.height, 1.0f);
    c->offset({100, 0});
    // The offset is in units of the scaled picture: 100 / 1066.7 = 0.09375.
    EXPECT_NEAR(c->image()->uvRect.x, 0.09375f, 1e-6);
}

TEST_F(UICharacterTest, DraggingTurnsTheTargetUnderTheStartPosition) {
    // The level that will run: its scene gives it the start position, with the player under it.
    struct SceneLevel : level::Level {
        void Enter(engine::Scene& scene) { RecreateEnvironments(scene); }
    };
    auto& scene = eng.scenes().AddEmptyScene("map_preview", true);
    auto running = std::make_shared<SceneLevel>();
    running->map = scene.name();
    running->Enter(scene);
    const auto start = running->startPos();
    ASSERT_TRUE(start);
    auto player = engine::GameObject::Create("player");
    player->SetParent(start);

    auto c = Preview(NewWindow());
    EXPECT_FALSE(c->dragTarget()) << "no level yet";
    engine::PointerEventData drag;
    drag.delta = {10, 0};
    // A drag with no target must simply do nothing.
    c->OnDrag(drag);
    level::Level::current = running;
    Frames(1);
    ASSERT_EQ(c->dragTarget(), player->transform()) << "found by itself once the level runs";

    player->transform()->SetLocalEulerAngles({0, 30, 0});
    c->OnDrag(drag);
    // The target turns against the drag, one degree per unit: 30 - 10 = 20.
    EXPECT_NEAR(player->transform()->localEulerAngles().y, 20.0f, 1e-3);
    c->enableDrag(false);
    // Switching drag off works twice over: the image stops taking pointer hits, and a drag
    // delivered directly is ignored too, so the angle stays at 20.
    EXPECT_FALSE(c->image()->raycastTarget);
    c->OnDrag(drag);
    EXPECT_NEAR(player->transform()->localEulerAngles().y, 20.0f, 1e-3);

    c->dragTargetName("startPos");
    EXPECT_EQ(c->dragTarget(), start->transform()) << "the start position's own name is the start position";
    // The current level is static and would otherwise still be set when the next test runs.
    level::Level::current.reset();
}

TEST_F(UICharacterTest, ABoundCameraLendsItsLayersAndDepthOfFieldAndGetsThemBack) {
    const int mainNode = engine::LayerNames::NameToLayer("mainNode");
    // All bits set, so a layer the preview takes away shows up as a cleared bit and the restored
    // value is easy to recognise.
    mainCam->cullingMask = -1;
    mainCam->postProcessProfile = std::make_shared<engine::PostProcessProfile>();
    mainCam->postProcessProfile->depthOfField = true;
    auto c = Preview(NewWindow());
    ASSERT_TRUE(c->camera());
    EXPECT_FALSE(mainCam->postProcessProfile->depthOfField);
    // A negative index means the project has no such layer, and shifting by it would be undefined.
    if (mainNode >= 0) {
        EXPECT_EQ(c->excludeMask(), 1 << mainNode);
        EXPECT_EQ(mainCam->cullingMask & (1 << mainNode), 0);
    }
    // Names are separated by semicolons and the empty one in the middle adds nothing to the mask.
    c->excludeLayers("Default;;UI");
    EXPECT_EQ(c->excludeMask(), engine::LayerNames::GetMask({"Default", "UI"}));

    // Same name: nothing; blank: unbound and no retry.
    auto texture = mainCam->targetTexture;
    c->cameraName("main");
    EXPECT_EQ(mainCam->targetTexture, texture);
    c->cameraName("  ");
    EXPECT_FALSE(c->camera());
    // The camera gets back the mask it had before binding, although the excluded layers were
    // changed while it was bound.
    EXPECT_EQ(mainCam->cullingMask, -1);
    EXPECT_TRUE(mainCam->postProcessProfile->depthOfField);
    EXPECT_FALSE(mainCam->targetTexture);
    Frames(3);
    EXPECT_FALSE(c->camera());
    EXPECT_FALSE(c->image()->enabled());
}

TEST_F(UICharacterTest, APreviewWithoutItsCameraWaitsForItAndHidesWithoutASnapshot) {
    auto w = NewWindow();
    auto c = Preview(w);
    // Preview has already bound the main camera, so the new name first has to release it. That is
    // why no temporary texture is in use below.
    c->cameraName("item_camera1");
    EXPECT_FALSE(c->camera());
    w->DispatchEvent("UI_WINDOW_HIDE");
    EXPECT_FALSE(c->snapshot());
    EXPECT_FALSE(c->image()->enabled());
    EXPECT_EQ(RenderTexture::temporaryInUse(), 0);

    auto cam = engine::GameObject::Create("item_camera1")->AddComponent<engine::Camera>();
    // The window has not been shown again, yet the preview binds. Unlike the hidden preview in the
    // first test, it has no snapshot to show.
    Frames(1);
    EXPECT_EQ(c->camera(), cam) << "bound by itself once the camera is there";
    EXPECT_TRUE(cam->targetTexture);
}

TEST_F(UICharacterTest, VideoSettingsReplaceTheSharedTextureOnce) {
    const int32_t was = settings::SettingsManager::msaaLevel();
    // Set before the previews exist, so their shared texture starts with 2 samples and the change
    // to 8 can be seen. The setting is static, hence the saved value put back at the end.
    settings::SettingsManager::msaaLevel(2);  // the video settings' sample count
    auto a = Preview(NewWindow()), b = Preview(NewWindow());
    auto before = mainCam->targetTexture;
    ASSERT_EQ(before->antiAliasing, 2);
    settings::SettingsManager::msaaLevel(8);
    // Neither preview was given this dispatcher, yet both react to its event.
    core::EventDispatcher settings;
    settings.DispatchEvent("OnVideoSettingsUpdate");
    auto after = mainCam->targetTexture;
    EXPECT_NE(after, before);
    EXPECT_EQ(after->antiAliasing, 8);
    EXPECT_EQ(a->image()->renderTexture, after);
    EXPECT_EQ(b->image()->renderTexture, after);
    // Two previews handle the event, but the camera ends up with one new texture and the old one
    // has been returned.
    EXPECT_EQ(RenderTexture::temporaryInUse(), 1);
    settings::SettingsManager::msaaLevel(was);
}

TEST_F(UICharacterTest, TemporaryTexturesRoundTheirSamplesAndAreReused) {
    // Counts between the steps 1, 2, 4 and 8 go down to the nearest one (3 gives 2, 7 gives 4) and
    // larger ones stop at 8. Zero means 1 sample, while a negative value gives 2.
    const std::pair<int, int> cases[] = {{-1, 2}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {7, 4}, {8, 8}, {16, 8}};
    for (auto [msaa, samples] : cases) {
        auto rt = UICharacter::GetTempRenderTexture(64, 32, msaa, 16, 0, 0, 0, "t");
        EXPECT_EQ(rt->antiAliasing, samples) << msaa;
        EXPECT_EQ(rt->format(), 7) << "the default format off mobile";
        RenderTexture::ReleaseTemporary(rt);
    }
    auto first = UICharacter::GetTempRenderTexture(64, 32, 1, 16, 0, 0, 0, "one");
    RenderTexture::ReleaseTemporary(first);
    // The second release must change nothing. Were the texture pooled or counted twice, the checks
    // below would hand it out again or find a wrong number in use.
    RenderTexture::ReleaseTemporary(first);
    // The two numbers before the name differ from the first request and the texture still matches,
    // so they do not decide reuse. In the request for "three" the changed 16 to 24 does.
    auto again = UICharacter::GetTempRenderTexture(64, 32, 1, 16, 0, 1, 1, "two");
    EXPECT_EQ(again, first) << "a released texture of the same kind comes back";
    EXPECT_EQ(again->name, "two");
    EXPECT_NE(UICharacter::GetTempRenderTexture(64, 32, 1, 24, 0, 1, 1, "three"), first);
    EXPECT_EQ(RenderTexture::temporaryInUse(), 2);
}

}  // namespace
}  // namespace uitest
