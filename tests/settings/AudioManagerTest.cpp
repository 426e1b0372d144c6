/*
 * Checks the audio manager against a fake bundle loader, so each test decides when a clip is there
 * and whether it loads at all. A clip preloaded into the running level plays within the request
 * itself; other names go through the load hook and wait until the test completes the recorded
 * request. Frames then lets the manager pick up finished loads, end clips and move holders between
 * its playing node and its pool. The tests read the result from callbacks, the play list, the
 * cache, the pool and the log. Frame counts are chosen against clip and fade lengths, so changing
 * one means rechecking the other.
 */
#include <map>

#include "engine/assets/AssetObject.h"
#include "engine/scene/GameObject.h"
#include "settings/ManagerHost.h"
#include "settings/SettingsFixture.h"

namespace settingstest {
namespace {

using settings::AudioHolder;
using settings::AudioManager;
using settings::AudioTypes;
using settings::SettingsManager;

class AudioManagerTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // The limits have to be in place before UpdateCurrentAudio, which works out the real
        // volumes from them. Three different values let a test tell from the volume alone which
        // kind a holder was played as.
        auto config = boot::GeneralConfigInfo::BuiltIn();
        config->maxSoundVolume = 0.5f;
        config->maxVoiceVolume = 0.6f;
        config->maxBgmVolume = 0.7f;
        boot::GeneralConfigInfo::defaultConfig() = config;
        SettingsManager::UpdateCurrentAudio();  // real volumes 0.5, 0.6, 0.7
        running = RunLevel();                   // its preloads hold the clips
        // The hook hands out an unfinished request and keeps a shared reference to it in loads, so
        // Arrive can complete the very object the manager is waiting on.
        settings::AudioHooks::loadClip.Set([this](const std::string& bundle, const std::string& clip) {
            auto r = std::make_shared<settings::AudioClipRequest>();
            loads.push_back({bundle, clip, r});
            return r;
        });
        settings::AudioHooks::releaseBundle.Set([this](const std::string& bundle) { released.push_back(bundle); });
    }
    // The scene object comes first because Initialize does nothing without a manager.
    AudioManager& Manager() {
        auto& m = AudioManager::CreateInScene();
        AudioManager::Initialize();
        return m;
    }
    // A name registered here never reaches the load hook, so it takes no index in loads. The
    // length decides how many frames a clip that does not loop stays in the play list.
    void Preload(const std::string& name, float length = 1.0f) {
        running->AppednPreloadObject(
            name, std::make_shared<engine::AudioClipAsset>(name, std::make_shared<engine::AudioClip>(name, length)));
    }
    // Finishes the pending bundle load of that index (a clip of 1 s, or a failure).
    void Arrive(size_t index, bool ok = true) {
        // An index with no recorded load throws here, so a request that never asked for its bundle
        // fails the test. A failed load is one that is done with its clip still null. The manager
        // reacts only once frames run.
        auto& l = loads.at(index);
        if (ok) l.request->clip = std::make_shared<engine::AudioClip>(l.clip, 1.0f);
        l.request->done = true;
    }

    struct Load {
        std::string bundle, clip;
        std::shared_ptr<settings::AudioClipRequest> request;
    };
    std::shared_ptr<level::Level> running;
    std::vector<Load> loads;
    std::vector<std::string> released;
};

TEST_F(AudioManagerTest, InitializeNeedsTheManagerAndRunsOnce) {
    AudioManager::Initialize();
    EXPECT_FALSE(AudioManager::initialized());
    auto& m = AudioManager::CreateInScene();
    AudioManager::Initialize();
    AudioManager::Initialize();
    ASSERT_TRUE(AudioManager::initialized());
    ASSERT_TRUE(m.poolNode() && m.playingNode());
    EXPECT_EQ(m.poolNode()->name(), "pool");
    EXPECT_EQ(m.playingNode()->parent(), m.poolNode()->parent());
    // Two children, the pool and playing nodes, show that the second Initialize added nothing.
    EXPECT_EQ(m.poolNode()->parent()->childCount(), 2);
}

