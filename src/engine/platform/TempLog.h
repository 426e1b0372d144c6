/*
 * Prints each message to standard error as one line behind a tag for its level, with no filtering.
 */
#pragma once
// Temporary until the engine console lands.
#include <cstdio>
#include <string>
namespace engine {
inline void EngineLogError(const std::string& s) { std::fprintf(stderr, "ERR %s\n", s.c_str()); }
inline void EngineLogWarning(const std::string& s) { std::fprintf(stderr, "WAN %s\n", s.c_str()); }
inline void EngineLogInfo(const std::string& s) { std::fprintf(stderr, "INF %s\n", s.c_str()); }
}
