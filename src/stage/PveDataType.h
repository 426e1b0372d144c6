#pragma once
// The statistics a PVE stage collects, by kind.
#include <cstdint>

#include "core/EnumNames.h"

namespace stage {

// clang-format off
#define EnumPVEDataType_LIST(X) \
    X(Health, 0) X(Rage, 1) X(Combo, 2) X(BeHitedTimes, 3) X(GameTime, 4) X(UltimateTimes, 5) X(ExecutionTimes, 6) X(Attack, 7) X(Count, 8)
// clang-format on
CORE_ENUM(EnumPVEDataType, int32_t, EnumPVEDataType_LIST)

}  // namespace stage
