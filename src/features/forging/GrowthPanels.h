#pragma once
// The pieces the strengthen and advance windows share: the material slot (PreviewMatItem), the main panel base with
// the item's name, type icon and a row of pooled slots (PreviewBasePanel), the result screen base that closes on a
// click of its background once allowed (BaseSuccessPanel), one before-and-after row (AttributeItem), and the cell of
// the equipment carousel (ShowEnhanceItem) that the tutorial finds by its ID.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/EnhanceScrollView.h"
#include "engine/ui/Selectable.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/records/ItemTypes.h"
#include "features/player/AttributeDisplay.h"
#include "ui/window/SubWindow.h"
#include "ui/window/WidgetBinding.h"

namespace net {
struct PItem;
}
namespace items {
class Module_Equip;
class PropItemInfo;
}  // namespace items

namespace forging {

using PItemPtr = std::shared_ptr<net::PItem>;

class PreviewMatItem : public engine::Component {
    ENGINE_COMPONENT(PreviewMatItem)
public:
    enum class EnumSelectType { Disselectable = 0, Selectable = 1 };
    using Callback = std::function<void(PreviewMatItem&)>;
    static constexpr int32_t kSlotText = 256;

    PreviewMatItem() = default;
    PreviewMatItem(const PreviewMatItem& o) : engine::Component(o) {}

    PItemPtr item;
    std::shared_ptr<items::PropItemInfo> m_propInfo;
    EnumSelectType selectType = EnumSelectType::Disselectable;
    std::shared_ptr<engine::Button> m_selectBtn, m_delBtn;
    // The node that shows the item: the child "item" of a selectable slot, else the slot's own node (kept weakly
    // then, as the node owns this component).
    std::shared_ptr<engine::GameObject> itemObj() const { return m_itemChild ? m_itemChild : gameObject(); }
    std::shared_ptr<engine::Image> m_icon;
    std::shared_ptr<engine::Button> m_iconBtn;
    Callback onSelectClick, onDeleteClick;
    std::shared_ptr<engine::Text> m_countText;
    bool m_init = false;

    void Awake() override { InitComponent(); }
    void InitComponent();
    void RegisterCallback(Callback select, Callback del);
    void RefreshSelectableExpItem(const PItemPtr& data, int32_t number);
    void InitSelectableExpItem();
    void RefreshDisselectableExpItem(const EvolveEquipInfo::EvolveMaterial& material, uint32_t totalCount);
    void OnSelectClick();
    void OnDelClick();

private:
    std::shared_ptr<engine::GameObject> m_itemChild;
};

class PreviewBasePanel : public ui::CustomSecondPanel {
public:
    PItemPtr data;
    items::EquipType equipType = items::EquipType::None;
    std::shared_ptr<items::PropItemInfo> itemInfo;
    std::shared_ptr<engine::GameObject> m_matParent, m_matPrefab;
    std::vector<std::shared_ptr<PreviewMatItem>> m_matList, m_matPoolList;
    std::shared_ptr<items::Module_Equip> moduleEquip;
    std::shared_ptr<engine::Text> m_nameText, m_levelText;
    std::shared_ptr<engine::Image> m_iconImage;
    std::shared_ptr<engine::GameObject> uiCharactor;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    virtual void InitPanel() { ResetAllMats(); }
    void RefreshPanel(const PItemPtr& item);
    virtual void RefreshPanel(const PItemPtr& item, items::EquipType type);
    void RefreshMatItem(const std::vector<PItemPtr>* datas, const PreviewMatItem::Callback& select,
                        const PreviewMatItem::Callback& del);
    void RefreshMatItem(std::vector<EvolveEquipInfo::EvolveMaterial>* datas, const std::vector<PItemPtr>* bagProps);
    void AddNewMatItem(int32_t count);
    void DisableAllMats();
    void ResetAllMats();
    void ClearList();
    static bool ContainSameAttirbutePreview(const std::vector<player::AttributePreviewDetail>& list, uint16_t id);
};

class BaseSuccessPanel : public ui::CustomSecondPanel {
public:
    std::shared_ptr<engine::Text> m_nameText;
    PItemPtr itemData, lastCache;
    items::EquipType equipType = items::EquipType::None;
    std::shared_ptr<items::Module_Equip> moduleEquip;
    std::shared_ptr<engine::Button> bgObj;
    bool canClick = false;
    std::shared_ptr<engine::GameObject> m_charactor;
    std::function<void(bool)> beforePanelVisible, afterPanelVisible;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void SetPanelVisible(bool visible) override;
    void OnExitClick();
    virtual void OnExitClickSuccess() { SetPanelVisible(false); }
    virtual void RefreshPanel(const PItemPtr& item, const PItemPtr& cache);
};

class AttributeItem : public ui::CustomSecondPanel {
public:
    static constexpr int32_t kEquipText = 216, kAttributeText = 299;

    std::shared_ptr<engine::Text> m_attrNameText, m_leftAttrText, m_rightAttrText, m_deltaText;
    std::string m_deltaFormat[2];  // a rise, a fall
    std::vector<std::shared_ptr<engine::GameObject>> m_arrows;
    int32_t digit = 2;

    AttributeItem();
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void RefreshDetail(const player::AttributePreviewDetail* detail, bool showDelta);
    void RefreshDetail(int32_t leftData, int32_t rightData, bool showDelta);
    void SetRightEnable(double rightData, double delta) { SetRightEnable(rightData >= 0, delta != 0); }
    void SetRightEnable(int32_t rightData, int32_t delta) { SetRightEnable(rightData >= 0, delta != 0); }
    void SetRightEnable(bool enable, bool deltaEnable);
};

// What the equipment carousel's cells (engine::ShowEnhanceItem) do in its callbacks: the depth, the centre state
// (highlight, and the ID read from the cell's text) and the gray state.
struct ShowEnhanceItemStates {
    // Routes the cell's button to centring it in its carousel.
    static void Start(const std::shared_ptr<engine::ShowEnhanceItem>& cell);
    static void SetItemDepth(engine::ShowEnhanceItem& cell, float depthCurveValue, int32_t depthFactor,
                             float itemCount);
    static void SetCenterState(engine::ShowEnhanceItem& cell, bool isCenter);
    static void SetGrayState(engine::ShowEnhanceItem& cell, bool isGray);
};

}  // namespace forging
