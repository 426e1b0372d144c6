/*
 * Declares the window's widgets and the little state it keeps between calls: the zoom level, weak
 * links to the creature and camera, the list on show and the running camera tweens. The public
 * zoom calls both go through Zoom, which hands valid levels to PlaceCamera.
 */
#pragma once
// The fashion shop: the fashion shop's outfits in three lists (clothes, accessories, discounted), each tried on the
// player's own character in the home scene, the scene camera zoomed in five steps on him, and the purchase.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/shop/Module_Shop.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace engine {
class Camera;
}

namespace shop {

class Window_Shizhuangdian : public ui::Window {
public:
    static constexpr const char* kName = "window_shizhuangdian";
    // Levels run from 0 to 4; the slider's factor of 0.25 in the .cpp relies on this, so that
    // level 4 gives exactly 1.
    static constexpr int32_t kMaxLevel = 4;
    static constexpr float kMoveSeconds = 0.2f;

    std::shared_ptr<engine::Button> changeBig, changeSmall;
    std::shared_ptr<engine::Slider> changeSlider;
    std::shared_ptr<engine::Button> m_reset, m_pay;
    std::shared_ptr<engine::Text> pay_tip;
    // Index plus one is the FashionType of the tab.
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    int32_t level = 0;
    // Weak, as the level's creature and camera can go away while the window exists.
    std::weak_ptr<combat::Creature> creatureInFashion;
    std::weak_ptr<engine::Camera> uiCamera;
    std::unique_ptr<ui::DataSource<ShopEntry>> dataSource;
    std::shared_ptr<ui::ScrollView> view;
    // Shared with the module's fashionShop map, not a copy.
    std::shared_ptr<ShopEntries> itemlist;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Shop>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    void ZoomIn() { Zoom(+1); }
    void ZoomOut() { Zoom(-1); }

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;

private:
    void EnterShop(int32_t tab);
    void OnTab(bool on);
    void ListCurrentTab();
    void ResetTabs();
    void ClearSelectionShown();
    void Zoom(int32_t step);
    // With enter true the camera jumps, otherwise it glides.
    void PlaceCamera(int32_t at, bool enter);
    void OnCellClick(const std::shared_ptr<engine::RectTransform>& node, const ShopEntry& entry);
    void OnBuy();
    void OnReset();

    // Kept so that a new placement or PoolReset can stop a glide in progress.
    std::vector<std::shared_ptr<engine::Tween>> m_cameraTweens;
};

}  // namespace shop
