/*
 * Registers the engine's component kinds and puts its process-wide state back to the start values.
 * The reset first stops transfers, tweens and event listeners, then drops bundles and resources,
 * and last replaces settings, clock and input. It leaves the component registry empty, so
 * RegisterEngine has to run again before components are needed.
 */
#include "engine/EngineRegistration.h"

#include <memory>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetRequest.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/http/HttpRequest.h"
#include "engine/input/Input.h"
#include "engine/log/Console.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Layers.h"
#include "engine/scene/RenderTexture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/WallClock.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Tween.h"

namespace engine {

void RegisterEngine() { RegisterEngineComponents(); }

void ResetEngine() {
    HttpClient::Main().AbortAll();
    Tween::KillAll();
    EventExecutor::onPreExecute.RemoveAllListeners();
    EventExecutor::m_currentTarget = nullptr;
    GraphicRaycaster::Reset();
    AssetRequests::Reset();
    // With false, assets that callers still hold are not marked destroyed; the bundles only let go
    // of them.
    AssetBundle::UnloadAllAssetBundles(false);
    ComponentRegistry::Clear();
    Resources::Clear();
    RenderTexture::SetActive(nullptr);
    AudioListener::SetVolume(1.0f);
    Physics::Reset();
    RenderTexture::ResetTemporaryPool();
    LayerNames::ResetToDefaults();
    AndroidBridge::Reset();
    Platform::Reset();
    // A new empty store takes the shared place; anyone still holding the old one keeps that one.
    KeyValueStore::SetShared(std::make_shared<KeyValueStore>());
    Console::SetSink(nullptr);
    Console::SetEnabled(true);
    // The clock and input of the running engine, or the built-in ones without an engine.
    Clock::Current() = Clock();
    WallClock::SetSource(nullptr);
    WallClock::SetLocalOffsetMinutes(std::nullopt);
    InputState::Current() = InputState();
}

}  // namespace engine
