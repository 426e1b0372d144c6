#pragma once
// The equipment window's first panel: who the player is (name, level, avatar), a button for each worn growable
// piece (weapon, gun, suit) with its name, a red dot and the weapon's element picture, and a decoration button for
// the fashion pieces. A press reports the button's kind to the window, which picks the next panel.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "features/records/ItemTypes.h"
#include "net/messages/Records.h"
#include "ui/widgets/Binders.h"
#include "ui/window/SubWindow.h"

namespace equipment {

class EquipMainBtnItem : public ui::CustomSecondPanel {
public:
    static inline const std::array<std::string, 5> ELEMENT_IMG{"ui_element_wind", "ui_element_fire", "ui_element_water",
                                                               "ui_element_thunder", "ui_element_ice"};

    std::shared_ptr<engine::Text> m_nameText, m_titleText;
    std::shared_ptr<engine::Image> m_markImg, m_elementImg;
    std::shared_ptr<net::PItem> m_data;

    explicit EquipMainBtnItem(int32_t index) : m_index(index) {}
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void RefreshItem(const std::shared_ptr<net::PItem>& item);
    void RefreshMark();
    void RefreshElementImg();
    // The element picture last loaded, "" before any.
    const std::string& elementImage() const { return m_elementName; }

private:
    int32_t m_index;
    std::string m_elementName;
};

class EquipMainPanel : public ui::CustomSecondPanel {
public:
    using Callback = std::function<void(items::EquipType)>;

    std::shared_ptr<engine::Text> m_playerNameText, m_levelText;
    std::shared_ptr<engine::Image> avatar;
    std::shared_ptr<EquipMainBtnItem> m_weaponItem, m_gunItem, m_suitItem;
    std::shared_ptr<ui::MarkButton> m_decorationBtn;
    Callback callback;

    explicit EquipMainPanel(Callback onPress) : callback(std::move(onPress)) {}
    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void _OnBecameVisible() override;
    void RefreshMainItem();
    void SetSelfInfo();
    void OnBtnClick(const std::shared_ptr<engine::GameObject>& sender);
};

}  // namespace equipment
