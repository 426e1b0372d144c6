// The headless client's own thumbs (`client --fight`) against the development server: they press the combat
// window's pads with a finger's pointer events, so the pads track the finger and turn it into their output, and a
// pad switched off (as the combat window does while the scene transports) takes no touch and lets a held thumb go.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "engine/time/Clock.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "level/Level.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/UIPads.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace {

using battleui::Window_Combat;

// The movement keys the pads' receivers hold down.
bool MovementHeld() {
    int32_t count = 0;
    const auto& keys = settings::InputManager::GetKeys(count);
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(keys.size()); ++i)
        if (const auto& k = keys[static_cast<size_t>(i)];
            k && k->touchID == settings::TouchID::Movement && k->keyFired())
            return true;
    return false;
}

class FightPads : public clienttest::DevServerClient {};

TEST_F(FightPads, TheThumbsPressThePadsWhichTrackTheFingerAndRefuseItWhileSwitchedOff) {
    ASSERT_TRUE(LogIn());
    battleui::AutoFight fight({});
    const auto step = [&] {
        fight.Step();
        Frame();
    };
    std::shared_ptr<Window_Combat> hud;
    ASSERT_TRUE(StepUntil(
        [&] {
            hud = ui::Window::GetOpenedWindow<Window_Combat>();
            return hud && hud->actived() && !level::Level::loading && hud->m_movementPad && hud->m_touchPad;
        },
        step, std::chrono::seconds(120)));

    // What the pads raise, with the finger each one tracks as it does.
    struct Seen {
        int begins = 0;
        int32_t finger = settings::kNoPointer;
        float x = 0;
    } walk, tap;
    const auto& move = hud->m_movementPad;
    const auto& touch = hud->m_touchPad;
    move->onTouchBegin.AddListener(
        [&](engine::Vector2 d) { ++walk.begins, walk.finger = move->pointerID(), walk.x = d.x; }, this, "walk");
    touch->onTouchBegin.AddListener([&](engine::Vector2) { ++tap.begins, tap.finger = touch->pointerID(); }, this,
                                    "tap");
    ASSERT_TRUE(StepUntil([&] { return walk.begins > 0 && tap.begins > 0; }, step, std::chrono::seconds(120)))
        << "walks " << walk.begins << ", taps " << tap.begins;
    EXPECT_NE(walk.finger, settings::kNoPointer) << "the movement pad tracks the thumb that walks";
    EXPECT_NEAR(std::abs(walk.x), 0.4f, 1e-3f) << "pressed toward a side, measured against the pad's half extent";
    EXPECT_NE(tap.finger, settings::kNoPointer) << "the touch pad tracks the thumb that taps";
    EXPECT_NE(tap.finger, walk.finger) << "two thumbs";

    // The scene transports: the combat window switches its pads off, and nothing a thumb does reaches them.
    auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(pve);
    ASSERT_TRUE(StepUntil([&] { return move->pointerID() != settings::kNoPointer; }, step, std::chrono::seconds(60)))
        << "a walk held";
    pve->DispathTransportSceneToUI(true);
    ASSERT_FALSE(move->enabled());
    const int walks = walk.begins, taps = tap.begins;
    bool moved = false;
    const float until = engine::Time::time() + 2.0f;
    ASSERT_TRUE(StepUntil([&] { return engine::Time::time() >= until; },
                          [&] {
                              step();
                              moved = moved || MovementHeld();
                          },
                          std::chrono::seconds(30)));
    EXPECT_EQ(walk.begins, walks);
    EXPECT_EQ(tap.begins, taps);
    EXPECT_FALSE(moved) << "the thumb held when the pad went off walks no more";

    // Back on, the thumbs press again, and the stage is fought to its end.
    pve->DispathTransportSceneToUI(false);
    ASSERT_TRUE(StepUntil([&] { return fight.done(); }, step, std::chrono::seconds(240))) << [&] {
        std::string said;
        for (const auto& line : fight.TakeLines()) said += line + "\n";
        return said;
    }();
    EXPECT_GT(walk.begins + tap.begins, walks + taps);
    EXPECT_TRUE(fight.won());
}

}  // namespace
