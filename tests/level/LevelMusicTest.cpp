// The level music as a loaded scene carries it: the main music and its zones get their clips from the preload
// step, the listener walks into and out of the zones, the weights share the volume, a zone may silence the main
// music, and the global factor fades it all.
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelFixture.h"
#include "settings/AudioManager.h"
#include "settings/LevelMusic.h"
#include "settings/SettingsManager.h"

namespace leveltest {
namespace {

using settings::AudioBGMTrigger;
using settings::AudioHelper;

// The zone's centre lies at x on the x axis, so a test enters it by moving the listener to that
// same x. The source carries no clip of its own. It is named in the trigger's audioName and
// arrives with the level load.
std::string Zone(const std::string& name, float x, const std::string& audio, bool mute) {
    return "<node name=\"" + name + "\"><transform p=\"" + std::to_string(x) +
           " 0 0\" r=\"0 0 0\" s=\"1 1 1\"/>"
           "<component type=\"AudioSource\"><f n=\"minDistance\">2</f></component>"
           "<component type=\"AudioBGMTrigger\"><f n=\"audioName\">" +
           audio + "</f><f n=\"muteMainBGM\">" + (mute ? "true" : "false") + "</f></component></node>";
}

class LevelMusicTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* clip : {"bgm_main", "bgm_zone"})
            boottest::WriteBundle(clip, std::string("<asset name=\"") + clip + "\" kind=\"audio\" length=\"10\"/>");
        // The substr cuts the 23 characters of the opening sceneRoot tag and the 7 of its closing
        // tag from the plain root. Its cameras and start point thus become direct children of
        // levelRoot, beside the audios node. Changing the name sceneRoot in the fixture would
        // shift that offset.
        WriteScene(
            "map_music",
            "<node name=\"levelRoot\">" + kPlainRoot.substr(23, kPlainRoot.size() - 23 - 7) +
                "<node name=\"audios\"><component type=\"AudioSource\"/>"
                "<component type=\"AudioHelper\"><f n=\"audioName\">bgm_main</f></component><node name=\"bgm\">" +
                Zone("near", 10, "bgm_zone", false) + Zone("far", 20, "bgm_zone", true) +
                "<node name=\"stray\"><component type=\"AudioSource\"/></node>" + "</node></node></node>");
        level = LoadNow("music", "map_music");
        ASSERT_TRUE(level);
        helper = level->audioHelper();
        ASSERT_TRUE(helper);
        ears = engine::GameObject::Create("audioListener");
        ears->AddComponent<settings::AudioListenerHelper>();
        // At -50 the listener is well away from the zones at 10 and 20, so each test starts with
        // the main music alone.
        ears->transform()->SetPosition({-50, 0, 0});
    }
    void Walk(float x) {
        ears->transform()->SetPosition({x, 0, 0});
        Frames(100);  // past every fade of 2.5 s
    }
    std::shared_ptr<AudioBGMTrigger> zone(const char* name) {
        return level->root()->Find(std::string("audios/bgm/") + name)->GetComponent<AudioBGMTrigger>();
    }
    float mainVolume() { return helper->source()->volume; }

    std::shared_ptr<level::Level> level;
    std::shared_ptr<AudioHelper> helper;
    std::shared_ptr<engine::GameObject> ears;
};

TEST_F(LevelMusicTest, ZonesShareTheVolumeByWeightAndTheLastEnteredMayMute) {
    // Both zones share one clip: one holder, one load, both set up with it.
    ASSERT_TRUE(helper->source() && helper->source()->clip);
    EXPECT_EQ(helper->source()->clip->name, "bgm_main");
    EXPECT_TRUE(zone("near")->source() && zone("far")->source());
    EXPECT_EQ(zone("near")->source()->clip, zone("far")->source()->clip);
    EXPECT_EQ(helper->triggers().size(), 2u);
    // The stray source sits among the zones but has no trigger, and the set-up switches it off.
    EXPECT_FALSE(level->root()->Find("audios/bgm/stray")->GetComponent<engine::AudioSource>()->enabled());
    // The scene text names no layer, so the values on the zone and the listener come from their
    // components' set-up.
    EXPECT_EQ(level->root()->Find("audios/bgm/near")->layer(), 15);
    EXPECT_EQ(ears->layer(), 16);

    Frames(100);
    const float music = settings::SettingsManager::realBgmVolume();
    EXPECT_FLOAT_EQ(mainVolume(), 1.0f * music) << "alone, the main music plays at its full share";

    Walk(10);
    EXPECT_TRUE(zone("near")->triggered());
    EXPECT_TRUE(zone("near")->source()->isPlaying());
    // The zone weighs 10 against the main music's 5, so it gets 10/15 of the music volume and the
    // main music keeps 5/15.
    EXPECT_NEAR(zone("near")->source()->volume, 10.0f / 15 * music, 1e-5);
    EXPECT_NEAR(mainVolume(), 5.0f / 15 * music, 1e-5);

    // The far zone reaches the near one's box too: both active, the far one (last in) silences the main music.
    zone("far")->gameObject()->transform()->SetPosition({10, 0, 0});
    Frames(100);
    // A silenced main music also drops out of the sum: the two zones share 10/20 each, not 10/25.
    EXPECT_TRUE(helper->muted());
    EXPECT_NEAR(zone("near")->source()->volume, 0.5f * music, 1e-5);
    EXPECT_NEAR(zone("far")->source()->volume, 0.5f * music, 1e-5);
    EXPECT_FLOAT_EQ(mainVolume(), 0.0f);

    // Leaving the muting zone: the main music comes back from 0 over the fade-in.
    zone("far")->gameObject()->transform()->SetPosition({20, 0, 0});
    // Two frames are enough to lift the mute but not to finish the fade-in, so the volume is still
    // below its share of 5/15.
    Frames(2);
    EXPECT_FALSE(helper->muted());
    EXPECT_LT(mainVolume(), 5.0f / 15 * music);
    Frames(100);
    EXPECT_NEAR(mainVolume(), 5.0f / 15 * music, 1e-5);
    EXPECT_FALSE(zone("far")->source()->enabled()) << "stopped and disabled once faded out";

    Walk(-50);
    EXPECT_FALSE(zone("near")->triggered());
    EXPECT_FLOAT_EQ(mainVolume(), 1.0f * music);
}

