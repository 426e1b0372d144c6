/*
 * Collects two texts for debugging: a loading log and a list of device facts. The log and its
 * stopwatch are shared by the whole program; ClearMessage starts the log afresh, and DebugMessage
 * and LogMessage append lines stamped with the real time. The device list is kept in m_info and
 * built line by line through GetMessage.
 */
#include "features/gm/SystemInfoDebug.h"

#include <cmath>

#include "core/text/Format.h"
#include "engine/platform/Platform.h"
#include "engine/time/Clock.h"

namespace gm {

namespace {

float RealTime() { return engine::Time::realtimeSinceStartup(); }

// Milliseconds on the engine's real-time clock, as a stopwatch: a start resets it, a stop keeps what it measured.
struct Stopwatch {
    bool running = false;
    double startedAt = 0;
    int64_t elapsed = 0;
    void Restart();
    void Stop();
};

std::string s_loadInfo;
Stopwatch s_stopwatch;

void Stopwatch::Restart() {
    running = true;
    elapsed = 0;
    startedAt = RealTime();
}

void Stopwatch::Stop() {
    // A stop without a start changes nothing, so the earlier measurement stays.
    if (!running) return;
    running = false;
    // Seconds become rounded milliseconds: a start at 2.0 and a stop at 2.35 give 350.
    elapsed += static_cast<int64_t>(std::llround((RealTime() - startedAt) * 1000.0));
}

}  // namespace

// Refers to the shared text, which later messages change; copy it to keep a state.
const std::string& SystemInfoDebug::loadInfo() { return s_loadInfo; }

void SystemInfoDebug::ClearMessage() {
    s_loadInfo.clear();
    s_loadInfo += util::FormatFunctions::Format("{0} 开始加载....", RealTime()) + "\n";
}

void SystemInfoDebug::DebugMessage(const std::string& msg, bool isStart) {
    if (isStart) {
        // One stopwatch serves all pairs: a second start before the stop begins the measurement
        // anew, so pairs cannot nest.
        s_stopwatch.Restart();
        s_loadInfo += util::FormatFunctions::Format("real time : {1} :start msg:{0}   ", msg, RealTime()) + "\n";
        return;
    }
    s_stopwatch.Stop();
    s_loadInfo += util::FormatFunctions::Format("real time : {2} :stop msg:{0}   duraction = {1}", msg,
                                                s_stopwatch.elapsed, RealTime()) +
                  "\n\n";
}

void SystemInfoDebug::LogMessage(const std::string& msg) {
    s_loadInfo += util::FormatFunctions::Format("******real time : {1} : --- log msg:{0}   ", msg, RealTime()) + "\n";
}

void SystemInfoDebug::Reset() {
    s_loadInfo.clear();
    // Unlike ClearMessage, this also resets the stopwatch, so a stop that follows directly reports
    // 0.
    s_stopwatch = {};
}

void SystemInfoDebug::GetMessage(const std::vector<std::string>& str) {
    if (str.size() == 2) m_info += str[0] + ":" + str[1] + "\n";
}

void SystemInfoDebug::GetDeviceInfo() {
    const auto& d = engine::Platform::device();
    const auto b = [](bool v) { return std::string(v ? "True" : "False"); };
    // Appends without clearing m_info, so a second call adds a second block.
    m_info += "设备与系统信息:\n";
    GetMessage({"设备模型", d.model});
    GetMessage({"设备名称", d.name});
    GetMessage({"设备类型（PC电脑，掌上型）", d.type});
    GetMessage({"系统内存大小MB", std::to_string(d.systemMemorySize)});
    GetMessage({"操作系统", d.operatingSystem});
    GetMessage({"处理器数量", std::to_string(d.processorCount)});
    GetMessage({"处理器频率", std::to_string(d.processorFrequency)});
    GetMessage({"处理器名称", d.processorType});
    // The device's unique identifier identifies the player: it is never collected into a text.
    GetMessage({"设备唯一标识符", "-"});
    GetMessage({"显卡名称", d.graphicsDeviceName});
    GetMessage({"显卡类型", d.graphicsDeviceType});
    GetMessage({"显卡版本号", d.graphicsDeviceVersion});
    GetMessage({"显存大小MB", std::to_string(d.graphicsMemorySize)});
    GetMessage({"显卡是否支持多线程渲染", b(d.graphicsMultiThreaded)});
    // The headless renderer draws into one target.
    GetMessage({"支持的渲染目标数量", "1"});
}

}  // namespace gm
