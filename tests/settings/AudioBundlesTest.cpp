// The audio manager as the client composes it: clips come from the asset bundles that the bundle
// registry finds in its download folder (here the sample UI sounds of data/, as the update leaves them).
#include <filesystem>

#include "boot/BootFixture.h"
#include "engine/storage/TempDir.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsServices.h"

namespace settingstest {
namespace {

namespace fs = std::filesystem;
using settings::AudioHolder;
using settings::AudioManager;

class AudioBundlesTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        boot::AssetManager::Initialize();
        boot::AssetManager::downloadAssetPath(downloads.path().string());
        settings::CreateSettingsServices();
        AudioManager::Initialize();
    }
    // A bundle folder of data/ packed into the download folder under its digest name.
    void Download(const std::string& name) {
        auto packed = engine::AssetBundle::Pack(fs::path(GAME_SOURCE_DIR) / "data/bundles" / name);
        ASSERT_TRUE(packed);
        ASSERT_TRUE(
            engine::WriteFileAtomic(downloads / boot::AssetManager::FileNameOf(name),
                                    std::span(reinterpret_cast<const uint8_t*>(packed->data()), packed->size())));
    }

    enginetest::TempDir downloads;
};

TEST_F(AudioBundlesTest, ClipsLoadFromTheirBundleWhichIsReleasedAfterwards) {
    Download("audio_ui_button_pay");
    std::shared_ptr<AudioHolder> holder;
    int calls = 0;
    AudioManager::PlaySound("audio_ui_button_pay", false, 0, [&](const std::shared_ptr<AudioHolder>& h) {
        ++calls;
        holder = h;
    });
    for (int i = 0; i < 10 && calls == 0; ++i) Frames(1);
    ASSERT_TRUE(holder);
    ASSERT_TRUE(holder->source->clip);
    EXPECT_FLOAT_EQ(holder->source->clip->length, 0.25f);
    EXPECT_TRUE(AudioManager::IsPlaying("audio_ui_button_pay"));
    EXPECT_FALSE(boot::AssetManager::Loaded("audio_ui_button_pay")) << "the load's holding was given back";
    Frames(10);
    EXPECT_FALSE(AudioManager::IsInPlayListOrLoading("audio_ui_button_pay"));

    // Cached now: the next request plays in its own frame without the bundle.
    holder.reset();
    AudioManager::PlaySound("audio_ui_button_pay", false, 0,
                            [&](const std::shared_ptr<AudioHolder>& h) { holder = h; });
    EXPECT_TRUE(holder);

    // A bundle without that clip: the request fails with the manager's line and still gives the bundle back.
    calls = 0;
    AudioManager::PlaySound(
        "audio_none", false, 0,
        [&](const std::shared_ptr<AudioHolder>& h) {
            ++calls;
            holder = h;
        },
        "audio_ui_button_pay");
    for (int i = 0; i < 10 && calls == 0; ++i) Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(holder, nullptr);
    EXPECT_TRUE(Logged("AudioManager::_PlayAudio: Load Audio Clip [audio_ui_button_pay:audio_none] failed."));
    EXPECT_EQ(boot::AssetManager::RefCountOf("audio_ui_button_pay"), 0);
}

}  // namespace
}  // namespace settingstest