TEST_F(LevelMusicTest, ReenteringAZoneDuringItsFadeOutRestartsItsMusic) {
    Walk(10);
    auto near = zone("near");
    // Counting plays shows that the music is started again on re-entry, which the volume alone
    // could not tell from a fade that merely turns round.
    const int plays = near->source()->playCount();
    ears->transform()->SetPosition({-50, 0, 0});
    // Five frames end inside the fade-out. Waiting as long as Walk does would let the zone stop,
    // and the re-entry would then be an ordinary first entry.
    Frames(5);
    EXPECT_TRUE(near->fading());
    ears->transform()->SetPosition({10, 0, 0});
    Frames(1);
    EXPECT_EQ(near->source()->playCount(), plays + 1);
    EXPECT_LT(near->source()->volume, 0.1f) << "a fresh fade-in from 0";
}

TEST_F(LevelMusicTest, TheGlobalVolumeFadesTheMainMusicAndTheActiveZones) {
    Walk(10);
    const float music = settings::SettingsManager::realBgmVolume();
    // A negative duration still gives a gradual fade: the factor is above 0 after ten frames and
    // reaches 0 within the next hundred.
    helper->SetGlobalVolume(0.0f, -1.0f);
    Frames(10);
    EXPECT_GT(helper->globalVolume(), 0.0f);
    Frames(100);
    EXPECT_FLOAT_EQ(helper->globalVolume(), 0.0f);
    EXPECT_FLOAT_EQ(mainVolume(), 0.0f);
    EXPECT_FLOAT_EQ(zone("near")->source()->volume, 0.0f);

    helper->SetGlobalVolume(1.0f, -1.0f);
    Frames(100);
    // The global factor scales the shares without changing the weights, so both volumes return to
    // the same 5/15 and 10/15.
    EXPECT_NEAR(mainVolume(), 5.0f / 15 * music, 1e-5);
    EXPECT_NEAR(zone("near")->source()->volume, 10.0f / 15 * music, 1e-5);

    // The audio manager reaches it through the running level.
    settings::AudioHooks::setLevelMusicVolume(0.25f, 0.0f);
    // With a duration of 0 the new factor holds at once; no frame has run since the call.
    EXPECT_EQ(settings::AudioHooks::levelMusicVolume(), 0.25f);
}

TEST_F(LevelMusicTest, TheLevelsEndTearsTheMusicDown) {
    // Taken before the level goes, so that the source can still be examined after the teardown.
    auto source = helper->source();
    level->Destroy();
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(helper->triggers().empty());
    helper->Go();
    EXPECT_FALSE(source->isPlaying()) << "nothing runs after the teardown";
}

TEST_F(LevelTest, ALevelWithoutMainMusicStillRunsItsZones) {
    boottest::WriteBundle("bgm_zone", "<asset name=\"bgm_zone\" kind=\"audio\" length=\"10\"/>");
    WriteScene(
        "map_quiet",
        "<node name=\"levelRoot\"><node name=\"startPos\"/><node name=\"audios\"><component type=\"AudioHelper\"/>"
        "<node name=\"bgm\">" +
            Zone("z", 0, "bgm_zone", false) + "</node></node></node>");
    auto lv = LoadNow("quiet", "map_quiet");
    EXPECT_TRUE(Logged("Level missing main bgm!"));
    ASSERT_TRUE(lv->audioHelper());
    // Without an audioName there is no main clip, and the main music's weight becomes 0 so that it
    // takes no share from the zones.
    EXPECT_EQ(lv->audioHelper()->mixWeight, 0.0f);
    ASSERT_EQ(lv->audioHelper()->triggers().size(), 1u);
    auto zone = lv->audioHelper()->triggers()[0];
    zone->helper(std::make_shared<AudioHelper>());
    EXPECT_TRUE(Logged("Audio helper already assigned!"));
    // This test makes no listener, so the zone is told directly that it has been entered. Its
    // share is then 10/(10+0) = 1, where a main music of weight 5 would leave it 10/15.
    zone->UpdateState(true);
    EXPECT_FLOAT_EQ(zone->mixedVolume(), 1.0f) << "the main music's weight counts as 0";
}

}  // namespace
}  // namespace leveltest
