#include "level/LevelInfo.h"

#include "core/Platform.h"

namespace level {

std::string LevelInfo::SelectMap() const {
    std::vector<const std::string*> valid;
    for (const auto& m : maps)
        if (!m.empty()) valid.push_back(&m);
    if (valid.empty()) return {};
    if (valid.size() == 1) return *valid.front();
    const int i = core::Platform::randomRange ? core::Platform::randomRange(0, static_cast<int>(valid.size())) : 0;
    return *valid[static_cast<std::size_t>(i) % valid.size()];
}

}  // namespace level
