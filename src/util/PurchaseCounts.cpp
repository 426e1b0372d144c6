#include "util/PurchaseCounts.h"

#include "core/text/Format.h"
#include "engine/storage/KeyValueStore.h"

namespace util {

std::string PurchaseCountFunctions::PendingPurchaseKey(uint16_t productId, bool daily) {
    const uint64_t role = playerId();
    return FormatFunctions::Format(daily ? "{0}{1}-dailyCount" : "{0}{1}-totalBuyCount", role, productId);
}

int32_t PurchaseCountFunctions::PendingPurchases(uint16_t productId, bool daily) {
    return engine::KeyValueStore::Shared().GetInt(PendingPurchaseKey(productId, daily), 0);
}

void PurchaseCountFunctions::AddPendingPurchase(uint16_t productId, int32_t delta) {
    auto& store = engine::KeyValueStore::Shared();
    for (bool daily : {true, false}) {
        const std::string key = PendingPurchaseKey(productId, daily);
        int32_t v = store.GetInt(key, 0) + delta;
        store.SetInt(key, v < 0 ? 0 : v);
    }
}

}  // namespace util
