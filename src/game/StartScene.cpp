/*
 * Builds the object tree the client starts from and returns handles to its main parts. The core
 * host and the collision world come first, then the settings services, the main camera, the
 * interface root and last the launch branch. BuildStartScene sets this order; the helpers above it
 * each build one branch, and InterfaceRoot fills the StartScene it is given instead of returning a
 * value. Parts are wired by assigning fields after AddComponent, so a part has to be made before
 * whatever points to it.
 */
#include "game/StartScene.h"

#include <string>

#include "boot/launch/Launcher.h"
#include "combat/collision/PhysicsManager.h"
#include "core/CoreHost.h"
#include "core/Root.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "settings/CameraEffects.h"
#include "settings/SettingsServices.h"
#include "ui/UIManager.h"

namespace game {

namespace {

// One splash page whose animation ends after `seconds` with the page's "OnComplete" event.
void AddSplashPage(const std::shared_ptr<engine::GameObject>& splash, int number, float seconds) {
    // The page is named by its number, so the two pages of the launch are the children "0" and "1"
    // of the splash object.
    auto page = engine::GameObject::CreateChild(splash, std::to_string(number));
    auto clip = std::make_shared<engine::AnimatorController>();
    clip->name = "splash";
    clip->states.push_back({"show", 0, seconds, false});
    engine::AnimationEvent end;
    end.state = "show";
    // The event sits at the end time handed in for the state: with seconds = 0.3 it is set at 0.3.
    // Change both together, or the page reports completion before or after its animation ends.
    end.time = seconds;
    end.functionName = "OnComplete";
    clip->events.push_back(end);
    page->AddComponent<engine::Image>();
    page->AddComponent<engine::Animator>()->SetController(clip);
    page->AddComponent<boot::Splash>()->waitNext = 0.1f;
}

// Kept across scene loads. A level without a tagged camera of its own asks engine::Camera::main()
// and moves the camera it gets under its "cameras" object, so the tag matters beyond this scene.
std::shared_ptr<engine::Camera> MainCamera() {
    auto go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    engine::DontDestroyOnLoad(go);
    auto camera = go->AddComponent<engine::Camera>();
    // The profile is created here so that code which edits the effects finds an object to write
    // to, not a null pointer.
    go->AddComponent<settings::PostProcessingBehaviour>()->profile =
        std::make_shared<settings::PostProcessingProfile>();
    go->AddComponent<settings::FastMobileBloomDOF>();
    go->AddComponent<settings::ColorCorrectionLookup>();
    return camera;
}

// The interface root, inactive: its creation step (and its fade-in) runs when the launch first shows it.
void InterfaceRoot(StartScene& scene) {
    // The cameras and the event system are stored in the scene struct as they are made, because
    // the canvas and the UI manager further down are wired from those fields.
    scene.ui = engine::GameObject::Create("ui");
    // A rectangle from the start: its canvas sizes it to the UI camera's view over the scale.
    scene.ui->AddComponent<engine::RectTransform>();
    scene.ui->SetLayer(core::Layers::UI);
    engine::DontDestroyOnLoad(scene.ui);
    // Switched off before the children, the canvas and the manager are added. With this line at
    // the end, their start steps could run while worldCamera, defaultCamera and eventSystem are
    // still unset.
    scene.ui->SetActive(false);
    auto uiCamera = engine::GameObject::CreateChild(scene.ui, "UICamera");
    uiCamera->SetLayer(core::Layers::UI);
    scene.uiCamera = uiCamera->AddComponent<engine::Camera>();
    scene.uiCamera->cullingMask = core::Layers::MASK_UI;
    // Clears depth alone, so what cameras of lower depth have drawn stays visible behind the
    // interface.
    scene.uiCamera->clearFlags = engine::Camera::ClearFlags::Depth;
    scene.uiCamera->depth = 10;
    scene.uiCamera->orthographic = true;
    scene.fixCamera = engine::GameObject::CreateChild(scene.ui, "FixCamera")->AddComponent<engine::Camera>();
    // An empty mask draws no layer, and the camera starts disabled; the UI manager receives it as
    // _fixCamera.
    scene.fixCamera->cullingMask = 0;
    scene.fixCamera->SetEnabled(false);
    auto events = engine::GameObject::CreateChild(scene.ui, "EventSystem");
    scene.eventSystem = events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::PointerInputModule>();

    auto canvas = scene.ui->AddComponent<engine::Canvas>();
    // This render mode draws through a camera, hence worldCamera on the next line.
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = scene.uiCamera;
    auto scaler = scene.ui->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1600.0f, 900.0f};  // the design resolution of the interface
    scene.uiManager = scene.ui->AddComponent<ui::UIManager>();
    scene.uiManager->defaultCamera = scene.uiCamera;
    scene.uiManager->_fixCamera = scene.fixCamera;
    scene.uiManager->eventSystem = scene.eventSystem;
}

}  // namespace

// Expects a running engine, since objects are created in it at once. The returned struct shares
// ownership of the parts with the engine.
StartScene BuildStartScene() {
    StartScene scene;
    scene.host = core::CoreHost::CreateInScene();
    // The collision world exists before any collider wakes.
    combat::PhysicsManager::CreateInScene();
    settings::CreateSettingsServices();
    scene.mainCamera = MainCamera();
    InterfaceRoot(scene);
    // The core root gets the same pointer as the struct, so code that knows just the root can
    // reach the interface while it is still inactive.
    scene.host->root().ui = scene.ui;

    scene.launch = engine::GameObject::Create("launch");
    // The device check renders one frame with this camera to test floating-point render targets.
    auto hdrTest = engine::GameObject::CreateChild(scene.launch, "hdrTest")->AddComponent<engine::Camera>();
    // Four by four pixels keep the test frame cheap. The camera is disabled on the next line so
    // that it does not draw until something asks for it.
    hdrTest->targetTexture = std::make_shared<engine::RenderTexture>(4, 4, 2);
    hdrTest->SetEnabled(false);
    auto splash = engine::GameObject::CreateChild(scene.launch, "splash");
    AddSplashPage(splash, 0, 0.3f);
    AddSplashPage(splash, 1, 0.3f);
    auto infoObject = engine::GameObject::CreateChild(scene.launch, "info");
    auto barObject = engine::GameObject::CreateChild(scene.launch, "progress");
    // The bar starts hidden, while the status text beside it is active from the start.
    barObject->SetActive(false);
    scene.info = infoObject->AddComponent<engine::Text>();
    scene.progress = barObject->AddComponent<engine::Slider>();

    // Made after the text, the bar and the splash pages, because the launcher is handed the first
    // two and shares their parent with the pages.
    auto launcherObject = engine::GameObject::CreateChild(scene.launch, "launcher");
    scene.launcher = launcherObject->AddComponent<boot::Launcher>();
    scene.launcher->delayStart = 0.1f;
    scene.launcher->delayNext = 0.1f;
    scene.launcher->info = scene.info;
    scene.launcher->progress = scene.progress;
    return scene;
}

}  // namespace game
