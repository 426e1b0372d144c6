#pragma once
// The frame events of an action beyond its frame markers: attack sections, invisibility,
// weakness, the invincible, tough and ethereal ranges, buffs, effects, flying effects, sounds,
// darkening, rim light, camera shakes and weapon hiding, in that order, for the state's current
// frame. The logic parts run on every client alike; the view's parts touch only the local view.
#include <cstdint>
#include <memory>

#include "boot/StateMachineInfo.h"
#include "core/Hook.h"

namespace action {
class StateMachineState;
}

namespace combat {

class Creature;

// What the view plays of a state's frame events; unbound, nothing is shown.
struct FrameEventViews {
    // An effect entry on the owner; answers the effect played (kept while inherited), or none.
    static core::Hook<std::shared_ptr<void>(action::StateMachineState&, const action::StateMachineInfo::Effect&)>
        playEffect;
    // A hide-weapon entry: the weapons of the owner's view shown or hidden (off: the off-hand set's state).
    static core::Hook<void(Creature&, bool visible, bool off)> weaponVisibility;
    // A camera-shake entry: the shake record of that ID shakes the battle camera on the owner's behalf; an ID
    // without a record shakes nothing.
    static core::Hook<void(Creature&, int32_t shakeID)> cameraShake;
};

void HandleFrameEvents(action::StateMachineState& state);
// Empties the owner's attack box (a state entry).
void ClearAttackBox(action::StateMachineState& state);
// Changes the number of held rim-light ranges by `hold` and brings the owner's rim counter in
// line: it always holds the state's count while the rim light is allowed, 0 while it is not.
void UpdateRimLightState(action::StateMachineState& state, int32_t hold);
// Re-applies the current frame to the owner after its model was switched: the attack box of the section last
// started (or none), then the view's weapons, binds, layers, shadow and springs as the entries reached so far
// leave them.
void RefreshCurrentFrameState(action::StateMachineState& state);

}  // namespace combat
