#pragma once
// The soul window ("window_soul"): the item of Module_Furnace::currentSoulItem with its soul in force and the price
// of a roll; the roll leads through the new soul's portrait (summon panel) and its details (tip) to the result
// panel, old against new, where the player keeps one. The server decides the roll and the choice; nothing is
// predicted. An item whose roll waits for the choice opens at the result panel.
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/SoulEntry.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace net {
struct PSoulAttr;
struct ScEquipSoul;
struct ScEquipSoulComfirm;
}  // namespace net

namespace forging {

class Window_Soul;

class FurnaceWindow_SoulSummon : public ui::SubWindowOf<Window_Soul> {
public:
    std::shared_ptr<engine::GameObject> itemRoot;
    std::shared_ptr<engine::Image> portrait;
    std::shared_ptr<engine::Button> closeButton;

    void Widgets(ui::WidgetBinder& b) override;
    // p[0]: the new soul.
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
};

class FurnaceWindow_SoulTip : public ui::SubWindowOf<Window_Soul> {
public:
    std::shared_ptr<engine::Image> spriteShadow, sprite;
    std::unique_ptr<SoulEntry> soulEntry;
    std::shared_ptr<engine::Button> clickButton;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void RefreshInfo(const std::shared_ptr<net::PSoulAttr>& rAttr);
    void PoolReset() override;

protected:
    void InitComponent() override;
};

class FurnaceWindow_SoulSuccess : public ui::SubWindowBase {
public:
    std::shared_ptr<engine::Button> applyButton, discardButton;
    std::shared_ptr<engine::Text> discardCost;
    std::shared_ptr<engine::Image> discardCostIcon;
    std::shared_ptr<engine::GameObject> itemRoot;
    std::unique_ptr<SoulEntry> leftEntry, rightEntry;
    std::shared_ptr<engine::Image> leftPortrait, rightPortrait;
    // A choice sent and not answered yet: further presses send nothing.
    bool choosing = false;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void OnApply();
    void OnDiscard();
    void RefreshDiscardCost(const std::shared_ptr<net::PSoulAttr>& prevSoulAttr);
    void ResponseComfirmSoul(const net::ScEquipSoulComfirm& msg);
    void _ME(core::ModuleEventOf<Module_Furnace>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void InitComponent() override;
};

class Window_Soul : public ui::Window {
public:
    static constexpr const char* kName = "window_soul";
    static constexpr int32_t kText = 251, kRollErrors = 9752, kChoiceErrors = 9751;

    std::shared_ptr<engine::Text> itemName;
    std::vector<std::shared_ptr<engine::Image>> typeIcons;
    std::shared_ptr<engine::GameObject> equipState, rightIconRoot;
    std::shared_ptr<engine::Button> excuteButton;
    std::shared_ptr<engine::Text> costCoin, costItem, costItemName;
    std::shared_ptr<engine::Image> costItemIcon, portrait;
    std::unique_ptr<SoulEntry> soulEntry;
    std::shared_ptr<FurnaceWindow_SoulSuccess> successWindow;
    std::shared_ptr<FurnaceWindow_SoulSummon> summonWindow;
    std::shared_ptr<FurnaceWindow_SoulTip> tipWindow;
    // A roll sent and not answered yet: further presses send nothing.
    bool rolling = false;

    void Widgets(ui::WidgetBinder& b) override;
    void OnExcute();
    void RefreshItemInfo();
    void RefreshCost();
    void RefreshItemSoulInfo();
    void ShowTipWindow();
    void ShowSuccessWindow();
    void ResponseSoul(const net::ScEquipSoul& msg);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    void _ME(core::ModuleEventOf<Module_Furnace>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    // A soul's portrait into an image, when its record names a plain one; false without.
    static bool LoadPortrait(const std::shared_ptr<engine::Image>& image, const std::shared_ptr<net::PSoulAttr>& soul);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;

private:
    void SetLabels();
};

}  // namespace forging
