#pragma once
// A developer aid that builds two texts in memory: a timing log of loading steps, stamped with the engine's real
// time, and a dump of the device's hardware and system information. Nothing shows, logs or sends them.
#include <cstdint>
#include <string>
#include <vector>

namespace gm {

class SystemInfoDebug {
public:
    // The timing log, shared by every instance.
    static void ClearMessage();
    static void DebugMessage(const std::string& msg, bool isStart);
    static void LogMessage(const std::string& msg);
    static const std::string& loadInfo();
    static void Reset();

    void GetMessage(const std::vector<std::string>& str);
    void GetDeviceInfo();
    const std::string& info() const { return m_info; }

private:
    std::string m_info;
};

}  // namespace gm
