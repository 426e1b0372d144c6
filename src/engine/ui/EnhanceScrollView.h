#pragma once
// The carousel list of the equipment windows: its direct children are the items, each showing one entry by id.
// Headless: it keeps which item is in front and turns nothing on screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"

namespace engine {

// One carousel item: the id of the entry it shows.
class ShowEnhanceItem : public Component {
    ENGINE_COMPONENT(ShowEnhanceItem)
public:
    ShowEnhanceItem() = default;
    ShowEnhanceItem(const ShowEnhanceItem&) = default;
    template <class V>
    static void Fields(V& v) {
        v("ThisID", &ShowEnhanceItem::ThisID);
    }

    int32_t ThisID = 0;
};

class EnhanceScrollView : public Component {
    ENGINE_COMPONENT(EnhanceScrollView)
public:
    EnhanceScrollView() = default;
    EnhanceScrollView(const EnhanceScrollView&) = default;
    template <class V>
    static void Fields(V& v) {
        v("centerIndex", &EnhanceScrollView::centerIndex);
    }

    int32_t centerIndex = 0;  // the child in front

    // The items on active children, in scene order.
    std::vector<std::shared_ptr<ShowEnhanceItem>> ActiveItems() const {
        std::vector<std::shared_ptr<ShowEnhanceItem>> items;
        if (auto go = gameObject())
            for (const auto& child : go->children())
                if (child && child->activeSelf())
                    if (auto item = child->GetComponent<ShowEnhanceItem>()) items.push_back(item);
        return items;
    }
};

}  // namespace engine
