#pragma once
// The creature's presentation steps, as the logic asks for them: the view component's weapons, the
// render layers, the model's mirroring and rim light, the shadow and the spring bones. Bound by the presentation (view::RegisterCreatureView);
// unbound, a fight runs with no view.
#include <cstdint>

#include <memory>

#include "core/Hook.h"

namespace engine {
class GameObject;
}

namespace action {
class StateMachineState;
}

namespace combat {

class Creature;

struct CreatureViews {
    // The facing changed: the model is mirrored exactly when not facing forward, and the weapon effects follow.
    static core::Hook<void(Creature&)> facing;
    // A hand's weapon item changed (0 the main hand, 1 the off hand): its model is loaded again.
    static core::Hook<void(Creature&, int32_t hand)> weaponModel;
    // A new state machine: the weapon animator and the spring bones' weapon.
    static core::Hook<void(Creature&)> weaponAnimator;
    // The hit box changed: the guard quad is rebuilt.
    static core::Hook<void(Creature&)> renderGuard;
    // A morph switch: the new view's weapons, mirroring, spring bones and (a player's) the old shadow's material.
    static core::Hook<void(Creature&, const std::shared_ptr<engine::GameObject>& oldRoot)> enterView;
    // A state entry or a model switch: weapon visibility and binds, layers, shadow and spring bones as the
    // state's entries reached so far leave them.
    static core::Hook<void(Creature&, const action::StateMachineState&)> stateView;
    // A state entry: the view's smoothing timers start again.
    static core::Hook<void(Creature&)> stateEntered;
    // The render layer of the model and its parts; a negative layer puts back each part's own.
    static core::Hook<void(Creature&, int32_t layer)> layer;
    // The model's mirroring component refreshes.
    static core::Hook<void(Creature&, bool refreshRenderers)> refreshInverter;
    // The rim light of the model's mirroring component: 0 none, 1 invincible, 2 tough, 3 both.
    static core::Hook<void(Creature&, int32_t mode)> rimLight;
    // A player creature's shadow takes the level's preloaded self-shadow material.
    static core::Hook<void(Creature&)> selfShadow;
    // Entering the scene: the model's mirroring back to its defaults and the spring bones set up once.
    static core::Hook<void(Creature&)> enterScene;
    // The spring bones are kept off for a creature without.
    static core::Hook<void(Creature&)> limitSprings;
};

}  // namespace combat
