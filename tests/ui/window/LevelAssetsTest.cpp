// What the interface asks of the running level in the composed client: images and effects named by asset, loaded
// on demand when the level did not preload them, and the battle windows the battle levels open.
#include "WindowFixture.h"
#include "combat/levels/Level_Battle.h"
#include "engine/image/ImageConversion.h"
#include "ui/UIDynamicImage.h"
#include "ui/UIEffects.h"
#include "ui/window/Window_UltimateMask.h"

namespace windowtest {
namespace {

using ui::UIDynamicEffect;
using ui::UIDynamicImage;
using ui::Window;

// Supplies texture bundles to load and empty images to load them into. The bundle files are
// written under a temporary folder and then passed to Download, so a test must write a bundle
// before it asks for the asset.
class LevelAssetsTest : public WindowTest {
protected:
    // A bundle holding one 3 x 2 texture of its own name.
    void WriteTexture(const std::string& name) {
        const fs::path folder = sources.path() / name;
        fs::create_directories(folder);
        // The pixels do not matter. Unequal sides let a test recognise the texture by its size and
        // notice a swapped width and height.
        auto png = engine::EncodeToPng(engine::Texture2D(3, 2));
        // The ASSERT macros return without a value, so this helper has to stay void. A failure
        // here leaves the helper only, and the calling test goes on.
        ASSERT_TRUE(png);
        ASSERT_TRUE(engine::WriteFileAtomic(folder / (name + ".png"), std::span(png->data(), png->size())));
        const std::string xml = "<bundle name=\"" + name + "\" format=\"1\"><asset name=\"" + name +
                                "\" kind=\"texture\" file=\"" + name + ".png\"/></bundle>";
        ASSERT_TRUE(engine::WriteFileAtomic(folder / "bundle.xml",
                                            std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size())));
        // Comes last because both the image and the bundle.xml that names it must be on disk by
        // then.
        Download(folder, name);
    }
    static std::shared_ptr<engine::GameObject> Target(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Image>();
        return go;
    }
    // Gives null both for a missing image component and for an image with no sprite. Two targets
    // that show nothing would compare equal, so a test should check one of them for null before
    // comparing.
    static std::shared_ptr<engine::Texture2D> Shown(const std::shared_ptr<engine::GameObject>& go) {
        auto img = go->GetComponent<engine::Image>();
        return img && img->sprite() ? img->sprite()->texture : nullptr;
    }
    enginetest::TempDir sources;
};

TEST_F(LevelAssetsTest, AnImageNamedByAssetLoadsThroughTheRunningLevel) {
    WriteTexture("icon_gold");
    auto lone = Target("lone");
    std::vector<std::string> got;
    auto record = [&](const UIDynamicImage::Texture& t) {
        // Each callback adds one entry, even when no texture came, so the size of the list counts
        // finished requests and the waits below can rely on it.
        got.push_back(t ? std::to_string(t->width()) + "x" + std::to_string(t->height()) : "none");
    };
    // With no level running, the callback has already run with a null texture when LoadImage
    // returns, so the check needs no frames in between.
    UIDynamicImage::LoadImage(lone, "icon_gold",
                              [&](const std::shared_ptr<UIDynamicImage>&, const UIDynamicImage::Texture& t) {
                                  record(t);
                              });
    EXPECT_EQ(got, std::vector<std::string>{"none"}) << "no level runs yet";

    ASSERT_TRUE(LoadLevel("a", "map_a"));
    auto a = Target("a"), b = Target("b");
    // This overload takes a list of targets and calls back once for the whole list: the count goes
    // from 1 to 2, not to 3.
    UIDynamicImage::LoadImage("icon_gold", record, false, {a, b});
    ASSERT_TRUE(Until([&] { return got.size() == 2; }));
    EXPECT_EQ(got.back(), "3x2");
    ASSERT_TRUE(Shown(a));
    EXPECT_EQ(Shown(a), Shown(b)) << "one load for both";
    auto late = Target("late");
    UIDynamicImage::LoadImage(late, "icon_gold",
                              [&](const std::shared_ptr<UIDynamicImage>&, const UIDynamicImage::Texture& t) {
                                  record(t);
                              });
    ASSERT_TRUE(Until([&] { return got.size() == 3; }));
    EXPECT_EQ(Shown(late), Shown(a)) << "the level holds it now";
    // A request that cannot be met still ends in a callback, which brings the count to 4.
    UIDynamicImage::LoadImage(lone, "icon_none",
                              [&](const std::shared_ptr<UIDynamicImage>&, const UIDynamicImage::Texture& t) {
                                  record(t);
                              });
    ASSERT_TRUE(Until([&] { return got.size() == 4; }));
    EXPECT_EQ(got.back(), "none") << "no such bundle";
}

TEST_F(LevelAssetsTest, AnEffectTheLevelDidNotPreloadIsLoadedOnDemand) {
    // The child node lets the test see that the whole template tree arrives under the holder, not
    // just its root.
    WriteBundle(
        "eff_glow",
        "<asset name=\"eff_glow\" kind=\"template\"><node name=\"eff_glow\"><node name=\"spark\"/></node></asset>");
    ASSERT_TRUE(LoadLevel("a", "map_a"));
    auto holder = Target("holder");
    std::shared_ptr<engine::GameObject> loadedTemplate;
    // A null template would look the same as no callback yet, so the wait uses its own flag and
    // the template is checked afterwards.
    bool called = false;
    UIDynamicEffect::LoadEffect(holder, "eff_glow",
                                [&](const std::shared_ptr<UIDynamicEffect>&, const UIDynamicEffect::Object& tpl) {
                                    called = true;
                                    loadedTemplate = tpl;
                                });
    ASSERT_TRUE(Until([&] { return called; }));
    ASSERT_TRUE(loadedTemplate);
    // The callback is handed the template, while current() is the effect object that stands under
    // the holder.
    auto effect = holder->GetComponent<UIDynamicEffect>();
    ASSERT_TRUE(effect && effect->current());
    EXPECT_EQ(effect->current()->name(), "eff_glow");
    EXPECT_TRUE(effect->current()->Find("spark"));
    EXPECT_EQ(effect->current()->parent(), holder);
}

// The battle levels open their windows by name: the HUD and the mask.
TEST_F(LevelAssetsTest, TheBattleLevelsOpenTheUltimateMask) {
    using S = combat::BattleLevelServices;
    // Both windows are requested before either is waited for, and the tests below step until each
    // has opened.
    S::showWindow("window_combat", 0.0f);
    S::showWindow("window_ultimatemask", 0.0f);
    ASSERT_TRUE(Until([] { return Window::GetOpenedWindow<ui::Window_UltimateMask>() != nullptr; }));
    auto mask = Window::GetOpenedWindow<ui::Window_UltimateMask>();
    EXPECT_FALSE(mask->actived()) << "it waits hidden for the camera shots";
    EXPECT_TRUE(Until([] { return Window::GetOpenedWindow("window_combat") != nullptr; }));
    // The mask opens hidden, so it has to be shown first or the hide below would prove nothing.
    mask->Show(true);
    S::hideWindow("window_ultimatemask");
    EXPECT_FALSE(mask->actived()) << "hidden at once";
}

}  // namespace
}  // namespace windowtest
