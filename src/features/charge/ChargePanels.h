/*
 * Declares the tab classes and the row components their scroll lists use. Each tab binds its
 * widgets by path in Widgets, fills itself in Initialize and receives Module_Charge events in _ME.
 * The list tabs own a shared vector and a DataSource over it, and keep the current row as a weak
 * pointer because rows belong to their scroll nodes. Rows are set up through the static Of and
 * then bound with InitData; that order matters, as the tab attaches its callbacks to the component
 * Of returns.
 */
#pragma once
// The recharge window's other four tabs: the month and season cards, the gift packs, the growth fund with its
// entries claimable from a role level on, and the rewards for a cumulative recharge total.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/charge/Window_Charge.h"

namespace charge {

// ---- cards ----

class ChargeWindow_Card : public ChargePanel {
public:
    // Widgets and product of one ticket. Init must run after the buttons are bound, since it
    // derives the two nodes from them; Set can then be repeated whenever ownership changes.
    struct CardEntry {
        std::shared_ptr<engine::Button> buyButton, reorderButton;
        std::shared_ptr<engine::Text> remainTimeText, price;
        std::array<std::shared_ptr<engine::Text>, 3> tips;
        std::shared_ptr<engine::GameObject> buyNode, reorderNode;
        PChargeItemPtr chargeItem;

        void Init(int32_t textId);
        void Set(const PChargeItemPtr& item, bool has, uint64_t endTime);
    };
    // The description lines of the month and season cards.
    static constexpr int32_t kMonthText = 601, kSeasonText = 602, kTimeText = 50;

    // Index 0 is the month card, index 1 the season card.
    std::array<CardEntry, 2> Cards;
    // Picked in Initialize and reused on later refreshes; either may be null when the module lists
    // no such product.
    PChargeItemPtr monthChargeItem, seasonChargeItem;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void _ME(core::ModuleEventOf<Module_Charge>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void InitComponent() override;

private:
    void SetCards();
};

// ---- gifts ----

class RechargeGiftTemplete : public engine::Component {
    ENGINE_COMPONENT(RechargeGiftTemplete)
public:
    RechargeGiftTemplete() = default;
    // Copies the component base only, so a cloned row starts with empty fields and inited false.
    // It then looks up its own children instead of pointing at those of the row it was copied
    // from.
    RechargeGiftTemplete(const RechargeGiftTemplete& o) : engine::Component(o) {}

    std::shared_ptr<engine::Text> nameText, desc, costNumber, symbol, remainTime, limitLevel;
    std::shared_ptr<engine::GameObject> gotNode;
    std::shared_ptr<engine::Image> icon, toggle;
    std::shared_ptr<engine::Button> detailButton;
    PChargeItemPtr Data;
    // Set by the tab while binding and cleared in OnDestroy; each call site checks for an empty
    // function first.
    std::function<void(RechargeGiftTemplete&)> onSelect, onDetail;
    // Rebuilt on each InitData; empty means the detail button is hidden.
    std::vector<items::ItemPair> previewList;
    bool inited = false;

    static std::shared_ptr<RechargeGiftTemplete> Of(const std::shared_ptr<engine::GameObject>& row);
    void InitData(const PChargeItemPtr& item);
    void Refresh();
    void RefreshCount();
    void selected(bool value);
    bool isSelected() const;

    void Awake() override { Init(); }
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void RefreshTime();
};

class ChargeWindow_Gift : public ChargePanel {
public:
    std::shared_ptr<engine::Button> buyButton;
    std::shared_ptr<engine::Text> confirmText;
    std::shared_ptr<ui::ScrollView> scrollView;
    // The product survives when its row is bound to something else or destroyed, so buying depends
    // on this and not on current.
    PChargeItemPtr currentItem;
    std::weak_ptr<RechargeGiftTemplete> current;
    // False until the first row after Initialize has been selected automatically.
    bool defaultSelect = false;
    // Created once and shared with the data source, so its content is changed in place and the
    // pointer is not replaced.
    std::shared_ptr<std::vector<PChargeItemPtr>> items = std::make_shared<std::vector<PChargeItemPtr>>();
    std::unique_ptr<ui::DataSource<PChargeItemPtr>> dataSource;

