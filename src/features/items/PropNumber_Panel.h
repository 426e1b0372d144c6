#pragma once
// The awakening currencies at the top of the two awakening windows: five counters (the four kinds of awakening
// beads and heart soul), each a button that opens that currency's item tip with its drop sources. It redraws when
// the player's currencies or the bag change, whether or not its window is the active one.
#include <cstdint>
#include <memory>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/records/ItemTypes.h"
#include "ui/window/SubWindow.h"

namespace player {
class Module_Player;
}

namespace items {

class Module_Equip;

class PropNumber_Panel : public ui::SubWindowBase {
public:
    struct Services {
        // Module_Awake::GetBeadCount: the beads held of an awakening kind (1 heart, 2 skill, 3 energy, 4 accompany).
        static core::Hook<uint32_t(int32_t awakeType)> beadCount;
    };

    std::shared_ptr<engine::Text> accomparyCoin, energyCoin, heartCoin, heartSoul, skillCoin;
    std::shared_ptr<engine::Button> accomparyCoinButton, energyCoinButton, heartCoinButton, heartSoulButton,
        skillCoinButton;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    void Refresh();
    // The first item definition of that type and sub-type, 0 when the item table holds none.
    static int32_t CurrencyItem(PropType type, int32_t subType);

    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    void _ME(core::ModuleEventOf<Module_Equip>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

protected:
    void InitComponent() override;
};

}  // namespace items
