#pragma once
// The sizes a layout group reads from one of its children; -1 leaves a size to the child's own content.
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {

class LayoutElement : public Component {
    ENGINE_COMPONENT(LayoutElement)
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;
    template <class V>
    static void Fields(V& v) {
        v("ignoreLayout", &LayoutElement::ignoreLayout);
        v("minWidth", &LayoutElement::minWidth);
        v("minHeight", &LayoutElement::minHeight);
        v("preferredWidth", &LayoutElement::preferredWidth);
        v("preferredHeight", &LayoutElement::preferredHeight);
        v("flexibleWidth", &LayoutElement::flexibleWidth);
        v("flexibleHeight", &LayoutElement::flexibleHeight);
        v("layoutPriority", &LayoutElement::layoutPriority);
    }

    bool ignoreLayout = false;
    float minWidth = -1.0f, minHeight = -1.0f;
    float preferredWidth = -1.0f, preferredHeight = -1.0f;
    float flexibleWidth = -1.0f, flexibleHeight = -1.0f;
    int layoutPriority = 1;
};

}  // namespace engine