TEST_F(AudioManagerTest, PlaysAtTheVolumeOfItsKindAndFollowsSettingsChanges) {
    auto& m = Manager();
    Preload("hit");
    Preload("hello");
    Preload("theme");
    std::shared_ptr<AudioHolder> sound, voice, music;
    AudioManager::PlaySound("hit", false, 0, [&](const std::shared_ptr<AudioHolder>& h) { sound = h; });
    AudioManager::PlayVoice("hello", false, 0, [&](const std::shared_ptr<AudioHolder>& h) { voice = h; });
    AudioManager::PlayAudio("theme", AudioTypes::All, true, 0,
                            [&](const std::shared_ptr<AudioHolder>& h) { music = h; });
    // Preloaded clips start in the request's frame.
    ASSERT_TRUE(sound && voice && music);
    EXPECT_TRUE(AudioManager::IsPlaying("hit"));
    EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.6f);
    EXPECT_FLOAT_EQ(music->volume(), 0.7f);  // All plays as music
    EXPECT_EQ(m.TypeList(AudioManager::MUSIC).size(), 1u);
    EXPECT_EQ(music->gameObject()->parent(), m.playingNode());
    EXPECT_EQ(music->source->spatialBlend, 0.0f);
    // Ids count up from 1 in the order the holders start, across all kinds.
    EXPECT_EQ((std::vector<int32_t>{sound->id, voice->id, music->id}), (std::vector<int32_t>{1, 2, 3}));

    // The setting scales the configured limit: 0.5 * 0.2 = 0.1. A holder that is already playing
    // follows at once, down to its source, while the voice keeps its 0.6.
    SettingsManager::soundVolume(0.2f);
    EXPECT_FLOAT_EQ(sound->volume(), 0.1f);
    EXPECT_FLOAT_EQ(sound->source->volume, 0.1f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.6f);
}

TEST_F(AudioManagerTest, FinishedHoldersGoBackToThePoolAndAreReusedUnderANewName) {
    auto& m = Manager();
    Preload("hit", 0.2f);
    Preload("step", 0.2f);
    std::shared_ptr<AudioHolder> first;
    AudioManager::PlaySound("hit", false, 0, [&](const std::shared_ptr<AudioHolder>& h) { first = h; });
    Frames(10);
    EXPECT_FALSE(AudioManager::IsInPlayListOrLoading("hit"));
    EXPECT_EQ(m.pooledCount(), 1u);
    EXPECT_EQ(first->gameObject()->parent(), m.poolNode());
    EXPECT_EQ(first->source->clip, nullptr);
    std::shared_ptr<AudioHolder> second;
    AudioManager::PlaySound("step", false, 0, [&](const std::shared_ptr<AudioHolder>& h) { second = h; });
    // The same holder object comes back with a new name and id, so a reference kept from an
    // earlier sound now describes the later one. The id tells them apart: 1 no longer matches
    // anything, 2 does.
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->name(), "step");
    EXPECT_EQ(second->id, 2);
    EXPECT_TRUE(AudioManager::IsPlaying(2));
    EXPECT_FALSE(AudioManager::IsPlaying(1));
}

TEST_F(AudioManagerTest, PauseResumeAndStopByKind) {
    Manager();
    Preload("hit");
    Preload("theme");
    AudioManager::PlaySound("hit", true);
    AudioManager::PlayMusic("theme", true);
    AudioManager::PauseAll();
    AudioManager::ResumAll(AudioTypes::Music);
    EXPECT_TRUE(AudioManager::IsPaused("hit"));
    EXPECT_TRUE(AudioManager::IsPlaying("theme"));
    AudioManager::StopAll(AudioTypes::Sound);
    Frames(2);
    EXPECT_FALSE(AudioManager::IsInPlayListOrLoading("hit"));
    EXPECT_TRUE(AudioManager::IsInPlayListOrLoading("theme"));  // looping: stays until stopped
    // Sixty frames outlast the one second clip, so only looping can keep it playing.
    Frames(60);
    EXPECT_TRUE(AudioManager::IsPlaying("theme"));

    auto lone = AudioHolder::Create("lone");
    lone->isPaused(true);  // no clip: cannot be paused
    EXPECT_FALSE(lone->isPaused());
}

