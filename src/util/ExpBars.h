#pragma once
// The cycling experience bars of the growth windows: up to four fill images under one parent; the
// bar of the level before is full, the current one shows the progress and is drawn on top.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"

namespace util {

struct ExpBarFunctions {
    using Trans = std::shared_ptr<engine::Transform>;
    using Image = std::shared_ptr<engine::Image>;

    static std::optional<std::vector<Image>> GetExpBars(const Trans& expParent);
    // A right of 0 shows an empty bar (a full one when left is positive).
    static void SetExpBar(const std::vector<Image>* bars, int32_t level, int32_t left, int32_t right);
    static void SetExpBar(const Trans& expParent, int32_t level, int32_t left, int32_t right);
};

}  // namespace util
