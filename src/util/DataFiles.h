#pragma once
// The two data folders, whole files under them (optionally kept as numbered series), images,
// and the gateway to the client's Android support class.
//
// Every relative path is kept inside its folder: "..", absolute names and other escapes are
// refused, since avatar and file names arrive from the server.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "engine/image/ImageConversion.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Platform.h"

namespace util {

// The toast of the global module (bound by it; none before it exists).
struct ToastSink {
    static core::Hook<void(const std::string& message, float duration)> show;
};

struct FileFunctions {
    static constexpr const char* kVelkaClass = "com.quarnest.moldrin.Velka";

    static std::optional<std::string> GetPlatformName();
    static std::optional<std::string> GetPlatformForAssetBundles(engine::RuntimePlatform platform);

    // Absolute, "/"-separated, with a trailing "/"; computed and logged once.
    static const std::string& dataPath() { return GetDataPath(); }
    static const std::string& GetDataPath();
    static const std::string& externalDataPath() { return GetExternalDataPath(); }
    static const std::string& GetExternalDataPath();

    static std::optional<std::vector<uint8_t>> LoadFile(std::string_view path, bool useLastAutoIncrease = false,
                                                        bool external = false);
    static std::string LoadTextFile(std::string_view path, bool useLastAutoIncrease = false, bool external = false);
    // The absolute path written, or none on failure.
    static std::optional<std::string> SaveFile(std::string_view path, std::span<const uint8_t> data,
                                               bool autoIncreaseSuffix = false, bool external = false);
    static std::optional<std::string> SaveFile(std::string_view path, std::string_view data,
                                               bool autoIncreaseSuffix = false, bool external = false);
    static std::shared_ptr<engine::Texture2D> LoadImage(std::string_view path, bool external = false);

    // The Android class handle, made on first successful use.
    static std::shared_ptr<engine::AndroidObject> velka();
    // A static method of the Android class; any failure is logged and gives none.
    static std::optional<engine::BridgeValue> CallVelka(const std::string& method, const engine::BridgeArgs& args = {});
    static bool CallVelkaBool(const std::string& method, const engine::BridgeArgs& args = {});
    static std::string CallVelkaString(const std::string& method, const engine::BridgeArgs& args = {});
    static std::string GetCPUInfo();
    static std::string GetValidHost(const std::string& host);

    // Copies the image at `path` into the photo album and tells the player how it went.
    static bool SaveImageToPhotoLibrary(const std::string& path, std::string message = {});

    // Path normalisation: "\" to "/", "//" to "/" (one pass), one leading "/" dropped.
    static std::string NormalizePath(std::string_view path);
    // Forgets the cached folders and handle (tests that switch the engine's folders).
    static void Reset();
};

}  // namespace util
