#pragma once
// The equipment window's detail panel: one worn growable piece (weapon, gun or suit) with its name, strengthen
// level, stars, kind icon and forging preview, and its own model seen through a clone of the home scene's main
// camera ("weapon_camera", layer 14 only) into the panel's model view. Three toggles switch the piece; replace
// opens the change panel, info (or the model view) opens the equipment info window. Every change of piece asks the
// window to reframe the home camera.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Camera.h"
#include "engine/scene/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"
#include "ui/preview/UICharacter.h"
#include "ui/widgets/Binders.h"
#include "ui/window/SubWindow.h"

namespace forging {
class ForgePreviewPanel;
}

namespace equipment {

class IntentyEquipDetailPanel : public ui::CustomSecondPanel {
public:
    static constexpr int32_t kModelLayer = 14;
    static constexpr int32_t kCloneMask = 1 << kModelLayer;
    static constexpr int32_t kCameraPlacement = 998;
    static inline const std::array<std::string, 6> m_iconNames{"sword", "katana", "axe", "fist", "pistol", "suit"};
    static inline const std::array<std::string, 3> m_toggleNames{"richang", "qiangxie", "suit"};

    std::vector<std::shared_ptr<engine::Image>> m_icons, m_stars;
    std::shared_ptr<engine::Text> m_nameText, m_levelText;
    std::shared_ptr<ui::MarkButton> m_replaceBtn, m_detailBtn, m_weaponBtn, m_gunBtn, m_suitBtn;
    std::vector<std::shared_ptr<engine::Toggle>> m_toggles;
    std::shared_ptr<ui::UICharacter> m_uiCharacter;
    std::shared_ptr<engine::RawImage> m_weaponRawImage;
    std::unique_ptr<forging::ForgePreviewPanel> m_previewPanel;
    std::shared_ptr<engine::Camera> m_mainCamera, m_cloneCamera;
    std::shared_ptr<net::PItem> pitemData;
    std::shared_ptr<items::PropItemInfo> info;
    items::EquipType equipType = items::EquipType::None;
    items::EquipType lastEquipType = items::EquipType::None;

    IntentyEquipDetailPanel();
    ~IntentyEquipDetailPanel() override;
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void _OnBecameVisible() override;
    void SetPanelVisible(bool visible) override;
    void OnReturnClick() override;
    void Destory() override;
    void RefreshButtonMark() override;

    void OnSwitchEquipType(items::EquipType type);
    void RefreshPanel();
    void RefreshPanel(const std::shared_ptr<net::PItem>& item);
    bool GetBtnMarkState(items::EquipType type) const;
    void RefreshBaseDetail();
    void InitCamera();
    void ResetCamera(bool visible);
    void SetButtonInteractable(bool enable);
    void OnToggleValueClick(size_t index);
    void OnReplaceClick();
    void OnDetailBtnClick();
};

}  // namespace equipment
