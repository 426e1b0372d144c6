#pragma once
// The combat subsystems' part of start-up and of the process-wide reset.
//
// The fight's logic only: it builds and runs with no presentation linked (the lock-step replay program links it
// alone); the presentation registers itself apart (view::RegisterCombatView, src/combat/view/ViewRegistration.h).
//
// Registration: the config tables of creatures and their levels, buffs, action states with their clips and
// motions, transitions, overrides, hits, AI, weapons, skill states and the combat constants; the XML forms of their
// records; the component kinds scene templates may carry (the colliders, their debug outline, the trigger listener
// and the level edge); the creatures' boxes of the collision world; and what the subsystems provide to the layers
// below them: the collision pass of the frame driver's logic tick and the input defaults of the settings (from the
// combat constants).
// Reset: the built-in combat constants, empty state-name and level tables, the creature hooks unbound.
namespace combat {

void RegisterCombat();
void ResetCombat();
void RegisterCombatComponents();
// The state machine's caches and hooks: weapon items, skill states, voices, lay-down details.
void ResetCombatCore();
// Creatures as the battle module and the level see them: input words, the fight, the level edge, the digest.
void BindCreatureServices();

}  // namespace combat
