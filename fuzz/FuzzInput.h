#pragma once
// Shared helpers of the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/Console.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The error lines are what bad input is meant to give; printing them would only slow the run.
inline void QuietLogs() { engine::Console::SetEnabled(false); }

// A campaign's running count (scripts/fuzz-campaign.sh sets FUZZ_PROGRESS for each instance): the inputs run so
// far, written to that file every 1024 (libFuzzer itself reports its total only at the end), whole by a rename.
inline void CountInput() {
    static const char* const path = std::getenv("FUZZ_PROGRESS");
    static uint64_t runs = 0;
    if (!path || (++runs & 1023) != 0) return;
    const std::string part = std::string(path) + ".part";
    if (FILE* f = std::fopen(part.c_str(), "w")) {
        std::fprintf(f, "%llu\n", static_cast<unsigned long long>(runs));
        if (std::fclose(f) == 0) std::rename(part.c_str(), path);
    }
}

}  // namespace fuzz
