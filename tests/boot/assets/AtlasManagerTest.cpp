/*
 * Checks the atlas manager on top of the asset manager: however many callers prepare an atlas, its
 * bundle is held once and one unload lets it go. Each test starts PrepareAtlas, steps frames while
 * the returned handle runs, and then compares the atlas state with the bundle's count in the asset
 * manager. The fixture writes three atlas bundles, and the tests add or leave out what they need.
 */
#include "boot/BootFixture.h"
#include "boot/assets/AtlasManager.h"

namespace boottest {
namespace {

using boot::AssetManager;
using boot::AtlasManager;

// Gives the assets of one atlas bundle: a texture and an atlas that refers to it by name. The two
// sprites called dup differ in their rect, x 0 and x 1, so a lookup shows which of them was kept.
std::string AtlasAssets(const std::string& atlas) {
    return "<asset name=\"tex\" kind=\"texture\" width=\"4\" height=\"4\"/>"
           "<asset name=\"" +
           atlas +
           "\" kind=\"atlas\" texture=\"tex\">"
           "<sprite name=\"s_gold\" rect=\"0 0 2 2\"/><sprite name=\"dup\" rect=\"0 0 1 1\"/><sprite name=\"dup\" rect=\"1 1 1 1\"/>"
           "</asset>";
}

class AtlasManagerTest : public BootTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first: it empties the folders and installs the engine, and
        // bundles written before it would be deleted.
        BootTest::SetUp();
        AtlasManager::Initialize();
        WriteManifest({});
        LoadManifestNow();
        for (const char* name : {"atlas_icons", "atlas_rune", "atlas_shared"}) WriteBundle(name, AtlasAssets(name));
    }
};

TEST_F(AtlasManagerTest, OverlappingLoadsHoldOneReference) {
    engine::LogCapture log;
    int calls = 0;
    auto count = [&](const std::shared_ptr<boot::Atlas>& a) { calls += a != nullptr; };
    auto h1 = AtlasManager::PrepareAtlas("atlas_icons", count);
    // Started before a frame has run, so it overlaps the first load. Both callbacks get the atlas,
    // but the bundle's count is 1 and not 2, and the single UnloadAtlas below is enough.
    auto h2 = AtlasManager::PrepareAtlas("atlas_icons", count);
    for (int i = 0; i < 20 && (h1.running() || h2.running()); ++i) Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(AssetManager::RefCountOf("atlas_icons"), 1);
    ASSERT_NE(AtlasManager::GetSprite("atlas_icons", "s_gold"), nullptr);
    EXPECT_EQ(AtlasManager::GetSprite("atlas_icons", "dup")->rect.x, 1.0f);  // the later one wins
    EXPECT_TRUE(log.Contains("has duplicated sprite name, override."));
    // A loaded atlas that lacks the sprite answers before the call returns.
    bool answered = false;
    AtlasManager::GetSprite("atlas_icons", "nothere",
                            [&](const std::shared_ptr<engine::Sprite>& s) { answered = s == nullptr; });
    EXPECT_TRUE(answered);
    AtlasManager::UnloadAtlas("atlas_icons");
    EXPECT_FALSE(AssetManager::Loaded("atlas_icons"));
    EXPECT_FALSE(AtlasManager::IsAtlasLoaded("atlas_icons"));

    // A bundle without its atlas calls back with none and is not left held.
    WriteBundle("atlas_none");
    bool none = false;
    auto h3 =
        AtlasManager::PrepareAtlas("atlas_none", [&](const std::shared_ptr<boot::Atlas>& a) { none = a == nullptr; });
    for (int i = 0; i < 20 && h3.running(); ++i) Frames(1);
    EXPECT_TRUE(none);
    EXPECT_FALSE(AtlasManager::IsAtlasLoaded("atlas_none"));
    EXPECT_EQ(AssetManager::RefCountOf("atlas_none"), 0);
}

TEST_F(AtlasManagerTest, ListLoadsEachDistinctAtlasOnceAndUnloadAllForgetsThem) {
    // Six entries, three atlases: the blank and the empty name are passed over, and the second
    // atlas_rune must not add a reference. The call also empties the caller's list.
    std::vector<std::string> list = {"atlas_rune", " ", "atlas_icons", "atlas_rune", "", "atlas_shared"};
    bool done = false;
    auto h = AtlasManager::PrepareAtlas(list, [&] { done = true; });
    for (int i = 0; i < 30 && h.running(); ++i) Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(list.empty());
    for (const char* name : {"atlas_rune", "atlas_icons", "atlas_shared"}) {
        EXPECT_TRUE(AtlasManager::IsAtlasLoaded(name)) << name;
        EXPECT_EQ(AssetManager::RefCountOf(name), 1) << name;
    }
    AtlasManager::UnloadAllAtlas();
    for (const char* name : {"atlas_rune", "atlas_icons", "atlas_shared"}) {
        EXPECT_FALSE(AtlasManager::IsAtlasLoaded(name)) << name;
        EXPECT_FALSE(AssetManager::Loaded(name)) << name;
    }
    // After UnloadAllAtlas the lookup gives null and does not hand out a sprite of the unloaded
    // atlas.
    EXPECT_EQ(AtlasManager::GetSprite("atlas_icons", "s_gold"), nullptr);

    // The caller's list may be gone before the loads finish.
    engine::RoutineHandle later;
    {
        std::vector<std::string> local = {"atlas_icons", "atlas_rune"};
        // The callback may be null. The call takes the names out of the list before it returns, so
        // the routine can go on after local is gone.
        later = AtlasManager::PrepareAtlas(local, nullptr);
        EXPECT_TRUE(local.empty());
    }
    for (int i = 0; i < 30 && later.running(); ++i) Frames(1);
    EXPECT_TRUE(AtlasManager::IsAtlasLoaded("atlas_icons"));
    EXPECT_TRUE(AtlasManager::IsAtlasLoaded("atlas_rune"));
}

}  // namespace
}  // namespace boottest
