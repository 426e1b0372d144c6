#pragma once
// The maze exchange shop: the entries of the maze shop, priced in maze currencies, the player's emblems and
// adventure coins, and the purchase of the selected entry. The labyrinth's shop button opens it.
#include <memory>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/items/Module_Equip.h"
#include "features/shop/Module_Shop.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace shop {

class Window_Exchangeshop : public ui::Window {
public:
    static constexpr const char* kName = "window_exchangeshop";

    std::shared_ptr<engine::Button> m_buyBtn, m_cancleBtn;
    std::shared_ptr<engine::GameObject> m_maskObj, m_buyInfoTip;
    std::shared_ptr<engine::Text> m_buyInfoText, m_emblemText;
    std::shared_ptr<engine::Image> m_emblemImage;
    std::shared_ptr<engine::Text> m_advCoinText;
    std::shared_ptr<ui::ScrollView> view;
    std::unique_ptr<ui::DataSource<ShopEntry>> dataSource;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Shop>& e);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    // The player has the entry's price in its currency.
    static bool CanPay(const ShopEntry& e);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;

private:
    void ShowCounts();
    void ResetSelection();
    void OnCellClick(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry);
    void OnBuy();
    void Close();
};

}  // namespace shop
