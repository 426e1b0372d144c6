#pragma once
// The equipment preview header other windows carry: name, strengthen level, weapon-type icon, element icon,
// quality stars, worn badge, star grade and, on request, the lock toggle.
#include <array>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace net {
struct PItem;
}
namespace core {
class EventListener;
using ListenerPtr = std::shared_ptr<EventListener>;
}  // namespace core

namespace forging {

class ForgePreviewPanel {
public:
    // By Module_Forging::GetWeaponIndex.
    static constexpr std::array<const char*, 7> WEAPON_TYPE_IMG_NAMES = {"career_icon_01", "career_icon_02",
                                                                         "career_icon_06", "career_icon_04",
                                                                         "career_icon_05", "ui_equip_02",
                                                                         "ui_equip_04"};
    // By element type 1 wind, 2 fire, 3 water, 4 thunder, 5 ice.
    static constexpr std::array<const char*, 5> m_element = {"ui_forging_wind03", "ui_forging_fire03",
                                                             "ui_forging_water03", "ui_forging_thunder03",
                                                             "ui_forging_ice03"};

    explicit ForgePreviewPanel(std::shared_ptr<engine::GameObject> root) : m_root(std::move(root)) {}
    ForgePreviewPanel(const ForgePreviewPanel&) = delete;
    ForgePreviewPanel& operator=(const ForgePreviewPanel&) = delete;
    // The lock toggle's handler refers to the panel: it goes with it.
    ~ForgePreviewPanel();

    std::shared_ptr<engine::Image> equiped, typeIcon;
    std::shared_ptr<engine::Text> weaponName, levelTxt;
    std::vector<std::shared_ptr<engine::Image>> stars;
    std::shared_ptr<engine::Image> elementIcon;
    std::shared_ptr<engine::Toggle> m_lockBtn;
    std::shared_ptr<engine::Text> m_lockTxt;
    std::shared_ptr<engine::Image> m_lockImg, m_unLockImg;
    std::shared_ptr<engine::Text> m_leftLevel;
    bool isInited = false;

    // Binds the widgets once; a missing path leaves its widget none.
    void ForingUse();
    void ForingItem(const std::shared_ptr<net::PItem>& item, bool addLockEvent);
    void SetLock(const std::shared_ptr<net::PItem>& item);

private:
    void ShowLock(bool on);
    std::shared_ptr<engine::GameObject> m_root;
    // The item whose lock the toggle shows, and the listener for the server's answers to lock requests.
    uint64_t m_lockItemId = 0;
    core::ListenerPtr m_lockListener;
};

}  // namespace forging
