/*
 * Keeps the application, screen and device settings in one static state and offers name lookups
 * for platforms, graphics tiers and render-texture formats. The app, screen and device getters
 * hand out references into that state, so a caller's write is seen by later readers at once.
 * Opening a URL, changing the resolution or quitting leaves a record that the matching getters
 * return. No lock guards the state, so its users must stay on one thread.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <fstream>
#include <thread>

#include "engine/log/Console.h"

namespace engine {
namespace {

struct PlatformState {
    ApplicationInfo app;
    ScreenInfo screen;
    DeviceInfo device;
    std::vector<std::string> urls;
    std::vector<ResolutionRequest> resolutionRequests;
    bool quit = false;
    int exitCode = 0;

    PlatformState() {
        std::string id;
        std::ifstream("/etc/machine-id") >> id;
        // A missing or unreadable file leaves id empty, which selects the fixed text.
        device.uniqueIdentifier = id.empty() ? "headless-device" : id;
        // hardware_concurrency may return 0 when the count is unknown, so the result is held to at
        // least 1.
        device.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
};

PlatformState& Current() {
    static PlatformState state;
    return state;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
        case RuntimePlatform::OSXEditor: return "OSXEditor";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::WebGL: return "WebGL";
    }
    return "Unknown";
}

bool ApplicationInfo::isEditor() const {
    return platform == RuntimePlatform::LinuxEditor || platform == RuntimePlatform::WindowsEditor ||
           platform == RuntimePlatform::OSXEditor;
}

bool ApplicationInfo::isMobilePlatform() const {
    return platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
}

ApplicationInfo& Platform::app() { return Current().app; }
ScreenInfo& Platform::screen() { return Current().screen; }
DeviceInfo& Platform::device() { return Current().device; }

void Platform::OpenURL(const std::string& url) {
    Console::Log("Platform: open URL " + url);
    Current().urls.push_back(url);
}

const std::vector<std::string>& Platform::openedUrls() { return Current().urls; }

void Platform::SetResolution(int width, int height, bool fullScreen, int refreshRate) {
    auto& state = Current();
    state.resolutionRequests.push_back({width, height, refreshRate, fullScreen});
    if (!state.screen.applyResolutionRequests) return;
    state.screen.width = width;
    state.screen.height = height;
    state.screen.fullScreen = fullScreen;
    // Zero and the default -1 keep the current rate: from the default state, a 1920 by 1080
    // request without a rate leaves 60 Hz.
    if (refreshRate > 0) state.screen.refreshRate = refreshRate;
}

const std::vector<ResolutionRequest>& Platform::resolutionRequests() { return Current().resolutionRequests; }

const char* GraphicsTierName(GraphicsTier tier) {
    switch (tier) {
        case GraphicsTier::Tier1: return "Tier1";
        case GraphicsTier::Tier2: return "Tier2";
        case GraphicsTier::Tier3: return "Tier3";
    }
    return "Unknown";
}

// Refuses numbers outside 0 to 26 and the unassigned 21, then looks in the device's list, so an
// empty list leaves 26 usable formats.
bool DeviceInfo::SupportsRenderTextureFormat(int format) const {
    if (format < 0 || format > 26 || format == 21) return false;
    return std::find(unsupportedRenderTextureFormats.begin(), unsupportedRenderTextureFormats.end(), format) ==
           unsupportedRenderTextureFormats.end();
}

const char* RenderTextureFormatName(int format) {
    // The format number is the index into this table, so the order must not change and the bound
    // below must follow its length.
    static const char* const names[] = {"RGBA8",  "Depth",      "RGBAHalf",     "ShadowMap", "RGB565",
                                        "RGBA4",  "RGB5A1",     "Default",      "RGB10A2",   "DefaultHDR",
                                        "RGBA16", "RGBAFloat",  "RGFloat",      "RGHalf",    "RFloat",
                                        "RHalf",  "R8",         "RGBAInt",      "RGInt",     "RInt",
                                        "BGRA8",  "Unassigned", "RG11B10Float", "RG16",      "RGBA16UNorm",
                                        "RG8",    "BGR10A10XR"};
    if (format < 0 || format > 26) return "Unknown";
    return names[format];
}

// The numbers match the name table: 2 is RGBAHalf, 9 DefaultHDR and 22 RG11B10Float, while plain
// Default, 7, is not float.
bool IsFloatRenderTextureFormat(int format) {
    switch (format) {
        case 2:
        case 9:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 22: return true;
        default: return false;
    }
}

void Platform::Quit(int exitCode) {
    Current().quit = true;
    Current().exitCode = exitCode;
}

bool Platform::quitRequested() { return Current().quit; }
int Platform::quitExitCode() { return Current().exitCode; }

// Assigning a new state reruns the constructor, so the machine id is read again. References from
// app, screen and device stay valid, since the object itself stays in place.
void Platform::Reset() { Current() = PlatformState(); }

}  // namespace engine
