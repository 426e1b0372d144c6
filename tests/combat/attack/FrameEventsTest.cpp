/*
 * Plays a hero's attack01 action frame by frame and checks what its timeline does to the attack
 * box, counters, buffs, camera, sound and model layers. The fixture loads the game's sample data
 * with attack01 swapped for a richer entry, then builds an arena and one hero from it. The tests
 * enter the state through the hero's state machine, step the logic clock until a given frame is
 * reached, and compare counters with values read earlier. Random draws come from a queue in the
 * fixture, so a test decides which rated buffs succeed. Leaving for idle must give back what the
 * state still holds.
 */
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "../../core/CoreFixture.h"
#include "../CombatData.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineParam.h"
#include "combat/action/StateMachineState.h"
#include "combat/attack/AttackCollider.h"
#include "combat/attack/FrameEvents.h"
#include "combat/buff/Buff.h"
#include "combat/damage/BattleRandom.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/ObjectManager.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "level/Level.h"
#include "settings/AudioManager.h"

namespace {

using combat::Creature;
using P = action::StateMachineParam;

std::string SampleMoveSets() {
    // A file that can't be opened gives an empty string here rather than an error; the check on
    // arena->loaded in SetUp is the first one after it.
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/data/bundles/data/config_statemachineinfos.xml");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The hero's attack01 with two sections (the second sharing the first's frame), an invincible
// range, a tough range, buffs with and without a rate, a darkening step and a rim-light switch.
std::string MoveSets() {
    std::string text = SampleMoveSets();
    // This must match the sample file byte for byte, because it is the search key for the swap
    // below.
    const std::string plain =
        "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"10\" moveBreakFrame=\"14\" animMotion=\"1,0,0\"><sections><section "
        "startFrame=\"3\"><attackBox type=\"1\" start=\"0,0,0\" size=\"16,12,0\" attackInfo=\"1\" /></section></sections></state>";
    const std::string timed =
        "<state state=\"attack01\" animation=\"attack01\" exitFrame=\"10\" invincible=\"2,3\" tough=\"2,5,1\">"
        "<sections><section startFrame=\"1\"><attackBox type=\"1\" start=\"10,0,0\" size=\"20,10,0\" attackInfo=\"1\" /></section>"
        "<section startFrame=\"1\"><attackBox type=\"1\" start=\"0,0,0\" size=\"5,5,0\" attackInfo=\"2\" /></section>"
        "<section startFrame=\"3\"><attackBox type=\"1\" start=\"0,0,0\" size=\"5,5,0\" attackInfo=\"3\" /></section></sections>"
        "<buffs><buff startFrame=\"1\" buff=\"1\" duration=\"5000\" rate=\"0\" /><buff startFrame=\"1\" buff=\"1\" rate=\"0.3\" />"
        "<buff startFrame=\"1\" buff=\"1\" rate=\"0.3\" /></buffs>"
        "<darkScreens><darkScreen startFrame=\"2\" alpha=\"0.6\" /></darkScreens>"
        "<rimLights><rimLight startFrame=\"3\" disable=\"1\" /></rimLights></state>";
    // When the key isn't found the text goes through unchanged. The check for three sections in
    // the first test is what would show that the swap didn't happen.
    const auto at = text.find(plain);
    if (at != std::string::npos) text.replace(at, plain.size(), timed);
    return text;
}

// Owns the arena and the hero, and feeds the random draws. Tests fill draws in the order the rolls
// are expected and read drawn to see how many rolls took place.
class FrameEventsTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The map replaces one config by name, while the other tables still come from the data
        // directory.
        arena = std::make_unique<combattest::Arena>(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                                    std::map<std::string, std::string>{
                                                        {"config_statemachineinfos", MoveSets()}});
        ASSERT_TRUE(arena->loaded);
        combat::BattleRandom::draw.Set([this] {
            ++drawn;
            // An empty queue answers 0.5, which is not below the 0.3 rate in the timeline, so
            // tests that queue nothing get no rated buff.
            const double d = draws.empty() ? 0.5 : draws.front();
            if (!draws.empty()) draws.pop_front();
            return d;
        });
        hero = arena->Fighter(1, 0, true);
        ASSERT_TRUE(hero);
    }
    void TearDown() override {
        // The hero goes before the arena that made it, and both go before the base fixture is torn
        // down.
        hero.reset();
        arena.reset();
        CoreTest::TearDown();
    }
    static void Frames(int32_t count) {
        // Tests loop on the state's currentFrame instead of counting these steps, so they don't
        // depend on how many 33-unit updates one animation frame takes.
        for (int32_t i = 0; i < count; ++i) core::ObjectManager::LogicUpdate(33);
    }
    int Buffs() const { return static_cast<int>(hero->GetBuffList().size()); }

