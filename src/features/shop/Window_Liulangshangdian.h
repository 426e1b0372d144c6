#pragma once
// The travelling merchant: a tab for every merchant shop, the chosen shop's entries and the purchase; for a random
// shop the countdown to its next refresh and a paid refresh behind a confirmation panel, for a fixed shop the
// player's amounts of the currencies its prices use.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/shop/Module_Shop.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace shop {

class Window_Liulangshangdian : public ui::Window {
public:
    static constexpr const char* kName = "window_liulangshangdian";

    std::shared_ptr<engine::GameObject> randomPanel;
    std::shared_ptr<engine::Button> refreshBtn;
    std::shared_ptr<engine::Text> DiamondBySpend_text;
    std::shared_ptr<engine::Image> payTypeImage;
    std::shared_ptr<engine::Text> nextRefreshTime;
    std::shared_ptr<engine::Transform> otherCurrency;
    std::shared_ptr<engine::GameObject> togglePrefab;
    std::shared_ptr<engine::Transform> toggleParent;
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    std::map<std::shared_ptr<engine::Toggle>, uint16_t> travalToggles;
    std::shared_ptr<engine::Button> payBtn;
    std::shared_ptr<engine::Text> pay_tip;
    std::shared_ptr<engine::GameObject> refreshTip;
    std::shared_ptr<engine::Button> refresh;
    std::shared_ptr<engine::Image> refreshImage;
    std::shared_ptr<engine::Text> remainText;
    std::shared_ptr<ui::ScrollView> view;
    std::unique_ptr<ui::DataSource<ShopEntry>> dataSource;
    std::vector<uint16_t> costId;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Shop>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    // "hh:mm:ss" of the seconds left, the hours of the day only.
    static std::string CountdownText(int32_t seconds);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnReturn() override;
    void OnRenderUpdate() override;

private:
    void BuildTabs(const std::vector<ShopPtr>& shops);
    void EnterTab(int32_t index);
    void OnTab(bool on);
    void RefreshState(const ShopPtr& shop);
    void FillCurrencies(const ShopPtr& shop);
    void ResetSelection();
    void ResetTabs();
    void OnCellClick(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry);
    void OnBuy();
    void OnRefresh();
    void OnConfirmRefresh();
};

}  // namespace shop
