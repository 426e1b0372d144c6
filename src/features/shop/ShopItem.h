#pragma once
// The cell of a shop list: the entry's item, count and price, a promotion's struck-out and new price, and the
// sold-out (random shops) and owned (outfits) states, which the windows read before a click may select it.
// Cells are reused as the list scrolls, so every refresh sets every state it shows.
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/guide/BaseRestrain.h"
#include "features/shop/ShopMessage.h"

namespace shop {

class ShopItem : public guide::BaseRestrain {
    ENGINE_COMPONENT(ShopItem)
public:
    ShopItem() = default;
    ShopItem(const ShopItem& o) : guide::BaseRestrain(o) {}

    bool isSelled = false;
    bool isHaved = false;
    std::shared_ptr<engine::GameObject> wupin, cost_panel, discountCostPanel, selectBox;
    std::shared_ptr<engine::Text> _name, count, cost, originalCost, nowCost, discountImage, alreadyHave, alreadySelled;
    std::shared_ptr<engine::Image> payType, grayPanel;
    std::shared_ptr<engine::Button> tip_btn;
    bool isInite = false;

    // Binds the parts once.
    void IniteCompent();
    // Draws an entry of shop `msg`; an entry whose item has no record leaves the cell as it was.
    void RefreshUiData(const ShopPtr& msg, const ShopEntry& data);

    // "×" and the number.
    static std::string Times(uint64_t n);
};

}  // namespace shop
