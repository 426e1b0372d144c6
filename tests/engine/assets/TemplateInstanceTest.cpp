/*
 * Builds scene objects from templates, taken from the sample bundles or parsed from markup in the
 * test, and checks the trees that come out. Instancing turns a component into an engine type, a
 * type the test registered, or a ComponentData that keeps its fields as plain data. Bundles, asset
 * requests and the component registry are reached through static calls and outlive a test, so the
 * fixture clears them. The last test loads the same window asynchronously, from a routine that
 * moves on only as the engine ticks.
 */
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/log/Console.h"
#include "engine/platform/EngineHooks.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Engine.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "SampleBundles.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A component the test registers, reading typed fields.
class Label : public Component {
    ENGINE_COMPONENT(Label)
public:
    Label() = default;
    Label(const Label&) = default;
    std::string text;
    Color color = Color::black();
    // A field that fails to read leaves its member untouched, so this value is what the test finds
    // after bad input.
    int size = 14;
};

class Templates : public ::testing::Test {
protected:
    void SetUp() override {
        AssetRequests::Reset();
        InstallPlatformHooks(engine);
    }
    void TearDown() override {
        // The tests open the same sample files and do not unload everything they open, so what is
        // still loaded is dropped here.
        AssetBundle::UnloadAllAssetBundles(false);
        AssetRequests::Reset();
        // This also runs after tests that never registered Label, so removing an absent name has
        // to be harmless.
        ComponentRegistry::Unregister("Label");
    }
    Engine engine;
};

TEST_F(Templates, InstancingBuildsTheTreeWithEngineWidgetsAndKeepsUnknownComponentsAsData) {
    // The window's icon takes its sprite from this bundle. Nothing reads the variable, but without
    // the load the sprite name checked below could not be resolved.
    auto base = AssetBundle::LoadFromFile(kSampleBundles / "sample_base");
    auto bundle = AssetBundle::LoadFromFile(kSampleBundles / "sample_window");
    ASSERT_TRUE(bundle);
    auto asset = bundle->LoadAsset<TemplateAsset>("window_sample");
    ASSERT_TRUE(asset);
    auto window = asset->Instantiate();
    ASSERT_TRUE(Live(window));
    EXPECT_EQ(window->name(), "window_sample");
    EXPECT_TRUE(window->inScene());
    EXPECT_EQ(window->layer(), 5);
    ASSERT_TRUE(window->rectTransform());
    EXPECT_EQ(window->rectTransform()->anchorMax(), Vector2(1, 1));

    auto icon = window->Find("icon");
    ASSERT_TRUE(icon);
    // Find reaches inactive children too, as icon is one.
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(icon->rectTransform()->anchoredPosition(), Vector2(-100, 0));
    EXPECT_EQ(icon->rectTransform()->sizeDelta(), Vector2(64, 64));
    auto image = icon->GetComponent<Image>();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->spriteName(), "red");  // resolved in the loaded dependency
    auto title = window->Find("title")->GetComponent<Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello");
    EXPECT_EQ(title->color(), Color::white());
    // A slash in the path steps down to a grandchild, and GetComponent returns the text even
    // though it is disabled.
    EXPECT_FALSE(window->Find("ok_btn/label")->GetComponent<Text>()->enabled());
    auto button = window->Find("ok_btn");
    EXPECT_EQ(button->tag(), "Normal");
    EXPECT_TRUE(button->GetComponent<Button>());
    auto listeners = button->GetComponent<ComponentData>();  // the button's persistent listener, kept as data
    ASSERT_TRUE(listeners);
    EXPECT_EQ(listeners->data.type, "Button");
    EXPECT_EQ(listeners->data.listeners.at(0).method, "OnOk");
    auto model = window->Find("model");
    EXPECT_EQ(model->layer(), 8);
    EXPECT_EQ(model->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(model->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(model->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    auto unknown = window->GetComponent<ComponentData>();  // Window_Sample: nobody registered it
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->data.type, "Window_Sample");
    EXPECT_EQ(unknown->data.fields.size(), 3u);

    // A second instance is independent of the first.
    auto second = asset->Instantiate(window);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->parent(), window);
    // `icon` still points into the first window. If the two instances shared a child, activating
    // it here would show there.
    second->Find("icon")->SetActive(true);
    EXPECT_FALSE(icon->activeSelf());

    // Unloading the bundle with its objects destroys the template; instances stay.
    bundle->Unload(true);
    // The test's own pointer does not become null on unload; the loss shows in live() and in the
    // missing game object.
    EXPECT_FALSE(asset->live());
    EXPECT_EQ(asset->gameObject(), nullptr);
    EXPECT_TRUE(Live(window));
}

