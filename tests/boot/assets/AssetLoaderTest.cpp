#include "boot/BootFixture.h"
#include "boot/assets/AssetLoader.h"

namespace boottest {
namespace {

using boot::AssetManager;

class AssetLoaderTest : public BootTest {};

// Each load releases its holding once, whether it finished before the loader was destroyed or not.
TEST_F(AssetLoaderTest, ReleasesOncePerLoad) {
    WriteManifest({});
    LoadManifestNow();
    WriteBundle("model", "<asset name=\"model\" kind=\"template\"><node name=\"model\"/></asset>");
    auto holder = AssetManager::LoadAssetAsync("model");  // another holder of the same bundle
    int called = 0;
    auto loader = boot::AssetLoader::Create(nullptr, "slot", "model", [&](boot::AssetLoader&) { ++called; });
    for (int i = 0; i < 10 && loader->loading(); ++i) Frames(1);
    ASSERT_FALSE(loader->loading());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(loader->loadedObject()->name(), "model");
    EXPECT_EQ(AssetManager::RefCountOf("model"), 1);  // the loader gave its holding back
    engine::DestroyImmediate(loader->gameObject());
    EXPECT_EQ(AssetManager::RefCountOf("model"), 1);  // and not a second time: the other holder keeps the bundle

    // A callback that starts the next load: the finished load gives back its own holding, not the new one's.
    WriteBundle("next", "<asset name=\"next\" kind=\"template\"><node name=\"next\"/></asset>");
    auto chained = boot::AssetLoader::Create(nullptr, "chain", "model", [](boot::AssetLoader& l) { l.Load("next"); });
    for (int i = 0; i < 10 && chained->loading(); ++i) Frames(1);
    ASSERT_FALSE(chained->loading());
    EXPECT_EQ(AssetManager::RefCountOf("model"), 1);
    ASSERT_NE(AssetManager::PendingOperation("next"), nullptr);
    EXPECT_EQ(AssetManager::PendingOperation("next")->refCount, 1) << "the new load still holds its bundle";
    engine::DestroyImmediate(chained->gameObject());
    Frames(3);
    EXPECT_EQ(AssetManager::RefCountOf("model"), 1);
    EXPECT_EQ(AssetManager::RefCountOf("next"), 0);
    EXPECT_EQ(AssetManager::operationCount(), 0u);

    // A missing template still calls back, with an empty object named after it.
    WriteBundle("notemplate");
    engine::LogCapture log;
    auto missing = boot::AssetLoader::Create(nullptr, "slot2", "notemplate");
    for (int i = 0; i < 10 && missing->loading(); ++i) Frames(1);
    ASSERT_FALSE(missing->loading());
    EXPECT_EQ(missing->loadedObject()->name(), "notemplate");
    EXPECT_TRUE(log.Contains("[slot2] Failed to load notemplate."));
    EXPECT_EQ(AssetManager::RefCountOf("notemplate"), 0);
}

}  // namespace
}  // namespace boottest
