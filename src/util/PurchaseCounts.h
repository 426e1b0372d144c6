#pragma once
// Purchase counts of recharge products: the server's count plus the purchases the channel has reported paid and
// the server has not confirmed yet. The recharge module keeps those pending purchases in memory, by order, and
// drops each once the server's counts show it; nothing of them outlives the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Hook.h"

namespace util {

struct PurchaseCountFunctions {
    // Module_Charge's pending purchases of a product (today's only with `daily`); unbound, none.
    static core::Hook<int32_t(uint16_t productId, bool daily)> pending;
    static int32_t PendingPurchases(uint16_t productId, bool daily) { return pending.Or(0, productId, daily); }

    template <class PChargeItem>
    static int32_t DailyBuyTimes(const std::shared_ptr<PChargeItem>& item) {
        return item ? static_cast<int32_t>(item->dailyCount) + PendingPurchases(item->productId, true) : 0;
    }
    template <class PChargeItem>
    static int32_t TotalBuyTimes(const std::shared_ptr<PChargeItem>& item) {
        return item ? static_cast<int32_t>(item->totalBuyCount) + PendingPurchases(item->productId, false) : 0;
    }
};

}  // namespace util
