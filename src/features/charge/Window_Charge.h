#pragma once
// The recharge window: five tabs (diamond packs, cards, growth fund, gift packs, cumulative rewards), one panel a
// tab, and the reward preview they share. It is the one receiver of the order events: once the server has given
// the accepted purchase its order, the window hands the payment to the channel SDK bridge.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"
#include "features/charge/Module_Charge.h"
#include "features/records/ItemAttachAttr.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace charge {

class Window_Charge;
using ChargePanel = ui::SubWindowOf<Window_Charge>;

// One diamond pack of the list.
class ChargeItemInfo : public engine::Component {
    ENGINE_COMPONENT(ChargeItemInfo)
public:
    ChargeItemInfo() = default;
    ChargeItemInfo(const ChargeItemInfo& o) : engine::Component(o) {}

    static const PChargeItemPtr& emptyItem();
    std::function<void(ChargeItemInfo&)> onSelect;
    std::shared_ptr<engine::Text> desc, number, symbol, gotNumber;
    std::shared_ptr<engine::Image> bigIcon, m_toggle;
    std::shared_ptr<engine::GameObject> doubleReward, m_tween;

    static std::shared_ptr<ChargeItemInfo> Of(const std::shared_ptr<engine::GameObject>& row);
    const PChargeItemPtr& item() const { return m_item; }
    void item(const PChargeItemPtr& value);
    void selected(bool value);
    bool isSelected() const;
    void UpdateItemInfo();

    void Awake() override;
    void OnDestroy() override;

private:
    void Init();
    PChargeItemPtr m_item;
    bool m_inited = false;
};

// The reward preview: a list of (item, count).
class ChargeWindow_Detail : public ChargePanel {
public:
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<engine::Button> confirmButton, closeButton;
    std::shared_ptr<std::vector<items::ItemPair>> list = std::make_shared<std::vector<items::ItemPair>>();
    std::unique_ptr<ui::DataSource<items::ItemPair>> dataSource;

    void Widgets(ui::WidgetBinder& b) override {
        b(scrollView, "preview_panel/scrollView");
        b(confirmButton, "preview_panel/confirm_button");
        b(closeButton, "preview_panel/bg/equip_prop/top/button");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void PoolReset() override;
};

// The diamond packs.
class ChargeWindow_Recharge : public ChargePanel {
public:
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<engine::Text> confirmText;
    std::shared_ptr<engine::Button> buyButton;
    std::shared_ptr<std::vector<PChargeItemPtr>> items = std::make_shared<std::vector<PChargeItemPtr>>();
    std::unique_ptr<ui::DataSource<PChargeItemPtr>> datas;
    PChargeItemPtr currentItem;
    std::weak_ptr<ChargeItemInfo> current;
    bool defaultSelect = false;
    std::map<uint16_t, std::weak_ptr<ChargeItemInfo>> tempCache;

    void Widgets(ui::WidgetBinder& b) override {
        b(scrollView, "1_panel/scrollView");
        b(confirmText, "1_panel/text_confirm");
        b(buyButton, "1_panel/buy_btn");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void _ME(core::ModuleEventOf<Module_Charge>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    void RefreshList();
    void OnSelect(ChargeItemInfo& cell);
    void OnBuy();

private:
    void Refresh(uint16_t productId);
};

class Window_Charge : public ui::Window {
public:
    static constexpr const char* kName = "window_charge";
    enum class ChargeType : int32_t { Recharge = 0, Card = 1, Growth = 2, Gift = 3, TotalRecharge = 4 };
    // The tab the window shows when it becomes visible; back to Recharge on return.
    static inline ChargeType defaultType = ChargeType::Recharge;
    // The text tables of the window, of a refused purchase and of the claims.
    static constexpr int32_t kText = 246, kBuyErrors = 9302, kGrowthErrors = 9303, kTotalErrors = 9304;

    std::shared_ptr<engine::GameObject> rechargeRoot, cardRoot, giftRoot, growthRoot, totalRechargeRoot, detailRoot;
    std::shared_ptr<engine::ToggleGroup> group;
    std::shared_ptr<engine::Toggle> toggles[5];
    std::map<ChargeType, std::shared_ptr<ui::SubWindowBase>> subWindows;
    std::vector<std::pair<std::shared_ptr<engine::Toggle>, ChargeType>> map;
    std::shared_ptr<ChargeWindow_Detail> detailWindow;

    static void Open(ChargeType type);
    void ShowWindow(ChargeType type);
    void ShowDetail(const PChargeItemPtr& item);
    void ShowDetail(const std::shared_ptr<net::PReward>& reward);
    void ShowDetail(const std::vector<items::ItemPair>& list);
    // The preview's rows of a reward: diamonds, gold, fatigue, then its items in order.
    static std::vector<items::ItemPair> PreviewOf(const net::PReward& reward);
    template <class T>
    std::shared_ptr<T> Panel(ChargeType type) const {
        auto it = subWindows.find(type);
        return it == subWindows.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Charge>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;
};

}  // namespace charge
