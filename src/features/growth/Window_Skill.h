#pragma once
// The skill window ("window_skill"): the worn weapon's skills in seven tabs by slot type, each skill in a fixed slot
// of the weapon's panel with its icon, level, lock state and combo keys; the detail panel of a clicked skill with
// its description and damage preview, the cost of its next level and the learn / level-up button; the free skill
// points out of the cap with the countdown to the next one. All data comes from the skill module; the window sends
// only level-ups.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/growth/Module_Skill.h"
#include "features/player/Module_Player.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace growth {

class Window_Skill : public ui::Window {
public:
    static constexpr const char* kName = "window_skill";
    static constexpr const char* TYPENAME = "position_{0:D2}";
    static constexpr const char* POSITIONNAME = "frame_{0:D2}";
    static constexpr int32_t kTabs = 7;

    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    std::shared_ptr<engine::Button> add_sp, upBtn, closeDetailBtn;
    std::vector<std::shared_ptr<engine::Image>> inputsInMain, inputsInDetail;
    std::shared_ptr<engine::GameObject> fist_panel, sword_panel, katana_panel, axe_panel, detail_panel, iconParent,
        inputDetailParent, consumeTran, maxLvTran, effectUp, effectLock, lvParent, coinParent, spParent;
    std::shared_ptr<engine::Text> sp_text, skillName, remainPoint, skillDesc, expendSkillPoint, expendCoin, needLvText,
        upOrLearnText, needLvText01, remainTime;
    bool isLockUP = false;
    std::vector<std::shared_ptr<engine::GameObject>> uptipPoints;
    SkillDataPtr detaildata;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Skill>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() {
        return {UI_ME(Window_Skill, Module_Skill), UI_ME(Window_Skill, player::Module_Player)};
    }

    // The weapon panel of the worn weapon's sub type; none for a spear, a gun or no weapon.
    std::shared_ptr<engine::GameObject> WeaponPanel() const;
    void RefreshTab(int32_t index);
    void RefreshCurrentTab();
    void OnSkillClick(const SkillDataPtr& s);
    void RefreshDetail(const SkillDataPtr& s);
    void RefreshRedPoints();
    void RefreshPoints();
    // The shown preview value: plain for the skill the module names, else a percentage with two decimals.
    std::string PreviewText(int32_t skillId, double value) const;

    void OnRenderUpdate() override;
    void OnPostRenderUpdate() override {}
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;

private:
    struct Rows {
        bool locked = false;
        std::shared_ptr<UpSkillInfo> current, next;
    };
    Rows RowsOf(const SkillData& s) const;
    void RefreshSlot(const SkillDataPtr& s, const std::shared_ptr<engine::GameObject>& slot,
                     const std::shared_ptr<engine::GameObject>& item);
    void RefreshIcon(const SkillData& s, const std::shared_ptr<engine::GameObject>& item, const Rows& rows);
    void KeyIcons(const SkillData& s, const std::shared_ptr<engine::GameObject>& holder,
                  const std::vector<std::shared_ptr<engine::Image>>& templates);
    void CostTexts(const UpSkillInfo& r);
    void OnUpClick(const SkillDataPtr& s);
    std::shared_ptr<engine::GameObject> SlotItem(const SkillData& s, const std::shared_ptr<engine::GameObject>& slot);
};

}  // namespace growth
