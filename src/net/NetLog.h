#pragma once
// The log lines of the network layer. Every line goes through one sink so that tests can
// watch what the protocol layer reports from any thread; by default lines go to the game log
// (core::Logger) at the matching type.
#include <functional>
#include <string>
#include <string_view>

namespace net {

enum class LogLevel { Info, Detail, Warning, Error, Exception, Send, Recv };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Writes one line; callable from any thread.
void Log(LogLevel level, std::string_view text);

inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogDetail(std::string_view text) { Log(LogLevel::Detail, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }
inline void LogException(std::string_view text) { Log(LogLevel::Exception, text); }

// Whether a line of the level would be written (message dumps are built only then).
bool LogEnabled(LogLevel level);

// Replaces the sink (an empty sink restores the default); returns the previous one.
LogSink SetLogSink(LogSink sink);

const char* LogLevelTag(LogLevel level);

}  // namespace net
