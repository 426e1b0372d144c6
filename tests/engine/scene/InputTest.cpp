/*
 * Checks that injected input becomes visible only when Engine::Tick latches it, and that down and
 * up edges last one frame. Injection goes through the engine's input object, while the static
 * Input queries read the latched state.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"

using namespace engine;

TEST(Input, InjectedKeysHoldForExactlyOneFrame) {
    Engine engine;
    engine.input().InjectKeyTap(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));  // not before the frame latches it
    engine.Tick(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A tap puts both edges into the same frame, so the key counts as up although GetKeyDown is
    // true.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    engine.Tick(0.016f);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

    engine.input().InjectKeyDown(KeyCode::W);
    engine.input().InjectMouseButtonDown(0);
    engine.input().SetTouches({Touch{3, {10, 20}, {}, TouchPhase::Began}});
    engine.Tick(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // An index past the last touch returns a default Touch.
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);
    engine.Tick(0.016f);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    // Touches must be set anew for each frame, unlike W, which stays held until its release.
    EXPECT_EQ(Input::touchCount(), 0);
    engine.input().InjectKeyUp(KeyCode::W);
    engine.input().InjectKeyUp(KeyCode::Q);  // never pressed: ignored
    engine.Tick(0.016f);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Q));
}
