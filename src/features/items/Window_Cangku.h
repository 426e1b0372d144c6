#pragma once
// The full-screen warehouse ("window_cangku"): five tab toggles (props, equipment, runes, materials, debris), a
// scrolling grid of the selected tab's items sorted by quality, a sort-direction button and a button that opens
// the decompose panel inside the window. Tapping a cell clears the item's new mark and opens the fitting detail.
// The shown tab and the direction live in the warehouse module, so they survive closing and reopening.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/items/Module_Cangku.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace player {
class Module_Player;
}
namespace pet {
class Module_Pet;
}

namespace items {

class Window_Cangku : public ui::Window {
public:
    static constexpr const char* kName = "window_cangku";
    static constexpr int32_t kWarehouseText = 205, kForgingText = 224, kSettlementText = 220;

    // What the window uses of modules not built yet; unbound: no decompose panel, no worn or maxed rune.
    struct Services {
        // The decompose sub-window (DecomposePackage) on "disassembly": open it, whether it shows, reverse its
        // order, clear its selection, close it with the window.
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& root)> decomposeOpen;
        static core::Hook<void()> decomposeRevertOrder;
        static core::Hook<void()> decomposeClearControl;
        static core::Hook<void()> decomposeClose;
        // Module_Rune: the rune is equipped; the level and star are past the last row of the rune star table.
        static core::Hook<bool(uint64_t itemId)> runeEquipped;
        static core::Hook<bool(int32_t level, int32_t star)> runeMaxed;
        // The rune tip of the global services, as the equipped rune or a bag rune (bound by the global services).
        static core::Hook<void(const PItemPtr& rune, bool equipped)> showRuneTip;
    };

    std::vector<std::shared_ptr<engine::Toggle>> m_toggles;
    std::shared_ptr<engine::Button> m_sortBtn, m_decomBtn;
    std::shared_ptr<engine::Image> nothing;
    std::shared_ptr<ui::ScrollView> m_view;
    std::shared_ptr<engine::GameObject> m_disassembly;
    std::unique_ptr<ui::DataSource<PItemPtr>> m_dataInfo;

    void Widgets(ui::WidgetBinder& b) override;

    void RefreshInfo(bool check);
    void SetToggleIsOn(WareType type);
    void OnValueChange(bool isTrue);
    void SetToggleHint();
    static void BindItemInfo(const std::shared_ptr<engine::RectTransform>& rt, const PItemPtr& info);
    void SetItemInfo(const std::shared_ptr<engine::RectTransform>& rt, const PItemPtr& info) { BindItemInfo(rt, info); }
    void SetItemClick(const std::shared_ptr<engine::RectTransform>& rt, const PItemPtr& info);
    void OnDecompose();
    void OnSort();

    void _ME(core::ModuleEventOf<Module_Equip>& e);
    void _ME(core::ModuleEventOf<Module_Cangku>& e);
    void _ME(core::ModuleEventOf<pet::Module_Pet>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;

private:
    bool ValidTab(WareType type) const;
    void ScrollToTop();
    std::shared_ptr<ItemList> m_list = std::make_shared<ItemList>();
};

}  // namespace items
