/*
 * Registers per-frame hooks on an engine that drive physics, Android callbacks, HTTP, asset
 * requests and tweens, and remembers engines by serial so that each is hooked once.
 */
#include "engine/platform/EngineHooks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/assets/AssetRequest.h"
#include "engine/http/HttpRequest.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Tween.h"

namespace engine {

void InstallPlatformHooks(Engine& engine) {
    // Once per engine: a second install would poll everything twice a frame.
    static std::vector<uint64_t> installed;
    // Serials of engines that are gone are dropped first, which keeps the list from growing as
    // engines come and go.
    std::erase_if(installed, [](uint64_t serial) { return !Engine::Live(serial); });
    if (std::find(installed.begin(), installed.end(), engine.serial()) != installed.end()) return;
    installed.push_back(engine.serial());
    engine.AddHook(FramePhase::Fixed, [] { Physics::Step(); });
    engine.AddHook(FramePhase::Events, [] { AndroidBridge::DeliverCallbacks(); });
    engine.AddHook(FramePhase::Routines, [] {
        HttpClient::Main().Poll();
        AssetRequests::Update();
    });
    InstallTweens(engine);
}

}  // namespace engine
