#include "tools/client/Tutorial.h"

#include <memory>

#include "boot/config/ConfigManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "level/Level.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "tools/client/Touches.h"
#include "ui/window/Window.h"

namespace tools {

bool InTutorialStage() {
    auto pve = stage::Module_PVE::instance();
    if (pve && guide::Module_Guide::TutorialStageUnderway(*pve)) return true;
    // The tutorial's level still standing counts too (its settlement up, its leaving not begun), whatever stage
    // the stage module holds by then: the role is not home yet.
    const auto first = boot::ConfigManager::Get<stage::StageInfo>(1);
    const auto& current = level::Level::current;
    return first && current && current->levelInfo() && current->levelInfo()->ID == first->levelInfoId;
}

bool TutorialAhead() {
    auto guide = guide::Module_Guide::instance();
    // skipGuide() is the game's switch for leaving guides out; SkipGuide() only says a guide is running now (as the
    // opening story's is at the home, before the tutorial starts), which must not count as the tutorial behind.
    return guide && !guide::Module_Guide::skipGuide() &&
           !guide::Module_Guide::HasFinishDefaultOperateGuides(guide->overGuideIds());
}

bool StepTutorialStage() {
    if (!InTutorialStage()) return false;
    auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
    const std::shared_ptr<engine::Button> on = hud && hud->actived() ? hud->m_autoBattleOnBtn : nullptr;
    if (on && on->gameObject()->activeInHierarchy() && on->interactable()) on->Click();
    // A fall in the tutorial ends on the settlement, whose next step goes home as well.
    auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
    const std::shared_ptr<engine::Button> next = settlement && settlement->actived() ? settlement->bgBtn : nullptr;
    if (next && next->gameObject()->activeInHierarchy() && next->interactable()) next->Click();
    return true;
}

ForcedGuide GuideHolds() {
    using Hold = ForcedGuide::Hold;
    const auto guide = guide::Module_Guide::instance();
    if (!guide) return {};
    if (guide->resumePending() || guide->loadingGuide()) return {Hold::Waits, nullptr, {}};
    const auto& item = guide->currentGuideItem();
    if (!guide->currentGuide() || !item || item->type != guide::EnumGuideType::NormalGuide) return {};
    const auto panel = guide->guidePanel(guide::EnumGuideType::NormalGuide);
    if (!panel) return {};
    if (!panel->active()) {
        const auto top = ui::Window::current();
        if (top && top->name != item->hotWindow() && top->actived() && !top->animating())
            return {Hold::Hidden, nullptr, item->hotWindow()};
        return {Hold::Waits, nullptr, {}};
    }
    auto asks = GuideAsks();
    if (!TapLandsNow(asks)) return {Hold::Waits, nullptr, {}};
    return {Hold::Asks, std::move(asks), {}};
}

}  // namespace tools
