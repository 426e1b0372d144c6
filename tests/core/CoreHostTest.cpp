/*
 * Runs engine frames and checks that the core host passes them on to logic objects and delayed
 * calls, then that the end of the engine raises the exit event and clears the object manager.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/CoreHost.h"
#include "engine/scene/Engine.h"

namespace {

struct Ticker : core::LogicObject {
    int ms = 0;
    void OnUpdate(int32_t diff) override { ms += diff; }
};

struct Exit {
    bool heard = false;
    void On() { heard = true; }
};

TEST_F(CoreTest, EngineFramesDriveTheCore) {
    // Declared outside the block because its handler is still called while the engine goes at the
    // block's end.
    Exit exit;
    {
        engine::Engine eng;
        auto host = core::CoreHost::CreateInScene();
        eng.Tick(0.0f);  // awake
        EXPECT_EQ(core::ObjectManager::instance(), &host->objectManager());
        auto t = core::LogicObject::_Create<Ticker>("t", true);
        t->enableUpdate = true;
        int fired = 0;
        core::DelayEvents::Add(core::Handler::Bind(&fired, &fired, [&] { ++fired; }), 0.05f);
        eng.RunFrames(3, 0.025f);
        EXPECT_EQ(t->ms, 75);  // 25 ms a frame, fractions dropped
        EXPECT_EQ(fired, 1);
        host->root().AddEventListener("OnApplicationExit", core::Handler(&exit, &Exit::On));
        t->Destroy();
    }
    EXPECT_TRUE(exit.heard);
    EXPECT_EQ(core::ObjectManager::instance(), nullptr);
}

}  // namespace
