#pragma once
// The two-valued facing of a creature: forward is towards positive x. The combat simulation
// owns what it means; it lives here so that the layers below combat can name it too.
#include <cstdint>

#include "core/EnumNames.h"

namespace core {

#define CreatureDirection_LIST(X) X(FORWARD, 0) X(BACK, 1)
CORE_ENUM(CreatureDirection, int32_t, CreatureDirection_LIST)

}  // namespace core
