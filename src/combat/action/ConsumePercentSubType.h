#pragma once
// The grade letters of weapon quality levels, D 1 to S 5: the weapon records' star grades,
// and an item sub-kind as the item records name it (items::ConsumePercentSubType).
#include <cstdint>

#include "core/EnumNames.h"

namespace action {

#define ConsumePercentSubType_LIST(X) X(D, 1) X(C, 2) X(B, 3) X(A, 4) X(S, 5)
CORE_ENUM(ConsumePercentSubType, int32_t, ConsumePercentSubType_LIST)

}  // namespace action
