#include "core/Hook.h"
#pragma once
// Purchase counts of recharge products: the server's count plus the purchases the client has
// paid for but the server has not yet confirmed, kept per player and product in the persisted
// store. The recharge module raises and lowers those pending counts under the same keys.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace util {

struct PurchaseCountFunctions {
    // The own role's ID (the player module binds it).
    static inline core::Hook<uint64_t()> playerId{"PurchaseCountFunctions::playerId"};
    // "{roleId}{productId}-dailyCount" or "...-totalBuyCount": the one key form of both sides.
    static std::string PendingPurchaseKey(uint16_t productId, bool daily);
    static int32_t PendingPurchases(uint16_t productId, bool daily);
    // Raised by one when the channel reports a payment, lowered (not below 0) when the server confirms it.
    static void AddPendingPurchase(uint16_t productId, int32_t delta);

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
