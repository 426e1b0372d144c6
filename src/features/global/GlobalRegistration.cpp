/*
 * Registers the global modules and the announcement window, then fills callback slots that the UI,
 * combat, level, stage, network and settings code expose. Those layers call their slots and so
 * reach Module_Global and Module_Loading without depending on them. Where a slot's arguments
 * differ from the target's, a small lambda adapts them. The lambdas capture nothing, so none holds
 * on to a module object.
 */
#include "features/global/GlobalRegistration.h"

#include "combat/levels/Level_Battle.h"
#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "core/Root.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/global/Module_Loading.h"
#include "features/global/Window_Announcement.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"
#include "settings/Window_Settings.h"
#include "stage/levels/Level_PVE.h"
#include "util/DataFiles.h"
#include "stage/Module_PVE.h"
#include "ui/tween/Delaypaomadeng.h"
#include "ui/window/Window.h"
#include "ui/window/WindowServices.h"
#include "ui/window/Window_DefaultLoading.h"

namespace global {

void RegisterGlobal() {
    core::Game::RegisterModule<Module_Announcement>("module_announcement");
    core::Game::RegisterModule<Module_Global>("module_global");
    core::Game::RegisterModule<Module_Loading>("module_loading");
    ui::RegisterWindow<Window_Announcement>(Window_Announcement::kName);

    ui::WindowServices::lockUI.Set(
        [](const std::string& info, float delay, float delayUnlock, int32_t priority, int32_t maskType) {
            Module_Global::LockUI(info, delay, delayUnlock, priority, maskType);
        });
    // The slot takes no arguments, so the unlock is made with a fixed 0.
    ui::WindowServices::unlockUI.Set([] { Module_Global::UnLockUI(0); });
    ui::WindowServices::addReturnCallback.Set(&Module_Global::AddReturnCallback);
    ui::WindowServices::removeReturnCallback.Set(&Module_Global::RemoveReturnCallback);
    core::Root::backKey.showGlobalNotice.Set(
        [](int32_t text, float stay, float fade) { Module_Global::ShowGlobalNotice(text, stay, fade); });
    combat::BattleLevelServices::fadeIn.Set([](float alpha, float duration, std::function<void()> done) {
        Module_Global::FadeIn(alpha, duration, std::move(done));
    });
    // The module is looked up on each call, as it may not exist yet; without one the answer is
    // true, as if the first loading were still going on.
    ui::Window_DefaultLoading::firstLoading.Set([] {
        auto loading = Module_Loading::instance();
        return !loading || loading->firstLoading();
    });
    ui::Delaypaomadeng::delayNext.Set(&Module_Global::Delay_next);
    ui::Delaypaomadeng::closeNotice.Set(&Module_Global::Closenotice);
    // ShowMessage accepts either a string or a pair of numbers; the lambda's parameter types
    // settle which form this slot gets.
    level::battle::RoomServices::showMessage.Set([](const std::string& text) { Module_Global::ShowMessage(text); });
    // This slot has no duration, so -1 is passed in its place; the session's slot below hands on
    // the duration it is given.
    level::battle::RoomServices::showText.Set(
        [](int32_t text, int32_t index) { Module_Global::ShowMessageNextFrame(text, index, -1.0f); });
    net::Session::showMessageNextFrame.Set([](int32_t text, int32_t index, float duration) {
        Module_Global::ShowMessageNextFrame(text, index, duration);
    });
    settings::Window_Settings::Services::showMessage.Set(
        [](int32_t text, int32_t index) { Module_Global::ShowMessageNextFrame(text, index, -1.0f); });
    combat::BattleLevelServices::fadeOut.Set(
        [](float alpha, float duration) { Module_Global::FadeOut(alpha, duration); });
    stage::PveLevelServices::setPVELockState.Set(&Module_Global::SetPVELockState);
    util::ToastSink::show.Set(
        [](const std::string& message, float duration) { Module_Global::ShowMessage(message, duration); });
    // If there is no loading module the text is dropped silently.
    level::battle::RoomServices::setWaitLoadingText.Set([](int32_t text, int32_t index) {
        if (auto loading = Module_Loading::instance()) loading->SetWaitLoadingText(text, index);
    });
    // The settings window covers the overlay's layer while it is open and gives it back after.
    using SettingsServices = settings::Window_Settings::Services;
    SettingsServices::overlayState.Set(&Module_Global::GetGlobalLayerShowState);
    SettingsServices::restoreOverlay.Set(&Module_Global::RestoreGlobalLayerState);
    SettingsServices::overlayLayer.Set(&Module_Global::SetGlobalLayerIndex);
    // Only the top right bar is the caller's choice; the first argument is fixed at 1.
    SettingsServices::showOverlay.Set([](bool topRightBar) { Module_Global::ShowGlobalLayerDefault(1, topRightBar); });
    // The two numbers are a table and a row, not a text and an index as in the slots above.
    stage::Module_PVE::showText.Set([](int32_t table, int32_t row) { Module_Global::ShowMessage(table, row, -1.0f); });
}

void ResetGlobal() { Module_Global::ResetServices(); }

}  // namespace global
