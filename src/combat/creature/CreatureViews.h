#pragma once
// The creature's presentation steps, as the logic asks for them: the view component's weapons, the
// render layers, the model's mirroring and spring bones. Bound by the presentation (view::RegisterCreatureView);
// unbound, a fight runs with no view.
#include <cstdint>

#include "core/Hook.h"

namespace action {
class StateMachineState;
}

namespace combat {

class Creature;

struct CreatureViews {
    // The facing changed: the weapon effects' mirroring follows.
    static inline core::Hook<void(Creature&)> weaponInvert{"CreatureViews::weaponInvert"};
    // A hand's weapon item changed (0 the main hand, 1 the off hand): its model is loaded again.
    static inline core::Hook<void(Creature&, int32_t hand)> weaponModel{"CreatureViews::weaponModel"};
    // A new state machine: the weapon animator and the spring bones' weapon.
    static inline core::Hook<void(Creature&)> weaponAnimator{"CreatureViews::weaponAnimator"};
    // The hit box changed: the guard quad is rebuilt.
    static inline core::Hook<void(Creature&)> renderGuard{"CreatureViews::renderGuard"};
    // A morph switch: the new view's weapons, mirroring and spring bones.
    static inline core::Hook<void(Creature&)> enterView{"CreatureViews::enterView"};
    // A state entry or a model switch: spring bones, weapon visibility and binds, layers.
    static inline core::Hook<void(Creature&, const action::StateMachineState&)> stateView{"CreatureViews::stateView"};
    // A state entry: the view's smoothing timers start again.
    static inline core::Hook<void(Creature&)> stateEntered{"CreatureViews::stateEntered"};
    // The render layer of the model and its parts; a negative layer puts back each part's own.
    static inline core::Hook<void(Creature&, int32_t layer)> layer{"CreatureViews::layer"};
    // The model's mirroring component refreshes.
    static inline core::Hook<void(Creature&, bool refreshRenderers)> refreshInverter{"CreatureViews::refreshInverter"};
    // The spring bones of the active morph node: set up once in the scene, and kept off for a creature without.
    static inline core::Hook<void(Creature&)> initSprings{"CreatureViews::initSprings"};
    static inline core::Hook<void(Creature&)> limitSprings{"CreatureViews::limitSprings"};
};

}  // namespace combat
