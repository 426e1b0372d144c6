#pragma once
// The modes of the overlay's tip layer: which of its panels shows.
#include <cstdint>

namespace global {

enum class TipType : int32_t {
    None = 0,
    CanUseTip = 1,
    NoUseTip = 2,
    BuyGoldTip = 3,
    BuyEnergencyTip = 4,
    BuySkillPointTip = 5,
    RuneTip = 6,
    MoppingUpTip = 7,
};

}  // namespace global
