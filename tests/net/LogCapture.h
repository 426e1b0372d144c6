/*
 * Puts a recording callback in place of the network layer's log sink and gives the former sink
 * back on destruction, so a test can search or count what was logged in between. The callback
 * holds `this`, so nested captures must end in reverse order of creation; otherwise the later
 * restore would bring back a callback into a dead object. The mutex guards the lines against
 * logging from other threads.
 */
#pragma once
// Collects the network layer's log lines while it lives.
#include <mutex>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "net/NetLog.h"

namespace nettest {

class LogCapture {
public:
    LogCapture() {
        m_previous = net::SetLogSink([this](net::LogLevel level, std::string_view text) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { net::SetLogSink(std::move(m_previous)); }

    struct Line {
        net::LogLevel level;
        std::string text;
    };

    // Returns a copy, so the caller can walk it without the lock while logging goes on.
    std::vector<Line> lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // Lines at `level` containing `part`.
    int Count(net::LogLevel level, std::string_view part) const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& line : m_lines)
            if (line.level == level && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    bool Contains(std::string_view part) const {
        std::lock_guard lock(m_mutex);
        for (const auto& line : m_lines)
            if (line.text.find(part) != std::string::npos) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(m_mutex);
        m_lines.clear();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Line> m_lines;
    net::LogSink m_previous;
};

}  // namespace nettest
