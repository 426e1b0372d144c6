#pragma once
// Application, screen and device information, plus the few application actions (open a URL, quit).
//
// Every value is plain settable state: tests and the client's command line set them; nothing is probed at run time
// except the defaults. Opening a URL and quitting are recorded, not executed, so a test can read what happened.
// The target frame rate lives with the frame clock (engine/time/Clock.h).
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    LinuxEditor,
    WindowsPlayer,
    WindowsEditor,
    OSXPlayer,
    OSXEditor,
    IPhonePlayer,
    Android,
    WebGL
};

const char* RuntimePlatformName(RuntimePlatform platform);

struct ApplicationInfo {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isPlaying = true;
    std::string version = "1.0.0";
    std::string productName = "headless client";
    int qualityLevel = 2;
    std::vector<std::string> qualityNames = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    int antiAliasing = 0;  // the quality level's multisample count (0, 2, 4 or 8)
    bool runInBackground = true;

    bool isEditor() const;
    bool isMobilePlatform() const;  // Android and iPhone
};

// A screen mode: size in pixels and refresh rate in Hz.
struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const Resolution&) const = default;
};

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    int refreshRate = 60;
    float dpi = 96.0f;
    bool fullScreen = false;
    int sleepTimeout = -2;  // -1 never sleep, -2 the system's setting
    // The full-screen modes the screen offers, in the order it reports them; empty on a plain window.
    std::vector<Resolution> resolutions;
    // Whether a requested resolution takes effect (a device that never reports it: false).
    bool applyResolutionRequests = true;

    Resolution currentResolution() const { return {width, height, refreshRate}; }
};

// One recorded resolution request; refreshRate -1 when none was asked for.
struct ResolutionRequest {
    int width = 0;
    int height = 0;
    int refreshRate = -1;
    bool fullScreen = false;
};

// The graphics tiers, lowest first (tier 1 is value 0).
enum class GraphicsTier { Tier1 = 0, Tier2 = 1, Tier3 = 2 };
const char* GraphicsTierName(GraphicsTier tier);

struct DeviceInfo {
    std::string model = "Headless";
    std::string name = "headless";
    std::string uniqueIdentifier;  // defaults to the machine id, else a fixed text
    std::string type = "Desktop";  // "Handheld", "Desktop", "Console" or "Unknown"
    std::string operatingSystem = "Linux";
    std::string processorType = "unknown";
    int processorCount = 1;
    int processorFrequency = 0;   // MHz
    int systemMemorySize = 4096;  // MB
    std::string graphicsDeviceName = "Null Device";
    std::string graphicsDeviceVendor = "none";
    int graphicsMemorySize = 0;  // MB
    bool supportsAudio = true;
    std::string operatingSystemFamily = "Linux";
    std::string graphicsDeviceType = "Null";  // the graphics API
    std::string graphicsDeviceVersion = "Null 1.0";
    bool graphicsMultiThreaded = false;
    int graphicsShaderLevel = 50;
    std::string activeColorGamut = "sRGB";
    bool supportsImageEffects = true;
    // Render-texture format numbers (0..26) the device cannot render into.
    std::vector<int> unsupportedRenderTextureFormats;
    // Whether rendering into a floating-point (HDR) target gives the real colours.
    bool hdrRenderWorks = true;
    GraphicsTier graphicsTier = GraphicsTier::Tier3;  // the active tier; the game may lower it

    bool SupportsRenderTextureFormat(int format) const;
};

// The names of the render-texture format numbers, as this layer numbers them (21 is unassigned).
const char* RenderTextureFormatName(int format);
bool IsFloatRenderTextureFormat(int format);

class Platform {
public:
    static ApplicationInfo& app();
    static ScreenInfo& screen();
    static DeviceInfo& device();

    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    // Records the request; when the screen applies requests, it takes the size (and the refresh rate when one is given)
    // at once. Full screen is also taken.
    static void SetResolution(int width, int height, bool fullScreen, int refreshRate = -1);
    static const std::vector<ResolutionRequest>& resolutionRequests();

    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int quitExitCode();

    // Back to the defaults and an empty record of URLs, resolution requests and quits.
    static void Reset();
};

}  // namespace engine
