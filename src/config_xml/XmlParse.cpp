#include "config_xml/XmlParse.h"

#include <mutex>

#include "core/Logger.h"

namespace configxml::parse {

namespace {

std::mutex g_sinkMutex;
std::function<void(const std::string&)> g_sink;

}  // namespace

void LogError(const std::string& line) {
    std::lock_guard lock(g_sinkMutex);
    if (g_sink) g_sink(line);
    else core::Logger::LogError("{0}", line);
}

void SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

}  // namespace configxml::parse
