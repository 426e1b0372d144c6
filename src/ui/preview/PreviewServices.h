#pragma once
// What the previews use of the layers above the interface: the video settings' MSAA level and the running
// level's start position (the parent of the models shown in previews). The settings and the level bind these;
// unbound, previews sample once and find no start position.
#include <memory>

#include "core/Hook.h"

namespace engine {
class GameObject;
}

namespace ui {

struct PreviewServices {
    static core::Hook<int()> msaaLevel;
    // The running level's start position; none when no level runs or it has none.
    static core::Hook<std::shared_ptr<engine::GameObject>()> startPos;
};

}  // namespace ui
