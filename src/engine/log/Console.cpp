/*
 * Log lines pass through one gate, which drops them while output is off and otherwise hands them
 * to the installed sink, or to stderr when that is empty. The switch and the sink share one lock.
 * A capture borrows both for its lifetime: it saves them, collects lines in memory, and puts them
 * back when destroyed.
 */
#include "engine/log/Console.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Loggers may be called from worker threads (downloads, sockets); the sink is swapped
// and called under one lock, recursive so that a sink may itself log. Both are never destroyed: a line may
// come during the program's exit.
std::recursive_mutex& SinkMutex() {
    static auto* m = new std::recursive_mutex;
    return *m;
}
LogSink& Sink() {
    static auto* sink = new LogSink;
    return *sink;
}
bool g_enabled = true;
}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log: return "Log";
        case LogType::Warning: return "Warning";
        case LogType::Error: return "Error";
    }
    return "Log";
}

void Console::WriteToStderr(LogType type, std::string_view message) {
    // A string_view need not end in a zero, so the precision passed to %.*s bounds the read.
    std::fprintf(stderr, "[%s] %.*s\n", LogTypeName(type), static_cast<int>(message.size()), message.data());
}

void Console::Write(LogType type, std::string_view message) {
    // Held while the sink runs, so another thread's SetSink waits until the line is delivered.
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    if (!g_enabled) return;
    if (Sink()) {
        Sink()(type, message);
    } else {
        WriteToStderr(type, message);
    }
}

LogSink Console::SetSink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    LogSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void Console::SetEnabled(bool enabled) {
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    g_enabled = enabled;
}

bool Console::Enabled() {
    std::lock_guard<std::recursive_mutex> lock(SinkMutex());
    return g_enabled;
}

LogCapture::LogCapture() {
    // Saved before the switch is forced on, or the destructor would restore true every time.
    previousEnabled_ = Console::Enabled();
    Console::SetEnabled(true);
    previous_ = Console::SetSink([this](LogType type, std::string_view text) {
        entries_.push_back(LogEntry{type, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or an outer capture's sink could come back after
    // its object is gone.
    Console::SetSink(std::move(previous_));
    Console::SetEnabled(previousEnabled_);
}

size_t LogCapture::Count(LogType type, std::string_view needle) const {
    size_t n = 0;
    for (const auto& e : entries_) {
        if (e.type == type && (needle.empty() || e.text.find(needle) != std::string::npos)) ++n;
    }
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    for (const auto& e : entries_) {
        if (e.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
