#include "engine/platform/Platform.h"

#include <algorithm>
#include <fstream>
#include <thread>

#include "engine/log/Console.h"

namespace engine {
namespace {

struct State {
    ApplicationInfo app;
    ScreenInfo screen;
    DeviceInfo device;
    std::vector<std::string> urls;
    bool quit = false;
    int exitCode = 0;

    State() {
        std::string id;
        std::ifstream("/etc/machine-id") >> id;
        device.uniqueIdentifier = id.empty() ? "headless-device" : id;
        device.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
};

State& Current() {
    static State state;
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

void Platform::Quit(int exitCode) {
    Current().quit = true;
    Current().exitCode = exitCode;
}

bool Platform::quitRequested() { return Current().quit; }
int Platform::quitExitCode() { return Current().exitCode; }

void Platform::Reset() { Current() = State(); }

}  // namespace engine