TEST_F(Templates, RegisteredComponentsReadTheirFieldsAndReportTheRest) {
    // The reader asks for fields by name and writes straight into the label's members. It never
    // asks for "font", which is therefore the field left over for a warning.
    ComponentRegistry::Register<Label>([](Label& label, TemplateFields& fields) {
        fields.Read("text", label.text);
        fields.Read("color", label.color);
        fields.Read("size", label.size);
    });
    std::string error;
    auto root = ParseTemplate(
        "<node name=\"hud\"><component type=\"Label\"><f n=\"text\">HP</f><f n=\"color\">1 0 0 1</f>"
        "<f n=\"size\">big</f><f n=\"font\">main</f></component></node>",
        &error);
    ASSERT_TRUE(root) << error;
    // Capturing starts after parsing, so the warnings counted below come from instancing the
    // template.
    LogCapture log;
    TemplateAsset asset("hud", root);
    auto hud = asset.Instantiate();
    ASSERT_TRUE(hud);
    auto label = hud->GetComponent<Label>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "HP");
    EXPECT_EQ(label->color, Color::red());
    EXPECT_EQ(label->size, 14);  // "big" is no integer: the default stays
    EXPECT_EQ(log.Count(LogType::Warning, "size"), 1u);
    EXPECT_EQ(log.Count(LogType::Warning, "'font'"), 1u);
}

// An animator's states and the parameters its scripts set; a bad default reads as 0.
TEST_F(Templates, AnAnimatorReadsItsStatesAndParameters) {
    std::string error;
    // Each params entry is a name, a type and an optional default, and repeating the field adds
    // another parameter: three entries give the three checked below.
    auto root = ParseTemplate(
        "<node name=\"egg\"><component type=\"Animator\"><f n=\"states\">Summon 1.5</f>"
        "<f n=\"params\">forword bool</f><f n=\"params\">speed float 2.5</f><f n=\"params\">hit trigger nan</f>"
        "</component></node>",
        &error);
    ASSERT_TRUE(root) << error;
    TemplateAsset asset("egg", root);
    auto egg = asset.Instantiate();
    ASSERT_TRUE(egg);
    auto animator = egg->GetComponent<Animator>();
    ASSERT_TRUE(animator && animator->controller());
    const auto& params = animator->controller()->parameters;
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].type, AnimatorParameterSpec::Type::Bool);
    EXPECT_EQ(params[1].type, AnimatorParameterSpec::Type::Float);
    EXPECT_EQ(params[1].defaultValue, 2.5f);
    EXPECT_EQ(params[2].type, AnimatorParameterSpec::Type::Trigger);
    // The standard float parsers accept the word "nan", so this default has to be turned into 0 on
    // purpose.
    EXPECT_EQ(params[2].defaultValue, 0.0f);
    LogCapture log;
    // The name must be spelled exactly as in the template's params; a miss would be logged as "no
    // parameter".
    animator->SetBool("forword", true);
    EXPECT_TRUE(animator->GetBool("forword"));
    EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
    EXPECT_EQ(log.Count(LogType::Warning, "no parameter"), 0u);
}

TEST_F(Templates, ARoutineWaitsForAnAsyncLoadDrivenByTick) {
    AssetRequests::SetFramesPerRequest(2);
    std::shared_ptr<GameObject> loaded;
    std::vector<float> progress;
    auto host = GameObject::Create("loader");
    auto hostComponent = host->AddComponent<ComponentData>();
    // The lambda captures nothing and takes its outputs as parameters. A coroutine keeps its
    // parameters in its own frame, while captures would live in the lambda object, which is gone
    // after this statement. The two references stay valid because the locals outlive the loop.
    hostComponent->StartRoutine([](std::shared_ptr<GameObject>& out, std::vector<float>& seen) -> Routine {
        auto base = AssetBundle::LoadFromFileAsync(kSampleBundles / "sample_base");
        // Both loads start in the same frame, so the base bundle adds nothing to the frame count
        // at the end. Only the window is awaited.
        auto window = AssetBundle::LoadFromFileAsync(kSampleBundles / "sample_window");
        co_await Wait(window);
        seen.push_back(window->progress());
        if (!window->bundle()) co_return;
        auto load = window->bundle()->LoadAssetAsync("window_sample", AssetKind::Template);
        co_await Wait(load);
        seen.push_back(load->progress());
        auto asset = std::dynamic_pointer_cast<TemplateAsset>(load->asset());
        if (asset) out = asset->Instantiate();
    }(loaded, progress));
    // Four frames are enough; the limit of ten makes a routine that never resumes fail the next
    // assertion instead of hanging.
    for (int frame = 0; frame < 10 && !loaded; ++frame) engine.Tick(1.0f / 30.0f);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), "window_sample");
    EXPECT_EQ(progress, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(engine.clock().frameCount(), 4);  // two frames for the bundle, two for the asset
}

}  // namespace
