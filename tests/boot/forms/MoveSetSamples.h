#pragma once
// Sample move-set records for the XML form tests.
#include "boot/StateMachineInfo.h"

namespace movesets {

inline action::StateMachineInfo::AttackBox Sphere() {
    using SMI = action::StateMachineInfo;
    SMI::AttackBox b;
    b.type = SMI::AttackBox::AttackBoxType::Sphere;
    b.start = core::Vector3_(0.5, 1, 0);
    b.size = core::Vector3_(2, 2, 2);
    b.attackInfo = 11;
    return b;
}

}  // namespace movesets
