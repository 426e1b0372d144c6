#pragma once
// The awakening windows: the entry window ("window_awakeinit") with one button per tree, and the tree window
// ("window_awake") that shows a tree's star chart in the home scene with the point detail panel (SkillAwakePanel):
// name, description, icon, price, owned amount and the activate button of one point. Both windows carry the awake
// currency panel (PropNumber_Panel): made when the window opens, initialised while it shows, destroyed with it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/growth/AwakeChart.h"
#include "features/growth/Module_Awake.h"
#include "features/items/PropNumber_Panel.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace growth {

class Window_Awakeinit : public ui::Window {
public:
    static constexpr const char* kName = "window_awakeinit";
    static constexpr const char* kNpcWindow = "window_npcRelationShip";  // the NPC relationship window
    static constexpr int32_t kText = 244;

    std::shared_ptr<engine::Button> heart, skill, energy, accompary;
    std::shared_ptr<engine::GameObject> numberPanelRoot;
    std::shared_ptr<items::PropNumber_Panel> numberPanel;

    void Widgets(ui::WidgetBinder& b) override;
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;
};

class Window_Awake;

class SkillAwakePanel : public ui::CustomSecondPanel {
public:
    std::shared_ptr<AwakeInfo> info;
    int32_t state = 1;
    std::shared_ptr<engine::Button> awakeButton, cancelButton, closeButton, bgButton;
    std::shared_ptr<engine::Text> skillName, skillDesc, costNum, ownNum, buttonText;
    std::shared_ptr<engine::Image> skillIcon, costIcon;
    std::weak_ptr<Window_Awake> parent;
    bool opened = false;

    void Widgets(ui::WidgetBinder& b) override;
    // Opens for a point in its state; an open panel ignores a second opening.
    void Open(const std::shared_ptr<AwakeInfo>& point, int32_t pointState);
    void Refresh();
    void Close();

private:
    void Draw();
};

class Window_Awake : public ui::Window {
public:
    static constexpr const char* kName = "window_awake";
    static AwakeType currentType;

    std::shared_ptr<AwakeHandle> awakeHandle;
    std::shared_ptr<SkillAwakePanel> _skillAwake;
    std::shared_ptr<engine::GameObject> skillAwakeRoot, numberPanelRoot;
    std::shared_ptr<items::PropNumber_Panel> _numberPanel;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Awake>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Awake, Module_Awake)}; }

    void Refresh();
    void ShowNumberPanel(bool on);
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;
};

}  // namespace growth