    void Widgets(ui::WidgetBinder& b) override {
        b(buyButton, "4_panel/buy_btn");
        b(confirmText, "4_panel/text_confirm");
        b(scrollView, "4_panel/scrollView");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void _ME(core::ModuleEventOf<Module_Charge>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

private:
    void OnSelect(RechargeGiftTemplete& row);
};

// ---- growth fund ----

class RechargeGrowthTemplete : public engine::Component {
    ENGINE_COMPONENT(RechargeGrowthTemplete)
public:
    // The values double as indexes into states, so they have to match the order in which Init
    // fills that array.
    enum class State : int32_t { Got = 0, CanGot = 1, Process = 2 };
    RechargeGrowthTemplete() = default;
    // Leaves all fields at their defaults, including isInited, so that a copy runs Init for its
    // own children.
    RechargeGrowthTemplete(const RechargeGrowthTemplete& o) : engine::Component(o) {}

    State state = State::Process;
    std::array<std::shared_ptr<engine::Text>, 3> states;
    std::shared_ptr<engine::Button> recieveButton, detailButton;
    std::shared_ptr<engine::Text> title, desc;
    std::shared_ptr<engine::Image> bigIcon, toggle;
    std::function<void(RechargeGrowthTemplete&)> OnRecieve, OnShowDetail, onSelect;
    // May be null after InitData was given a null entry; the click handlers check it before use.
    std::shared_ptr<net::PGrowthFund> Data;
    bool isInited = false;

    static std::shared_ptr<RechargeGrowthTemplete> Of(const std::shared_ptr<engine::GameObject>& row);
    void Init();
    void InitData(const std::shared_ptr<net::PGrowthFund>& entry);
    void SetState(State s);
    void selected(bool value);

    void Awake() override { Init(); }
    void OnDestroy() override;
};

class ChargeWindow_Growth : public ChargePanel {
public:
    static constexpr int32_t kDescText = 603;
    using Entry = std::shared_ptr<net::PGrowthFund>;

    std::shared_ptr<engine::Button> buyButton;
    std::shared_ptr<engine::GameObject> buyNode;
    // The first lists the fund's entries after the purchase, the second the description lines
    // before it.
    std::shared_ptr<ui::ScrollView> scorllView, defaultScrollView;
    // Must be set by InitComponent before Initialize, which otherwise returns false.
    PChargeItemPtr growthFund;
    std::weak_ptr<RechargeGrowthTemplete> current;
    // At most one of entries and lines is filled at a time; RefreshBuyNode empties the other. Both
    // vectors are shared with their data sources and changed in place.
    std::shared_ptr<std::vector<Entry>> entries = std::make_shared<std::vector<Entry>>();
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<ui::DataSource<Entry>> dataSource;
    std::unique_ptr<ui::DataSource<std::string>> defaultDataSource;

    void Widgets(ui::WidgetBinder& b) override {
        b(buyButton, "3_panel/default_Panel/buy_Btn");
        b(buyNode, "3_panel/default_Panel");
        b(scorllView, "3_panel/scrollView");
        b(defaultScrollView, "3_panel/default_Panel/scrollView");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void _ME(core::ModuleEventOf<Module_Charge>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    // Called on opening and again after purchase or count events, so it must cope with data
    // sources that already exist as well as with missing ones.
    void RefreshBuyNode();
    // Unclaimed before claimed, then by level.
    static std::vector<Entry> Sorted(const std::vector<Entry>& fund);

protected:
    void InitComponent() override;

private:
    void FillEntries();
};

// ---- cumulative rewards ----

class RechargeAccumulativeTemplete : public engine::Component {
    ENGINE_COMPONENT(RechargeAccumulativeTemplete)
public:
    // As in the growth rows, each value is the index of its label in states.
    enum class State : int32_t { Got = 0, CanGot = 1, Process = 2 };
    RechargeAccumulativeTemplete() = default;
    // The copy keeps only the base part; m_inited starts false again and the widgets are looked up
    // anew.
    RechargeAccumulativeTemplete(const RechargeAccumulativeTemplete& o) : engine::Component(o) {}

    State state = State::Process;
    std::array<std::shared_ptr<engine::Text>, 3> states;
    std::shared_ptr<engine::Image> icon, process, toggle;
    // processText is the same label as states[2], so it is visible only in the Process state.
    std::shared_ptr<engine::Text> title, processText, desc;
    std::shared_ptr<engine::Button> detail, mainBody;
    std::shared_ptr<net::PTotalCostReward> Data;
    // onClick is called from the claim button only; the tab handles other clicks on the row
    // through its data source.
    std::function<void(RechargeAccumulativeTemplete&)> onClick, onShowDetail;

    static std::shared_ptr<RechargeAccumulativeTemplete> Of(const std::shared_ptr<engine::GameObject>& row);
    void InitData(const std::shared_ptr<net::PTotalCostReward>& reward);
    void SetState(State s);
    void selected(bool value);
    bool isSelected() const;

    void Awake() override { Init(); }
    void OnDestroy() override;

private:
    void Init();
    bool m_inited = false;
};

class ChargeWindow_TotalRecharge : public ChargePanel {
public:
    using Reward = std::shared_ptr<net::PTotalCostReward>;

    // The reward still in progress that the player is looking at, or null. It is kept apart from
    // current so the mark can be restored by id after a rebuild.
    Reward currentItem;
    std::shared_ptr<engine::Button> GoBuy;
    std::shared_ptr<engine::Text> lessText, totalText;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::weak_ptr<RechargeAccumulativeTemplete> current;
    std::shared_ptr<std::vector<Reward>> rewards = std::make_shared<std::vector<Reward>>();
    std::unique_ptr<ui::DataSource<Reward>> dataSource;

    void Widgets(ui::WidgetBinder& b) override {
        b(GoBuy, "5_panel/buy_btn");
        b(lessText, "5_panel/text_confirm");
        b(scrollView, "5_panel/scrollView");
        b(totalText, "5_panel/alreadycharge_Txt/number_Txt");
    }
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void _ME(core::ModuleEventOf<Module_Charge>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    // Updates the two texts only and accepts null, which hides lessText; RefreshItem also moves
    // the mark and the current item.
    void RefreshCurrentItem(const Reward& reward);
    void RefreshItem(RechargeAccumulativeTemplete& row);
    // Unclaimed before claimed, then by total.
    static std::vector<Reward> Sorted(const std::vector<Reward>& list);

private:
    // Replaces the data source each time, so rows get bound to the newly sorted list.
    void Fill();
    void OnRowClick(RechargeAccumulativeTemplete& row);
};

}  // namespace charge
