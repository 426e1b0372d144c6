/*
 * Connects the charge and wish features to the rest of the client. RegisterCharge registers their
 * modules, windows and row components, then installs callbacks through which other features read
 * card state and pending purchases, open the recharge window or report a payment. The callbacks
 * that need Module_Charge look it up when they run, so they hold no pointer to it and answer 0 or
 * false, or do nothing, while there is no instance. ResetCharge puts two static settings back.
 */
#include "features/charge/ChargeRegistration.h"

#include "core/Game.h"
#include "core/Logger.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/charge/ChargePanels.h"
#include "features/charge/Module_Charge.h"
#include "features/charge/Module_Wish.h"
#include "features/charge/Window_Charge.h"
#include "features/charge/Window_Wish.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/login/SdkManager.h"
#include "ui/window/Window.h"
#include "util/PurchaseCounts.h"

namespace charge {

void RegisterCharge() {
    core::Game::RegisterModule<Module_Charge>("module_charge");
    core::Game::RegisterModule<Module_Wish>("module_wish");
    ui::RegisterWindow<Window_Charge>(Window_Charge::kName);
    ui::RegisterWindow<Window_Wish>(Window_Wish::kName);
    engine::ComponentRegistry::RegisterOnce<ChargeItemInfo>();
    engine::ComponentRegistry::RegisterOnce<RechargeGiftTemplete>();
    engine::ComponentRegistry::RegisterOnce<RechargeGrowthTemplete>();
    engine::ComponentRegistry::RegisterOnce<RechargeAccumulativeTemplete>();
    engine::ComponentRegistry::RegisterOnce<WishItemInfoSSS>();
    engine::ComponentRegistry::RegisterOnce<WishItemInfoNormal>();

    using global::Module_Global;
    // The flag picks the season card's end time over the month card's. The result is a difference
    // of day numbers, so it turns negative once the end day has passed.
    Module_Global::Services::cardDays.Set([](bool season) -> double {
        const auto m = Module_Charge::instance();
        if (!m) return 0;
        return Module_Charge::CalcCardDays(static_cast<double>(season ? m->SeasonEndTime() : m->MonthEndTime()));
    });
    Module_Global::Services::hasMonthCard.Set([] {
        const auto m = Module_Charge::instance();
        return m && m->HasMonthCard();
    });
    Module_Global::Services::hasSeasonCard.Set([] {
        const auto m = Module_Charge::instance();
        return m && m->HasSeasonCard();
    });
    // The page number is cast straight to ChargeType with no range check, so callers must pass one
    // of that enum's values.
    global::Module_Announcement::Services::openRecharge.Set(
        [](int32_t page) { Window_Charge::Open(static_cast<Window_Charge::ChargeType>(page)); });
    // The SDK's report of a payment counts it as pending until the server confirms it; a failure changes nothing.
    login::SdkManager::paySucceeded.Set([](const std::string&) {
        if (auto m = Module_Charge::instance()) m->LockDeal(true);
    });
    login::SdkManager::payFailed.Set(
        [](const std::string&) { core::Logger::LogInfo("Module_Charge: the payment failed; nothing is counted."); });
    util::PurchaseCountFunctions::pending.Set([](uint16_t productId, bool daily) {
        const auto m = Module_Charge::instance();
        return m ? m->PendingPurchases(productId, daily) : 0;
    });
}

// Both settings are static and would otherwise carry their last values into the next start.
void ResetCharge() {
    Window_Charge::defaultType = Window_Charge::ChargeType::Recharge;
    login::SdkManager::platformPayments = false;
}

}  // namespace charge
