#pragma once
// The equipment window's change panels. The base lists candidate items in a scroll view with the selected item's
// name and a detail button. The growable panel (weapon, gun, suit) compares the selection with the worn piece and
// wears it; the fashion panel previews a guise and an accessory on the home character, zooms the display camera
// in five steps and saves the previews, asking before unsaved previews are left.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/forging/SuitProperty.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/widgets/Binders.h"
#include "ui/window/SubWindow.h"

namespace combat {
class Creature;
}
namespace forging {
class AttributeItem;
}

namespace equipment {

using items::EquipType;
using items::PItemPtr;
using Cell = std::shared_ptr<engine::RectTransform>;

class BaseChangeEquipPanel : public ui::CustomSecondPanel {
public:
    std::shared_ptr<std::vector<PItemPtr>> m_items = std::make_shared<std::vector<PItemPtr>>();
    std::unique_ptr<ui::DataSource<PItemPtr>> m_dataSource;
    std::shared_ptr<ui::ScrollView> m_scroll;
    std::shared_ptr<ui::MarkButton> m_detailBtn;
    std::shared_ptr<engine::Text> m_selectName;
    Cell m_selectTrans;
    PItemPtr m_selectData;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;

    virtual std::vector<PItemPtr> GetAllItems() { return {}; }
    virtual void RefreshItem(const Cell& cell, const PItemPtr& item) {
        static_cast<void>(cell);
        static_cast<void>(item);
    }
    // The base selection: remembers the cell and item, hides the cell's new mark, shows the name.
    virtual void OnItemClick(const Cell& cell, const PItemPtr& item);
    void OnDetailClick();
    // Hands the candidates to the list and redraws the visible cells.
    void ShowItems(std::vector<PItemPtr> items);
    void RedrawCells();
};

class ChangeIntentyEquipPanel : public BaseChangeEquipPanel {
public:
    static inline const std::array<std::string, 6> m_iconNames{"sword", "katana", "axe", "fist", "pistol", "suit"};

    std::shared_ptr<engine::Text> m_nameText, m_elementText, m_titleText;
    std::vector<std::shared_ptr<engine::Image>> m_icons;
    std::shared_ptr<engine::GameObject> m_noneSuitObj, m_attriPrefab, m_attriParent;
    // Over "left/top/suit/have"; binds nothing when the layout lacks that node.
    std::unique_ptr<forging::SuitProperty> m_haveSuitProperty;
    std::vector<std::shared_ptr<forging::AttributeItem>> m_attributes;
    std::shared_ptr<engine::Button> m_equipBtn;
    PItemPtr m_currentItem;
    EquipType m_equipType = EquipType::None;
    std::array<std::string, 3> m_titles;

    ChangeIntentyEquipPanel();
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void _OnBecameVisible() override;
    void OnReturnClick() override;

    std::vector<PItemPtr> GetAllItems() override;
    void RefreshItem(const Cell& cell, const PItemPtr& item) override;
    void OnItemClick(const Cell& cell, const PItemPtr& item) override;
    void RefreshPanel(EquipType type);
    void RefreshLeft(const PItemPtr& item);
    void RefreshAttributes();
    void OnEquipClick();
    // The visible comparison rows, in order.
    std::vector<std::shared_ptr<forging::AttributeItem>> ShownRows() const;

private:
    void Select(const Cell& cell, const PItemPtr& item);
};

class ChangeNonIntentyEquipPanel : public BaseChangeEquipPanel {
public:
    static constexpr int32_t kLevels = 5;

    PItemPtr m_currentGuise, m_currentAccessory;
    PItemPtr m_previewGuise;
    Cell m_previewGuiseTrans;
    PItemPtr m_previewAccessory;
    Cell m_previewAccessoryTrans;
    std::shared_ptr<engine::Button> m_saveBtn;
    std::weak_ptr<combat::Creature> m_player;
    std::shared_ptr<engine::Camera> m_uiCamera;
    std::shared_ptr<ui::ShowCreatureInfo> m_showCreatureInfo;
    int32_t m_cameraLevel = 0;
    std::shared_ptr<engine::Tween> m_cameraTweenRot, m_cameraTweenPos;
    std::shared_ptr<engine::Toggle> m_jewelryToggle, m_guiseToggle;
    std::shared_ptr<ui::MarkButton> m_jewelryBtn, m_guiseBtn;
    items::FashionSubType m_currentToggleType = items::FashionSubType::ClothGuise;
    std::shared_ptr<engine::Text> m_title;
    std::array<std::string, 2> m_titleNames;
    std::shared_ptr<engine::Button> m_changeBig, m_changeSmall, m_resetBtn;
    std::shared_ptr<engine::Slider> m_changeSlider;
    items::ItemList curDress;

    ChangeNonIntentyEquipPanel(const std::shared_ptr<combat::Creature>& player,
                               const std::shared_ptr<engine::Camera>& camera);
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void SetPanelVisible(bool visible) override;
    void OnReturnClick() override;

    std::vector<PItemPtr> GetAllItems() override;
    void RefreshItem(const Cell& cell, const PItemPtr& item) override;
    void OnItemClick(const Cell& cell, const PItemPtr& item) override;

    void InitCurrentEquip();
    void RefreshList();
    bool PreviewChanged() const;
    void SwitchKind(items::FashionSubType kind);
    void ChangeCameraLevel(int32_t delta);
    void ApplyCameraLevel();
    void OnResetClick();
    void OnSaveBtnClick();
    const items::ItemList& GetPreviewDress();
    void DressPlayer(const items::ItemList& dress);

private:
    void SelectPreviewOfKind();
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
    void RefreshToggleMarks();
};

}  // namespace equipment
