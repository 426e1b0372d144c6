#pragma once
// Shared helpers of the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log/Console.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// The error lines are what bad input is meant to give; printing them would only slow the run.
inline void QuietLogs() { engine::Console::SetEnabled(false); }

}  // namespace fuzz
