#pragma once
// Collects the lines the logger hands to the engine console during one test.
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "core/Platform.h"

struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { core::Platform::log.Reset(); }
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};
