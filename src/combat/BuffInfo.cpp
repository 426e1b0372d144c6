/*
 * Brings the raw values of an effect or trigger into a form the rest of the code can read without
 * range checks. Bad enum numbers fall back to entry zero, the parameter list is padded, and its
 * slots are then copied into the plain param fields. The copy comes last, so later changes to the
 * list stay unseen until Initialize runs again.
 */
#include "combat/BuffInfo.h"

#include <algorithm>

namespace combat {

void BuffInfo::BuffEffect::Initialize() {
    // Count (31) is refused too: it becomes Unknow, which marks the effect empty.
    if (static_cast<int32_t>(type) > 30 || static_cast<int32_t>(type) < 0) type = EffectTypes::Unknow;
    if (static_cast<int32_t>(flag) > 4 || static_cast<int32_t>(flag) < 0) flag = EffectFlags::Unknow;
    isEmpty = type == EffectTypes::Unknow;
    const auto t = static_cast<int32_t>(type);
    specialTrigger = (t >= 7 && t <= 12) || t == 18;
    if (!paramss) paramss.emplace(6, 0.0);
    else if (paramss->size() < 6) paramss->resize(6, 0.0);
    if (!coefficientGrow) coefficientGrow.emplace();
    const auto& p = *paramss;
    param0 = p[0]; param1 = p[1]; param2 = p[2]; param3 = p[3]; param4 = p[4]; param5 = p[5];
}

void BuffInfo::BuffTrigger::Initialize() {
    if (static_cast<int32_t>(type) > 26 || static_cast<int32_t>(type) < 0) type = BuffTriggerTypes::Normal;
    isNormal = type == BuffTriggerTypes::Normal;
    // Zero means unset here, so a row cannot ask for a chance or count of 0.
    if (chance == 0) chance = 1;
    if (triggerCount == 0) triggerCount = 1;
    if (followTriggerCount == 0) followTriggerCount = 1;
    if (!paramss) paramss.emplace(7, 0.0);
    else if (paramss->size() < 7) paramss->resize(7, 0.0);
    auto& p = *paramss;
    if (type == BuffTriggerTypes::TotalDamage) {
        // Steps ascending, unset (zero or negative) steps last; slot 6 is put back as it was.
        const double kept = p[6];
        // Two unset steps compare equal and keep their order: 300, 0, 100, -1, 200, 0, 0 becomes
        // 100, 200, 300, 0, -1, 0, 0.
        std::stable_sort(p.begin(), p.begin() + 7, [](double a, double b) {
            if ((a > 0) != (b > 0)) return a > 0;
            return a > 0 && a < b;
        });
        p[6] = kept;
    } else if (type == BuffTriggerTypes::ElementDamage) {
        // Slot 3 is in thousandths: 250 gives 0.25.
        p[6] = p[3] * 0.001;
    }
    param0 = p[0]; param1 = p[1]; param2 = p[2]; param3 = p[3]; param4 = p[4]; param5 = p[5]; param6 = p[6];
}

}  // namespace combat
