#include "util/UtilLog.h"

#include <cstdio>

namespace util::log {

// Stand-in until the logger lands: one line on stderr.
static void Write(const char* tag, std::string_view text) {
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

void Info(std::string_view text) { Write("INF", text); }
void Warning(std::string_view text) { Write("WAN", text); }
void Error(std::string_view text) { Write("ERR", text); }
void Exception(std::string_view text) { Write("EXC", text); }

}  // namespace util::log
