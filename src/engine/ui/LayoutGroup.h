#pragma once
// A row or column that lays out its children with a fixed gap between them; the headless engine keeps its
// settings for the windows that compute sizes from them.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
    ENGINE_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup&) = default;
    template <class V>
    static void Fields(V& v) {
        v("spacing", &HorizontalLayoutGroup::spacing);
    }

    float spacing = 0.0f;  // between two neighbouring children, in the parent's units
};

}  // namespace engine