    std::unique_ptr<combattest::Arena> arena;
    std::shared_ptr<Creature> hero;
    std::deque<double> draws;
    int drawn = 0;
};

TEST_F(FrameEventsTest, AnActionsTimelineSetsBoxesCountersAndBuffs) {
    auto& m = *hero->stateMachine();
    // Taken before the action starts, so that buffs the hero already carries don't count as given
    // by the timeline.
    const int buffs = Buffs();
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    auto* s = m.currentState.get();
    ASSERT_TRUE(s && s->name == "attack01");
    ASSERT_TRUE(s->info->sections && s->info->sections->size() == 3u);
    // Set after the state is entered, so drawn counts the rolls of the timeline alone. The two
    // rated buffs take them in order: 0.3 < 0.3 fails, 0.2999 < 0.3 passes.
    draws = {0.3, 0.2999};
    drawn = 0;
    while (s->currentFrame() < 1) Frames(1);
    auto box = hero->attackCollider.lock();
    EXPECT_EQ(box->attackInfo(), 1) << "one section a frame: the first of two at frame 1";
    // Records are in tenths of a unit and start at the near edge: x is 1 + 2/2 = 2 and y is 0 +
    // 1/2 = 0.5.
    EXPECT_EQ(box->offset(), core::Vector2_(2, 0.5));
    EXPECT_EQ(m.GetLong(P::section), 1);
    EXPECT_EQ(drawn, 2) << "a rate of 0 draws nothing";
    EXPECT_EQ(Buffs(), buffs + 2) << "the rate-0 buff, and the one drawn below 0.3; a draw of 0.3 gives none";

    // Read at frame 1, just before the invincible range (2 to 3) and the tough range (2 to 5) open
    // on frame 2.
    const int32_t invincible = hero->invincibleCount(), rim = hero->rimCount();
    while (s->currentFrame() < 2) Frames(1);
    EXPECT_EQ(hero->invincibleCount(), invincible + 1);
    EXPECT_EQ(hero->rimCount(), rim + 2) << "the invincible and the tough range each hold the rim light";
    while (s->currentFrame() < 3) Frames(1);
    EXPECT_EQ(hero->rimCount(), rim) << "a disabled rim light holds nothing";
    // The third section is due at frame 3, but the skipped second one stands before it in the
    // list, so the box keeps attack 1.
    EXPECT_EQ(box->attackInfo(), 1) << "the second section of frame 1 stops the list for this pass";
    while (s->currentFrame() < 4) Frames(1);
    EXPECT_EQ(hero->invincibleCount(), invincible) << "the range ends after its last frame";
    // Emptying the box first proves that the refresh restores it, and not that it was simply left
    // alone.
    box->Clear();
    combat::RefreshCurrentFrameState(*s);
    EXPECT_EQ(box->attackInfo(), 1) << "a model switch puts the last section's box back";
    ASSERT_TRUE(m.TranslateTo("idle", false));
    // The disabled rim light had already released its two holds at frame 3. Leaving the state must
    // not subtract them again, or the count would fall below the starting value.
    EXPECT_EQ(hero->rimCount(), rim);
    // The tough range runs to frame 5 and the state is left at frame 4, so this release comes from
    // the exit and not from the range running out.
    EXPECT_EQ(hero->toughCount(), 0) << "leaving the state gives the tough range back";
}

