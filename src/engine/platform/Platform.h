#pragma once
// Application, screen and device information, plus the few application actions (open a URL, quit).
//
// Every value is plain settable state: tests and the client's command line set them; nothing is probed at run time
// except the defaults. Opening a URL and quitting are recorded, not executed, so a test can read what happened.
// The target frame rate lives with the frame clock (engine/time/Clock.h).
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxEditor, WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor,
                             IPhonePlayer, Android, WebGL };

const char* RuntimePlatformName(RuntimePlatform platform);

struct ApplicationInfo {
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool isPlaying = true;
    std::string version = "1.0.0";
    std::string productName = "headless client";
    int qualityLevel = 2;
    std::vector<std::string> qualityNames = {"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"};
    bool runInBackground = true;

    bool isEditor() const;
    bool isMobilePlatform() const;  // Android and iPhone
};

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool fullScreen = false;
    int sleepTimeout = -2;  // -1 never sleep, -2 the system's setting
};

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
};

class Platform {
public:
    static ApplicationInfo& app();
    static ScreenInfo& screen();
    static DeviceInfo& device();

    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int quitExitCode();

    // Back to the defaults and an empty record of URLs and quits.
    static void Reset();
};

}  // namespace engine
