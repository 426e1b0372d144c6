#pragma once
// The popup that compares the role before and after a level-up: level, potential points, power, technique and
// energy, from what the role and attribute modules recorded when the level-up arrived. The sweep panel sets it up
// over its "upLvPanel" and shows it once per level-up (filling clears the role's level-up flag).
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/window/SubWindow.h"

namespace player {

class SubWindow_LevelUp : public ui::SubWindowBase {
public:
    std::shared_ptr<engine::Text> m_levelBefore, m_levelNow, m_pointsBefore, m_pointsNow, m_powerBefore, m_powerNow,
        m_techniqueBefore, m_techniqueNow, m_energyBefore, m_energyNow;
    std::shared_ptr<engine::Button> m_close;  // the button on "upLvPanel" itself

    void Widgets(ui::WidgetBinder& b) override {
        b(m_levelBefore, "upLvPanel/dengji/Text");
        b(m_levelNow, "upLvPanel/dengji/Text1");
        b(m_pointsBefore, "upLvPanel/qiannengdian/Text");
        b(m_pointsNow, "upLvPanel/qiannengdian/Text1");
        b(m_powerBefore, "upLvPanel/liliang/Text");
        b(m_powerNow, "upLvPanel/liliang/Text1");
        b(m_techniqueBefore, "upLvPanel/jiqiao/Text");
        b(m_techniqueNow, "upLvPanel/jiqiao/Text1");
        b(m_energyBefore, "upLvPanel/tili/Text");
        b(m_energyNow, "upLvPanel/tili/Text1");
        b(m_close, "upLvPanel");
    }

    // Shows and fills the popup; false (nothing changed) when it is already shown.
    bool Initialize(const ui::WindowArgs& args = {}) override;
    bool UnInitialize(bool hide = true) override;

private:
    void Fill();
};

}  // namespace player
