#include "net/NetLog.h"

#include <cstdio>
#include <mutex>

namespace net {
namespace {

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
    std::fprintf(stderr, "GAME::%s: %.*s\n", LogLevelTag(level), static_cast<int>(text.size()), text.data());
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

}  // namespace net
