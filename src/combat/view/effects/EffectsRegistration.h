#pragma once
// Binds the effect player to what shows effects: the frame events of action states (effects and flying effects),
// buff follow effects, the duel's prop effects, and the level's scene-effect and effect-mirroring hooks.
namespace view {

void RegisterEffects();

}  // namespace view
