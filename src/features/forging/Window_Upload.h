#pragma once
// The weapon star-up window ("window_upload"): the weapon's star now and next (grade and main attribute), the
// debris the step costs and how many are held, and the request. Nothing is predicted: the window changes when
// Module_Forging reports the server's confirmation, and then shows the success panel. The weapon is a copy in
// Module_Forging::UpLoadItem, set by the opener (Window_Upload::Open).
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

namespace action {
class WeaponAttribute;
}

namespace forging {

class Module_Forging;

class Window_Upload : public ui::Window {
public:
    static constexpr const char* kName = "window_upload";
    static constexpr int32_t kText = 224, kAttributeText = 299;

    PItemPtr m_item;
    std::shared_ptr<action::WeaponAttribute> weaponAttr;
    int32_t wType = 0;
    std::vector<std::string> audioup;

    std::shared_ptr<engine::Image> m_weaponIcon;
    std::shared_ptr<engine::Text> m_weaponName, m_strengLevel, m_levelLeft, m_hurtTxt, m_hurtLeft, m_levelRight,
        m_hurtRight, m_hurtGap, m_propHave, m_propNeed, m_ipLoadText, WeaponName, Levelbefore, levelNow, attackbefore,
        acctacknow, m_upLeftTxt, m_upRightTxt;
    std::shared_ptr<engine::GameObject> m_leftObj, m_itemLeft, m_rightObj, m_itemRight, m_levelNormal, m_levelMax,
        m_uploadProp, Succedtip, wupinbefore, wupinnow;
    std::shared_ptr<engine::Button> m_uploadBtn, m_uploadPropBtn, Center_plane;

    // What an opener calls: a copy of the weapon becomes Module_Forging::UpLoadItem and the window opens.
    static void Open(const PItemPtr& weapon);

    void Widgets(ui::WidgetBinder& b) override;
    void SetValue(const std::shared_ptr<engine::Text>& text, double v) const;
    void SetNewUpLoad(const PItemPtr& item);
    void SuccedTipShow(const PItemPtr& item);
    void SetJumpInfo();
    void OnUploadClick();
    void CloseSuccess();
    void _ME(core::ModuleEventOf<Module_Forging>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void RefreshButton(bool pressable);
    bool m_pressable = false;
};

}  // namespace forging