TEST_F(AudioManagerTest, OverrideRulesForRequestsOfOneNameWhileItLoads) {
    auto& m = Manager();
    struct Case {
        int32_t overrideType;
        size_t holders;  // active holders of the name once both arrived
        int callbacks;
    } cases[] = {{0, 2, 2}, {1, 1, 1}, {2, 1, 1}};
    for (const auto& c : cases) {
        // Clear also empties the clip cache. Without that, the second case would find boom cached
        // and record no loads, and the indices 0 and 1 below would not exist.
        AudioManager::Clear();
        loads.clear();
        Frames(1);
        int calls = 0;
        auto count = [&](const std::shared_ptr<AudioHolder>&) { ++calls; };
        AudioManager::PlaySound("boom", false, c.overrideType, count);
        AudioManager::PlaySound("boom", false, c.overrideType, count);
        // Both requests start a load of their own under every override type; the rule shows only
        // in how many holders and callbacks come out.
        ASSERT_EQ(loads.size(), 2u);
        EXPECT_EQ(loads[0].bundle, "boom");  // the bundle named like the clip
        Arrive(0);
        Arrive(1);
        Frames(1);
        EXPECT_EQ(m.playList().size(), c.holders) << c.overrideType;
        EXPECT_EQ(calls, c.callbacks) << c.overrideType;
    }
}

TEST_F(AudioManagerTest, StopAndClearCancelPendingRequests) {
    auto& m = Manager();
    int calls = 0;
    auto count = [&](const std::shared_ptr<AudioHolder>&) { ++calls; };
    AudioManager::PlaySound("boom", false, 0, count);
    AudioManager::PlaySound("boom", false, 0, count);
    // Stop takes back a single pending request of that name. Both loads still finish, but only one
    // leads to a holder and a callback.
    AudioManager::Stop("boom");  // one of the two
    Arrive(0);
    Arrive(1);
    Frames(1);
    EXPECT_EQ(m.playList().size(), 1u);
    EXPECT_EQ(calls, 1);

    AudioManager::PlayVoice("late", false, 0, count);
    AudioManager::Clear();
    Arrive(2);
    Frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(m.playList().empty());
    EXPECT_EQ(m.playingNode()->childCount(), 0);
    EXPECT_EQ(m.cachedClips().size(), 1u);  // the late clip still lands in the emptied cache
    // Three requests were made but one holder started, so the cancelled ones used up no id.
    EXPECT_EQ(m.lastId(), 1);
}

TEST_F(AudioManagerTest, AFailedLoadIsLoggedAndReleasesItsBundle) {
    Manager();
    bool called = false;
    // Starts non-null so that the null check below proves the callback really passed null.
    std::shared_ptr<AudioHolder> got = std::make_shared<AudioHolder>();
    AudioManager::PlaySound(
        "missing", false, 0,
        [&](const std::shared_ptr<AudioHolder>& h) {
            called = true;
            got = h;
        },
        "sfx");
    Arrive(0, false);
    Frames(1);
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(Logged("AudioManager::_PlayAudio: Load Audio Clip [sfx:missing] failed."));
    EXPECT_EQ(released, (std::vector<std::string>{"sfx"}));
    AudioManager::PlaySound("");  // ignored
    EXPECT_EQ(loads.size(), 1u);
}

TEST_F(AudioManagerTest, CacheAndPoolBounds) {
    auto& m = Manager();
    for (int i = 0; i < AudioManager::MAX_CACHED_AUDIOS; ++i) {
        AudioManager::PlaySound("clip" + std::to_string(i));
        // Every name is new, so request i is also load i. All of them are finished before the
        // single frame that follows.
        Arrive(static_cast<size_t>(i));
    }
    Frames(1);
    // The cache stays one below its constant: as many clips as MAX_CACHED_AUDIOS arrive, clip0 is
    // dropped, and clip1 to clip49 remain.
    ASSERT_EQ(m.cachedClips().size(), 49u);
    EXPECT_EQ(m.cachedClips().front()->name, "clip1");  // the oldest went

    AudioManager::Clear();
    Frames(1);
    Preload("tick", 0.05f);
    // Starts one holder more than the pool may keep. The child count below shows that the surplus
    // one does not stay behind under the pool node.
    for (int i = 0; i < AudioManager::MAX_CACHED_AUDIO_HOLDERS + 1; ++i) AudioManager::PlaySound("tick");
    Frames(5);
    EXPECT_EQ(m.pooledCount(), 100u);
    EXPECT_EQ(m.poolNode()->childCount(), 100);
    EXPECT_TRUE(m.playList().empty());
}

