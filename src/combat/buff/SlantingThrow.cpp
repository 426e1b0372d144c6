/*
 * Works out a flying object's next position from where it and its target stand now. Evaluate
 * advances the clock and compares it with CalcSlanteThrowTime to choose climb or dive; the caller
 * must store each result, as the next call reads it back through `start`.
 */
#include "combat/buff/SlantingThrow.h"

#include "core/Mathd.h"

namespace combat {

Motion_SlantingThrow::Motion_SlantingThrow(ILogicTransform* rSource, ILogicTransform* rTarget,
                                           const view::SlantingThrowData* rData)
    : data(rData), end(rTarget), start(rSource) {
    Initialize();
}

void Motion_SlantingThrow::Initialize() {
    if (start) startPos = start->LogicPosition();
}

// A target 10 units away at velocity 5 gives 10 / 5 * 0.5 = 1 second. It is recomputed on each
// Evaluate, so a target moving away lengthens the climb.
double Motion_SlantingThrow::CalcSlanteThrowTime() const {
    return core::Vector3_::Distance(startPos, end->LogicPosition()) / data->velocity * 0.5;
}

core::Vector3_ Motion_SlantingThrow::Evaluate(double time) {
    timer += time;
    const double t = CalcSlanteThrowTime();
    const core::Vector3_ a = end->LogicPosition() + data->offset;
    const core::Vector3_ p = start->LogicPosition();
    const core::Vector3_ n = (a - p).normalized();
    const core::Vector3_ h = n * time * (data->velocity + data->acceleration * timer);
    // Climb unless past the climb time: without speed that time is 0/0 or x/0, and the object climbs for good.
    if (!(timer > t)) return p + h + core::Vector3_(0, 1, 0) * (data->velocity * data->strength * time);
    core::Vector3_ q = p + h + n * data->velocity * time;
    q.y(core::Mathd::Max(q.y(), a.y()));
    return q;
}

}  // namespace combat
