/*
 * Gives the purchase counts' shared hook its one definition and name.
 */
#include "util/PurchaseCounts.h"

namespace util {

core::Hook<int32_t(uint16_t productId, bool daily)> PurchaseCountFunctions::pending{"PurchaseCountFunctions::pending"};

}  // namespace util