// The timeline's presentation reaches the composed view and the audio manager: the darkening steps on the
// combat camera, an interrupting sound plays, and leaving the state takes both back.
TEST_F(FrameEventsTest, DarkeningAndInterruptingSoundsEndWithTheirState) {
    auto go = engine::GameObject::Create("battle camera");
    go->AddComponent<engine::Camera>();
    auto camera = go->AddComponent<view::Camera_Combat>();
    settings::AudioManager::CreateInScene();
    settings::AudioManager::Initialize();
    // Registered under the same name as the sound entry built below, which is also the name
    // IsPlaying is asked about.
    level::Level::current->AppednPreloadObject(
        "voice_a",
        std::make_shared<engine::AudioClipAsset>("voice_a", std::make_shared<engine::AudioClip>("voice_a", 5.0f)));
    // A zero-length tick lets the engine take in the new components without moving time; the
    // camera must be the current one before the action starts.
    arena->eng->Tick(0.0f);
    ASSERT_EQ(view::Camera_Combat::current(), camera);

    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    // This raw pointer keeps pointing at attack01 after the machine moves to idle, which the
    // cleanup at the end relies on.
    auto* s = m.currentState.get();
    action::StateMachineInfo::SingleSound voice;
    voice.sound = "voice_a";
    voice.weight = 1;
    auto sound = std::make_shared<action::StateMachineInfo::SoundEffect>();
    sound->startFrame = 1;
    sound->interrupt = true;
    sound->sounds = std::vector{voice};
    // Runs after the sounds are filled in, so that it sees the weighted entry.
    sound->Initialize();
    s->info->soundEffects = std::vector{sound};
    // Stops at frame 2, where the darkScreen entry starts; the sound entry began one frame
    // earlier.
    while (s->currentFrame() < 2) {
        Frames(1);
        arena->eng->Tick(0.0f);
    }
    EXPECT_EQ(camera->drawMask(), 1);
    EXPECT_TRUE(settings::AudioManager::IsPlaying("voice_a"));
    ASSERT_TRUE(m.TranslateTo("idle", false));
    // No update or tick runs between the change to idle and these checks, so the state change
    // itself has to undo the darkening and the sound.
    EXPECT_EQ(camera->drawMask(), 0) << "the state's darkening is taken back";
    EXPECT_FALSE(settings::AudioManager::IsPlaying("voice_a")) << "its interrupting sound stops";
    s->info->soundEffects.reset();
}

// Invisibility puts every part of the model on the invisible layer and back; a shake entry shakes the combat camera
// with its record, an ID without one is passed over; a model switch re-applies the invisibility reached.
TEST_F(FrameEventsTest, InvisibilityAndShakesReachTheView) {
    // Adds a shake record with ID 5. ID 9, used further down, is left without one on purpose.
    ASSERT_TRUE(combattest::LoadDataWith(std::string(GAME_SOURCE_DIR) + "/data/bundles/data",
                                         {{"config_camerashakeinfos", "CameraShakeInfo",
                                           "<item ID=\"5\" intensity=\"0.3\" duration=\"400\" range=\"-1\" />"}}));
    auto go = engine::GameObject::Create("battle camera");
    go->AddComponent<engine::Camera>();
    auto camera = go->AddComponent<view::Camera_Combat>();
    arena->eng->Tick(0.0f);
    ASSERT_EQ(view::Camera_Combat::current(), camera);
    auto root = hero->activeRootNode();
    // Two children under the root show that the layer change reaches more than one part of the
    // model.
    auto model = engine::GameObject::CreateChild(root, "model");
    auto shadow = engine::GameObject::CreateChild(root, "shadow");

    auto& m = *hero->stateMachine();
    ASSERT_TRUE(m.TranslateTo("attack01", false));
    auto* s = m.currentState.get();
    auto& d = *s->info;
    // Each entry is a start frame and a value: hidden from frame 1, shown again from frame 3.
    d.invisibles = std::vector<action::StateMachineInfo::Invisible>{{1, true}, {3, false}};
    // Start frame and record ID. The unknown ID comes first, so the test also shows that it
    // doesn't block the entry behind it.
    d.cameraShakes = std::vector<action::StateMachineInfo::CameraShake>{{1, 9}, {2, 5}};
    while (s->currentFrame() < 1) Frames(1);
    EXPECT_EQ(model->layer(), Creature::INVISIBLE_LAYER);
    EXPECT_EQ(shadow->layer(), Creature::INVISIBLE_LAYER);
    EXPECT_EQ(camera->shakeAmount(), 0.0f) << "shake 9 has no record";
    EXPECT_EQ(s->m_curShakeIdx, 1) << "but its entry is consumed";
    while (s->currentFrame() < 2) Frames(1);
    // The record's duration of 400 comes out as 0.4, a factor of 1000.
    EXPECT_FLOAT_EQ(camera->shakeAmount(), 0.4f) << "record 5: 400 ms";

    hero->SetLayer(-1);  // as a new model shows
    // Done while still at frame 2, where the last entry reached is the hiding one, so the refresh
    // must hide the parts again.
    combat::RefreshCurrentFrameState(*s);
    EXPECT_EQ(model->layer(), Creature::INVISIBLE_LAYER) << "the invisibility reached holds over a model switch";
    while (s->currentFrame() < 3) Frames(1);
    EXPECT_EQ(model->layer(), 8);
    EXPECT_EQ(shadow->layer(), 8);
    // The lists were written into the state's own info, so they are emptied again before the test
    // ends.
    d.invisibles.reset();
    d.cameraShakes.reset();
}

}  // namespace
