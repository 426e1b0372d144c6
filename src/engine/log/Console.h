#pragma once
// The engine's log console: three severities and one replaceable sink.
//
// Everything the engine layer reports goes through here. The default sink writes to
// stderr; tests install a LogCapture to read back what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

const char* LogTypeName(LogType type);

using LogSink = std::function<void(LogType, std::string_view)>;

class Console {
public:
    static void Log(std::string_view message) { Write(LogType::Log, message); }
    static void Warning(std::string_view message) { Write(LogType::Warning, message); }
    static void Error(std::string_view message) { Write(LogType::Error, message); }
    static void Write(LogType type, std::string_view message);

    // Replaces the sink; returns the previous one. An empty sink restores the default.
    static LogSink SetSink(LogSink sink);
    // The engine's own output switch (the game turns it off on device); when off, nothing
    // reaches the sink.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static void WriteToStderr(LogType type, std::string_view message);
};

struct LogEntry {
    LogType type = LogType::Log;
    std::string text;
};

// Captures every line while alive and restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Lines of a type that contain `needle` (all lines with an empty needle).
    size_t Count(LogType type, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    LogSink previous_;
    bool previousEnabled_ = true;
};

}  // namespace engine
