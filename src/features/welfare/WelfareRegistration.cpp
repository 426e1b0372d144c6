/*
 * Registers the welfare and cooperation modules, their table and windows, and fills the service
 * hooks through which chat, combat, home, chase and announcement code reaches them. The hooks look
 * the module up at each call instead of holding it, and answer with a harmless default or do
 * nothing when it is absent.
 */
#include "features/welfare/WelfareRegistration.h"

#include <algorithm>
#include <optional>

#include "boot/config/ConfigManager.h"
#include "combat/levels/Level_Battle.h"
#include "combat/levels/Level_Test.h"
#include "core/Game.h"
#include "features/battleui/Window_Combat.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chat/Chatclick.h"
#include "features/chat/FriendRows.h"
#include "features/global/Module_Announcement.h"
#include "features/home/Window_Home.h"
#include "features/welfare/CooperationTask.h"
#include "features/welfare/Module_Active.h"
#include "features/welfare/Module_Welfare.h"
#include "features/welfare/Window_Active.h"
#include "features/welfare/Window_Welfare.h"
#include "level/Level.h"
#include "ui/window/WindowRegistration.h"

namespace welfare {

void RegisterWelfare() {
    core::Game::RegisterModule<Module_Active>("module_active");
    core::Game::RegisterModule<Module_Welfare>("module_welfare");
    boot::ConfigManager::RegisterTable<CooperationTasks>();
    ui::RegisterWindow<Window_Active>(Window_Active::kName);
    ui::RegisterWindow<Window_Welfare>(Window_Welfare::kName);
    // The friend rows' cooperation invitation marks and name widths.
    chat::FriendServices::coopChecked.Set([](uint64_t roleId) {
        const auto a = Module_Active::instance();
        return a && std::count(a->m_coopCheckList.begin(), a->m_coopCheckList.end(), roleId) > 0;
    });
    // A static function needs no module instance, so it is set directly without a lookup.
    chat::FriendServices::cutName.Set(&Module_Active::CutString);
    chat::FriendServices::isCoopPartner.Set([](uint64_t roleId) {
        const auto a = Module_Active::instance();
        return a && a->CheckCoop(roleId);
    });

    // A battle's highest combo, reported when the battle ends (never from the test level) and then set back to 0,
    // so that each battle of a level reports its own.
    combat::BattleLevelServices::sendMaxCombo.Set([] {
        const auto active = Module_Active::instance();
        const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
        const auto current = level::Level::current;
        // The combo is held by the combat window, so without that window, the module or a current
        // level there is nothing to report.
        if (!active || !hud || !current) return;
        const bool test = std::dynamic_pointer_cast<combat::Level_Test>(current) != nullptr;
        // A combo of 0 is not sent; this also stops a second report after the counter has been
        // cleared.
        if (hud->maxCombo() < 1 || test) return;
        // Send first, then clear: the other way round would report 0.
        active->SendMaxCombo(hud->maxCombo(), false);
        hud->clearMaxCombo();
    });
    // The window router's welfare entries: a label is an entry id, its list index goes to the window.
    global::Module_Announcement::Services::welfareIndex.Set([](int32_t id) {
        // Without a module the answer is -1, the same as IndexOf gives for an unknown id, so
        // callers have one case to handle.
        const auto w = Module_Welfare::instance();
        return w ? w->IndexOf(id) : -1;
    });
    global::Module_Announcement::Services::openWelfare.Set([](int32_t index) {
        // Only stores the index; opening the window is not done here. OnEnterGame sets it back to
        // 0.
        if (auto w = Module_Welfare::instance()) w->OpenInfoIndex = index;
    });
    home::Window_Home::Services::hasWelfare.Set([] {
        const auto w = Module_Welfare::instance();
        // An empty list answers the same as a missing module: no welfare.
        return w && !w->m_allWeflarInfo->empty();
    });
    chase::ChaseTaskItem::Services::curDropUp.Set([](int32_t taskId) -> std::optional<chase::ChaseTaskItem::DropUp> {
        const auto w = Module_Welfare::instance();
        // The range is checked before the cast because 65537 would otherwise wrap to 1 and return
        // the event of another stage.
        const auto d = w && taskId >= 0 && taskId <= 0xFFFF ? w->GetCurDropUp(static_cast<uint16_t>(taskId)) : nullptr;
        if (!d) return std::nullopt;
        // Copies out just the two values the stage item needs, so it does not hold the network
        // record.
        return chase::ChaseTaskItem::DropUp{d->type, d->itemTypeId};
    });
    chat::Chatclick::Services::sendCoopInvateApply.Set([](uint64_t uid) {
        if (auto a = Module_Active::instance()) a->SendCoopInvateApply(uid);
    });
}

void ResetWelfare() {}

}  // namespace welfare
