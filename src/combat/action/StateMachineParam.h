#pragma once
// One typed parameter slot of an action state machine. Every write keeps the long, double and
// bool forms in step, so any parameter reads as any type; the recorded type only informs.
#include <cstdint>
#include <string>

#include "core/EnumNames.h"
#include "core/Mathd.h"

namespace action {

#define StateMachineParamTypes_LIST(X) X(Long, 0) X(Double, 1) X(Bool, 2)
CORE_ENUM(StateMachineParamTypes, int32_t, StateMachineParamTypes_LIST)

class StateMachineParam {
public:
    // The fixed parameters: the index is the slot.
// clang-format off
#define STATE_MACHINE_FIXED_PARAMS(X)                                                                                 \
    X(section, Long) X(key, Long) X(exit, Bool) X(moveBreak, Bool) X(moving, Bool) X(state, Long) X(groupMask, Long)   \
    X(prevGroupMask, Long) X(targetGroupMask, Long) X(configID, Long) X(targetConfigID, Long) X(forcePassive, Long)    \
    X(isDead, Bool) X(realDead, Bool) X(hit, Bool) X(hited, Long) X(frame, Long) X(rage, Double) X(weak, Bool)          \
    X(tough, Bool) X(fatal, Long) X(catchState, Bool) X(passiveCatchState, Bool) X(immuneDeath, Bool)                 \
    X(speedRun, Double) X(speedAttack, Double) X(weaponItemID, Long) X(offWeaponItemID, Long) X(hasLaydownTime, Bool) \
    X(nextLayDownTime, Long) X(prevEthreal, Long) X(prevPassiveEthreal, Long) X(stateType, Long) X(loopCount, Long)    \
    X(totalFrame, Long) X(freezing, Bool) X(onGround, Bool) X(morph, Long) X(energy, Long) X(energyRate, Double)
    // clang-format on
    enum Index : int32_t {
#define STATE_MACHINE_PARAM_INDEX(n, t) n,
        STATE_MACHINE_FIXED_PARAMS(STATE_MACHINE_PARAM_INDEX)
#undef STATE_MACHINE_PARAM_INDEX
            FIXED_COUNT
    };
    static_assert(FIXED_COUNT == 40);

    std::string name;

    StateMachineParamTypes paramType() const { return m_paramType; }
    int64_t longValue() const { return m_longValue; }
    double doubleValue() const { return m_doubleValue; }
    bool boolValue() const { return m_boolValue; }

    void Set(int64_t v) {
        m_longValue = v;
        m_doubleValue = static_cast<double>(v);
        m_boolValue = v != 0;
    }
    void Set(double v) {
        m_longValue = ToLong(v);
        m_doubleValue = v;
        m_boolValue = v != 0;
    }
    void Set(bool b) {
        m_longValue = b ? 1 : 0;
        m_doubleValue = b ? 1 : 0;
        m_boolValue = b;
    }
    void Reset(StateMachineParamTypes type, int64_t lv, double dv, bool bv) {
        m_paramType = type;
        m_longValue = lv;
        m_doubleValue = dv;
        m_boolValue = bv;
    }
    void Clear() {
        name.clear();
        Reset(StateMachineParamTypes::Long, 0, 0, false);
    }

private:
    // Toward zero; NaN and values beyond the range are cut to 0 and the nearest bound.
    static int64_t ToLong(double v) {
        if (v != v) return 0;
        if (v >= 9.2233720368547758e18) return INT64_MAX;
        if (v <= -9.2233720368547758e18) return INT64_MIN;
        return static_cast<int64_t>(v);
    }

    StateMachineParamTypes m_paramType = StateMachineParamTypes::Long;
    int64_t m_longValue = 0;
    double m_doubleValue = 0;
    bool m_boolValue = false;
};

}  // namespace action
