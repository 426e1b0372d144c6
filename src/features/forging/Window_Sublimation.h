#pragma once
// The sublimation window ("window_sublimation"): moves the item of Module_Furnace::currentSublimationItem one step
// along a suit chain. An item without a suit starts one with a first-tier drawing from the picker; an item with a
// suit is offered the next suit of its chain; at the top of the chain the suit shows with a grey button. It shows
// the suit to come, the drawing and the materials with the owned counts, refuses to send only when a drawing or a
// material is visibly missing, and after success shows the old and the new suit.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/SuitProperty.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace net {
struct ScSublimationExcute;
}

namespace forging {

class SuitInfo;
class Window_Sublimation;

class FurnaceWindow_SublimationSelectDrawing : public ui::SubWindowOf<Window_Sublimation> {
public:
    using PItemPtr = std::shared_ptr<net::PItem>;
    std::shared_ptr<engine::Button> comfirmButton, closeButton, bgButton;
    std::shared_ptr<engine::Text> itemName, itemDesc;
    PItemPtr drawingItem;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<engine::GameObject> selectBox, currentNode;
    std::shared_ptr<std::vector<PItemPtr>> drawings = std::make_shared<std::vector<PItemPtr>>();
    std::unique_ptr<ui::DataSource<PItemPtr>> dataSource;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void OnConfirm();
    void OnItemClick(const std::shared_ptr<engine::RectTransform>& cell, const PItemPtr& item);
    void OnSelectItem(const std::shared_ptr<engine::RectTransform>& cell, const PItemPtr& item);
    void OnSetData(const std::shared_ptr<engine::RectTransform>& cell, const PItemPtr& item);
    void PoolReset() override;
};

class FurnaceWindow_SublimationSuccess : public ui::SubWindowBase {
public:
    std::unique_ptr<SuitProperty> prevSuit, nowSuit;
    std::shared_ptr<engine::Text> name;

    void Widgets(ui::WidgetBinder& b) override;
    // p[0]: the item, p[1]: the suit it had before (int32_t).
    bool Initialize(const ui::WindowArgs& p = {}) override;
    // Closes the panel; true when it was open.
    bool OnReturn() override { return UnInitialize(true); }
    void PoolReset() override;

protected:
    void InitComponent() override;
};

// A sublimation candidate's list cell.
class SublimationItem : public engine::Component {
    ENGINE_COMPONENT(SublimationItem)
public:
    SublimationItem() = default;
    SublimationItem(const SublimationItem& o) : engine::Component(o) {}
    std::shared_ptr<net::PItem> OriginData;
    void Init(const std::shared_ptr<net::PItem>& rItem, bool isEquiped);
    void RefreshData(bool isEquiped);
};

class Window_Sublimation : public ui::Window {
public:
    static constexpr const char* kName = "window_sublimation";
    static constexpr int32_t kText = 252, kErrors = 9751;

    int32_t drawingId = 0;
    // A sublimation sent and not answered yet: further presses send nothing.
    bool sending = false;
    std::shared_ptr<engine::GameObject> drawingItem;
    std::shared_ptr<engine::Button> excuteButton;
    std::shared_ptr<engine::Image> icon;
    bool isMatrialEnough = false;
    std::shared_ptr<engine::Text> levelText;
    std::shared_ptr<engine::GameObject> matrialRoot, matrialTemp;
    std::shared_ptr<engine::Text> nameText;
    std::shared_ptr<engine::GameObject> nothingNode, suitNode;
    std::unique_ptr<SuitProperty> previewSuit;
    std::shared_ptr<engine::Button> selectDrawingButton, cancelButton;
    std::shared_ptr<engine::GameObject> rawImage;
    std::shared_ptr<engine::Image> consumeIcon;
    std::shared_ptr<engine::Text> consumeCount;
    std::shared_ptr<FurnaceWindow_SublimationSelectDrawing> selectDrawingWindow;
    std::shared_ptr<FurnaceWindow_SublimationSuccess> successWindow;

    void Widgets(ui::WidgetBinder& b) override;
    void OnSelectDrawing();
    void OnCancel() { BindDrawingItem(0, nullptr); }
    void OnExcute();
    bool RefreshTitle();
    void RefreshItemInfo();
    void SetMax(bool isMax);
    void ShowSuitState(bool rHasSuit);
    void BindDrawingItem(int32_t rDrawingId, std::shared_ptr<SuitInfo> rSuitInfo);
    void ShowSuitMatrial(const std::shared_ptr<SuitInfo>& rSuitInfo);
    void BindItemInfo(const std::shared_ptr<engine::GameObject>& cell, int32_t itemId, int32_t count);
    void ResponseSublimationExcute(const net::ScSublimationExcute& msg);
    void _ME(core::ModuleEventOf<Module_Furnace>& e);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;
};

}  // namespace forging
