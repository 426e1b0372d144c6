#pragma once
// The slanting throw: the flight law of a follow-target effect. Each call reads where the flying
// object and its target stand now and answers the object's next logic position; the caller
// stores it. While the flight is younger than the climb time T (half the straight-line time at
// base speed, measured from the flight's start point to the target as it stands now) the
// object homes in and climbs at a constant speed; afterwards it dives at twice the base speed
// along the homing direction, never below the aim point's height. Doubles, logic units, seconds.
#include "boot/SlantingThrowData.h"
#include "core/Vector.h"

namespace combat {

// Anything with a double-precision logic position.
class ILogicTransform {
public:
    virtual ~ILogicTransform() = default;
    virtual core::Vector3_ LogicPosition() const = 0;
    virtual void LogicPosition(const core::Vector3_& value) = 0;
};

class Motion_SlantingThrow {
public:
    Motion_SlantingThrow() = default;
    // Neither transform nor the data is owned; all three must outlive the motion's use.
    Motion_SlantingThrow(ILogicTransform* rSource, ILogicTransform* rTarget, const view::SlantingThrowData* rData);

    // startPos = where the flying object stands now; the clock stays.
    void Initialize();
    double CalcSlanteThrowTime() const;
    // Advances the flight by `time` seconds and answers the next position (not stored).
    core::Vector3_ Evaluate(double time);

    const view::SlantingThrowData* data = nullptr;
    ILogicTransform* end = nullptr;
    ILogicTransform* start = nullptr;
    core::Vector3_ startPos;
    double timer = 0;
};

}  // namespace combat
