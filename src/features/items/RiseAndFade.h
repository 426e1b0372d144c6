#pragma once
// The run of the rising tips: the object's local y moves to a height while its canvas group fades out, each
// after a delay of its own, and a callback follows once both have ended. The runs die with their owner.
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/ui/Tween.h"

namespace items {

struct RiseAndFade {
    float riseDelay = 0.0f, riseSeconds = 0.0f, toY = 0.0f;
    float fadeDelay = 0.0f, fadeSeconds = 0.0f;
    bool ignoreTimeScale = false;

    struct Runs {
        std::shared_ptr<engine::Tween> rise, fade;
    };
    // Starts both runs on the owner's object (none without one); `done` runs once, when the later one ends.
    Runs Start(const std::shared_ptr<engine::Component>& owner, std::function<void()> done) const;
};

}  // namespace items
