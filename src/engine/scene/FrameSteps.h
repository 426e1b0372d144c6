#pragma once
// Components that advance by themselves once a frame in the animation phase (animators,
// particle systems, audio sources), after routines and tweens, before late update.
namespace engine {

class FrameStepped {
public:
    virtual ~FrameStepped() = default;
    // Called only while the component is enabled and its object active in a scene.
    virtual void FrameStep(float scaledDelta, float unscaledDelta) = 0;
};

}  // namespace engine
