#pragma once
// The camera image effects the video settings switch: the post-processing stack with the models
// of its profile, and the two lightweight effects used without it. Only their switches are kept
// here; what the effects draw belongs to the combat presentation. The light bloom here is only the start scene's
// switch: scenes carry the presentation's image effect of the same name (the one registered for templates), which
// the settings find by that name.
#include <memory>

#include "engine/scene/Component.h"

namespace settings {

struct PostProcessingModel {
    bool enabled = false;
};

class PostProcessingProfile {
public:
    PostProcessingModel bloom;
    PostProcessingModel bloomMedium;
    PostProcessingModel colorGrading;
    PostProcessingModel userLut;
    PostProcessingModel depthOfField;
};

class PostProcessingBehaviour : public engine::Component {
    ENGINE_COMPONENT(PostProcessingBehaviour)
public:
    PostProcessingBehaviour() = default;
    PostProcessingBehaviour(const PostProcessingBehaviour&) = default;
    std::shared_ptr<PostProcessingProfile> profile;
};

class FastMobileBloomDOF : public engine::Component {
    ENGINE_COMPONENT(FastMobileBloomDOF)
public:
    FastMobileBloomDOF() = default;
    FastMobileBloomDOF(const FastMobileBloomDOF&) = default;
};

class ColorCorrectionLookup : public engine::Component {
    ENGINE_COMPONENT(ColorCorrectionLookup)
public:
    ColorCorrectionLookup() = default;
    ColorCorrectionLookup(const ColorCorrectionLookup&) = default;
};

}  // namespace settings
