#include "engine/platform/EngineHooks.h"

#include "engine/assets/AssetRequest.h"
#include "engine/http/HttpRequest.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Tween.h"

namespace engine {

void InstallPlatformHooks(Engine& engine) {
    engine.AddHook(FramePhase::Events, [] { AndroidBridge::DeliverCallbacks(); });
    engine.AddHook(FramePhase::Routines, [] {
        HttpClient::Main().Poll();
        AssetRequests::Update();
    });
    InstallTweens(engine);
}

}  // namespace engine
