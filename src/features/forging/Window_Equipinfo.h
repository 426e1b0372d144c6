#pragma once
// The equipment info window ("window_equipinfo"): one item of Module_Cangku::m_detailItem in detail (header,
// model, description, attribute rows, suit and soul) and the entry to every growth screen, each button with a
// mark when that growth is possible now. The clear-suit panel ("tip") shows the suit's clear price and sends the
// clear request. The growth windows are opened by name with no arguments; each takes its item from the module
// property set here.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/SoulEntry.h"
#include "features/forging/SuitProperty.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace net {
struct PItemAttachAttr;
struct ScSublimationClear;
}  // namespace net

namespace forging {

class Window_Equipinfo;

class EquipInfoWindow_ClearSuit : public ui::SubWindowOf<Window_Equipinfo> {
public:
    static constexpr int32_t kErrors = 9753;

    std::unique_ptr<SuitProperty> suitProperty;
    std::shared_ptr<engine::Image> consumeIcon;
    std::shared_ptr<engine::Text> consumeCount, consumeRemain;
    std::shared_ptr<engine::GameObject> costRoot, costTemplete;
    std::shared_ptr<engine::Button> clearButton, closeButton;
    bool isMatrialEnough = false;
    std::shared_ptr<net::PItem> currentItem;
    // A clear sent and not answered yet: further presses send nothing.
    bool clearing = false;

    void Widgets(ui::WidgetBinder& b) override;
    // p[0]: the item (the bag's own record).
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void OnClear();
    void ResponseSublimationClear(const net::ScSublimationClear& msg);
    void _ME(core::ModuleEventOf<Module_Furnace>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void InitComponent() override;

private:
    void ShowCosts(int32_t suitId);
};

class Window_Equipinfo : public ui::Window {
public:
    static constexpr const char* kName = "window_equipinfo";
    static constexpr int32_t kText = 249, kValueText = 32, kAttributeText = 299;
    static constexpr int32_t kInsoulAttribute = 18;
    // The growth windows, opened by name.
    static constexpr const char* kStrength = "window_strength";
    static constexpr const char* kEvolution = "window_evolution";
    static constexpr const char* kMerge = "window_merge";
    static constexpr const char* kUpload = "window_upload";

    std::shared_ptr<engine::GameObject> m_equipRawImage, m_leftTopPlane;
    std::shared_ptr<engine::Text> m_leftDesc;
    std::shared_ptr<engine::GameObject> m_spriteHave;
    std::shared_ptr<engine::Text> m_spriteNo;
    std::unique_ptr<SoulEntry> soulEntry;
    std::shared_ptr<engine::GameObject> m_attriPrefab, m_attriParent;
    std::vector<std::shared_ptr<engine::GameObject>> m_attrList;
    std::shared_ptr<engine::GameObject> m_suitHave;
    std::shared_ptr<engine::Text> m_suitNo, m_suitState;
    std::vector<std::shared_ptr<engine::GameObject>> m_suitList;
    std::unique_ptr<SuitProperty> m_suitProperty;
    std::shared_ptr<engine::GameObject> m_btnGroup;
    std::shared_ptr<engine::Button> m_btnClearSuit;
    std::shared_ptr<EquipInfoWindow_ClearSuit> m_clearSuit;
    std::shared_ptr<engine::Button> m_strengBtn, m_advancedBtn, m_soulBtn, m_orderBtn, m_sublimaBtn, m_spiritBtn;
    std::shared_ptr<engine::GameObject> m_strengHint, m_advancedHint, m_soulHint, m_orderHint, m_sublimaHint,
        m_spiritHint;
    std::shared_ptr<net::PItem> item;
    int32_t digit = 0;
    std::unique_ptr<ForgePreviewPanel> m_preview;

    void Widgets(ui::WidgetBinder& b) override;
    // The clear-suit button's click, when the button exists.
    void ClearSuit();
    // The rows the attribute list shows for an item: base attributes below strengthen level 1, else the server's
    // fixed attributes, then the insoul element row when the insoul level is above 0.
    static std::vector<std::shared_ptr<net::PItemAttachAttr>> AttributeRows(const std::shared_ptr<net::PItem>& item);
    // An attribute value as a row shows it: a percent attribute as a percentage, others rounded to `digit` places.
    static std::string ValueString(uint16_t id, double value, int32_t digit);
    void _ME(core::ModuleEventOf<Module_Furnace>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnClose() override;

private:
    void ResetButtons();
    void SetAvailability();
    void RefreshAttributes();
    void RefreshSuit();
    void RefreshInsoulMark();
    std::shared_ptr<net::PItem> Own() const;
};

}  // namespace forging
