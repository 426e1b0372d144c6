#pragma once
// The warehouse's decompose page: every decomposable bag item that is neither worn nor locked, with a chosen piece
// count per row (a tap adds one, the minus button clears the row), a running preview of the materials the selection
// returns, and one request for the whole selection after a confirmation that warns when the selection holds a
// quality the player asked to be warned about. The quality-hint setting edits that mask, one toggle per quality.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/forging/Module_Furnace.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_Cangku.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/widgets/Manipulators.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"

namespace equipment {

using forging::DecomposePair;

// One row of the candidate list: the item it shows and the pieces chosen of it.
class DecomposeItem : public engine::Component {
    ENGINE_COMPONENT(DecomposeItem)
public:
    using OnChange = std::function<void(const DecomposePair& pair, int32_t delta)>;

    DecomposeItem() = default;
    DecomposeItem(const DecomposeItem& o) : engine::Component(o) {}

    DecomposePair DataCache;
    items::PItemPtr originData;
    OnChange onChange;
    std::shared_ptr<engine::Button> minusButton, plusButton;
    std::shared_ptr<engine::Text> numberText, ownedText;
    std::shared_ptr<engine::GameObject> checkBox, numberRoot;
    // A tap on the row adds a piece, holding it adds faster.
    std::shared_ptr<ui::ValueInputAssist> valueInput;

    // Binds the row's widgets once.
    void Bind();
    // Shows the item with a stored count; reports nothing to the panel.
    void Init(const items::PItemPtr& item, uint16_t count);
    // Clamped to 0 and the item's pieces; a change is reported with its signed size.
    void SetCount(int64_t count);
    void RefreshNumber();
    void RefreshData();
    void OnDestroy() override;

private:
    bool m_bound = false;
    bool m_binding = false;
};

class FurnaceWindow_Setting;

class DecomposePackage : public ui::SubWindowOf<items::Window_Cangku> {
public:
    static constexpr int32_t kText = 250, kFailText = 9753, kHintText = 31800;

    std::shared_ptr<ui::ScrollView> scrollView, previewScrollView;
    std::shared_ptr<engine::Button> decomposeButton, settingButton;
    std::shared_ptr<engine::GameObject> nothing;
    std::shared_ptr<std::vector<items::PItemPtr>> m_candidates = std::make_shared<std::vector<items::PItemPtr>>();
    std::shared_ptr<std::vector<items::ItemPair>> m_previews = std::make_shared<std::vector<items::ItemPair>>();
    std::unique_ptr<ui::DataSource<items::PItemPtr>> dataSource;
    std::unique_ptr<ui::DataSource<items::ItemPair>> previewDataSource;
    bool descendingOrder = false;
    // In the order the items were chosen.
    std::vector<std::pair<uint64_t, DecomposePair>> decomposeDict;
    std::vector<std::pair<int32_t, items::ItemPair>> previewDict;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& args = {}) override;
    bool UnInitialize(bool hide = true) override;
    void Sort();
    void RevertOrder();
    void SetOrder(bool order);
    void ClearControl();
    void OnSetData(const std::shared_ptr<engine::RectTransform>& row, const items::PItemPtr& item);
    void OnPreviewSetData(const std::shared_ptr<engine::RectTransform>& row, const items::ItemPair& pair);
    void OnPreviewItemClick(const std::shared_ptr<engine::RectTransform>& row, const items::ItemPair& pair);
    void OnDecompose();
    void ResponseDecomposeItem(const net::ScItemDecompose& msg);
    // The selection as request pairs, in the order chosen.
    std::vector<DecomposePair> Selection() const;
    uint16_t SelectedCount(uint64_t itemId) const;
    int64_t PreviewTotal(int32_t itemTypeId) const;

    void _ME(core::ModuleEventOf<forging::Module_Furnace>& e);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(DecomposePackage, forging::Module_Furnace), UI_ME(DecomposePackage, items::Module_Equip)};
    }
    void PoolReset() override;
    // The quality-hint setting, opened from the page's setting button ("settingTip" of the warehouse).
    void OpenSetting();
    std::shared_ptr<FurnaceWindow_Setting> m_setting;

private:
    std::vector<items::PItemPtr> Candidates() const;
    void OnRowChange(const items::PItemPtr& item, const DecomposePair& pair, int32_t delta);
    void RefreshMatrial(const std::vector<items::ItemPair>& materials);
    void RefreshPreviewList();
    // Drops chosen items that are no longer candidates and lowers counts above what is held.
    void PruneSelection();
};

// The decompose quality-hint mask: one toggle per quality 1 to 6 ("option01".."option06").
class FurnaceWindow_Setting : public ui::SubWindowBase {
public:
    std::shared_ptr<engine::Button> bgButton, closeButton;
    std::shared_ptr<engine::GameObject> panel;
    std::vector<std::shared_ptr<engine::Toggle>> toggles;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& args = {}) override;
    bool UnInitialize(bool hide = true) override;
    void PoolReset() override;

protected:
    void InitComponent() override;
};

}  // namespace equipment
