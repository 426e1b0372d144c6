#include "features/guide/GuideRegistration.h"

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/GuideInfo.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/guide/UnlockFunctionInfo.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "settings/InputManager.h"
#include "net/messages/Records.h"
#include "stage/Module_PVEEvent.h"
#include "features/items/ItemCells.h"

namespace guide {

void RegisterGuide() {
    core::Game::RegisterModule<Module_Guide>("module_guide");
    boot::ConfigManager::RegisterTable<GuideInfos>();
    boot::ConfigManager::RegisterTable<UnlockFunctionInfos>();
    engine::ComponentRegistry::RegisterOnce<BaseRestrain>({});
    util::ItemCellFunctions::setRestrainData.Set(
        [](const util::ItemCellFunctions::Object& cell, const items::PropItemInfo* info, int32_t level, int32_t star) {
            BaseRestrain::SetRestrainData(cell, info, level, star);
        });
    engine::ComponentRegistry::RegisterOnce<GuideBase>({});
    engine::ComponentRegistry::RegisterOnce<ForceGuide>({});
    engine::ComponentRegistry::RegisterOnce<DisparkGuide>({});

    // Every feature asks the guide whether a function is open and whether a guide is finished.
    global::Module_Global::Services::isActiveFunction.Set([](int32_t function) {
        auto m = Module_Guide::instance();
        return !m || m->IsActiveFunction(function);
    });
    global::Module_Global::Services::hasFinishGuide.Set([](int32_t id) {
        auto m = Module_Guide::instance();
        return !m || m->HasFinishGuide(id);
    });
    settings::InputManager::guideHoldsInput.Set([] { return Module_Guide::inCheckConditionTime(); });
    // The stage script's start-guide behaviour: false when no guide has that id.
    stage::Module_PVEEvent::showGuide.Set([](int32_t id) {
        auto info = boot::ConfigManager::Get<GuideInfo>(id);
        if (!info) return false;
        Module_Guide::ShowGuide(info);
        return true;
    });
    // The home window reports its panel and asks for its unlock buttons.
    home::Window_Home::Services::reportPanel.Set([](int32_t panel) {
        if (auto m = Module_Guide::instance()) m->AddWindowHomeEvent(panel);
    });
    home::Window_Home::Services::resumeGuide.Set([] {
        if (auto m = Module_Guide::instance()) m->CheckReconnection();
    });
    home::Window_Home::Services::refreshUnlocks.Set([](const std::shared_ptr<home::Window_Home>& w) {
        auto m = Module_Guide::instance();
        if (!m) return;
        m->RefreshUnlockBtns(w);
        // The overlay's buttons lock and unlock with the home's.
        if (const auto overlay = ui::Window::GetOpenedWindow(global::Module_Global::kOverlayWindow))
            m->RefreshUnlockBtns(overlay);
        m->RefreshBtnUnlockState();
    });
    // The role's PVP count: the guide's PVP-challenge condition is replaced (the same condition twice is one).
    player::Module_Player::Services::pvpCondition.Set(
        [](bool fought) { Module_Guide::CreatePVPChanllengeCondition(fought); });
    player::Module_Player::Services::createPvpCondition.Set(
        [](bool fought) { Module_Guide::CreatePVPChanllengeCondition(fought); });
}

void ResetGuide() { Module_Guide::ResetStatics(); }

}  // namespace guide
