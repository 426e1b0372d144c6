#pragma once
// The advance window ("window_evolution"): an item at a strengthen wall lists the materials of its next advance
// with owned and required counts, the new level cap, the attribute growth and the gold cost, and sends the
// request; the server's success shows the result screen, whose closing closes the window. The item is
// Module_Equip::operateItem, set by the opener (Window_Evolution::Open).
#include <memory>
#include <vector>

#include "core/ModuleEvent.h"
#include "features/forging/GrowthPanels.h"
#include "features/items/Module_Equip.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace player {
class Module_Player;
}

namespace forging {

class EvolvePanel : public PreviewBasePanel {
public:
    std::shared_ptr<engine::Button> m_evoBtn;
    std::shared_ptr<engine::Text> m_evoCostText;
    std::shared_ptr<AttributeItem> m_levelLimitItem;
    std::vector<std::shared_ptr<AttributeItem>> m_attriList;
    // A request is out: the button stays off until its answer.
    bool m_waiting = false;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void AddEvent() override;
    void InitPanel() override;
    using PreviewBasePanel::RefreshPanel;
    void RefreshPanel(const PItemPtr& item, items::EquipType type) override;
    void RefreshSelf() {
        if (data) RefreshPanel(data, equipType);
    }
    void RefreshLevel();
    void RefreshAttributes(const EvolveEquipInfo& info);
    std::vector<player::AttributePreviewDetail> GetAttributeDetails(const EvolveEquipInfo& info) const;
    void OnEvolveClick();
};

class EvolveSuccess : public BaseSuccessPanel {
public:
    std::shared_ptr<engine::GameObject> m_evo;
    std::shared_ptr<engine::Text> m_currentLevel, m_nextLimitLevel;
    std::function<void()> closeWindow;

    void Widgets(ui::WidgetBinder& b) override;
    void InitComponent() override;
    void RefreshPanel(const PItemPtr& item, const PItemPtr& cache) override;
    void OnExitClickSuccess() override;
};

class Window_Evolution : public ui::Window {
public:
    static constexpr const char* kName = "window_evolution";

    PItemPtr m_data;
    std::shared_ptr<EvolvePanel> m_evolvePanel;
    std::shared_ptr<EvolveSuccess> m_evolveSuccessPanel;

    // What an opener calls: the item becomes Module_Equip::operateItem and the window opens.
    static void Open(const PItemPtr& item);

    void OnSuccessVisibleChange(bool visible);
    void OnEvolveSuccess(const PItemPtr& tar, const PItemPtr& lastCache);
    void _ME(core::ModuleEventOf<items::Module_Equip>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnUpdate(int32_t diff) override;
};

}  // namespace forging
