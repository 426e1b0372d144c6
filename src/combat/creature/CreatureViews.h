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
    static core::Hook<void(Creature&)> weaponInvert;
    // A hand's weapon item changed (0 the main hand, 1 the off hand): its model is loaded again.
    static core::Hook<void(Creature&, int32_t hand)> weaponModel;
    // A new state machine: the weapon animator and the spring bones' weapon.
    static core::Hook<void(Creature&)> weaponAnimator;
    // The hit box changed: the guard quad is rebuilt.
    static core::Hook<void(Creature&)> renderGuard;
    // A morph switch: the new view's weapons, mirroring and spring bones.
    static core::Hook<void(Creature&)> enterView;
    // A state entry or a model switch: spring bones, weapon visibility and binds, layers.
    static core::Hook<void(Creature&, const action::StateMachineState&)> stateView;
    // A state entry: the view's smoothing timers start again.
    static core::Hook<void(Creature&)> stateEntered;
    // The render layer of the model and its parts; a negative layer puts back each part's own.
    static core::Hook<void(Creature&, int32_t layer)> layer;
    // The model's mirroring component refreshes.
    static core::Hook<void(Creature&, bool refreshRenderers)> refreshInverter;
    // The spring bones of the active morph node: set up once in the scene, and kept off for a creature without.
    static core::Hook<void(Creature&)> initSprings;
    static core::Hook<void(Creature&)> limitSprings;
};

}  // namespace combat
