#pragma once
// The insoul window ("window_merge"): one weapon's insoul level, its element attribute now and next, the bar of
// the level and the cost of a click. Each click is predicted by Module_Forging on its copy of the weapon
// (Module_Forging::InsoulItem, set by the opener: Window_Merge::Open) and animated with an effect and a rising
// tip; the clicks still pending are sent whenever the window goes away.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/forging/GrowthPanels.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace player {
class Module_Player;
}
namespace action {
class WeaponAttribute;
}

namespace forging {

class Module_Forging;

class Window_Merge : public ui::Window {
public:
    static constexpr const char* kName = "window_merge";
    static constexpr int32_t kText = 224;
    static constexpr float kTipSeconds = 2.0f;
    static const std::array<const char*, 5> m_elementData, m_elementFill, m_elementIcon;

    PItemPtr item;
    std::shared_ptr<engine::Image> m_weaponIcon, elementicongroup, m_fillelement, m_fill, elementdebris;
    std::shared_ptr<engine::Text> m_weaponName, m_strengLevel, margeLevelnum, elementLevel, elementNum,
        nextElementLevel, nextElementNum, nextNumEqal, elementFenzi, elementFenmu, gold_num, elementdebris_num,
        m_maxTipTxt;
    std::shared_ptr<engine::GameObject> Updata_plane, m_showEffect, Ins_content, InsoulUpEffect, elementMax,
        m_eleMaxYes, elementNormal, Expend_plane, Tipcontent, tipobj;
    std::shared_ptr<engine::Button> m_eleDropBtn, element_btn;
    std::vector<std::shared_ptr<engine::GameObject>> Ins_mesback;
    int32_t m_index = 0, mes_time = 0;
    bool mes_isplay = false;
    // When each running tip timer ends (engine time, seconds).
    std::vector<float> m_tipTimers;

    // What an opener calls: a copy of the weapon becomes Module_Forging::InsoulItem and the window opens.
    static void Open(const PItemPtr& weapon);

    void Widgets(ui::WidgetBinder& b) override;
    void InsoulBtn();
    void SetJumpDrop();
    void ElementNext();
    void Element_up();
    void ObjToMax();
    void InsoulTip(const std::string& message);
    void _ME(core::ModuleEventOf<Module_Forging>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;
    void OnReturn() override;
    void OnUpdate(int32_t diff) override;

private:
    std::shared_ptr<action::WeaponAttribute> Weapon() const;
    void SetColor(int32_t stoneId);
    void SendPending();
    void ShowItem();
    void ClearTips();
};

}  // namespace forging
