#pragma once
// The ray caster of a canvas: while it is disabled (or its object inactive) the graphics of its canvas take no
// pointer input. Windows switch theirs off while they animate.
#include "engine/scene/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
    ENGINE_COMPONENT(GraphicRaycaster)
public:
    GraphicRaycaster() = default;
    GraphicRaycaster(const GraphicRaycaster&) = default;
};

}  // namespace engine