TEST_F(AudioManagerTest, OverlappingPiecesGiveTheLevelMusicItsOwnVolumeBack) {
    Manager();
    // The running level's music controller fades to each volume it is given; its fades are short here, and the
    // frames run past each one.
    const auto music = running->audioHelper();
    ASSERT_TRUE(music);
    music->fadeOutDuration = music->fadeInDuration = 0.2f;
    music->SetGlobalVolume(0.8f);
    const auto level = [&] { return music->globalVolume(); };
    Preload("fanfare", 1.0f);
    Preload("jingle", 2.0f);
    AudioManager::PlayMusicMix("fanfare");
    // Starts while the first piece is already lowering the music. The level to return to must
    // remain the 0.8 from before both; taking the lowered one would leave the music silent after
    // the last piece.
    AudioManager::PlayMusicMix("jingle");
    Frames(1);
    EXPECT_GT(level(), 0.0f) << "a fade, not a cut";
    EXPECT_LT(level(), 0.8f);
    Frames(7);
    EXPECT_FLOAT_EQ(level(), 0.0f);
    Frames(27);  // the first ends: the second still plays, the music stays down
    EXPECT_FLOAT_EQ(level(), 0.0f);
    // By now 70 frames have run, enough for the two second jingle and the 0.2 s fade back up.
    Frames(35);
    EXPECT_FLOAT_EQ(level(), 0.8f);
    EXPECT_FALSE(music->fading());

    // Pieces dropped by Clear still give back what they lowered, once their holders are gone.
    AudioManager::PlayMusicMix("fanfare");
    AudioManager::PlayMusicMix("jingle");
    Frames(8);
    EXPECT_FLOAT_EQ(level(), 0.0f);
    AudioManager::Clear();
    Frames(10);
    EXPECT_FLOAT_EQ(level(), 0.8f);
    AudioManager::PlayMusicMix("fanfare");  // and the next piece lowers it afresh
    Frames(8);
    EXPECT_FLOAT_EQ(level(), 0.0f);
    Frames(40);
    EXPECT_FLOAT_EQ(level(), 0.8f);
}

// Device audio ignores the time scale: a paused game neither holds nor stretches a sound.
TEST_F(AudioManagerTest, SoundsRunOnRealTimeWhileTheGameIsPaused) {
    auto& m = Manager();
    Preload("hit", 0.2f);
    // The time scale is global, so the destructor puts it back however the test ends, and later
    // tests do not run in a paused game.
    struct Restore {
        ~Restore() { engine::Time::SetTimeScale(1.0f); }
    } restore;
    engine::Time::SetTimeScale(0.0f);
    AudioManager::PlaySound("hit");
    // Four frames must fall short of the 0.2 s clip and eight must run past it, even though scaled
    // time stands still.
    Frames(4);
    EXPECT_TRUE(AudioManager::IsPlaying("hit"));
    Frames(4);
    EXPECT_FALSE(AudioManager::IsInPlayListOrLoading("hit"));
    EXPECT_EQ(m.pooledCount(), 1u);
}

TEST_F(AudioManagerTest, ACallersOwnSourceGetsTheClipAndIsLeftAlone) {
    auto& m = Manager();
    Preload("door");
    auto go = engine::GameObject::Create("npc");
    auto source = go->AddComponent<engine::AudioSource>();
    source->volume = 0.9f;
    // The routine runs on the npc's own host and no holder is made. The source therefore keeps its
    // 0.9 instead of the configured volume, and StopAll and Clear, which work on the manager's
    // holders, do not reach it.
    go->AddComponent<settings::ManagerHost>()->StartRoutine(AudioManager::PlayAudio("door", source));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip->name, "door");
    EXPECT_FLOAT_EQ(source->volume, 0.9f);
    EXPECT_TRUE(m.playList().empty());
    AudioManager::StopAll();
    AudioManager::Clear();
    EXPECT_TRUE(source->isPlaying());

    // A source gone before its clip arrives gets nothing; a missing source is an error.
    auto other = go->AddComponent<engine::AudioSource>();
    go->GetComponent<settings::ManagerHost>()->StartRoutine(AudioManager::PlayAudio("creak", other, "sfx"));
    engine::DestroyImmediate(std::static_pointer_cast<engine::Component>(other));
    // Drops the test's own reference too, so that it does not keep the destroyed source alive
    // while the load is pending.
    other.reset();
    // Index 0 is creak: door was preloaded and recorded no load.
    Arrive(0);
    Frames(2);
    go->GetComponent<settings::ManagerHost>()->StartRoutine(
        AudioManager::PlayAudio("door", std::weak_ptr<engine::AudioSource>()));
    EXPECT_TRUE(Logged("AudioManager::_PlayAudio: Custom AudioSource can not be null."));
}

}  // namespace
}  // namespace settingstest
