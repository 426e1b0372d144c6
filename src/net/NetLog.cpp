/*
 * Sends log lines to a replaceable sink or, when none is set, to core::Logger, with one mutex
 * guarding the sink. Log holds that mutex while the sink runs, so a sink must not call Log,
 * LogEnabled or SetLogSink itself, or it would lock the mutex twice.
 */
#include "net/NetLog.h"

#include <mutex>

#include "core/Logger.h"

namespace net {
namespace {

// A function-local static is built on first use, so logging from another static's constructor
// finds the mutex ready.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

LogSink& Sink() {
    static LogSink sink;
    return sink;
}

}  // namespace

const char* LogLevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INF";
        case LogLevel::Detail: return "DET";
        case LogLevel::Warning: return "WAN";
        case LogLevel::Error: return "ERR";
        case LogLevel::Exception: return "EXC";
        case LogLevel::Send: return "SEND";
        case LogLevel::Recv: return "RECV";
    }
    return "INF";
}

void Log(LogLevel level, std::string_view text) {
    std::lock_guard lock(SinkMutex());
    if (auto& sink = Sink()) {
        sink(level, text);
        return;
    }
    // The text is finished: it goes in as the argument of "{0}", never as a format.
    switch (level) {
        case LogLevel::Info: core::Logger::LogInfo("{0}", text); break;
        case LogLevel::Detail: core::Logger::LogDetail("{0}", text); break;
        case LogLevel::Warning: core::Logger::LogWarning("{0}", text); break;
        case LogLevel::Error: core::Logger::LogError("{0}", text); break;
        case LogLevel::Exception: core::Logger::LogException("{0}", text); break;
        case LogLevel::Send: core::Logger::Log(core::LogType::SEND, "{0}", text); break;
        case LogLevel::Recv: core::Logger::Log(core::LogType::RECV, "{0}", text); break;
    }
}

// With a sink set, each level counts as enabled; otherwise just Send and Recv depend on the
// logger's type switches.
bool LogEnabled(LogLevel level) {
    {
        std::lock_guard lock(SinkMutex());
        if (Sink()) return true;
    }
    switch (level) {
        case LogLevel::Send: return core::Logger::IsLogTypeEnabled(static_cast<int32_t>(core::LogType::SEND));
        case LogLevel::Recv: return core::Logger::IsLogTypeEnabled(static_cast<int32_t>(core::LogType::RECV));
        default: return true;
    }
}

LogSink SetLogSink(LogSink sink) {
    // Taking the lock waits for a running sink call, so the previous sink is idle once this
    // returns.
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace net
