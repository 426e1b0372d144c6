#pragma once
// The strengthen window ("window_strength"): the main panel previews what the chosen strengthen materials give
// (level, bar, attributes, gold) and sends the request; the picker chooses the materials one item a click; the
// result screen counts the gain up from the item before the request to the item the server sent back. The item is
// Module_Equip::operateItem, set by the opener (Window_Strength::Open).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/forging/GrowthPanels.h"
#include "features/items/IntentifyEquipInfo.h"
#include "features/items/Module_Equip.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace player {
class Module_Player;
}

namespace forging {

using IntentifyRow = std::shared_ptr<IntentifyEquipInfo>;

// What the strengthen panels preview from an item, its type and the chosen exp.
struct StrengthPreview {
    static constexpr int32_t kText = 256;
    // The four bar images "progressbar_filled_01".."04" under `bar`, and the exp text (left/need).
    static void RefreshBar(const PItemPtr& item, items::EquipType type, int32_t swallowExp, const IntentifyRow& preview,
                           const std::vector<std::shared_ptr<engine::Image>>& bars,
                           const std::shared_ptr<engine::Text>& text);
    static int64_t PlayerGold();
};

class SelectIntentyPropPanel : public ui::CustomSecondPanel {
public:
    using Selection = items::MaterialCounts;

    std::shared_ptr<AttributeItem> m_levelPreview;
    std::vector<std::shared_ptr<engine::Image>> m_expBars;
    std::shared_ptr<engine::Text> m_expText, m_cost, m_swallowExpText;
    std::shared_ptr<engine::Button> m_confirmBtn, m_exitBtn;
    std::shared_ptr<ui::ScrollView> m_scroll;
    std::shared_ptr<engine::GameObject> m_levelNode, m_barNode;
    Selection m_matList;  // every listed stack and its count, in list order
    std::shared_ptr<std::vector<PItemPtr>> m_items = std::make_shared<std::vector<PItemPtr>>();
    std::unique_ptr<ui::DataSource<PItemPtr>> m_dataSource;
    // List cell -> the stack it shows.
    std::vector<std::pair<std::weak_ptr<engine::GameObject>, PItemPtr>> m_cacheItems;
    PItemPtr data;
    items::EquipType equipType = items::EquipType::None;
    int32_t swallowExp = 0, totalExp = 0;
    IntentifyRow m_previewIntentifyInfo, m_limitIntentifyInfo;
    std::function<void(const Selection&)> onConfirmClick;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void RefreshPanel(const PItemPtr& item, items::EquipType type, const Selection& currentSelect,
                      const std::vector<PItemPtr>& items);
    void RefreshDetail();
    void OnItemClick(const std::shared_ptr<engine::GameObject>& cell, const PItemPtr& item);
    void OnDescBtnClick(const std::shared_ptr<engine::GameObject>& cell);
    void OnConfirmClick();
    void OnExitClick() { SetPanelVisible(false); }
    void RefreshItem(const std::shared_ptr<engine::GameObject>& cell, const PItemPtr& item);
    void UpdateSelectCount(const std::shared_ptr<engine::GameObject>& cell, int32_t selectCount);
    int32_t* CountOf(const PItemPtr& item);
};

class IntentifyPanel : public PreviewBasePanel {
public:
    std::shared_ptr<AttributeItem> m_levelItem;
    std::shared_ptr<engine::Text> m_expText, m_intenCostText, m_swallowText;
    std::vector<std::shared_ptr<engine::Image>> m_expBars;
    std::vector<std::shared_ptr<AttributeItem>> m_attriList;
    std::shared_ptr<engine::Button> m_intenBtn;
    std::shared_ptr<engine::GameObject> m_levelNode, m_barNode;
    bool m_maxLevel = false;
    // A request is out: the button stays off until its answer.
    bool m_waiting = false;
    IntentifyRow m_maxLimitIntentifyInfo, m_previewIntentifyInfo;
    items::MaterialCounts m_swallowMats;
    int32_t m_swallowExp = 0;
    std::shared_ptr<SelectIntentyPropPanel> m_selectPanel;

    explicit IntentifyPanel(std::shared_ptr<SelectIntentyPropPanel> picker) : m_selectPanel(std::move(picker)) {}
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void InitPanel() override;
    using PreviewBasePanel::RefreshPanel;
    void RefreshPanel(const PItemPtr& item, items::EquipType type) override;
    void RefreshAfterOperate();
    void AfterSelectItem(const items::MaterialCounts& selection);
    void OnSelectItemClick(PreviewMatItem& slot);
    void OnDelItemClick(PreviewMatItem& slot);
    void OnIntentClick();
    void RefreshSwallowDisplay();
    void RefreshTotalExp();
    void RefreshCoinCost(int32_t totalExp);
    void RefreshLevel();
    void RefreshBar();
    void RefreshAttributePreview();
    std::vector<player::AttributePreviewDetail> GetAttributePreview() const;

private:
    static std::vector<PItemPtr> BagMaterials();
};

class IntentySuccess : public BaseSuccessPanel {
public:
    static constexpr double m_deltaTime = 0.02;

    std::shared_ptr<engine::Text> m_levelText, m_expText;
    std::vector<std::shared_ptr<engine::Image>> m_expBars;
    std::shared_ptr<engine::GameObject> m_barNode;
    double m_lastOperateTime = 0;
    int32_t m_expDelta = 1, m_cacheCurExp = 0, m_cacheLevel = 0, m_cacheLevelUpExp = 0, m_expImgIndex = 0;
    int32_t m_targetExp = 0, m_targetLevel = 0;
    // Closing the screen also closes the window (its item needs an advance or is fully grown).
    std::function<void()> closeWindow;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void RefreshPanel(const PItemPtr& item, const PItemPtr& cache) override;
    void SetCacheLevelData(int32_t level, int32_t exp);
    void RefreshLevelUpExp();
    void RefreshExpDelta();
    void RefreshUIComponent();
    void AddCurrentCacheExp();
    void OnExitClickSuccess() override;
};

class Window_Strength : public ui::Window {
public:
    static constexpr const char* kName = "window_strength";

    PItemPtr m_data;
    std::shared_ptr<IntentifyPanel> m_intentifyPanel;
    std::shared_ptr<IntentySuccess> m_intentSuccessPanel;
    std::shared_ptr<SelectIntentyPropPanel> m_selectPanel;
    std::shared_ptr<engine::GameObject> m_npcMono;

    // What an opener calls: the item becomes Module_Equip::operateItem and the window opens.
    static void Open(const PItemPtr& item);

    void OnSuccessVisibleChangeBefore(bool visible);
    void OnSuccessVisibleChangeAfter(bool visible);
    void OnIntentySuccess(const PItemPtr& tar, const PItemPtr& lastCache);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnUpdate(int32_t diff) override;
};

}  // namespace forging
